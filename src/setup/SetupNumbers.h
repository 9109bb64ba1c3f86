#pragma once
// The numbers of a prosthesis set-up as a person types and reads them: a
// typed angle, the unit conversions between what is stored (kg, cm, degrees)
// and what is shown (kg or lb, cm or in), and the range each stored value
// may take.
//
// The record holds weights in kilograms, lengths in centimetres and the angle
// in degrees whatever the units preference; the set-up shows them in the
// preference's units. The factors are exactly 2.2 and 2.54, the same both ways.
// A units preference other than metric or imperial converts nothing: the
// functions answer nothing and the caller leaves the field as it is.

#include <optional>
#include <string>
#include <string_view>

#include "shell/GlobalsEnums.h"

namespace Setup {

inline constexpr double kPoundsPerKilogram = 2.2;
inline constexpr double kCentimetresPerInch = 2.54;

// --- Typed numbers ---

// The angle as typed into its field ("+12,5" and the degree sign, "-3.5"),
// read by the rule of every typed number (Globals::typedNumber): blanks
// around it, the desktop's decimal mark (`decimalPoint`) or a point, the
// degree sign after it. Nothing for anything else, an empty text included:
// no number is ever taken from the start of a text and the rest dropped.
std::optional<double> typedAngle(std::string_view text, std::string_view decimalPoint);

// --- Units ---

// A weight in kg as shown (kg, or lb = kg x 2.2) and back; nothing for units
// other than metric and imperial.
std::optional<double> weightShown(double kg, Globals::myunits units);
std::optional<double> weightStored(double shown, Globals::myunits units);
// A length in cm as shown (cm, or in = cm / 2.54) and back.
std::optional<double> lengthShown(double cm, Globals::myunits units);
std::optional<double> lengthStored(double shown, Globals::myunits units);

// The unit labels: "kg" / "lb" and "cm" / "in"; nothing for other units.
std::optional<std::string> weightUnit(Globals::myunits units);
std::optional<std::string> lengthUnit(Globals::myunits units);

// Whether the preference is one of the two unit systems the set-up converts.
bool convertsUnits(Globals::myunits units);

// --- The set-up's values and their ranges ---

enum class Field { weight, height, apOffset, lrOffset, angle };

// The range a stored value may take (kg, cm, degrees), both ends included. A
// typed value outside it, or a text that is no number, is refused with a
// message and nothing is stored. The body weight and the sensor height start
// at the smallest a record keeps (cData::kLightestBodyWeight,
// kLowestSensorHeight): a recording puts its default in place of anything
// smaller, and no value entered may be replaced without a word.
struct Limits {
    double lowest = 0;
    double highest = 0;
};
Limits limitsOf(Field field);

// The stored value (kg, cm, degrees) of a number typed into `field` in the
// units shown; nothing when it is not finite or lies outside `limits`.
std::optional<double> storedWithin(Field field, double typed, Limits limits, Globals::myunits units);

// The field's name as the set-up window labels it (a localized text).
std::string fieldName(Field field);

// The message that refuses a typed text of `field`: its name and the range
// in the units shown ("Floor to Vizudad Height must be a number from 0 in to
// 78.7 in."). The ends named are ones the field takes when typed as named:
// shown with one decimal at most, an end that rounding would take outside
// `limits` is named a tenth inside it (-50 cm is -19.685 in: "-19.6 in").
// `limits` may be narrower than the field's own (the trial tab takes no
// height of 0).
std::string refusalMessage(Field field, Limits limits, Globals::myunits units, std::string_view decimalPoint);

} // namespace Setup
