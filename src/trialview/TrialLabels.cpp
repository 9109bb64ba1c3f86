/*
 * Formats the trial window's value labels (moments, axial force, bias, angle and the
 * anterior-posterior words), converting from Nm and kg with fixed factors and giving nothing for a
 * units setting that is neither metric nor US.
 */
#include "trialview/TrialLabels.h"

#include <cmath>

#include "shell/MaskFormat.h"
#include "shell/SensorAngle.h"
#include "texts/LocalizationStrings.h"

namespace TrialLabels {

namespace {
constexpr double kFtLbPerNm = 0.7376;
constexpr double kLbPerKg = 2.2;
} // namespace

std::optional<std::string> moment(double nm, Globals::myunits units, std::string_view decimalPoint)
{
    if (units == Globals::myunits::metric)
        return Globals::formatMask(nm, "+#.0", decimalPoint) + " Nm";
    if (units == Globals::myunits::us)
        return Globals::formatMask(kFtLbPerNm * nm, "+#.0", decimalPoint) + " ft-lb";
    return std::nullopt;
}

std::optional<std::string> axial(double maxAxialKg, double bodyWeightKg, int weightChoice, Globals::myunits units,
                                 std::string_view decimalPoint)
{
    if (weightChoice == 1) {
        const double share = maxAxialKg / bodyWeightKg;
        // The share is computed before the check; !(bodyWeightKg > 0) also rejects a NaN or zero
        // weight and isfinite rejects an infinite force, so a body weight of 0 kg gives "--%".
        if (!(bodyWeightKg > 0) || !std::isfinite(share))
            return std::string("--%");
        return Globals::formatMask(share, "0%", decimalPoint);
    }
    if (weightChoice != 0)
        return std::nullopt;
    if (units == Globals::myunits::metric)
        return Globals::formatMask(maxAxialKg, "0.0", decimalPoint) + " kg";
    // 71.2 kg times 2.2 is 156.64, which the "0" mask rounds to "157 lb".
    if (units == Globals::myunits::us)
        return Globals::formatMask(kLbPerKg * maxAxialKg, "0", decimalPoint) + " lb";
    return std::nullopt;
}

std::string bias(double value, std::string_view decimalPoint) { return Globals::formatMask(value, "+0.0", decimalPoint); }

std::string angle(std::optional<double> degrees, std::string_view decimalPoint)
{
    return degrees ? SensorAngle::text(*degrees, decimalPoint) : std::string();
}

std::optional<APWords> apWords(Globals::amputationlevel level)
{
    if (level == Globals::amputationlevel::transtibial)
        return APWords{LocalizationStrings::ToeStr(), LocalizationStrings::heelstr()};
    if (level == Globals::amputationlevel::transfemoral)
        return APWords{LocalizationStrings::ExtensionStr(), LocalizationStrings::FlexionStr()};
    return std::nullopt;
}

} // namespace TrialLabels
