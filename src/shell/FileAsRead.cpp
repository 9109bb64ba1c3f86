/*
 * Tells whether a file still holds what was read from it, and writes over it only then. sinceRead
 * compares a fresh read with the bytes kept, and Expected records what a file held when read.
 * writeOverRead checks before making its temporary file and again just before the rename, through
 * AtomicFileWriter::commitIf. The sinceRead outcome becomes a sentence or a reason for the user in
 * the last three functions.
 */
#include "shell/FileAsRead.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// No record or table this program reads back is near this size; a file
// grown past it is no longer what was read.
constexpr std::uintmax_t kLargestCompared = 256u * 1024u * 1024u;

FileContents readNow(const fs::path& file, std::string_view asRead)
{
    // A file larger than what was read cannot hold it: one byte more than
    // that is enough to tell.
    const std::uintmax_t most = std::min<std::uintmax_t>(asRead.size() + 1, kLargestCompared);
    return readFileStart(file, static_cast<std::size_t>(most));
}

} // namespace

SinceRead sinceRead(std::string_view asRead, const FileContents& now)
{
    switch (now.error) {
    case FileReadError::none:
        return now.bytes == asRead ? SinceRead::same : SinceRead::changed;
    case FileReadError::tooLarge:
        return SinceRead::changed;
    case FileReadError::readFailed:
        return SinceRead::unreadable;
    case FileReadError::unreadable:
        break;
    }
    // Only a missing file counts as gone; any other refusal (not a regular file, not to be opened)
    // is unreadable.
    return now.refusal == RegularFile::Refusal::missing ? SinceRead::gone : SinceRead::unreadable;
}

SinceRead sinceRead(const fs::path& file, std::string_view asRead) { return sinceRead(asRead, readNow(file, asRead)); }

bool sameFile(const fs::path& a, const fs::path& b)
{
    // An empty path never names the same file as another.
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    const fs::path absA = fs::absolute(a, ec).lexically_normal();
    const fs::path absB = fs::absolute(b, ec).lexically_normal();
    // Equal normalized paths count as one file even when it does not exist; otherwise equivalent
    // asks the file system, which sees through links, and any error answers false.
    if (absA == absB)
        return true;
    return fs::equivalent(a, b, ec) && !ec;
}

Expected Expected::now(const fs::path& file)
{
    FileContents now = readWholeFile(file, kLargestCompared);
    if (now.error == FileReadError::none)
        return holding(std::move(now.bytes));
    // A missing file is recorded as nothing, so a later write may create it only while the name
    // stays free.
    if (now.error == FileReadError::unreadable && now.refusal == RegularFile::Refusal::missing)
        return {Kind::nothing, {}};
    return {};
}

WriteOverRead writeOverRead(const fs::path& target, const Expected& expected, std::string_view bytes)
{
    WriteOverRead out;
    // The file as it is now against what is expected of it.
    const auto look = [&]() -> SinceRead {
        // Anything always passes; bytes must match the file now; nothing passes only while the
        // file is missing.
        switch (expected.kind) {
        case Expected::Kind::anything:
            return SinceRead::same;
        case Expected::Kind::bytes:
            return sinceRead(target, expected.bytes);
        case Expected::Kind::nothing:
            break;
        }
        // One byte is enough to tell that a file now stands where nothing was.
        const FileContents now = readFileStart(target, 1);
        if (now.error == FileReadError::unreadable && now.refusal == RegularFile::Refusal::missing)
            return SinceRead::same;
        return now.error == FileReadError::none ? SinceRead::changed : SinceRead::unreadable;
    };
    // Checked before the temporary file is made, so a file already changed costs no write.
    if (out.found = look(); out.found != SinceRead::same)
        return out;
    AtomicFileWriter file(target);
    if (!file.open(&out.error) || !file.append(bytes, &out.error))
        return out;
    // Looked at again inside commitIf, as late as possible; out.found then holds this second look.
    const bool committed = file.commitIf(
        [&] {
            out.found = look();
            return out.found == SinceRead::same;
        },
        expected.kind == Expected::Kind::nothing, &out.error);
    if (!committed && file.refused() && out.found == SinceRead::same)
        out.found = SinceRead::changed; // a file took the name at the last moment
    out.written = committed;
    return out;
}

std::string sinceReadSentence(const fs::path& file, SinceRead since, std::string_view opened)
{
    // The sentence names the file and its folder separately; `opened` is the word for how it was
    // read, as in "opened".
    const std::string name = file.filename().string();
    const std::string folder = file.parent_path().string();
    switch (since) {
    case SinceRead::same:
        // Unchanged gives an empty sentence, as it does in sinceReadReason.
        break;
    case SinceRead::changed:
        return "The file " + name + " in the folder " + folder + " has changed since it was " + std::string(opened) +
               ": another copy of Kavren or another program has saved over it.";
    case SinceRead::gone:
        return "The file " + name + " is no longer in the folder " + folder + ": it was moved or removed since it was " +
               std::string(opened) + ".";
    case SinceRead::unreadable:
        return "The file " + name + " in the folder " + folder + " can no longer be read since it was " +
               std::string(opened) + ": something else has taken its place, or this account may no longer read it.";
    }
    return {};
}

std::string replaceDoes(SinceRead since)
{
    // A gone file is created again; in every other case the file there now is overwritten.
    return since == SinceRead::gone ? "Replace puts the trial back into the folder"
                                    : "Replace writes the trial over what the file holds now";
}

std::string sinceReadReason(SinceRead since)
{
    switch (since) {
    case SinceRead::same:
        break;
    case SinceRead::changed:
        return "it has changed since it was opened here, and is left as it is";
    case SinceRead::gone:
        return "it was moved or removed since it was opened here";
    case SinceRead::unreadable:
        return "it can no longer be read since it was opened here, and is left as it is";
    }
    return {};
}
