/*
 * Turns filesystem outcomes into plain sentences for the batch: why a folder item went unexamined,
 * one line for each skipped file, titles for list windows, and why a file cannot be written. Two
 * checks ask whether a record can be replaced and whether its folder takes files at all.
 */
#include "batch/BatchNotes.h"

#include <cerrno>

#include "shell/AtomicFile.h"
#include "trialview/TrialOpening.h"

namespace fs = std::filesystem;

namespace {
// "the folder is on a read-only disk" as a sentence of its own.
std::string sentence(std::string reason)
{
    // Only an ASCII lowercase first letter is raised, and a full stop is always added: "disk full"
    // becomes "Disk full.".
    if (!reason.empty() && reason.front() >= 'a' && reason.front() <= 'z')
        reason.front() = static_cast<char>(reason.front() - 'a' + 'A');
    return reason + ".";
}
} // namespace

namespace Batch {

std::string whyNotExamined(const std::error_code& ec)
{
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "this account may not look at it.";
    if (ec == std::errc::too_many_symbolic_link_levels)
        return "it is a link that leads round in a circle.";
    // scanFolder passes this code only for an item that is a symbolic link, which is why the
    // sentence speaks of a link.
    if (ec == std::errc::no_such_file_or_directory)
        return "it is a link to a file that is not there.";
    return "it could not be examined.";
}

std::string leftOutLines(const std::vector<LeftOut>& leftOut)
{
    std::string out;
    for (const LeftOut& l : leftOut) {
        // Entries are separated by newlines with no trailing one; an empty list gives an empty
        // string.
        if (!out.empty())
            out += '\n';
        out += TrialOpening::displayName(l.file);
        out += ": ";
        out += l.why;
    }
    return out;
}

std::string leftOutTitle(std::string_view what, const fs::path& folder)
{
    // A path ending in a separator has no filename, so "/data/walks/" gives "walks"; when even
    // that is empty, the whole path is shown.
    const fs::path name = folder.has_filename() ? folder.filename() : folder.parent_path().filename();
    return std::string(what) + ": " + (name.empty() ? folder.string() : name.string());
}

std::string whyNotWritable(const fs::path& file)
{
    const fs::path folder = file.parent_path();
    std::error_code ec;
    // The checks run in the order of the sentences, and the first one that fails decides.
    if (folder.empty() || !fs::is_directory(folder, ec))
        return "That folder is not there.";
    const int error = folderWriteError(folder);
    if (error == EROFS)
        return sentence(fileErrorReason(error));
    if (error != 0)
        return "This account may not write in that folder.";
    const fs::file_status status = fs::status(file, ec);
    // If the status cannot be read, exists is false, so the text falls through to the last
    // sentence.
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "Something that is not a file has that name there.";
    if (fs::exists(status) && !isWritableFile(file))
        return "The file is marked read-only.";
    return "The disk did not take it; it may be full.";
}

bool canReplace(const fs::path& file) { return isWritableFile(file) && isWritableFolder(file.parent_path()); }

bool folderCannotBeWritten(const fs::path& file)
{
    // The folder's reasons of whyNotWritable.
    const fs::path folder = file.parent_path();
    std::error_code ec;
    // This tests the same folder conditions as the first branches of whyNotWritable, so when it is
    // true that function names a folder reason.
    return folder.empty() || !fs::is_directory(folder, ec) || folderWriteError(folder) != 0;
}

} // namespace Batch
