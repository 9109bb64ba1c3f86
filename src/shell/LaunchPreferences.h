#pragma once
// The preferences at each launch: read them, and when that fails, write a
// fresh file and read it back; when that fails too, the application cannot
// run and says so.
//
// A preferences file that exists but could not be read is never lost: before
// the fresh file replaces it, it is kept beside it as "Kavren Prefs.unreadable"
// (the first such file is kept; a later one does not replace it), the
// preferences start from their defaults, and the user is told.
//
// A file that reads but cannot be saved (read-only itself, or in a folder
// this account may not write in, or on a read-only disk) holds the user's
// settings: it is used as it is, neither moved aside nor written over, and
// the user is told which file it is and why changes to it cannot be kept,
// never that the preferences could not be found.

#include <filesystem>
#include <string>

class Host;
class cPrefs;

namespace Globals {

inline constexpr const char* kUnreadablePrefsName = "Kavren Prefs.unreadable";

// What the user is told of preferences read from `file` that cannot be
// saved, `why` as the file writer says it.
std::string unsavablePreferencesText(const std::filesystem::path& file, const std::string& why);

// True when the application may go on; false when it must quit (the reason
// has been shown in a message box). `told`, when given, holds what was said
// at an earlier launch of this run of preferences that cannot be saved: the
// same is not said again at every file handed to the application.
bool loadPreferencesAtLaunch(cPrefs& prefs, Host& host, std::string* told = nullptr);

} // namespace Globals
