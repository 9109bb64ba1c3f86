#pragma once
// The user's settings for the whole application, kept in the preferences file
// "Kavren Prefs": one line per setting, the key, "#", the value.

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/GlobalsEnums.h"

class Host;

class cPrefs {
public:
    static constexpr const char* kFileName = "Kavren Prefs";

    // A cadence below 0.1 s counts as never set (a missing or unreadable
    // value reads 0) and takes the default.
    static constexpr double kDefaultCadence = 0.9, kShortestCadence = 0.1;
    static constexpr Globals::rate kDefaultSampleRate = Globals::rate::r100Hz;
    // The sample-rate codes a reload keeps: code 0 (one sample a second)
    // counts as not set, and a code the master unit does not know is refused.
    static constexpr Globals::rate kSlowestKeptRate = Globals::rate::r2Hz, kFastestRate = Globals::rate::r150Hz;
    static constexpr Globals::batterytype kDefaultBattery = Globals::batterytype::nimh;

    // `folder` is the shared documents folder that holds the file; messages go to `host`.
    cPrefs(std::filesystem::path folder, Host& host);

    double pAntBias = 0;       // anterior offset of the standing-balance target
    bool pAutoConnect = false; // stored only
    bool pAutoRotate = true;   // shown and set by the preferences window only
    bool pAutoZero = true;     // retake the no-load axial value during swing
    Globals::batterytype pBattType = kDefaultBattery;
    double pCadence = kDefaultCadence; // nominal stance time, seconds
    bool pFilter = false;      // stored only
    double pLatBias = 0;       // lateral offset of the standing-balance target
    std::string pPortname;     // serial port of the master unit; empty: none chosen
    Globals::rate pSampleRate = kDefaultSampleRate;
    Globals::myunits pUnits = Globals::myunits::us;
    bool pUseEnglish = false;  // stored only
    bool pEnableAnalyze = true;

    // Reads the file; creates it with the current settings when it is missing.
    bool readPrefs();
    // Writes all thirteen settings, replacing the file in one step, and says
    // "Preferences updated.". A file that cannot be written is said once
    // (level 1), naming it and why; the settings in memory stay as they are.
    bool writeprefs();
    // Applies one line of the file.
    void parseline(std::string_view line);
    // Applies every line of a file's text (CR, LF or CRLF line ends).
    void parseText(std::string_view text);
    // Mends settings that cannot be used: a cadence below 0.1, a sample-rate
    // code outside 1 to 7 and a battery type other than 0 or 1 take their defaults.
    void checkprefsinited();
    // The file's text: thirteen lines in a fixed order, each ended by LF.
    std::string contents() const;

    std::filesystem::path filePath() const { return folder_ / kFileName; }

private:
    std::filesystem::path folder_;
    Host& host_;
};
