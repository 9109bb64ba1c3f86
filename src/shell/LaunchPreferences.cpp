#include "shell/LaunchPreferences.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "shell/AtomicFile.h"
#include "shell/Host.h"
#include "shell/SharedFile.h"
#include "shell/cPrefs.h"
#include "texts/LocalizationStrings.h"

namespace Globals {

namespace {

namespace fs = std::filesystem;

// Moves a preferences file that is there but could not be read out of the
// way of the fresh one. Nothing when there is no such file, or when, under
// its lock, it reads after all (another copy launching at the same moment
// has put a fresh one in its place): a kept file is never replaced by
// another, nor a fresh one kept as unreadable.
void keepUnreadableFile(cPrefs& prefs, Host& host)
{
    const fs::path file = prefs.filePath();
    SharedFile shared(file, prefs.clock());
    const SharedFile::Lock lock = shared.lock();
    if (!lock.held())
        return; // the file stays; writing the fresh one says why
    const SharedFile::Current now = shared.read(cPrefs::kMaxFileBytes);
    std::error_code ec;
    if (now.missing || (now.readable && !now.cut) || !fs::exists(fs::symlink_status(file, ec)))
        return;
    const fs::path kept = file.parent_path() / kUnreadablePrefsName;
    bool moved = false;
    if (!fs::exists(fs::symlink_status(kept, ec))) {
        fs::rename(file, kept, ec);
        if (ec)
            return; // the fresh file cannot be written either, and the old one stays
        moved = true;
    }
    prefs.startAfresh();
    if (moved)
        host.messageBox("The preferences file could not be read. It has been kept as \"" +
                        std::string(kUnreadablePrefsName) + "\" beside the new one, and Kavren starts with its " +
                        "default preferences.");
    else
        host.messageBox("The preferences file could not be read. Kavren starts with its default preferences.");
}

} // namespace

std::string unsavablePreferencesText(const fs::path& file, const std::string& why)
{
    return "Kavren uses the preferences in " + file.string() + ", but cannot save changes to them: " + why +
           ". Changes made in Preferences hold until Kavren quits.";
}

bool loadPreferencesAtLaunch(cPrefs& prefs, Host& host, std::string* told)
{
    // Preferences that read but cannot be saved are used as they are; they
    // were found, and the user is told why they cannot be saved.
    const fs::path file = prefs.filePath();
    std::error_code ec;
    if (file.parent_path().is_absolute() && fs::is_regular_file(file, ec)) {
        if (const std::optional<std::string> why = whyNotWritable(file)) {
            if (const auto text = readWholeFile(file)) {
                // Changes made meanwhile in this run, which could not be
                // saved, hold: a file handed over later launches again.
                prefs.takeText(*text);
                const std::string said = unsavablePreferencesText(file, *why);
                if (!told || *told != said)
                    host.messageBox(said);
                if (told)
                    *told = said;
                return true;
            }
        }
    }
    if (told)
        told->clear();
    if (prefs.readPrefs())
        return true;
    host.messageBox("Unable to find program preferences. I will try to create  a new file.");
    keepUnreadableFile(prefs, host);
    if (!prefs.writeprefs()) {
        host.messageBox("Unable to save preferences file,  this program will close.");
        return false;
    }
    if (!prefs.readPrefs()) {
        host.messageBox(LocalizationStrings::prefNoSaveStr());
        return false;
    }
    return true;
}

} // namespace Globals
