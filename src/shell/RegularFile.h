#pragma once
// Whether a path names a regular file this process may read, and if not, why,
// in words a user can act on. Only the file's status is looked at (lstat and
// stat): nothing is opened, so a named pipe, which would hold up whoever opens
// it for reading until something writes into it, never stops the caller.

#include <filesystem>
#include <string>

namespace RegularFile {

enum class Refusal {
    none,         // a regular file this process may read
    missing,      // nothing of that name (or part of its folder's path is missing)
    folder,       // a folder
    pipe,         // a named pipe (FIFO)
    socket,       // a socket
    device,       // a character or block device
    otherKind,    // any other thing that is not a regular file
    danglingLink, // a symbolic link whose target does not exist
    linkLoop,     // symbolic links that lead back to each other
    notPermitted, // a regular file (or its folder) this account may not read
};

// Why `path` may not be read as a regular file; Refusal::none when it may.
// A symbolic link is judged by where it leads.
Refusal refusal(const std::filesystem::path& path);

// The refusal in lower case, as the end of a sentence ("it is a folder.",
// "it is not a regular file (a pipe)."); empty for Refusal::none.
std::string reason(Refusal refusal);

} // namespace RegularFile
