/*
 * Reads a batch folder once and sorts what it finds. It counts each visible item, keeps the
 * regular files whose names match the binary record pattern, and notes each matching item whose
 * status could not be read, with its reason from whyNotExamined. A listing that cannot start, or
 * that breaks off, throws away everything gathered and reports the folder as unreadable. The
 * remaining functions build the status line and the texts about items left unexamined.
 */
#include "batch/BatchFolder.h"

#include <algorithm>
#include <system_error>

#include "shell/GlobalsHelpers.h"
#include "shell/KavrenFiles.h"
#include "shell/Numbers.h"

namespace fs = std::filesystem;

namespace Batch {

bool isBinaryRecordName(std::string_view name) { return KavrenFiles::binarydatafile().matchesName(name); }

FolderScan scanFolder(const fs::path& folder)
{
    FolderScan scan;
    std::error_code ec;
    // The error_code overload reports an unopenable folder as an outcome instead of throwing.
    fs::directory_iterator it(folder, fs::directory_options::none, ec);
    if (ec) {
        scan.outcome = FolderScan::Outcome::unreadable;
        scan.message = "Unable to read the folder " + folder.string() + ".";
        return scan;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const fs::path& item = it->path();
        const std::string name = item.filename().string();
        // Hidden items are skipped before counting, so a folder holding only hidden items comes
        // out empty.
        if (name.empty() || name.front() == '.')
            continue;
        // Every visible item counts, folders and non-records included, and only this count decides
        // empty against listed.
        ++scan.itemCount;
        if (!isBinaryRecordName(name))
            continue;
        std::error_code statusError;
        // status follows symbolic links, so a link to a regular record is listed, and a dangling
        // link reports no_such_file_or_directory.
        const fs::file_status status = it->status(statusError);
        if (statusError == std::errc::no_such_file_or_directory) {
            // A link to nothing is named: the user may look for the record it
            // stood for. An item gone since the listing is simply not there.
            std::error_code linkError;
            if (it->is_symlink(linkError))
                scan.unexamined.push_back({item, whyNotExamined(statusError)});
            continue;
        }
        if (statusError) {
            scan.unexamined.push_back({item, whyNotExamined(statusError)});
            continue;
        }
        // A folder with a record-like name fails this test and is dropped without a note.
        if (fs::is_regular_file(status))
            scan.files.push_back(item);
    }
    if (ec) {
        // The listing broke off: what was listed is not the folder.
        scan = FolderScan{};
        scan.outcome = FolderScan::Outcome::unreadable;
        scan.message = "Unable to read the folder " + folder.string() + ".";
        return scan;
    }
    // Compares lowercased names, then breaks ties on the exact name so the order is total: "A.kvb"
    // sorts before "a.KVB" because 'A' < 'a'.
    const auto byName = [](const fs::path& a, const fs::path& b) {
        const std::string an = a.filename().string(), bn = b.filename().string();
        const std::string al = Globals::asciiLower(an), bl = Globals::asciiLower(bn);
        return al != bl ? al < bl : an < bn;
    };
    std::sort(scan.files.begin(), scan.files.end(), byName);
    std::sort(scan.unexamined.begin(), scan.unexamined.end(),
              [&](const LeftOut& a, const LeftOut& b) { return byName(a.file, b.file); });
    // A folder with items but no records is still listed, with an empty files list.
    if (scan.itemCount == 0) {
        scan.outcome = FolderScan::Outcome::empty;
        scan.message = kNoFilesMessage;
    } else {
        scan.outcome = FolderScan::Outcome::listed;
    }
    return scan;
}

std::string readyStatus(std::size_t count) { return Globals::Str(static_cast<int64_t>(count)) + kReadyStatusEnd; }

std::string unexaminedHeading(const fs::path& folder, std::size_t count)
{
    // A count of 1 gives "1 item of the folder … could not be examined, and is not listed:".
    const bool one = count == 1;
    return Globals::Str(static_cast<int64_t>(count)) + (one ? " item" : " items") + " of the folder " +
           folder.string() + " could not be examined, and " + (one ? "is" : "are") + " not listed:";
}

std::string unexaminedTitle(const fs::path& folder) { return leftOutTitle("Items Not Listed", folder); }

} // namespace Batch
