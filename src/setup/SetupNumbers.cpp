#include "setup/SetupNumbers.h"

#include <cmath>

#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "shell/SensorAngle.h"
#include "texts/LocalizationStrings.h"

namespace Setup {

namespace LS = LocalizationStrings;
using Globals::myunits;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text with the desktop's decimal mark after the leading digits turned
// into ".", so that the locale-free reader takes it.
std::string withPoint(std::string_view text, std::string_view decimalPoint)
{
    std::string out(text);
    if (decimalPoint.empty() || decimalPoint == ".")
        return out;
    std::size_t i = 0;
    while (i < out.size() && (out[i] == ' ' || out[i] == '\t'))
        ++i;
    if (i < out.size() && (out[i] == '+' || out[i] == '-'))
        ++i;
    while (i < out.size() && isDigit(out[i]))
        ++i;
    if (out.compare(i, decimalPoint.size(), decimalPoint) == 0)
        out.replace(i, decimalPoint.size(), ".");
    return out;
}

// Whether a text (with "." as its mark) begins with the digits of a number.
bool beginsWithNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && isDigit(text[i]);
}

// A range end as a person reads it: whole numbers without decimals.
std::string rangeEnd(double value, std::string_view decimalPoint)
{
    const double rounded = std::round(value * 10) / 10;
    return Globals::formatMask(rounded, rounded == std::trunc(rounded) ? "0" : "0.0", decimalPoint);
}

} // namespace

Typed readTyped(std::string_view text, std::string_view decimalPoint)
{
    const std::string plain = withPoint(text, decimalPoint);
    if (const auto v = Globals::leadingNumber(plain))
        return Typed{TypedKind::number, *v};
    if (beginsWithNumber(plain))
        return Typed{TypedKind::notFinite, 0};
    return Typed{TypedKind::none, 0};
}

double typedValue(std::string_view text, std::string_view decimalPoint)
{
    return readTyped(text, decimalPoint).value;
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
    case Field::weight:
        return {0, 500}; // kg; the window's field takes three digits, 999 kg included
    case Field::height:
        return {0, 200}; // cm from the floor to the pyramid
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

std::string refusalMessage(Field field, double lowest, myunits units, std::string_view decimalPoint)
{
    const Limits limits = limitsOf(field);
    double low = lowest, high = limits.highest;
    std::string unit;
    if (field == Field::angle) {
        unit = SensorAngle::kDegreeSign;
    } else if (field == Field::weight) {
        low = weightShown(low, units).value_or(low);
        high = weightShown(high, units).value_or(high);
        unit = " " + weightUnit(units).value_or("kg");
    } else {
        low = lengthShown(low, units).value_or(low);
        high = lengthShown(high, units).value_or(high);
        unit = " " + lengthUnit(units).value_or("cm");
    }
    return fieldName(field) + LS::MustBeNumberFromStr() + rangeEnd(low, decimalPoint) + unit + LS::NumberToStr() +
           rangeEnd(high, decimalPoint) + unit + LS::fullstop();
}

} // namespace Setup
