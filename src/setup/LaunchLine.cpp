/*
 * Builds the launch line's input rules for body weight and sensor height, both fixed to US units
 * and taken from the set-up window's limits. Each rule stores a typed value through storedWithin,
 * carries the refusal message for values out of range, and holds a fallback value together with
 * its display text.
 */
#include "setup/LaunchLine.h"

#include <cmath>

#include "record/cData.h"
#include "setup/SetupForm.h"
#include "setup/SetupNumbers.h"
#include "shell/MaskFormat.h"

namespace Setup {

namespace {

// The set-up window's rule for `field` in the launch line's units.
Globals::MeasureRule ruleOf(Field field, double fallback, std::string_view decimalPoint)
{
    // The units are fixed here rather than taken from any setting, so limits, messages and
    // fallback text all agree.
    constexpr Globals::myunits kLaunchUnits = Globals::myunits::us;
    const Limits limits = limitsOn(field, Surface::setupWindow, kLaunchUnits);
    Globals::MeasureRule rule;
    rule.stored = [field, limits](double written) { return storedWithin(field, written, limits, kLaunchUnits); };
    rule.refusal = refusalMessage(field, limits, kLaunchUnits, decimalPoint);
    rule.fallback = fallback;
    // When no shown value or unit is given, the fallback number and an empty unit are used
    // instead.
    const auto shown = field == Field::weight ? weightShown(fallback, kLaunchUnits) : lengthShown(fallback, kLaunchUnits);
    const auto unit = field == Field::weight ? weightUnit(kLaunchUnits) : lengthUnit(kLaunchUnits);
    // Whole numbers without decimals, as the set-up's messages name them.
    const double tenths = std::round(shown.value_or(fallback) * 10) / 10;
    rule.fallbackText = Globals::formatMask(tenths, tenths == std::trunc(tenths) ? "0" : "0.0", decimalPoint) + " " +
                        unit.value_or("");
    return rule;
}

} // namespace

Globals::MeasureRules launchLineRules(std::string_view decimalPoint)
{
    // Weight comes first, then height.
    return {ruleOf(Field::weight, cData::kDefaultBodyWeight, decimalPoint),
            ruleOf(Field::height, cData::kDefaultSensorHeight, decimalPoint)};
}

} // namespace Setup
