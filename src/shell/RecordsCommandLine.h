#pragma once
// The clinic's records product (QUIL) starts Kavren with the client's data on
// the command line, "/"-separated:
//
//   kavren 1234/AB12/TF/R/154/U/12
//   1 prescription number (after the first blank of the field): digits only
//   2 client id   3 "TT" or "TF"   4 "L" or else right   5 body weight in pounds
//   6 "U" or "D"  7 sensor height in inches
//
// The fields go into the live record's client fields, which the trials
// recorded afterwards keep. The units preference plays no part.
//
// A number field whose text is there but is no number Kavren can use is
// refused, and the user is told which. The body weight and the sensor
// height are read as a number typed into a field is (Globals::typedNumber):
// a point or the desktop's decimal mark, and nothing after the number, so
// "15,5" is 15.5 where the desktop writes a comma and refused elsewhere,
// never 15; "154x", "1e2" and "15.5.3" are refused. A number the prosthesis
// set-up would not take (-154, 0, 99999) is refused as the set-up refuses it
// (MeasureRule); a field refused or missing gives the rule's fallback, the
// record's default, and the message names what is taken instead. The
// prescription number names the client's folder the trials are filed in, so
// it is taken only as it stands: digits only, with blanks around them, from
// 1 to the largest a record keeps exactly (see isPrescriptionNumber). Any
// other text is refused whole, an empty field, 0 and a negative number
// included: "12x4" taken as 12, or a number the record reads back as
// another, would file the trial under another client's prescription.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/GlobalsEnums.h"

namespace Globals {

// The live record's fields that a command line writes.
struct ClientFields {
    int64_t prescriptionID = 0;
    std::string id;
    amputationlevel amplevel = amputationlevel::transtibial;
    amputationside ampside = amputationside::left;
    double bodywt = 0;  // kg
    pyramidorientation Porientation = pyramidorientation::up;
    double sensorHt = 0; // cm
    bool operator==(const ClientFields&) const = default;
};

// Whether `id` is a prescription number a trial can be filed under in the
// records product: a whole number from 1 to the largest a record keeps
// exactly (Globals::kLargestExactWhole). 0 stands for no number.
bool isPrescriptionNumber(int64_t id);

// Why a field of the command line was not taken.
enum class Refused {
    notANumber,  // letters or other signs (field 1: anything but digits)
    tooLarge,    // a number, but larger than the record keeps exactly
    notPositive, // field 1: 0 or a negative number
    empty,       // field 1: no number at all
    outOfRange,  // fields 5 and 7: a number the prosthesis set-up does not take
};

// A field of the command line that was not taken.
struct RefusedField {
    int number = 0;   // from 1
    std::string text; // as it stood
    Refused why = Refused::notANumber;
    // outOfRange: the set-up's own refusal, naming the field and its range.
    std::string range = {};
    bool operator==(const RefusedField&) const = default;
};

// What the body weight (field 5, in pounds) or the sensor height (field 7,
// in inches) may be, by the prosthesis set-up's rule, which the caller hands
// in (Setup::launchLineRules: the set-up lives above this code), so that the
// launch line takes exactly what the set-up window takes.
//   stored:       the number as written, in the record's unit (kg, cm), or
//                 nothing for one the set-up does not take
//   refusal:      the set-up's message for such a number
//   fallback:     what a field refused or missing gives (the record's default)
//   fallbackText: the fallback as the line writes it ("88 lb")
// A rule without `stored` converts by 2.2 and 2.54 and takes any finite
// number, giving 0 for a field refused or missing.
struct MeasureRule {
    std::function<std::optional<double>(double written)> stored;
    std::string refusal;
    double fallback = 0;
    std::string fallbackText;
};
struct MeasureRules {
    MeasureRule weight, height;
};

// The prescription number of field 1's text (after its first blank): digits
// only, blanks around them allowed, from 1 to Globals::kLargestExactWhole.
// Nothing otherwise, and `why`, when given, says why.
std::optional<int64_t> prescriptionNumber(std::string_view text, Refused* why = nullptr);

// What the user is told of the refused fields: each by its number, name and
// text, and what follows for the client's trials: no prescription number, or
// the weight or height the trials take instead (by `rules`).
std::string refusedFieldsText(const std::vector<RefusedField>& refused, const MeasureRules& rules = {});

// The process's command line as one text: the program's file name (not its
// folder, whose "/" would split the first field) and the arguments, joined by
// single blanks.
std::string commandLineText(std::string_view program, const std::vector<std::string>& arguments);

// Writes the fields of `commandLine` into `fields`, each in turn; a field
// that is not there reads as empty text, fields after the seventh are ignored.
// `decimalPoint` is the desktop's decimal mark, which the body weight and
// the sensor height may be written with besides a point; `rules` say which
// of them are taken. Answers the fields refused, in order: the prescription
// number is then 0, the weight and height their rule's fallback.
std::vector<RefusedField> applyRecordsCommandLine(std::string_view commandLine, ClientFields& fields,
                                                  std::string_view decimalPoint, const MeasureRules& rules = {});

// Takes over a command line unless it equals (ignoring case) the one taken
// over last, `setupStr`: applies it, then empties `setupStr`. Answers whether
// it was applied. An empty command line equals the emptied `setupStr` and is
// never applied. `refused`, when given, receives the fields refused.
bool takeOverCommandLine(std::string_view commandLine, std::string& setupStr, ClientFields& fields,
                         std::string_view decimalPoint, std::vector<RefusedField>* refused = nullptr,
                         const MeasureRules& rules = {});

} // namespace Globals
