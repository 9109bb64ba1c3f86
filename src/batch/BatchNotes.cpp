#include "batch/BatchNotes.h"

#include "shell/AtomicFile.h"
#include "trialview/TrialOpening.h"

namespace fs = std::filesystem;

namespace Batch {

std::string whyNotExamined(const std::error_code& ec)
{
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "this account may not look at it.";
    if (ec == std::errc::too_many_symbolic_link_levels)
        return "it is a link that leads round in a circle.";
    return "it could not be examined.";
}

std::string leftOutLines(const std::vector<LeftOut>& leftOut)
{
    std::string out;
    for (const LeftOut& l : leftOut) {
        if (!out.empty())
            out += '\n';
        out += TrialOpening::displayName(l.file);
        out += ": ";
        out += l.why;
    }
    return out;
}

std::string whyNotWritable(const fs::path& file)
{
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return "That folder is not there.";
    if (!isWritableFolder(folder))
        return "This account may not write in that folder.";
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "Something that is not a file has that name there.";
    if (fs::exists(status) && !isWritableFile(file))
        return "The file is marked read-only.";
    return "The disk did not take it; it may be full.";
}

bool canReplace(const fs::path& file) { return isWritableFile(file) && isWritableFolder(file.parent_path()); }

} // namespace Batch
