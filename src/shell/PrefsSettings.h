#pragma once
// The thirteen settings of the preferences file, as values: what a copy of
// Kavren holds, what it last saw in the file, what the file holds now. Every
// copy on one preferences folder shares the file, so a save settles each
// setting on its own (SharedFile::settle): a setting this copy changed is
// applied over what the file holds now, every other one takes the file's.
// A setting that another copy changed too, to another value, is put to the
// user (PrefsClash).

#include <string>
#include <string_view>
#include <vector>

#include "shell/GlobalsEnums.h"

struct PrefsSettings {
    // A cadence below 0.1 s counts as never set (a missing or unreadable
    // value reads 0) and takes the default.
    static constexpr double kDefaultCadence = 0.9, kShortestCadence = 0.1;
    static constexpr Globals::rate kDefaultSampleRate = Globals::rate::r100Hz;
    // The sample-rate codes a reload keeps: code 0 (one sample a second)
    // counts as not set, and a code the master unit does not know is refused.
    static constexpr Globals::rate kSlowestKeptRate = Globals::rate::r2Hz, kFastestRate = Globals::rate::r150Hz;
    static constexpr Globals::batterytype kDefaultBattery = Globals::batterytype::nimh;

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

    bool operator==(const PrefsSettings&) const = default;
};

// The settings, in the order of the file's lines.
enum class PrefsSetting {
    units,
    port,
    sampleRate,
    cadence,
    battery,
    autoConnect,
    autoRotate,
    filter,
    antBias,
    latBias,
    autoZero,
    useEnglish,
    enableAnalyze,
};

// Calls fn(setting, member pointer) for each setting, in the file's order.
template <typename Fn>
void forEachPrefsSetting(Fn&& fn)
{
    fn(PrefsSetting::units, &PrefsSettings::pUnits);
    fn(PrefsSetting::port, &PrefsSettings::pPortname);
    fn(PrefsSetting::sampleRate, &PrefsSettings::pSampleRate);
    fn(PrefsSetting::cadence, &PrefsSettings::pCadence);
    fn(PrefsSetting::battery, &PrefsSettings::pBattType);
    fn(PrefsSetting::autoConnect, &PrefsSettings::pAutoConnect);
    fn(PrefsSetting::autoRotate, &PrefsSettings::pAutoRotate);
    fn(PrefsSetting::filter, &PrefsSettings::pFilter);
    fn(PrefsSetting::antBias, &PrefsSettings::pAntBias);
    fn(PrefsSetting::latBias, &PrefsSettings::pLatBias);
    fn(PrefsSetting::autoZero, &PrefsSettings::pAutoZero);
    fn(PrefsSetting::useEnglish, &PrefsSettings::pUseEnglish);
    fn(PrefsSetting::enableAnalyze, &PrefsSettings::pEnableAnalyze);
}

// The settings two copies each changed to a value of their own since this
// copy's change saw them: what the file holds now (`theirs`) and what this
// copy would save (`mine`).
struct PrefsClash {
    std::vector<PrefsSetting> settings;
    PrefsSettings theirs, mine;
    bool empty() const { return settings.empty(); }
};

namespace PrefsText {

// A setting as the preferences window names it ("Units", "Anterior Bias");
// a setting the window does not show by its key in the file.
std::string name(PrefsSetting setting);
// Its value as the window shows it ("Metric", "100 Hz", "+2.5", "on"),
// numbers with `decimalPoint`.
std::string value(PrefsSetting setting, const PrefsSettings& settings, std::string_view decimalPoint);

// The question put before this copy's changes replace another copy's: one
// line per setting, the other copy's value and this copy's.
std::string clashQuestion(const PrefsClash& clash, std::string_view decimalPoint);
// What is said when this copy's values replaced another copy's unasked
// (the port a connection is made on).
std::string replacedText(const PrefsClash& clash, std::string_view decimalPoint);

// The answers to the question.
inline constexpr const char* kSaveMine = "Save Mine";
inline constexpr const char* kKeepTheirs = "Keep Theirs";

} // namespace PrefsText
