/*
 * Decides whether a path names a regular file this process may read, and if not, why. refusal
 * first looks at the path itself with lstat, then follows a link with stat. This lets a dangling
 * link or a loop of links be told apart from a missing file. reason turns each refusal into the
 * end of a sentence for a message.
 */
#include "shell/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// Errno values other than permission errors and ELOOP, such as ENOENT or ENOTDIR, all count as
// missing.
Refusal fromError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return Refusal::notPermitted;
    case ELOOP:
        return Refusal::linkLoop;
    default:
        return Refusal::missing;
    }
}

Refusal fromMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Refusal::none;
    if (S_ISDIR(mode))
        return Refusal::folder;
    if (S_ISFIFO(mode))
        return Refusal::pipe;
    if (S_ISSOCK(mode))
        return Refusal::socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Refusal::device;
    return Refusal::otherKind;
}

} // namespace

Refusal refusal(const std::filesystem::path& path)
{
    // An empty path is refused without a system call.
    if (path.empty())
        return Refusal::missing;
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0)
        return fromError(errno);
    // A path that is no link keeps the lstat result, so no second call is made.
    struct stat target = own;
    if (S_ISLNK(own.st_mode) && ::stat(path.c_str(), &target) != 0) {
        // The link is there; where it leads is not.
        const Refusal r = fromError(errno);
        // A link whose target stat reports as missing is a dangling link; a permission or loop
        // error keeps its own refusal.
        return r == Refusal::missing ? Refusal::danglingLink : r;
    }
    if (const Refusal r = fromMode(target.st_mode); r != Refusal::none)
        return r;
    // Judged by the rights open() is judged by, the effective ones.
    return ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0 ? Refusal::none : Refusal::notPermitted;
}

// Every text but the one for none ends in a full stop and completes a sentence that names the file
// first.
std::string reason(Refusal refusal)
{
    switch (refusal) {
    case Refusal::none: return {};
    case Refusal::missing: return "it is missing.";
    case Refusal::folder: return "it is a folder.";
    case Refusal::pipe: return "it is not a regular file (a pipe).";
    case Refusal::socket: return "it is not a regular file (a socket).";
    case Refusal::device: return "it is not a regular file (a device).";
    case Refusal::otherKind: return "it is not a regular file.";
    case Refusal::danglingLink: return "it is a link that leads nowhere.";
    case Refusal::linkLoop: return "it is a loop of links.";
    case Refusal::notPermitted: return "this account may not read it.";
    }
    return {};
}

} // namespace RegularFile
