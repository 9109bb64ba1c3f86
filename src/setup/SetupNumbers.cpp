#include "setup/SetupNumbers.h"

#include <cmath>

#include "record/cData.h"
#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "shell/SensorAngle.h"
#include "texts/LocalizationStrings.h"

namespace Setup {

namespace LS = LocalizationStrings;
using Globals::myunits;

std::optional<double> typedAngle(std::string_view text, std::string_view decimalPoint)
{
    static const std::string degreeSign[] = {SensorAngle::kDegreeSign};
    return Globals::typedNumber(text, decimalPoint, degreeSign);
}

bool convertsUnits(myunits units) { return units == myunits::metric || units == myunits::us; }

namespace {

// What a unit system has: `metric` in metric units, `us` in US units;
// nothing for a preference that is neither.
template <typename T>
std::optional<T> byUnits(myunits units, T metric, T us)
{
    if (!convertsUnits(units))
        return std::nullopt;
    return units == myunits::metric ? metric : us;
}

} // namespace

std::optional<double> weightShown(double kg, myunits units) { return byUnits(units, kg, kg * kPoundsPerKilogram); }

std::optional<double> weightStored(double shown, myunits units)
{
    return byUnits(units, shown, shown / kPoundsPerKilogram);
}

std::optional<double> lengthShown(double cm, myunits units) { return byUnits(units, cm, cm / kCentimetresPerInch); }

std::optional<double> lengthStored(double shown, myunits units)
{
    return byUnits(units, shown, shown * kCentimetresPerInch);
}

std::optional<std::string> weightUnit(myunits units) { return byUnits<std::string>(units, "kg", "lb"); }

std::optional<std::string> lengthUnit(myunits units) { return byUnits<std::string>(units, "cm", "in"); }

Limits limitsOf(Field field)
{
    switch (field) {
    // No smaller weight or height than a record keeps: a recording would
    // otherwise put its default in place of the value without a word.
    case Field::weight:
        return {cData::kLightestBodyWeight, 500}; // kg; the window's field takes three digits, 999 kg included
    case Field::height:
        return {cData::kLowestSensorHeight, 200}; // cm from the floor to the pyramid
    case Field::apOffset:
    case Field::lrOffset:
        return {-50, 50}; // cm
    case Field::angle:
        return {-180, 180}; // degrees
    }
    return {0, 0};
}

std::string fieldName(Field field)
{
    switch (field) {
    case Field::weight:
        return LS::BodyWtStr();
    case Field::height:
        return LS::DVHtStr();
    case Field::apOffset:
        return LS::APPyrOffsetStr();
    case Field::lrOffset:
        return LS::MLPyrOffsetStr();
    case Field::angle:
        return LS::AngleToLOPStr();
    }
    return {};
}

namespace {

// A stored value of `field` in the units shown, and back; the angle and
// units that convert nothing are as stored.
double shownOf(Field field, double stored, myunits units)
{
    if (field == Field::angle)
        return stored;
    return (field == Field::weight ? weightShown(stored, units) : lengthShown(stored, units)).value_or(stored);
}

double storedOf(Field field, double shown, myunits units)
{
    if (field == Field::angle)
        return shown;
    return (field == Field::weight ? weightStored(shown, units) : lengthStored(shown, units)).value_or(shown);
}

// An end of the range as the message names it: shown with one decimal at
// most, and a tenth further inside where rounding took it outside, so that
// typing the number named stores it.
double namedEnd(Field field, double storedEnd, bool lowEnd, Limits limits, myunits units)
{
    double tenths = std::round(shownOf(field, storedEnd, units) * 10);
    for (int step = 0; step < 3 && !storedWithin(field, tenths / 10, limits, units); ++step)
        tenths += lowEnd ? 1 : -1;
    return tenths / 10;
}

// A range end as a person reads it: whole numbers without decimals.
std::string rangeEnd(double value, std::string_view decimalPoint)
{
    return Globals::formatMask(value, value == std::trunc(value) ? "0" : "0.0", decimalPoint);
}

} // namespace

std::optional<double> storedWithin(Field field, double typed, Limits limits, myunits units)
{
    const double stored = storedOf(field, typed, units);
    if (!std::isfinite(stored) || stored < limits.lowest || stored > limits.highest)
        return std::nullopt;
    return stored;
}

std::string refusalMessage(Field field, Limits limits, myunits units, std::string_view decimalPoint)
{
    std::string unit;
    if (field == Field::angle)
        unit = SensorAngle::kDegreeSign;
    else if (field == Field::weight)
        unit = " " + weightUnit(units).value_or("kg");
    else
        unit = " " + lengthUnit(units).value_or("cm");
    const double low = namedEnd(field, limits.lowest, true, limits, units);
    const double high = namedEnd(field, limits.highest, false, limits, units);
    return fieldName(field) + LS::MustBeNumberFromStr() + rangeEnd(low, decimalPoint) + unit + LS::NumberToStr() +
           rangeEnd(high, decimalPoint) + unit + LS::fullstop();
}

} // namespace Setup
