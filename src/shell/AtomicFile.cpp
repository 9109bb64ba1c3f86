#include "shell/AtomicFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {
void setError(std::string* error, const std::string& what)
{
    if (error)
        *error = what;
}

// The process's umask. Linux shows it in /proc; without /proc it is read by
// setting it and putting it back at once.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0)
            continue;
        mode_t mask = 0;
        const char* first = line.c_str() + 6;
        while (*first == ' ' || *first == '\t')
            ++first;
        const char* last = line.c_str() + line.size();
        const auto [ptr, ec] = std::from_chars(first, last, mask, 8);
        if (ec == std::errc() && ptr == last)
            return mask & 0777;
        break;
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask & 0777;
}

// Why an existing `target` may not be replaced: a folder in its place, or a
// file the user marked read-only (no write permission for anyone, which
// holds for root too), one this process may not write, or one on a
// read-only disk. Nothing for a missing target or one that may be replaced.
std::optional<std::string> targetProblem(const fs::path& target)
{
    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0)
        return std::nullopt;
    if (S_ISDIR(existing.st_mode))
        return fileErrorReason(EISDIR);
    if (!S_ISREG(existing.st_mode))
        return std::nullopt;
    // A file on a read-only disk is said as such: marking it writable would
    // not help, and it is no fault of the file's.
    const bool mayWrite = ::access(target.c_str(), W_OK) == 0;
    if (!mayWrite && errno == EROFS)
        return fileErrorReason(EROFS);
    if (!mayWrite || (existing.st_mode & 0222) == 0)
        return "the file is read-only";
    return std::nullopt;
}

// The mode of a file written at `target`: see permissionsForWriting.
mode_t modeForWriting(const fs::path& target)
{
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 0777;
    return 0666 & ~currentUmask();
}
} // namespace

std::string fileErrorReason(int err)
{
    switch (err) {
    case ENOENT:
        return "the folder does not exist";
    case ENOTDIR:
        return "part of the folder's path is a file, not a folder";
    case EACCES:
    case EPERM:
        return "you are not allowed to write in the folder";
    case EROFS:
        return "the folder is on a read-only disk";
    case EISDIR:
        return "a folder of that name is in the way";
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case ENAMETOOLONG:
        return "the name is too long";
    default:
        return std::strerror(err);
    }
}

fs::perms permissionsForWriting(const fs::path& target) { return static_cast<fs::perms>(modeForWriting(target)); }

std::string fileNotWrittenText(std::string_view message, const fs::path& file, std::string_view reason)
{
    std::string text(message);
    text += ' ';
    text += file.string();
    if (!reason.empty()) {
        text += ": ";
        text += reason;
    }
    return text + ".";
}

AtomicFileWriter::AtomicFileWriter(fs::path target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() { abandon(); }

bool AtomicFileWriter::fail(std::string* error, const std::string& what)
{
    setError(error, what);
    abandon();
    return false;
}

bool AtomicFileWriter::open(std::string* error)
{
    abandon();
    // Renaming into place would get round a write-protected file: it is left
    // as it is.
    if (const std::optional<std::string> problem = targetProblem(target_)) {
        setError(error, *problem);
        return false;
    }
    removeAbandonedTemporaries(target_);
    const mode_t mode = modeForWriting(target_);
    // The new file's own lock is taken before anything is written into it;
    // should another writer have taken it meanwhile for an abandoned one, it
    // is left to it and another name is made.
    for (int tries = 0; tries < 3; ++tries) {
        std::string tmpl = target_.string() + ".tmp-XXXXXX";
        const int fd = ::mkstemp(tmpl.data());
        if (fd < 0) {
            setError(error, fileErrorReason(errno));
            return false;
        }
        // A disk that keeps no locks (some network shares) is written as
        // before, unguarded: only another writer holding this very file
        // sends it to another name.
        const int lockFd = ::open(tmpl.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool takenByAnother = lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat made {}, named {};
        const bool stillNamed = ::fstat(fd, &made) == 0 && ::lstat(tmpl.c_str(), &named) == 0 &&
                                made.st_ino == named.st_ino && made.st_dev == named.st_dev;
        if (takenByAnother || !stillNamed) {
            // The writer that took it removes it.
            if (lockFd >= 0)
                ::close(lockFd);
            ::close(fd);
            continue;
        }
        fd_ = fd;
        lockFd_ = lockFd;
        temporary_ = std::move(tmpl);
        if (::fchmod(fd_, mode) != 0)
            return fail(error, fileErrorReason(errno));
        return true;
    }
    setError(error, fileErrorReason(EAGAIN));
    return false;
}

bool isTemporaryOf(const fs::path& candidate, const fs::path& target)
{
    const std::string stem = target.filename().string() + ".tmp-";
    const std::string name = candidate.filename().string();
    return name.size() == stem.size() + 6 && name.compare(0, stem.size(), stem) == 0;
}

void removeAbandonedTemporaries(const fs::path& target)
{
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path();
        if (!isTemporaryOf(candidate, target))
            continue;
        // Only a regular file, opened without following a link or waiting on a pipe.
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(candidate.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlink(candidate.c_str());
        ::close(fd);
    }
}

bool AtomicFileWriter::append(std::string_view bytes, std::string* error)
{
    if (fd_ < 0) {
        setError(error, "the file is not open");
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(error, fileErrorReason(n < 0 ? errno : ENOSPC));
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::commit(std::string* error) { return commitIf({}, false, error); }

bool AtomicFileWriter::commitIf(const std::function<bool()>& stillAsRead, bool nothingThere, std::string* error)
{
    refused_ = false;
    if (fd_ < 0) {
        setError(error, "the file is not open");
        return false;
    }
    const bool synced = ::fsync(fd_) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd_) == 0;
    const int closeErrno = errno;
    fd_ = -1;
    if (!synced || !closed)
        return fail(error, fileErrorReason(synced ? closeErrno : syncErrno));
    // Everything slow is done: only the look at the target and the rename
    // stand between what was read and what replaces it.
    if (stillAsRead && !stillAsRead()) {
        refused_ = true;
        abandon();
        return false;
    }
    int renamed = 0;
    if (!nothingThere) {
        renamed = ::rename(temporary_.c_str(), target_.c_str());
    } else {
        renamed = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
        // A disk that cannot rename so: a second name for the new file, which
        // is refused as well where the name is taken, then the first removed.
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            renamed = ::link(temporary_.c_str(), target_.c_str());
            if (renamed == 0)
                ::unlink(temporary_.c_str());
        }
    }
    if (renamed != 0) {
        if (nothingThere && errno == EEXIST) {
            // Something took the name since it was looked at.
            refused_ = true;
            abandon();
            return false;
        }
        return fail(error, fileErrorReason(errno));
    }
    temporary_.clear();
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
    // The rename itself reaches the disk too, so that a power cut after this
    // answer leaves the new file in place.
    fs::path folder = target_.parent_path();
    if (folder.empty())
        folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFileWriter::abandon()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
}

bool writeFileAtomically(const fs::path& target, std::string_view bytes, std::string* error)
{
    AtomicFileWriter file(target);
    return file.open(error) && file.append(bytes, error) && file.commit(error);
}

namespace {

// Reads a regular file, whole (`wholeOnly`: more than `maxBytes` bytes is too
// large) or its first `maxBytes` bytes.
FileContents readRegularFile(const fs::path& path, std::uintmax_t maxBytes, bool wholeOnly)
{
    const auto refused = [](RegularFile::Refusal why) {
        return FileContents{FileReadError::unreadable, {}, why};
    };
    if (const RegularFile::Refusal why = RegularFile::refusal(path); why != RegularFile::Refusal::none)
        return refused(why);
    // Opened without waiting, should a pipe have taken the file's place since
    // it was looked at, and looked at once more through the open file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refused(errno == EACCES || errno == EPERM ? RegularFile::Refusal::notPermitted
                                                         : RegularFile::Refusal::missing);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(RegularFile::Refusal::otherKind);
    }
    FileContents out;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return {FileReadError::readFailed, {}, RegularFile::Refusal::none};
        }
        if (n == 0)
            break;
        out.bytes.append(chunk, static_cast<std::size_t>(n));
        if (out.bytes.size() > maxBytes) {
            if (wholeOnly) {
                ::close(fd);
                return {FileReadError::tooLarge, {}, RegularFile::Refusal::none};
            }
            out.bytes.resize(static_cast<std::size_t>(maxBytes));
            break;
        }
    }
    ::close(fd);
    return out;
}

} // namespace

FileContents readWholeFile(const fs::path& path, std::uintmax_t maxBytes)
{
    return readRegularFile(path, maxBytes, true);
}

FileContents readFileStart(const fs::path& path, std::size_t maxBytes)
{
    return readRegularFile(path, maxBytes, false);
}

std::optional<std::string> readWholeFile(const fs::path& path)
{
    FileContents c = readWholeFile(path, std::numeric_limits<std::uintmax_t>::max());
    if (c.error != FileReadError::none)
        return std::nullopt;
    return std::move(c.bytes);
}

int folderWriteError(const fs::path& folder)
{
    if (folder.empty())
        return ENOENT;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool isWritableFolder(const fs::path& folder) { return folderWriteError(folder) == 0; }

std::optional<std::string> whyNotWritable(const fs::path& target)
{
    if (std::optional<std::string> problem = targetProblem(target))
        return problem;
    if (const int error = folderWriteError(target.parent_path()); error != 0)
        return fileErrorReason(error);
    return std::nullopt;
}

bool isWritableFile(const fs::path& file)
{
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (fs::exists(status))
        return fs::is_regular_file(status) && (status.permissions() & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) != fs::perms::none &&
               ::access(file.c_str(), W_OK) == 0;
    return isWritableFolder(file.parent_path());
}
