#include "shell/RecordsCommandLine.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "shell/GlobalsHelpers.h"
#include "shell/Numbers.h"

namespace Globals {

namespace {

// Field `n` (from 1) of the text split at every "/"; empty when missing.
std::string_view field(std::string_view text, int n)
{
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const size_t slash = text.find('/', start);
        if (slash == std::string_view::npos)
            return {};
        start = slash + 1;
    }
    const size_t end = text.find('/', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Field 5 (pounds) or 7 (inches) in kilograms or centimetres: the number as
// a field takes it typed, converted, and within what the set-up takes
// (`rule`). Text that is there but no such number, a number too large to
// convert, or one the set-up does not take, is refused and gives the rule's
// fallback: no number taken from the start of a text with the rest dropped,
// and none kept that a recording would later replace without a word.
double measure(std::string_view commandLine, int n, std::string_view decimalPoint, const MeasureRule& rule,
               double (*convert)(double), std::vector<RefusedField>& refused)
{
    const std::string_view text = field(commandLine, n);
    if (text.empty())
        return rule.fallback;
    const std::optional<TypedDecimal> typed = typedDecimal(text, decimalPoint);
    if (!typed) {
        refused.push_back({n, std::string(text), Refused::notANumber});
        return rule.fallback;
    }
    const std::optional<double> v = typed->value();
    const double converted = v ? convert(*v) : 0.0;
    if (!v || !std::isfinite(converted)) {
        refused.push_back({n, std::string(text), Refused::tooLarge});
        return rule.fallback;
    }
    if (!rule.stored)
        return converted;
    const std::optional<double> taken = rule.stored(*v);
    if (!taken) {
        refused.push_back({n, std::string(text), Refused::outOfRange, rule.refusal});
        return rule.fallback;
    }
    return *taken;
}

double pounds(double lb) { return lb / 2.2; }
double inches(double in) { return in * 2.54; }

const char* fieldName(int n)
{
    switch (n) {
    case 1:
        return "the QUIL prescription number";
    case 5:
        return "the body weight in pounds";
    case 7:
        return "the sensor height in inches";
    default:
        return "a field";
    }
}

std::string reason(const RefusedField& r)
{
    const bool prescription = r.number == 1;
    switch (r.why) {
    case Refused::notANumber:
        return prescription ? "not a prescription number, which is digits only" : "not a number";
    case Refused::tooLarge:
        return prescription ? "larger than a Kavren record keeps exactly" : "too large";
    case Refused::notPositive:
        return "not a prescription number, which is 1 or more";
    case Refused::empty:
        return "no number";
    case Refused::outOfRange:
        return r.range.empty() ? std::string("not a number the prosthesis set-up takes") : r.range;
    }
    return "not a number";
}

// What the trials take in place of the refused measures, when the rules name it.
std::string fallbackText(const std::vector<RefusedField>& refused, const MeasureRules& rules)
{
    std::vector<std::string> taken;
    for (const int n : {5, 7}) {
        const MeasureRule& rule = n == 5 ? rules.weight : rules.height;
        const bool hit = std::any_of(refused.begin(), refused.end(), [n](const RefusedField& r) { return r.number == n; });
        if (hit && !rule.fallbackText.empty())
            taken.push_back(std::string(n == 5 ? "the body weight" : "the sensor height") + " as " + rule.fallbackText);
    }
    if (taken.empty())
        return {};
    const bool both = taken.size() == 2;
    return "\nKavren takes " + taken.front() + (both ? " and " + taken.back() : std::string()) + " until the client's " +
           (both ? "are" : "is") + " entered in the prosthesis set-up.";
}

} // namespace

std::string commandLineText(std::string_view program, const std::vector<std::string>& arguments)
{
    const size_t slash = program.rfind('/');
    std::string text(slash == std::string_view::npos ? program : program.substr(slash + 1));
    for (const std::string& a : arguments) {
        text += ' ';
        text += a;
    }
    return text;
}

bool isPrescriptionNumber(int64_t id) { return id >= 1 && id <= kLargestExactWhole; }

std::optional<int64_t> prescriptionNumber(std::string_view text, Refused* why)
{
    const auto refuse = [&](Refused reason) -> std::optional<int64_t> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const std::string_view number = trimBlanks(text);
    if (number.empty())
        return refuse(Refused::empty);
    // A sign is no digit; a negative number is still said as such.
    const bool negative = number.front() == '-';
    const std::string_view digits = negative ? number.substr(1) : number;
    const bool allDigits =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!allDigits)
        return refuse(Refused::notANumber);
    if (negative)
        return refuse(Refused::notPositive);
    bool tooLarge = false;
    const std::optional<int64_t> value = leadingWholeNumber(digits, kLargestExactWhole, &tooLarge);
    if (!value)
        return refuse(tooLarge ? Refused::tooLarge : Refused::notANumber);
    if (!isPrescriptionNumber(*value))
        return refuse(Refused::notPositive);
    return value;
}

std::string refusedFieldsText(const std::vector<RefusedField>& refused, const MeasureRules& rules)
{
    std::string text = "Kavren did not take these fields of the command line from QUIL:";
    bool prescription = false;
    for (const RefusedField& r : refused) {
        std::string why = reason(r);
        // The set-up's own message ends its sentence already.
        if (!why.empty() && why.back() == '.')
            why.pop_back();
        text += "\n- field " + Str(static_cast<int64_t>(r.number)) + ", " + fieldName(r.number) + " \"" + r.text +
                "\": " + why + ".";
        prescription = prescription || r.number == 1;
    }
    if (prescription)
        text += "\nThe client's trials are recorded without a prescription number and cannot be saved to QUIL.";
    return text + fallbackText(refused, rules);
}

std::vector<RefusedField> applyRecordsCommandLine(std::string_view commandLine, ClientFields& fields,
                                                  std::string_view decimalPoint, const MeasureRules& rules)
{
    std::vector<RefusedField> refused;
    // 1: the prescription number follows the field's first blank. It is read
    // from its digits, never through a double; any other text, or a number
    // the record cannot keep exactly, is no number.
    std::string_view first = field(commandLine, 1);
    if (const size_t blank = first.find(' '); blank != std::string_view::npos)
        first = first.substr(blank + 1);
    Refused why = Refused::notANumber;
    const std::optional<int64_t> prescription = prescriptionNumber(first, &why);
    fields.prescriptionID = prescription.value_or(0);
    if (!prescription)
        refused.push_back({1, std::string(first), why});

    fields.id = std::string(field(commandLine, 2));

    const std::string_view level = field(commandLine, 3);
    if (equalsIgnoringCase(level, "TT"))
        fields.amplevel = amputationlevel::transtibial;
    else if (equalsIgnoringCase(level, "TF"))
        fields.amplevel = amputationlevel::transfemoral;

    fields.ampside = equalsIgnoringCase(field(commandLine, 4), "L") ? amputationside::left : amputationside::right;

    fields.bodywt = measure(commandLine, 5, decimalPoint, rules.weight, pounds, refused);

    const std::string_view orientation = field(commandLine, 6);
    if (equalsIgnoringCase(orientation, "U"))
        fields.Porientation = pyramidorientation::up;
    else if (equalsIgnoringCase(orientation, "D"))
        fields.Porientation = pyramidorientation::down;

    fields.sensorHt = measure(commandLine, 7, decimalPoint, rules.height, inches, refused);
    return refused;
}

bool takeOverCommandLine(std::string_view commandLine, std::string& setupStr, ClientFields& fields,
                         std::string_view decimalPoint, std::vector<RefusedField>* refused, const MeasureRules& rules)
{
    if (equalsIgnoringCase(commandLine, setupStr))
        return false;
    std::vector<RefusedField> r = applyRecordsCommandLine(commandLine, fields, decimalPoint, rules);
    if (refused)
        *refused = std::move(r);
    setupStr.clear();
    return true;
}

} // namespace Globals
