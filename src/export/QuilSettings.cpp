#include "export/QuilSettings.h"

#include <system_error>

#include "shell/AtomicFile.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "shell/Numbers.h"
#include "texts/LocalizationStrings.h"

namespace fs = std::filesystem;

namespace QUIL {

namespace {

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
        const auto hash = line.find('#');
        const std::string_view key = line.substr(0, hash);
        const std::string_view value = hash == std::string_view::npos ? std::string_view{} : line.substr(hash + 1);
        if (Globals::equalsIgnoringCase(key, "QUILEnabled")) {
            settings.QUILEnabled = Globals::ValInt(value) != 0;
        } else if (Globals::equalsIgnoringCase(key, "QUILPath")) {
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
    return std::string("QUILEnabled#") + (settings.QUILEnabled ? "1" : "0") + "\nQUILPATH#" +
           settings.QuilDir.string() + "\n";
}

bool QuilCheck(const fs::path& prefsFolder, Settings& settings, Host& host)
{
    if (prefsFolder.empty()) {
        host.alert(1, LocalizationStrings::filenotopenstr());
        return settings.QUILEnabled;
    }
    const fs::path file = prefsFolder / kSettingsFileName;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        if (ec && ec != std::errc::no_such_file_or_directory) {
            host.alert(1, "The QUIL settings file " + file.string() + " could not be read. QUIL stays off.");
            return settings.QUILEnabled;
        }
        settings.QUILEnabled = false;
        return false;
    }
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
    for (const std::string& problem : applySettingsText(c.bytes, settings))
        host.alert(1, problem);
    return settings.QUILEnabled;
}

bool QuilCheckAtStart(const fs::path& prefsFolder, Settings& settings, std::string& QUILSetupStr, Host& host)
{
    const bool enabled = QuilCheck(prefsFolder, settings, host);
    if (enabled)
        QUILSetupStr.clear();
    return enabled;
}

bool QuilSavePrefs(const fs::path& prefsFolder, const Settings& settings, Host& host)
{
    if (prefsFolder.empty()) {
        host.alert(1, LocalizationStrings::filenotopenstr());
        return false;
    }
    const fs::path file = prefsFolder / kSettingsFileName;
    std::string why;
    if (!writeFileAtomically(file, settingsText(settings), &why)) {
        host.alert(1, fileNotWrittenText("The QUIL settings could not be saved in", file, why));
        return false;
    }
    return true;
}

std::string setupPathText(const Settings& settings, const fs::path& startFolder)
{
    return settings.QuilDir.empty() ? startFolder.string() : settings.QuilDir.string();
}

std::optional<Settings> settingsFromSetup(bool enabled, std::string_view pathText, std::string* problem)
{
    const std::string path(Globals::trimBlanks(pathText));
    if (path.empty() || path.front() != '/' || path.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        if (problem)
            *problem = notFullPath(path);
        return std::nullopt;
    }
    return Settings{enabled, fs::path(path)};
}

} // namespace QUIL
