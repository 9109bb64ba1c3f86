#pragma once
// Whole files: writing one so that a failure never leaves it half written (the
// bytes go to a temporary file in the same folder, which then replaces the
// target in one step; on failure the old file is left as it was), reading one
// at once, and cutting a text into its lines.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/RegularFile.h"

// A replaced file keeps the permissions it had; a new file gets those the
// process's umask leaves of read and write for everyone (0666 less the
// umask), as any file the user makes would: under a clinic's umask 077 a
// client's records stay the user's own.
std::filesystem::perms permissionsForWriting(const std::filesystem::path& target);

// True when the file now holds exactly `bytes`, with the permissions above. A
// read-only file (no write permission for anyone, or none for this process)
// is not replaced. On failure `error`, when given, receives why, in words a
// user can act on ("the folder does not exist", "the file is read-only"), and
// no temporary file is left behind.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error = nullptr);

// The temporary files the writers here make beside `target`
// ("<name>.tmp-XXXXXX"). A writer holds a lock on its own until it is renamed
// or removed; one whose lock can be taken was left by a copy that ended
// before its rename, never took effect, and is removed. Every write of
// `target` removes them first.
bool isTemporaryOf(const std::filesystem::path& candidate, const std::filesystem::path& target);
void removeAbandonedTemporaries(const std::filesystem::path& target);

// The same, for a file written piece by piece (a table that grows record by
// record): open() makes the temporary file beside the target, append() adds
// to it, and only commit() puts it in place. Until then, after any failure,
// after abandon() and when the writer goes away uncommitted, the target keeps
// what it held and no temporary file is left. Each step answers false once a
// step has failed, and `error`, when given, receives what went wrong.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    const std::filesystem::path& target() const { return target_; }
    // Refuses a read-only target (as writeFileAtomically does).
    bool open(std::string* error = nullptr);
    bool append(std::string_view bytes, std::string* error = nullptr);
    // Writes the file through to the disk and renames it into place.
    bool commit(std::string* error = nullptr);
    // The same, asking `stillAsRead` right before the rename (the target read
    // again as late as it can be): false leaves the target as it is, removes
    // the temporary file and answers false with refused() set. With
    // `nothingThere` the new file takes the target's name only while nothing
    // has it, in the same step as the rename.
    bool commitIf(const std::function<bool()>& stillAsRead, bool nothingThere, std::string* error = nullptr);
    // The last commitIf found the target no longer as read.
    bool refused() const { return refused_; }
    void abandon();
    // Opened, and neither committed, abandoned nor failed.
    bool isOpen() const { return fd_ >= 0; }

private:
    bool fail(std::string* error, const std::string& what);

    std::filesystem::path target_;
    std::string temporary_;
    int fd_ = -1;
    // Held on the temporary file until it is renamed or removed, so that no
    // other writer takes it for one a copy that ended left.
    int lockFd_ = -1;
    bool refused_ = false;
};

// Why a file could not be read whole.
enum class FileReadError {
    none,
    unreadable, // missing, not a regular file, or not to be opened
    readFailed, // opened, but reading it failed
    tooLarge,   // larger than the caller takes
};

struct FileContents {
    FileReadError error = FileReadError::none;
    std::string bytes; // empty unless error is none
    // For an unreadable file, why (RegularFile.h).
    RegularFile::Refusal refusal = RegularFile::Refusal::none;
};

// The whole content of a regular file of at most `maxBytes` bytes. Anything
// but a regular file is refused by its status before it is opened, and is
// never opened so that it could block (a named pipe put there meanwhile).
FileContents readWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes);
// The first `maxBytes` bytes of a regular file (all of a shorter one), refused
// as readWholeFile refuses.
FileContents readFileStart(const std::filesystem::path& path, std::size_t maxBytes);
// The whole content of a regular file; nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Why a file could not be written, from the system's error number (errno), in
// the words the writers above use.
std::string fileErrorReason(int systemError);

// What a message says of a file that could not be written: the message, the
// file and why, "Error saving data to file. /home/a/walk.KVB: the folder
// does not exist." (`reason` as the writers above give it).
std::string fileNotWrittenText(std::string_view message, const std::filesystem::path& file,
                               std::string_view reason);

// Why this process may not create files in `folder`, as the system's error
// number (errno): 0 when it may; ENOENT when there is no such folder, ENOTDIR
// when it is not a folder, EROFS when it is on a read-only disk, EACCES when
// this account may not write in it.
int folderWriteError(const std::filesystem::path& folder);
// A folder that exists and that this process may create files in.
bool isWritableFolder(const std::filesystem::path& folder);
// A file this process may replace: an existing regular file it may write and
// that is not marked read-only, or a missing one in a writable folder.
bool isWritableFile(const std::filesystem::path& file);
// Why writeFileAtomically could not write `target` now, in the words it
// uses ("the file is read-only", "the folder is on a read-only disk", "you
// are not allowed to write in the folder"); nothing when it could. A file is
// replaced through a new one beside it, so a writable file in a folder that
// is not writable cannot be written either.
std::optional<std::string> whyNotWritable(const std::filesystem::path& target);

// Splits text into lines ended by CR, LF or CRLF; a last line without an end
// counts too. The line ends are not part of the lines.
template <typename Fn>
void forEachLine(std::string_view text, Fn&& fn)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        fn(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}
