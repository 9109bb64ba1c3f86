#include "shell/LaunchPreferences.h"

#include <filesystem>
#include <system_error>

#include "shell/AtomicFile.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"
#include "texts/LocalizationStrings.h"

namespace Globals {

namespace {

namespace fs = std::filesystem;

// Every setting back to what a new cPrefs holds.
void resetToDefaults(cPrefs& prefs, Host& host)
{
    const cPrefs d(prefs.filePath().parent_path(), host);
    prefs.pAntBias = d.pAntBias;
    prefs.pAutoConnect = d.pAutoConnect;
    prefs.pAutoRotate = d.pAutoRotate;
    prefs.pAutoZero = d.pAutoZero;
    prefs.pBattType = d.pBattType;
    prefs.pCadence = d.pCadence;
    prefs.pFilter = d.pFilter;
    prefs.pLatBias = d.pLatBias;
    prefs.pPortname = d.pPortname;
    prefs.pSampleRate = d.pSampleRate;
    prefs.pUnits = d.pUnits;
    prefs.pUseEnglish = d.pUseEnglish;
    prefs.pEnableAnalyze = d.pEnableAnalyze;
}

// Moves a preferences file that is there but could not be read out of the
// way of the fresh one. Nothing when there is no such file.
void keepUnreadableFile(cPrefs& prefs, Host& host)
{
    const fs::path file = prefs.filePath();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)))
        return;
    const fs::path kept = file.parent_path() / kUnreadablePrefsName;
    bool moved = false;
    if (!fs::exists(fs::symlink_status(kept, ec))) {
        fs::rename(file, kept, ec);
        if (ec)
            return; // the fresh file cannot be written either, and the old one stays
        moved = true;
    }
    resetToDefaults(prefs, host);
    if (moved)
        host.messageBox("The preferences file could not be read. It has been kept as \"" +
                        std::string(kUnreadablePrefsName) + "\" beside the new one, and Kavren starts with its " +
                        "default preferences.");
    else
        host.messageBox("The preferences file could not be read. Kavren starts with its default preferences.");
}

} // namespace

bool loadPreferencesAtLaunch(cPrefs& prefs, Host& host)
{
    if (prefs.readPrefs())
        return true;
    // A file that reads but may not be written (the user made it read-only)
    // holds the user's settings: they are used as they are, and only saving
    // them fails. It is neither moved aside nor written over.
    const fs::path file = prefs.filePath();
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && !isWritableFile(file)) {
        if (const auto text = readWholeFile(file)) {
            prefs.parseText(*text);
            prefs.checkprefsinited();
            return true;
        }
    }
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
