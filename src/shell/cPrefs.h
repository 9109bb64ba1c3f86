#pragma once
// The user's settings for the whole application, kept in the preferences file
// "Kavren Prefs": one line per setting, the key, "#", the value.
//
// Every copy of Kavren on one preferences folder shares the file, and so do
// people at the file manager and the next run. So the settings in memory are
// never written over the file whole: a save takes the file's lock
// (SharedFile), reads it again, and applies only what this copy changed since
// it last read or wrote it; every other setting takes what the file holds
// now, in memory too. A setting another copy changed meanwhile to a value of
// its own is put to the user when this copy changed it too (or, where no one
// is asked, this copy's value replaces it and the message says so). What the
// file held when last read is kept beside the settings to tell the two apart.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/GlobalsEnums.h"
#include "shell/PrefsSettings.h"

class Clock;
class Host;

class cPrefs : public PrefsSettings {
public:
    static constexpr const char* kFileName = "Kavren Prefs";
    // A preferences file is thirteen short lines: anything far larger is no such file.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    // `folder` is the shared documents folder that holds the file; messages
    // go to `host`; `clock` paces the wait for another copy's lock (none: a
    // lock another copy holds is not waited for).
    cPrefs(std::filesystem::path folder, Host& host, Clock* clock = nullptr);

    // Reads the file; creates it with the current settings when it is
    // missing. A setting this copy changed and has not saved keeps its value;
    // every other one takes the file's.
    bool readPrefs();
    // Reads the file again, saying nothing, as readPrefs takes it. False
    // (nothing taken) when it is missing or cannot be read.
    bool refresh();

    // Answers, for settings both this copy and another changed since this
    // copy's change saw them, whether this copy's values replace the other
    // copy's (true) or the other copy's stay (false).
    using Resolve = std::function<bool(const PrefsClash&)>;
    // Saves what this copy changed over what the file holds now, under its
    // lock, and says "Preferences updated." once the file holds it (a file
    // that holds it already is not written). Settings this copy did not
    // change take the file's values. Settings another copy changed too go to
    // `resolve`, outside the lock; without one this copy's replace them and
    // the message says so. A file that cannot be read or written (missing
    // folder, read-only, a folder in its place, another copy holding the lock
    // too long) is said once (level 1), naming it and why; this copy's
    // changes stay in memory, unsaved.
    bool writeprefs(const Resolve& resolve = {});

    // Applies one line of the file.
    void parseline(std::string_view line);
    // Applies every line of a file's text (CR, LF or CRLF line ends).
    void parseText(std::string_view text);
    // Takes a file's text as readPrefs does: this copy's unsaved changes stay.
    void takeText(std::string_view text);
    // Mends settings that cannot be used: a cadence below 0.1, a sample-rate
    // code outside 1 to 7 and a battery type other than 0 or 1 take their defaults.
    void checkprefsinited();
    // The file's text: thirteen lines in a fixed order, each ended by LF.
    std::string contents() const;
    static std::string contents(const PrefsSettings& settings);

    // After a window stored its controls into these settings: a setting it
    // stored as `shown` (as it showed it when it opened) is no change of the
    // window's, and keeps what memory held before the store (`before`); one
    // it changed counts as this copy's change over `shown`, what the user saw.
    void storedFromWindow(const PrefsSettings& shown, const PrefsSettings& before);
    // The setting's value in memory is this copy's own choice even where it
    // is what the file held when last read (the port a connection is made
    // on): until it is saved, reading the file does not replace it, and the
    // save writes it over what the file holds, a value another copy saved
    // meanwhile going to the resolver like any setting both copies changed.
    void keepOwn(PrefsSetting setting);
    // Every setting, and what the file was last seen to hold, back to a new
    // copy's: for a fresh file.
    void startAfresh();
    // The settings this copy changed and has not saved.
    std::vector<PrefsSetting> unsaved() const;

    // Told the settings that took another copy's value (the file's) into
    // memory, as a read or a save takes them: windows that show them refresh.
    void setTakenNotice(std::function<void(const std::vector<PrefsSetting>&)> notice) { taken_ = std::move(notice); }

    std::filesystem::path filePath() const { return folder_ / kFileName; }
    Clock* clock() const { return clock_; }

private:
    // Takes `now` (what the file holds) for every setting this copy has not
    // changed; answers those whose value changed in memory.
    std::vector<PrefsSetting> take(const PrefsSettings& now);
    // The file's settings from its text, over what this copy last saw.
    PrefsSettings fileSettings(std::string_view text) const;
    void tell(const std::vector<PrefsSetting>& taken);
    bool own(PrefsSetting setting) const;

    std::filesystem::path folder_;
    Host& host_;
    Clock* clock_ = nullptr;
    // For each setting, what this copy's change of it saw: what the file
    // held when this copy last read or wrote it, or what a window showed.
    PrefsSettings saw_;
    // Settings kept as this copy's own until saved (keepOwn).
    std::vector<PrefsSetting> own_;
    std::function<void(const std::vector<PrefsSetting>&)> taken_;
};
