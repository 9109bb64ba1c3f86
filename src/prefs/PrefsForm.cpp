/*
 * Turns preferences into the preferences window's control values and back, and refuses values that
 * cannot be stored. load maps a cPrefs to a Form of pop-up rows, a slider value and formatted bias
 * texts. check lists the refused fields. save runs check first and stores nothing when a field is
 * refused; otherwise it writes every field, then compares with a copy taken beforehand to report
 * what changed and what must follow. A pop-up row that maps to nothing leaves the stored rate or
 * battery type as it was.
 */
#include "prefs/PrefsForm.h"

#include <algorithm>
#include <cmath>

#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "shell/cPrefs.h"

namespace PrefsForm {

int ListIndexbyRate(Globals::rate r)
{
    switch (r) {
    case Globals::rate::r50Hz: return 0;
    case Globals::rate::r100Hz: return 1;
    case Globals::rate::r150Hz: return 2;
    // -1 means no row is shown; RatebyListIndex maps it back to nothing, so save keeps the stored
    // rate.
    default: return -1;
    }
}

std::optional<Globals::rate> RatebyListIndex(int row)
{
    switch (row) {
    case 0: return Globals::rate::r50Hz;
    case 1: return Globals::rate::r100Hz;
    case 2: return Globals::rate::r150Hz;
    default: return std::nullopt;
    }
}

int ListIndexbyUnits(Globals::myunits u)
{
    switch (u) {
    case Globals::myunits::metric: return 0;
    case Globals::myunits::us: return 1;
    default: return -1;
    }
}

// Unlike rate and battery, no row falls back to US rather than keeping the stored units.
Globals::myunits UnitsbyListIndex(int row) { return row == 0 ? Globals::myunits::metric : Globals::myunits::us; }

int ListIndexbyBattery(Globals::batterytype t)
{
    switch (t) {
    case Globals::batterytype::nimh: return 0;
    case Globals::batterytype::alkaline: return 1;
    default: return -1;
    }
}

std::optional<Globals::batterytype> BatterybyListIndex(int row)
{
    switch (row) {
    case 0: return Globals::batterytype::nimh;
    case 1: return Globals::batterytype::alkaline;
    default: return std::nullopt;
    }
}

int cadenceToSlider(double seconds)
{
    // A NaN or infinite stance time gives the slider minimum, 20, instead of clamping a non-finite
    // value.
    if (!std::isfinite(seconds))
        return kSliderMinimum;
    // Example: 0.29 s times 100 is just under 29 in floating point and rounds to 29; 5 s gives
    // 500, held to 200; 0.1 s gives 10, raised to 20.
    const double hundredths = std::clamp(std::round(seconds * 100.0), double(kSliderMinimum), double(kSliderMaximum));
    return static_cast<int>(hundredths);
}

double sliderToCadence(int value) { return static_cast<double>(value) / 100.0; }

std::string cadenceLabel(int value, std::string_view decimalPoint)
{
    return Globals::formatMask(sliderToCadence(value), "#.00", decimalPoint);
}

std::string biasText(double value, std::string_view decimalPoint) { return Globals::formatMask(value, "+0.0", decimalPoint); }

Form load(const cPrefs& prefs, std::string_view decimalPoint)
{
    Form f;
    f.autoZero = prefs.pAutoZero;
    f.autoRotate = prefs.pAutoRotate;
    f.batteryRow = ListIndexbyBattery(prefs.pBattType);
    f.cadenceSlider = cadenceToSlider(prefs.pCadence);
    f.rateRow = ListIndexbyRate(prefs.pSampleRate);
    f.antBiasText = biasText(prefs.pAntBias, decimalPoint);
    f.latBiasText = biasText(prefs.pLatBias, decimalPoint);
    f.unitRow = ListIndexbyUnits(prefs.pUnits);
    f.enableAnalyze = prefs.pEnableAnalyze;
    // An empty stored port leaves portTag empty, so a later save keeps the port the window opened
    // with.
    if (!prefs.pPortname.empty())
        f.portTag = prefs.pPortname;
    return f;
}

std::optional<double> readBias(std::string_view text, std::string_view decimalPoint)
{
    // An empty field is no bias.
    if (Globals::trimBlanks(text).empty())
        return 0.0;
    const std::optional<double> v = Globals::typedNumber(text, decimalPoint);
    // Example: -1000 and 1000 pass, but 1000.1 or -1000.1 is refused.
    if (!v || std::fabs(*v) > kLargestBias)
        return std::nullopt;
    return v;
}

std::string refusal(Field field, std::string_view decimalPoint)
{
    // The limits go through biasText, so the message shows them in the same mask and decimal
    // separator as the fields, e.g. "+1000.0".
    const std::string range = std::string(" must be a number from ") + biasText(-kLargestBias, decimalPoint) + " to " +
                              biasText(kLargestBias, decimalPoint) + ".";
    switch (field) {
    case Field::stanceTime:
        return std::string("The stance time must be from ") + cadenceLabel(kSliderMinimum, decimalPoint) + " to " +
               cadenceLabel(kSliderMaximum, decimalPoint) + " seconds.";
    case Field::anteriorBias:
        return std::string("The anterior bias") + range;
    case Field::lateralBias:
        return std::string("The lateral bias") + range;
    }
    // Reached only for a Field value outside the three named ones.
    return {};
}

std::vector<Problem> check(const Form& form, std::string_view decimalPoint)
{
    std::vector<Problem> out;
    // The window's slider is held to this same range, so this refuses only forms set outside it.
    if (form.cadenceSlider < kSliderMinimum || form.cadenceSlider > kSliderMaximum)
        out.push_back({Field::stanceTime, refusal(Field::stanceTime, decimalPoint)});
    if (!readBias(form.antBiasText, decimalPoint))
        out.push_back({Field::anteriorBias, refusal(Field::anteriorBias, decimalPoint)});
    if (!readBias(form.latBiasText, decimalPoint))
        out.push_back({Field::lateralBias, refusal(Field::lateralBias, decimalPoint)});
    return out;
}

SaveResult save(const Form& form, cPrefs& prefs, const std::string& portAtOpen, std::string_view decimalPoint)
{
    SaveResult r;
    r.problems = check(form, decimalPoint);
    // Nothing was written, so the Analyze button follows the unchanged preference.
    if (!r.problems.empty()) {
        r.showAnalyzeButton = prefs.pEnableAnalyze;
        return r;
    }
    // Taken before anything is stored, so each Changes flag compares the new value with the old
    // one.
    const cPrefs before = prefs;

    // In the order the window has always stored them.
    prefs.pUnits = UnitsbyListIndex(form.unitRow);
    if (const auto rate = RatebyListIndex(form.rateRow))
        prefs.pSampleRate = *rate;
    prefs.pAutoRotate = form.autoRotate;
    prefs.pFilter = true;
    prefs.pCadence = sliderToCadence(form.cadenceSlider);
    // check has already read both bias texts, so readBias yields a value for each here.
    prefs.pAntBias = *readBias(form.antBiasText, decimalPoint);
    prefs.pLatBias = *readBias(form.latBiasText, decimalPoint);
    if (const auto battery = BatterybyListIndex(form.batteryRow))
        prefs.pBattType = *battery;
    prefs.pAutoZero = form.autoZero;
    // A form with no port row keeps the port the window opened with.
    prefs.pPortname = form.portTag ? *form.portTag : portAtOpen;
    prefs.pEnableAnalyze = form.enableAnalyze;

    Changes& c = r.changed;
    c.units = prefs.pUnits != before.pUnits;
    c.sampleRate = prefs.pSampleRate != before.pSampleRate;
    c.cadence = prefs.pCadence != before.pCadence;
    c.autoRotate = prefs.pAutoRotate != before.pAutoRotate;
    c.autoZero = prefs.pAutoZero != before.pAutoZero;
    c.bias = prefs.pAntBias != before.pAntBias || prefs.pLatBias != before.pLatBias;
    c.battery = prefs.pBattType != before.pBattType;
    // The comparison is with portAtOpen, not before.pPortname, because the port list writes its
    // chosen port into the preferences while the window is open.
    c.port = prefs.pPortname != portAtOpen;
    c.analysis = prefs.pEnableAnalyze != before.pEnableAnalyze;
    r.showAnalyzeButton = prefs.pEnableAnalyze;
    // Only units and bias change what open windows show; a save that changes only the cadence
    // leaves this false.
    r.redrawOpenWindows = c.units || c.bias;
    return r;
}

} // namespace PrefsForm
