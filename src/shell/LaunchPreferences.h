#pragma once
// The preferences at each launch: read them, and when that fails, write a
// fresh file and read it back; when that fails too, the application cannot
// run and says so.
//
// A preferences file that exists but could not be read is never lost: before
// the fresh file replaces it, it is kept beside it as "Kavren Prefs.unreadable"
// (the first such file is kept; a later one does not replace it), the
// preferences start from their defaults, and the user is told. A file that
// reads but is read-only is used as it is (saving it then fails with its own
// message).

#include <string>

class Host;
class cPrefs;

namespace Globals {

inline constexpr const char* kUnreadablePrefsName = "Kavren Prefs.unreadable";

// True when the application may go on; false when it must quit (the reason
// has been shown in a message box).
bool loadPreferencesAtLaunch(cPrefs& prefs, Host& host);

} // namespace Globals
