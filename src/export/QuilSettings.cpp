/*
 * Reads and writes the QUIL settings file and turns the setup window's fields into settings.
 * applySettingsText and settingsText are the parser and writer that everything else goes through.
 * QuilCheck and QuilRefresh read the file over the application's settings. QuilSavePrefs merges
 * the window's change with what the file holds now, inside SharedFile::update. It puts any clash
 * to `resolve` between passes, and the answers are carried into the next pass. settingsFromSetup
 * builds the settings that Save passes on.
 */
#include "export/QuilSettings.h"

#include <system_error>

#include "shell/AtomicFile.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "shell/Numbers.h"
#include "shell/SharedFile.h"
#include "texts/LocalizationStrings.h"

namespace fs = std::filesystem;

namespace QUIL {

namespace {

// Shared by the file parser and the setup window, so both refuse a relative folder with the same
// words.
std::string notFullPath(std::string_view value)
{
    return "The QUIL database folder \"" + std::string(value) +
           "\" is not a full path (one that begins with \"/\"). Choose the folder again in the QUIL setup.";
}

} // namespace

std::vector<std::string> applySettingsText(std::string_view text, Settings& settings)
{
    std::vector<std::string> problems;
    forEachLine(text, [&](std::string_view line) {
        if (line.empty())
            return;
        // The key ends at the first "#" and the value is everything after it, so "QUILPath#/a#b"
        // gives the folder "/a#b".
        const auto hash = line.find('#');
        const std::string_view key = line.substr(0, hash);
        const std::string_view value = hash == std::string_view::npos ? std::string_view{} : line.substr(hash + 1);
        if (Globals::equalsIgnoringCase(key, "QUILEnabled")) {
            settings.QUILEnabled = Globals::ValInt(value) != 0;
        } else if (Globals::equalsIgnoringCase(key, "QUILPath")) {
            // An empty value leaves the folder as it was and is not reported; a relative one is
            // reported and also leaves it.
            if (!value.empty() && value.front() == '/')
                settings.QuilDir = fs::path(value);
            else if (!value.empty())
                problems.push_back(notFullPath(value));
        }
    });
    return problems;
}

std::string settingsText(const Settings& settings)
{
    // The key is written as "QUILPATH" but read ignoring case, so the file reads back.
    return std::string("QUILEnabled#") + (settings.QUILEnabled ? "1" : "0") + "\nQUILPATH#" +
           settings.QuilDir.string() + "\n";
}

bool QuilCheck(const fs::path& prefsFolder, Settings& settings, Host& host)
{
    // Without a preferences folder the flag is answered as it already stands.
    if (prefsFolder.empty()) {
        host.alert(1, LocalizationStrings::filenotopenstr());
        return settings.QUILEnabled;
    }
    const fs::path file = prefsFolder / kSettingsFileName;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // fs::exists is false both when the file is missing and when its status could not be read;
    // `ec` tells them apart. Only a missing file turns the export off.
    if (!fs::exists(status)) {
        if (ec && ec != std::errc::no_such_file_or_directory) {
            host.alert(1, "The QUIL settings file " + file.string() + " could not be read. QUIL stays off.");
            return settings.QUILEnabled;
        }
        settings.QUILEnabled = false;
        return false;
    }
    // Reading stops at kMaxSettingsBytes. A larger file comes back as tooLarge and is treated as
    // damaged below, not cut short and used.
    const FileContents c = readWholeFile(file, kMaxSettingsBytes);
    if (c.error == FileReadError::unreadable || c.error == FileReadError::readFailed) {
        host.alert(1, "The QUIL settings file " + file.string() + " could not be read. QUIL stays off.");
        return settings.QUILEnabled;
    }
    if (c.error == FileReadError::tooLarge || c.bytes.find('\0') != std::string::npos) {
        host.alert(1, "The QUIL settings file " + file.string() +
                          " is damaged and was not used; it is left as it is. QUIL stays off until its settings are "
                          "saved again.");
        return settings.QUILEnabled;
    }
    // Each unusable folder line is its own alert, and the lines around it still apply.
    for (const std::string& problem : applySettingsText(c.bytes, settings))
        host.alert(1, problem);
    return settings.QUILEnabled;
}

bool QuilCheckAtStart(const fs::path& prefsFolder, Settings& settings, std::string& QUILSetupStr, Host& host)
{
    const bool enabled = QuilCheck(prefsFolder, settings, host);
    // Only an enabled export drops the earlier launch's command line.
    if (enabled)
        QUILSetupStr.clear();
    return enabled;
}

std::string clashQuestion(const SettingsClash& clash)
{
    const auto onOff = [](bool b) { return std::string(b ? "on" : "off"); };
    const auto folder = [](const Settings& s) { return s.QuilDir.empty() ? std::string("none") : s.QuilDir.string(); };
    std::string lines;
    if (clash.enabled)
        lines += std::string(kEnableCaption) + ": " + onOff(clash.theirs.QUILEnabled) +
                 " (yours: " + onOff(clash.mine.QUILEnabled) + ")\n";
    if (clash.folder)
        lines += "QUIL database folder: " + folder(clash.theirs) + " (yours: " + folder(clash.mine) + ")\n";
    return "Another copy of Kavren has saved other QUIL settings since this window showed them:\n\n" + lines +
           "\nSave yours in their place (Save Mine), or keep the other copy's (Keep Theirs)? Your other change is "
           "saved either way.";
}

bool QuilSavePrefs(const fs::path& prefsFolder, const SettingsChange& change, Settings& settings, Host& host,
                   const ResolveClash& resolve, Clock* clock)
{
    if (prefsFolder.empty()) {
        host.alert(1, LocalizationStrings::filenotopenstr());
        return false;
    }
    const fs::path file = prefsFolder / kSettingsFileName;
    SharedFile shared(file, clock);
    const Settings& shown = change.shown;
    const Settings& wanted = change.wanted;
    // The user's answer about settings both copies changed, given over the
    // other copy's values then: it holds while the file still holds those.
    std::optional<bool> enabledAnswer, folderAnswer;
    // The other copy's value each answer was given over. An answer is reused only while the file
    // still holds that value, so a further change by another copy brings the question back.
    Settings askedOver;
    Settings merged = wanted;
    std::string why;
    // Each pass runs the callback under the file's lock. The loop ends when the text is written,
    // when the file is unreadable, or when update fails; a clash returns nothing, is asked about
    // after the lock, and the loop runs again.
    for (;;) {
        SettingsClash clash;
        const SharedFile::Outcome out =
            shared.update(kMaxSettingsBytes, [&](const SharedFile::Current& now) -> std::optional<std::string> {
                // Reset on every pass so nothing from an earlier pass's merge survives into this
                // one.
                merged = wanted;
                if (now.missing)
                    return settingsText(merged);
                if (!now.readable) {
                    why = now.why; // never written over unread
                    return std::nullopt;
                }
                // A damaged file was not used: a save replaces it.
                if (now.cut || now.bytes.find('\0') != std::string::npos)
                    return settingsText(merged);
                // Starting from `shown` means a setting the file does not mention counts as
                // unchanged by the other copy.
                Settings theirs = shown;
                applySettingsText(now.bytes, theirs);
                const auto settle = [&](auto member, const std::optional<bool>& answer, bool& clashed) {
                    switch (SharedFile::settle(shown.*member, wanted.*member, theirs.*member)) {
                    case SharedFile::Settled::theirs:
                        merged.*member = theirs.*member;
                        break;
                    case SharedFile::Settled::mine:
                        break;
                    case SharedFile::Settled::both:
                        // A reused answer of Keep Theirs (false) takes the file's value; Save Mine
                        // leaves `wanted` in merged.
                        if (answer && askedOver.*member == theirs.*member) {
                            if (!*answer)
                                merged.*member = theirs.*member;
                        } else {
                            clashed = true;
                        }
                        break;
                    }
                };
                settle(&Settings::QUILEnabled, enabledAnswer, clash.enabled);
                settle(&Settings::QuilDir, folderAnswer, clash.folder);
                if (clash.enabled || clash.folder) {
                    clash.theirs = theirs;
                    clash.mine = wanted;
                    return std::nullopt; // asked outside the lock, then settled again
                }
                return settingsText(merged);
            });
        if (why.empty() && (clash.enabled || clash.folder)) {
            // Without a resolver every clash is settled as Keep Theirs.
            const bool mine = resolve && resolve(clash);
            if (clash.enabled) {
                enabledAnswer = mine;
                askedOver.QUILEnabled = clash.theirs.QUILEnabled;
            }
            if (clash.folder) {
                folderAnswer = mine;
                askedOver.QuilDir = clash.theirs.QuilDir;
            }
            continue;
        }
        // Nothing clashed but the update did not settle: the failure's reason comes from
        // SharedFile.
        if (why.empty() && !out.settled)
            why = out.why;
        break;
    }
    // The application uses the change at once, saved or not.
    settings = merged;
    // `why` holds either the unreadable file's reason or the update's failure, and either is told
    // the same way.
    if (!why.empty()) {
        host.alert(1, fileNotWrittenText("The QUIL settings could not be saved in", file, why));
        return false;
    }
    return true;
}

bool QuilRefresh(const fs::path& prefsFolder, Settings& settings)
{
    if (prefsFolder.empty())
        return false;
    // Folder problems found here are dropped without a word, because this call tells the user
    // nothing.
    const SharedFile::Current now = SharedFile(prefsFolder / kSettingsFileName).read(kMaxSettingsBytes);
    if (!now.readable || now.cut || now.bytes.find('\0') != std::string::npos)
        return false;
    applySettingsText(now.bytes, settings);
    return true;
}

std::string setupPathText(const Settings& settings, const fs::path& startFolder)
{
    // The home folder is only shown, not saved, until the user saves the window.
    return settings.QuilDir.empty() ? startFolder.string() : settings.QuilDir.string();
}

std::optional<Settings> settingsFromSetup(bool enabled, std::string_view pathText, std::string* problem)
{
    const std::string path(Globals::trimBlanks(pathText));
    // The three-character string keeps the NUL in the set. A folder holding CR or LF would split
    // its line when written, so "/a\nQUILEnabled#0" would turn the export off on the next read.
    if (path.empty() || path.front() != '/' || path.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        if (problem)
            *problem = notFullPath(path);
        return std::nullopt;
    }
    return Settings{enabled, fs::path(path)};
}

} // namespace QUIL
