/*
 * Builds the texts the preferences window shows for settings: each setting's name, its value as
 * the window writes it, and the two messages about another running copy's save. clashQuestion and
 * replacedText both go through lines, which writes one line per clashing setting with the other
 * copy's value first and this copy's after it. Only the words between and after the two values
 * differ. Numbers are written with the caller's decimal point, so they read as the desktop writes
 * them.
 */
#include "shell/PrefsSettings.h"

#include <cmath>

#include "shell/MaskFormat.h"
#include "texts/LocalizationStrings.h"

namespace PrefsText {

namespace LS = LocalizationStrings;

namespace {

std::string onOff(bool b) { return b ? "on" : "off"; }

// Lines follow the order of clash.settings, so an empty clash gives an empty text. With " (yours:
// " and ")" a line reads like "Units: US (yours: Metric)".
std::string lines(const PrefsClash& clash, std::string_view decimalPoint, const char* between, const char* after)
{
    std::string out;
    for (const PrefsSetting s : clash.settings)
        out += name(s) + ": " + value(s, clash.theirs, decimalPoint) + between + value(s, clash.mine, decimalPoint) +
               after + "\n";
    return out;
}

} // namespace

std::string name(PrefsSetting setting)
{
    // The three settings the window does not show (autoConnect, filter, useEnglish) are named by
    // fixed texts instead of localized ones.
    switch (setting) {
    case PrefsSetting::units: return LS::UnitsStr();
    case PrefsSetting::port: return LS::portStr();
    case PrefsSetting::sampleRate: return LS::SampleStr();
    case PrefsSetting::cadence: return LS::StanceTimeStr();
    case PrefsSetting::battery: return LS::BattStr();
    case PrefsSetting::autoConnect: return "AutoConnect";
    case PrefsSetting::autoRotate: return LS::CorrectAngleStr();
    case PrefsSetting::filter: return "Filter";
    case PrefsSetting::antBias: return LS::AntbalStr();
    case PrefsSetting::latBias: return LS::LatBalStr();
    case PrefsSetting::autoZero: return LS::AutoZeroAxStr();
    case PrefsSetting::useEnglish: return "UseEnglish";
    case PrefsSetting::enableAnalyze: return LS::enableAnalysisStr();
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

std::string value(PrefsSetting setting, const PrefsSettings& p, std::string_view decimalPoint)
{
    switch (setting) {
    case PrefsSetting::units:
        if (p.pUnits == Globals::myunits::metric)
            return LS::MetricStr();
        if (p.pUnits == Globals::myunits::us)
            return LS::USStr();
        // A units code that is neither metric nor US is shown by its number, so an unknown value
        // read from the file still appears.
        return "code " + std::to_string(static_cast<int64_t>(p.pUnits));
    case PrefsSetting::port: return p.pPortname.empty() ? std::string("none") : p.pPortname;
    case PrefsSetting::sampleRate:
        // The rate is shown as the rounded inverse of the sample period: 0.01 s gives "100 Hz". A
        // code with no period falls back to its number.
        if (const auto seconds = Globals::sampleSeconds(p.pSampleRate))
            return std::to_string(static_cast<int>(std::lround(1.0 / *seconds))) + " Hz";
        return "code " + std::to_string(static_cast<int64_t>(p.pSampleRate));
    case PrefsSetting::cadence: return Globals::formatMask(p.pCadence, "0.00", decimalPoint) + " s";
    case PrefsSetting::battery:
        if (p.pBattType == Globals::batterytype::nimh)
            return LS::NIMHStr();
        if (p.pBattType == Globals::batterytype::alkaline)
            return LS::AlkStr();
        return "code " + std::to_string(static_cast<int64_t>(p.pBattType));
    case PrefsSetting::autoConnect: return onOff(p.pAutoConnect);
    case PrefsSetting::autoRotate: return onOff(p.pAutoRotate);
    case PrefsSetting::filter: return onOff(p.pFilter);
    // Both biases use the mask "+0.0##", which writes the sign even for a positive offset.
    case PrefsSetting::antBias: return Globals::formatMask(p.pAntBias, "+0.0##", decimalPoint);
    case PrefsSetting::latBias: return Globals::formatMask(p.pLatBias, "+0.0##", decimalPoint);
    case PrefsSetting::autoZero: return onOff(p.pAutoZero);
    case PrefsSetting::useEnglish: return onOff(p.pUseEnglish);
    case PrefsSetting::enableAnalyze: return onOff(p.pEnableAnalyze);
    }
    return {};
}

std::string clashQuestion(const PrefsClash& clash, std::string_view decimalPoint)
{
    // The question quotes kSaveMine and kKeepTheirs, so its wording names the same answers the
    // dialog offers.
    return "Another copy of Kavren has saved other preferences since this window showed them:\n\n" +
           lines(clash, decimalPoint, " (yours: ", ")") + "\nSave yours in their place (" + kSaveMine +
           "), or keep the other copy's (" + kKeepTheirs + ")? Your other changes are saved either way.";
}

std::string replacedText(const PrefsClash& clash, std::string_view decimalPoint)
{
    // Here this copy's value follows ", replaced by " with nothing after it, since the replacement
    // is already done.
    return "Another copy of Kavren had saved other preferences since this copy read them. This copy's replace "
           "them:\n\n" +
           lines(clash, decimalPoint, ", replaced by ", "");
}

} // namespace PrefsText
