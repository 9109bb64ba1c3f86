#pragma once
// The settings of the export to the clinic's records product QUIL: whether
// the export is on, and the records product's database folder. They live in
// the file "Kavren QUIL Prefs" in the user's preferences folder, one line
// each, the key, "#", the value:
//
//   QUILEnabled#1
//   QUILPATH#/srv/quil/database
//
// The file is UTF-8 text (a folder's name may hold any character), read with
// CR, LF or CRLF line ends and written with LF, in one step. Keys are matched
// ignoring case; empty lines and keys not known here are passed over; a later
// line overrides an earlier one. The flag is on when its value begins with a
// number whose whole part is not 0. The folder is the whole rest of its line,
// "#" included, and is taken only when it is a full path (begins with "/");
// the folder need not exist yet.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Clock;
class Host;

namespace QUIL {

inline constexpr const char* kSettingsFileName = "Kavren QUIL Prefs";
// A settings file is two short lines: anything far larger is no such file.
inline constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

struct Settings {
    bool QUILEnabled = false;
    std::filesystem::path QuilDir; // empty: no database folder chosen
    bool operator==(const Settings&) const = default;
};

// Applies a settings file's text over `settings`. Answers what could not be
// used, for the user: a folder line whose folder is not a full path.
std::vector<std::string> applySettingsText(std::string_view text, Settings& settings);

// The file's text: the flag line, then the folder line (empty after "#" when
// no folder is chosen).
std::string settingsText(const Settings& settings);

// At start-up: reads the file in `prefsFolder` over `settings` and answers
// whether the export is on.
//   - no preferences folder: "The file could not be opened." (level 1), nothing changes;
//   - no file: the export is off, the folder stays as it was;
//   - a file that cannot be read, or is no settings file (binary bytes, far
//     too large): says so (level 1) and changes nothing; the file is left
//     as it is;
//   - a folder line that cannot be used: says so (level 1); the rest applies.
bool QuilCheck(const std::filesystem::path& prefsFolder, Settings& settings, Host& host);

// The start-up step: QuilCheck, and when the export is on, the records
// product's command line taken over last (`QUILSetupStr`) is emptied, so the
// command line of this launch is taken over. Answers whether the export is on.
bool QuilCheckAtStart(const std::filesystem::path& prefsFolder, Settings& settings, std::string& QUILSetupStr,
                      Host& host);

// A change of the settings: as the setup window showed them when it opened
// (`shown`), and as its Save leaves them (`wanted`).
struct SettingsChange {
    Settings shown, wanted;
};

// The settings another copy of Kavren changed, each to a value of its own,
// since the window showed them, and that this window changes too: what the
// file holds now (`theirs`) and what this copy would save (`mine`).
struct SettingsClash {
    bool enabled = false, folder = false;
    Settings theirs, mine;
};
// The question put before this copy's values replace the other copy's.
std::string clashQuestion(const SettingsClash& clash);
// True: this copy's values replace the other copy's.
using ResolveClash = std::function<bool(const SettingsClash&)>;

// Saves a change of the settings over what the file holds now, under its
// lock (SharedFile): a setting the window changed is applied where the file
// still holds what the window showed; where another copy changed it too, to
// another value, `resolve` decides, asked outside the lock; every other
// setting takes the file's. A damaged file (binary bytes, far too large) is
// replaced; a file that cannot be read (a folder in its place, not readable
// by this account) is left as it is. `settings` (the application's) holds
// afterwards what the file holds, or, when it could not be written, this
// copy's change over it. Answers whether the file holds the change (a file
// that holds it already is not written); a failure is said (level 1),
// naming the file and why, and leaves the old file as it was.
// Success shows no message. `clock` paces the wait for another copy's lock.
bool QuilSavePrefs(const std::filesystem::path& prefsFolder, const SettingsChange& change, Settings& settings,
                   Host& host, const ResolveClash& resolve, Clock* clock = nullptr);

// Takes what the file holds into `settings`, saying nothing: the setup
// window shows what another copy saved meanwhile. False, and nothing taken,
// when the file is missing, cannot be read or is damaged.
bool QuilRefresh(const std::filesystem::path& prefsFolder, Settings& settings);

// --- The setup window (QUILSetup) ---

inline constexpr const char* kSetupTitle = "QUIL Integration Setup";
inline constexpr const char* kEnableCaption = "Enable QUIL Integration";
inline constexpr const char* kPathCaption = "QUIL Kavren File Database Path...";
inline constexpr const char* kBrowseTitle = "QUIL Database Location";
inline constexpr const char* kBrowsePrompt = "Select folder that contains Database folder";

// What the path field shows when the window opens: the database folder, or
// `startFolder` (the user's home folder) when none is chosen.
std::string setupPathText(const Settings& settings, const std::filesystem::path& startFolder);

// The settings that Save makes of the window: the check box and the path
// field's text (blanks around it dropped). Nothing, and in `problem` what to
// say, when the text is no full path: the window then stays open.
std::optional<Settings> settingsFromSetup(bool enabled, std::string_view pathText, std::string* problem = nullptr);

} // namespace QUIL
