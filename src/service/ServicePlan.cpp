/*
 * Turns what was typed in the sensor service window into write plans for the sensor unit's memory,
 * refuses bad or unread input with a message, and turns the outcomes of the writes into report
 * text and a Said. planIdentity and planCalibration validate the texts through wholeNumber,
 * decimalNumber and cellText and stop at the first refusal. The three zero corrections only ever
 * change the sensor object (applyCorrections). After a write, identitySaid, calibrationSaid and
 * nullSaid sort each step into a Held, build a Report with failures in its head and the unit's
 * state in its body, merge the link's Aftermath, and list the fields whose shown value was not
 * read back. Small helpers word unit-mismatch refusals, detect service mode and swallow presses
 * just after an operation.
 */
#include "service/ServicePlan.h"

#include <algorithm>

#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "texts/LocalizationStrings.h"

namespace Service {

using SensorMemory::Left;
using SensorMemory::WriteOutcome;

namespace {

// Each calibration cell holds exactly this many characters. cellText pads shorter text to it with
// blanks and refuses anything longer.
constexpr std::size_t kCellBytes = static_cast<std::size_t>(SensorMemory::kCalTextLength);
// Upper bounds for a one-byte value and for the two-byte serial number. identityParts recombines
// the serial as high × 256 + low.
constexpr int64_t kByteMax = 255;
constexpr int64_t kSerialMax = 65535;
// A press within this many ticks of the end of an operation is swallowed.
constexpr int64_t kTicksAfterOperation = 10;

// ASCII digits only, so signs, blanks and separators all fail it.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The shortest text with a point that holds exactly the typed digits.
std::string shortest(Globals::TypedDecimal d)
{
    const auto first = d.whole.find_first_not_of('0');
    d.whole = first == std::string::npos ? std::string() : d.whole.substr(first);
    const auto last = d.fraction.find_last_not_of('0');
    d.fraction = last == std::string::npos ? std::string() : d.fraction.substr(0, last + 1);
    if (d.whole.empty() && d.fraction.empty())
        return "0";
    std::string out = d.negative ? "-" : "";
    out += d.whole;
    if (!d.fraction.empty())
        out += "." + d.fraction;
    return out;
}

// Describes one calibration cell through member pointers: where its text sits in CalibrationTexts,
// its report name and failure headline, its address in the model's CalLayout, and its field.
// planCalibration reads both the typed and the shown texts through `text`.
struct CellRule {
    const std::string CalibrationTexts::*text;
    const char* name;
    const char* failMessage;
    int64_t SensorMemory::CalLayout::*address;
    const char* field;
};
// One rule per cell. The order of the rules, not the order they are declared in, is chosen per
// model by planCalibration.
constexpr CellRule kLR{&CalibrationTexts::lrA, "LR Coefficient A", "Error writing LR Coefficient A.",
                       &SensorMemory::CalLayout::lr, "lrfldA"};
constexpr CellRule kAP{&CalibrationTexts::apA, "AP Coefficient A", "Error writing AP Coefficient A.",
                       &SensorMemory::CalLayout::ap, "apfldA"};
constexpr CellRule kAX{&CalibrationTexts::axA, "AX Coefficient A", "Error writing AX Coefficient A.",
                       &SensorMemory::CalLayout::ax, "axfldA"};
constexpr CellRule kSkew{&CalibrationTexts::skew, "Skew Coefficient", "Error writing Skew Coefficient.",
                         &SensorMemory::CalLayout::skew, "skewfld"};
constexpr const char* kTCName = "temperature coefficient";

// Joins the names with ", ". An empty list gives an empty string.
std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += names[i];
    }
    return out;
}

// A report: what went wrong, then (after a blank line) what the unit holds now.
struct Report {
    std::vector<std::string> head, body;
    // Head lines, then a blank line, then body lines. An empty head leaves the body alone with no
    // leading blank line, and an empty body adds nothing.
    std::string text() const
    {
        std::string out = lines(head);
        if (!body.empty())
            out += (out.empty() ? "" : "\n\n") + lines(body);
        return out;
    }
    static std::string lines(const std::vector<std::string>& l)
    {
        std::string out;
        for (std::size_t i = 0; i < l.size(); ++i)
            out += (i > 0 ? "\n" : "") + l[i];
        return out;
    }
};

// The values of a write by what became of them.
struct Held {
    std::vector<std::string> written, notWritten, restored;
    std::vector<std::string> unknown;     // texts (and the serial number's two bytes) that may be partly written
    std::vector<std::string> unconfirmed; // single bytes that may have been written
    std::vector<std::string> partly;      // each a whole line
};

// Appends body lines in a fixed order (written, not written, restored, each partly line as it
// stands, then unknown and unconfirmed), skipping any empty list.
void describe(Report& r, const Held& h)
{
    if (!h.written.empty())
        r.body.push_back("Written into the sensor unit: " + joined(h.written) + ".");
    if (!h.notWritten.empty())
        r.body.push_back("Not written: " + joined(h.notWritten) + ".");
    if (!h.restored.empty())
        r.body.push_back("Not written, the old value restored: " + joined(h.restored) + ".");
    r.body.insert(r.body.end(), h.partly.begin(), h.partly.end());
    if (!h.unknown.empty())
        r.body.push_back("May be partly written, to be written again before the unit is used: " +
                         joined(h.unknown) + ".");
    if (!h.unconfirmed.empty())
        r.body.push_back("May have been written, to be written again before the unit is used: " +
                         joined(h.unconfirmed) + ".");
}

// A one-byte cell read back holding neither its old value nor the new one.
std::string otherValueLine(const std::string& name, int64_t value)
{
    return "Neither the old value nor the new: the " + name + " holds " + std::to_string(value) +
           ". Write it again before the unit is used.";
}

// The steps are read in the order serial high byte, serial low byte, model, revision, calibration
// number. A missing step counts as notSent and unchanged. If all five were written, the report is
// empty and says nothing.
Report identityParts(const std::vector<SensorMemory::ByteWrite>& steps)
{
    const auto at = [&](std::size_t i) {
        return i < steps.size() ? steps[i] : SensorMemory::ByteWrite{0, WriteOutcome::notSent, Left::unchanged, {}};
    };
    Report r;
    bool all = true;
    for (std::size_t i = 0; i < 5; ++i)
        all = all && at(i).outcome == WriteOutcome::written;
    if (all)
        return r;
    Held h;
    const auto place = [&](const SensorMemory::ByteWrite& step, std::string name) {
        if (step.outcome == WriteOutcome::written)
            h.written.push_back(std::move(name));
        else if (step.left == Left::unknown)
            h.unconfirmed.push_back(std::move(name));
        else if (step.left == Left::partlyWritten && step.held)
            h.partly.push_back(otherValueLine(name, *step.held));
        else if (step.left == Left::restored)
            h.restored.push_back(std::move(name));
        else
            h.notWritten.push_back(std::move(name));
    };
    const SensorMemory::ByteWrite high = at(0), low = at(1);
    const bool highWritten = high.outcome == WriteOutcome::written, lowWritten = low.outcome == WriteOutcome::written;
    // A byte counts as changed when it was written or left partly written. A restored or unchanged
    // byte leaves its old value in place.
    const bool highChanged = highWritten || high.left == Left::partlyWritten;
    const bool lowChanged = lowWritten || low.left == Left::partlyWritten;
    // The two serial bytes are reported as one value. Both written means written. Either unknown
    // means it may be partly written. If neither changed, the report follows one byte's state: a
    // restored high byte first, then the high byte when the low was never sent, and otherwise the
    // low byte.
    if (highWritten && lowWritten)
        h.written.emplace_back("serial number");
    else if (high.left == Left::unknown || low.left == Left::unknown)
        h.unknown.emplace_back("serial number");
    else if (!highChanged && !lowChanged)
        place(high.left == Left::restored ? high : low.outcome == WriteOutcome::notSent ? high : low,
              "serial number");
    else if (high.held && low.held)
        h.partly.push_back("Partly written: the sensor unit's serial number is now " +
                           Globals::formatMask(static_cast<double>(*high.held * 256 + *low.held), "00000", ".") +
                           ", neither the old number nor the new. Write it again before the unit is used.");
    else
        h.partly.push_back(std::string("Partly written: only the serial number's ") +
                           (highChanged ? "high" : "low") +
                           " byte was written. Write it again before the unit is used.");
    // Steps 2 to 4. Each is placed on its own, independently of the serial outcome.
    const char* names[] = {"model", "revision", "calibration number"};
    for (std::size_t i = 0; i < 3; ++i)
        place(at(i + 2), names[i]);
    // Reached only when some step was not written, so the localised failure headline always opens
    // a non-empty report.
    r.head.push_back(LocalizationStrings::writeToDVFail());
    describe(r, h);
    return r;
}

// Always three decimals with a °C suffix. References are reported in Celsius whatever the units
// preference.
std::string celsius(double t, std::string_view dp)
{
    return Globals::formatMask(t, "0.000", dp) + " \u00B0C";
}

// What the unit holds as its reference temperature, when it was not written.
std::string referenceLine(const SensorMemory::ReferenceWrite& ref, std::string_view dp)
{
    // The cases in order: nothing meant means the unit offered no temperature; meant but none held
    // means the read-back failed; held equal to meant means it was taken but not confirmed;
    // otherwise the held and present temperatures differ.
    if (!ref.meant)
        return "The sensor unit reported no temperature it can hold as its reference: its reference "
               "temperature was left as it was.";
    if (!ref.held)
        return "The reference temperature could not be read back: it may be partly written.";
    if (ref.held == ref.meant)
        return "The sensor unit holds the present temperature " + celsius(*ref.held, dp) +
               " as its reference, but did not confirm taking it up.";
    return "The sensor unit holds the reference temperature " + celsius(*ref.held, dp) +
           "; the present temperature is " + celsius(*ref.meant, dp) + ".";
}

// Write results are matched to the plan's cells by index, and a missing result counts as a default
// TextWrite. Each failed cell adds its own headline. The temperature coefficient is reported only
// when the plan carries one.
Report calibrationParts(const CalibrationPlan& plan, const std::vector<SensorMemory::TextWrite>& cells,
                        const SensorMemory::TCWrite& tc, std::string_view dp)
{
    Report r;
    Held h;
    for (std::size_t i = 0; i < plan.cells.size(); ++i) {
        const SensorMemory::TextWrite w = i < cells.size() ? cells[i] : SensorMemory::TextWrite{};
        const std::string& name = plan.cells[i].name;
        if (w.outcome == WriteOutcome::written) {
            h.written.push_back(name);
            continue;
        }
        r.head.push_back(plan.cells[i].failMessage);
        switch (w.left) {
        case Left::unchanged: h.notWritten.push_back(name); break;
        case Left::restored: h.restored.push_back(name); break;
        case Left::unknown:
        case Left::unconfirmed: h.unknown.push_back(name); break;
        case Left::partlyWritten:
            h.partly.push_back("Partly written: the " + name + " holds \"" + w.held +
                               "\". Write it again before the unit is used.");
            break;
        }
    }
    // The reference is at stake only when the coefficient itself was written. A failure then adds
    // errstr10 to the head, and a referenceLine after the rest of the body.
    const bool referenceFailed =
        plan.tCoeff && tc.coefficient == WriteOutcome::written && tc.reference.outcome != WriteOutcome::written;
    if (!plan.tCoeff) {
        // Not to be written: nothing to report of it.
    } else if (tc.coefficient == WriteOutcome::written) {
        h.written.emplace_back(kTCName);
    } else {
        r.head.emplace_back("Error writing temperature coefficient.");
        switch (tc.left) {
        case Left::unknown: h.unconfirmed.emplace_back(kTCName); break;
        case Left::unconfirmed:
            h.partly.emplace_back("Not confirmed: the sensor unit took the temperature coefficient " +
                                  std::to_string(tc.held.value_or(0)) +
                                  " but did not confirm it in time, so its reference temperature was not set "
                                  "with it. Write it again before the unit is used.");
            break;
        case Left::partlyWritten: h.partly.push_back(otherValueLine(kTCName, tc.held.value_or(0))); break;
        default: h.notWritten.emplace_back(kTCName); break;
        }
    }
    if (referenceFailed)
        r.head.push_back(LocalizationStrings::errstr10());
    // With no headline everything planned was written, so the report is left empty even though
    // Held holds written names.
    if (r.head.empty())
        return r;
    describe(r, h);
    if (referenceFailed)
        r.body.push_back(referenceLine(tc.reference, dp));
    return r;
}

// What the link says when the unit's temperature compensation step is not answered.
const char* const kCompensationFailed = "failure setting Temp compensation";
const char* const kLinkLost = "The link to the sensor unit is lost: nothing more was sent or read back. Connect "
                              "again and read the properties before the unit is used.";
const char* const kTCLeft = "The temperature coefficient was not written: it could not be read from the sensor "
                            "unit at this connection, and none was typed.";
const char* const kCorrectionsStay = "The zero corrections are kept in Kavren only: the sensor unit does not "
                                     "store them, and the next connection's zeroing clears them.";

// A report with what the link and the unit said meanwhile, and whether the link is still there.
std::string withAftermath(Report r, const Aftermath& after)
{
    // Aftermath lines already in the head are not repeated. New ones follow the failure headlines
    // in their own order.
    for (const std::string& line : after.held)
        if (std::find(r.head.begin(), r.head.end(), line) == r.head.end())
            r.head.push_back(line);
    if (after.linkLost)
        r.body.emplace_back(kLinkLost);
    if (!after.noteProblem.empty())
        r.body.push_back(after.noteProblem);
    return r.text();
}

} // namespace

std::optional<int64_t> wholeNumber(std::string_view text, int64_t low, int64_t high)
{
    const std::string_view s = Globals::trimBlanks(text);
    // Only bare digits count after blanks are trimmed: no sign and no separator. The 12-character
    // cap keeps the value below 10^12, well inside int64, before the range check. With high 255, "
    // 255 " gives 255, while "256" and "-1" give nothing.
    if (s.empty() || s.size() > 12)
        return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (!isDigit(c))
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high)
        return std::nullopt;
    return v;
}

// Parsing, and which separator is accepted, rests entirely on Globals::typedNumber.
std::optional<double> decimalNumber(std::string_view text, std::string_view dp)
{
    return Globals::typedNumber(text, dp);
}

// The text the unit gets is the shortest decimal form, always written with ".", padded with blanks
// to kCellBytes. A value whose shortest form is longer than the cell is refused rather than
// rounded.
std::optional<std::string> cellText(std::string_view text, std::string_view dp)
{
    const auto d = Globals::typedDecimal(text, dp);
    if (!d)
        return std::nullopt;
    std::string s = shortest(*d);
    if (s.size() > kCellBytes)
        return std::nullopt;
    s.resize(kCellBytes, ' ');
    return s;
}

namespace {
// A field left empty because its value could not be read from the unit.
std::string unreadRefusal(const char* name)
{
    return std::string("The ") + name +
           " could not be read from the sensor unit at this connection: Read Properties, or type it. Nothing was "
           "written.";
}
} // namespace

// Checks the serial first, then the model, revision and calibration number, and returns at the
// first bad one with only `refusal` set. A blank field listed in `unread` gets the read-it-first
// refusal instead of the range message. `identity` is set only when all four pass.
IdentityPlan planIdentity(const IdentityTexts& t, const std::vector<std::string_view>& unread)
{
    IdentityPlan plan;
    // Requires both conditions: a blank that was read, or a listed field that was typed into,
    // falls through to the range message.
    const auto leftUnread = [&](const std::string& text, std::string_view field) {
        return Globals::trimBlanks(text).empty() &&
               std::find(unread.begin(), unread.end(), field) != unread.end();
    };
    const auto id = wholeNumber(t.serial, 0, kSerialMax);
    if (!id) {
        plan.refusal = leftUnread(t.serial, "serialnum")
                           ? unreadRefusal("serial number")
                           : "The serial number must be a whole number from 0 to 65535. Nothing was written.";
        return plan;
    }
    struct Byte {
        const std::string* text;
        const char* name;
        std::string_view field;
    };
    const Byte bytes[] = {{&t.model, "model", "modelnum"},
                          {&t.revision, "revision", "revnum"},
                          {&t.calibration, "calibration number", "calnum"}};
    int64_t values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto v = wholeNumber(*bytes[i].text, 0, kByteMax);
        if (!v) {
            plan.refusal = leftUnread(*bytes[i].text, bytes[i].field)
                               ? unreadRefusal(bytes[i].name)
                               : std::string("The ") + bytes[i].name +
                                     " must be a whole number from 0 to 255. Nothing was written.";
            return plan;
        }
        values[i] = *v;
    }
    plan.identity = SensorMemory::Identity{*id, values[0], values[1], values[2]};
    return plan;
}

CalibrationPlan planCalibration(const CalibrationTexts& typed, const CalibrationTexts& shown, int64_t model,
                                std::string_view dp, const std::vector<std::string_view>& inDoubt, bool tcRead)
{
    CalibrationPlan plan;
    const auto layout = SensorMemory::calLayout(model);
    // Model 2 writes LR, AP, AX, then skew. Every other model writes LR, skew, AP, then AX. The
    // cells and their results are matched in this order.
    const CellRule* order[4] = {&kLR, &kAP, &kAX, &kSkew};
    if (model != 2) {
        order[1] = &kSkew;
        order[2] = &kAP;
        order[3] = &kAX;
    }
    for (const CellRule* rule : order) {
        const std::string& text = typed.*(rule->text);
        // Untouched, it stays in the unit with all the digits the cell holds;
        // a cell in doubt is written as its field shows it, touched or not.
        const bool doubt = std::find(inDoubt.begin(), inDoubt.end(), std::string_view(rule->field)) != inDoubt.end();
        if (text == shown.*(rule->text) && !doubt)
            continue;
        const auto bytes = cellText(text, dp);
        // Any refusal clears the cells gathered so far, so a refused plan never carries part of a
        // list.
        if (!bytes) {
            plan.cells.clear();
            plan.refusal = std::string("The ") + rule->name + " \"" + text +
                           "\" is not a number that fits the sensor unit's 7 characters. Nothing was written.";
            return plan;
        }
        // Each planned cell carries this model's address for the cell together with the padded
        // text.
        plan.cells.push_back({rule->name, rule->failMessage, {layout.*(rule->address), *bytes}, rule->field});
    }
    // A coefficient that was not read is written only when one was typed.
    if (tcRead || typed.tc != shown.tc) {
        // When the coefficient was read, its text is validated even if unchanged. When it was not
        // read and is unchanged, `tCoeff` stays empty and nothing is sent.
        const auto tc = wholeNumber(typed.tc, 0, kByteMax);
        if (!tc) {
            plan.cells.clear();
            plan.refusal = "The temperature coefficient must be a whole number from 0 to 255. Nothing was written.";
            return plan;
        }
        plan.tCoeff = *tc;
    }
    // A correction counts as typed when its text differs from the shown text. All three are parsed
    // regardless, so any correction text that is not a number refuses the plan.
    plan.lrCorrectionTyped = typed.lrB != shown.lrB;
    plan.apCorrectionTyped = typed.apB != shown.apB;
    plan.axCorrectionTyped = typed.axB != shown.axB;
    const std::pair<const std::string*, double*> corrections[] = {
        {&typed.lrB, &plan.lrCorrection}, {&typed.apB, &plan.apCorrection}, {&typed.axB, &plan.axCorrection}};
    for (const auto& [text, into] : corrections) {
        const auto v = decimalNumber(*text, dp);
        if (!v) {
            plan.cells.clear();
            plan.refusal = "The correction \"" + *text + "\" is not a number. Nothing was written.";
            return plan;
        }
        *into = *v;
    }
    // A plan with no cells, no coefficient and no changed correction has nothing to do and is
    // refused.
    if (plan.cells.empty() && !plan.tCoeff && !changesCorrections(plan))
        plan.refusal = "The temperature coefficient could not be read from the sensor unit at this connection, and "
                       "nothing was typed to be written. Read Properties, or type the values to write. Nothing was "
                       "written.";
    return plan;
}

// Only the corrections flagged as typed replace the sensor object's values. The unit itself never
// receives them.
void applyCorrections(const CalibrationPlan& plan, cSensor& sensor)
{
    if (plan.lrCorrectionTyped)
        sensor.lrcorrection = plan.lrCorrection;
    if (plan.apCorrectionTyped)
        sensor.apcorrection = plan.apCorrection;
    if (plan.axCorrectionTyped)
        sensor.axcorrection = plan.axCorrection;
}

bool changesCorrections(const CalibrationPlan& plan)
{
    return plan.lrCorrectionTyped || plan.apCorrectionTyped || plan.axCorrectionTyped;
}

std::string identityReport(const std::vector<SensorMemory::ByteWrite>& steps) { return identityParts(steps).text(); }

std::string calibrationReport(const CalibrationPlan& plan, const std::vector<SensorMemory::TextWrite>& cells,
                              const SensorMemory::TCWrite& tc, std::string_view dp)
{
    return calibrationParts(plan, cells, tc, dp).text();
}

std::string notConnectedMessage()
{
    return "The sensor unit is not connected. Nothing was written.";
}

namespace {
// The "." separator does not matter here, since the serial is a whole number under an integer
// mask.
std::string serialText(int64_t serial) { return Globals::formatMask(static_cast<double>(serial), "00000", "."); }
constexpr const char* kReadFirst = " Read Properties first, then write again. Nothing was written.";
} // namespace

namespace {
// sameUnit gives an empty string. For earlierConnection, a connection of 0 means the values came
// from no connection to this unit, a matching serial means the same unit was reconnected, and
// anything else names both serials.
std::string refusalWords(const SensorMemory::UnitCheck& check)
{
    using Verdict = SensorMemory::UnitCheck::Verdict;
    const std::string from = serialText(check.readFrom.serial);
    const std::string onLine = check.onLine ? serialText(*check.onLine) : std::string();
    switch (check.verdict) {
    case Verdict::sameUnit: return {};
    case Verdict::linkDown: return notConnectedMessage();
    case Verdict::serialUnread:
        return "The serial number of the sensor unit connected now could not be read, so it may not be the unit " +
               from + " these values were read from. Nothing was written.";
    case Verdict::earlierConnection:
        if (check.readFrom.connection == 0)
            return "These values were not read from the sensor unit connected now, " + onLine + "." + kReadFirst;
        if (check.onLine == check.readFrom.serial)
            return "These values were read from the sensor unit " + from +
                   " at an earlier connection, before it was connected again." + kReadFirst;
        return "These values were read from the sensor unit " + from +
               " at an earlier connection; the sensor unit connected now is " + onLine + "." + kReadFirst;
    case Verdict::otherUnit:
        return "These values were read from the sensor unit " + from + ", but the sensor unit connected now is " +
               onLine + "." + kReadFirst;
    }
    return {};
}
} // namespace

// The refusal comes first, then the held link lines that are not already present.
std::string unitRefusal(const SensorMemory::UnitCheck& check, const std::vector<std::string>& held)
{
    if (check.verdict == SensorMemory::UnitCheck::Verdict::sameUnit)
        return {};
    Report r;
    r.head.push_back(refusalWords(check));
    for (const std::string& line : held)
        if (std::find(r.head.begin(), r.head.end(), line) == r.head.end())
            r.head.push_back(line);
    return r.text();
}

// Uses the same three cases as the earlierConnection refusal, worded as a note about where the
// values came from rather than as a refusal.
std::string earlierConnectionNote(const SensorMemory::ReadFrom& from, int64_t connected)
{
    const std::string now = serialText(connected);
    const std::string after = " Read Properties shows what it holds.";
    if (from.connection == 0)
        return "Not read from the sensor unit connected now, " + now + "." + after;
    if (from.serial == connected)
        return "Read from the sensor unit " + now + " at an earlier connection, before it was connected again." +
               after;
    return "Read from the sensor unit " + serialText(from.serial) +
           " at an earlier connection, not from the sensor unit connected now, " + now + "." + after;
}

std::string identitySavedMessage() { return "Identity saved to Dorvan."; }

// The first line depends on what was done: texts written gives calibration saved; otherwise a
// coefficient that was left gives nothing written; otherwise only the coefficient was written. The
// notes about the coefficient and the corrections follow on their own lines.
std::string calibrationSavedMessage(bool textsWritten, bool correctionsChanged, bool tcLeft)
{
    std::string out = textsWritten ? "Calibration saved to Dorvan."
                      : tcLeft     ? "Nothing was written into the sensor unit."
                                   : "Temperature coefficient saved to Dorvan.";
    if (tcLeft)
        out += std::string("\n") + kTCLeft;
    if (correctionsChanged)
        out += std::string("\n") + kCorrectionsStay;
    return out;
}


// A clean run with a quiet aftermath gives only a notice. Otherwise a message box is built, and
// when no read-again follows, each field whose step was not written is listed.
Said identitySaid(const std::vector<SensorMemory::ByteWrite>& steps, bool readAgain, const Aftermath& after)
{
    Said said;
    Report r = identityParts(steps);
    if (r.head.empty() && after.held.empty() && !after.linkLost && after.noteProblem.empty()) {
        said.notice = identitySavedMessage();
        return said;
    }
    said.box = withAftermath(std::move(r), after);
    if (readAgain)
        return said;
    // The fields show the system's copy, which follows only what was confirmed.
    const std::string_view fields[] = {"serialnum", "serialnum", "modelnum", "revnum", "calnum"};
    for (std::size_t i = 0; i < 5; ++i) {
        const bool written = i < steps.size() && steps[i].outcome == WriteOutcome::written;
        // serialnum covers two steps, so the back() check keeps it from being listed twice when
        // both serial bytes fail.
        if (!written && (said.notReadBack.empty() || said.notReadBack.back() != fields[i]))
            said.notReadBack.push_back(fields[i]);
    }
    return said;
}

Said calibrationSaid(const CalibrationPlan& plan, const SensorMemory::CoefficientWrites& steps,
                     const CalibrationAfter& read, const Aftermath& after, std::string_view dp)
{
    Said said;
    Report r = calibrationParts(plan, steps.cells, steps.tc, dp);
    const bool allWritten = r.head.empty();
    // A plain notice requires every step written, a quiet aftermath and both read-backs
    // succeeding.
    if (allWritten && after.held.empty() && !after.linkLost && after.noteProblem.empty() && read.offsetsRead &&
        read.textsRead) {
        said.notice = calibrationSavedMessage(!plan.cells.empty(), read.correctionsChanged, !plan.tCoeff);
        return said;
    }
    if (allWritten) {
        // Written, read back as sent, and something after it went wrong.
        Held h;
        for (const PlannedCell& c : plan.cells)
            h.written.push_back(c.name);
        if (plan.tCoeff)
            h.written.emplace_back(kTCName);
        describe(r, h);
    }
    if (!plan.tCoeff)
        r.body.emplace_back(kTCLeft);
    if (read.correctionsChanged)
        r.body.emplace_back(kCorrectionsStay);
    // With the link lost, the failed read-backs are not added as headlines, since the lost-link
    // line already covers them.
    if (!after.linkLost && !read.offsetsRead)
        r.head.emplace_back("Unable to read sensor offsets.");
    if (!after.linkLost && !read.textsRead)
        r.head.emplace_back("Unable to read sensor calibrations.");
    said.box = withAftermath(std::move(r), after);

    // The fields that show the system's copy of a value the unit was not read back to hold.
    auto& marks = said.notReadBack;
    for (std::size_t i = 0; i < plan.cells.size(); ++i) {
        const SensorMemory::TextWrite w = i < steps.cells.size() ? steps.cells[i] : SensorMemory::TextWrite{};
        // A failed cell's field is marked when the link is gone or the unit's state is unknown.
        // Otherwise the report says what the cell holds.
        if (w.outcome != WriteOutcome::written && (after.linkLost || w.left == Left::unknown))
            marks.push_back(plan.cells[i].field);
    }
    if (plan.tCoeff && steps.tc.coefficient != WriteOutcome::written &&
        (after.linkLost || steps.tc.left == Left::unknown))
        marks.emplace_back("tcfield");
    // A written coefficient whose reference was not read back leaves tempfld showing a value the
    // unit may not hold.
    if (plan.tCoeff && steps.tc.coefficient == WriteOutcome::written && !steps.tc.reference.held)
        marks.emplace_back("tempfld");
    if (!after.linkLost && !read.offsetsRead)
        for (std::string_view f : {"lrfld", "apfld", "axfld", "tempfld", "tcfield"})
            marks.push_back(f);
    if (!after.linkLost && !read.textsRead)
        for (std::string_view f : {"lrfldA", "apfldA", "axfldA", "skewfld"})
            marks.push_back(f);
    // Several rules can mark the same field, for example tempfld from both the reference and the
    // offsets, so the list is sorted and de-duplicated.
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    return said;
}

Said nullSaid(const SensorMemory::NullWrite& null, const Aftermath& after, std::string_view dp)
{
    Said said;
    Report r;
    // A copy, so that the compensation line can be removed without changing the caller's
    // Aftermath.
    Aftermath held = after;
    if (null.reference.outcome != WriteOutcome::written) {
        // The offsets were zeroed at a temperature the unit does not hold as its reference.
        r.head.push_back(LocalizationStrings::errstr10());
        // The reference line is given when the write failed outright or the link is still up. With
        // the link lost and no outright failure, only the null-again line is given.
        if (null.reference.outcome == WriteOutcome::failed || !after.linkLost)
            r.body.push_back(referenceLine(null.reference, dp));
        r.body.emplace_back("Null the offsets again before the unit is used.");
        // The compensation's own step failing is this same failure: it is said once.
        held.held.erase(std::remove(held.held.begin(), held.held.end(), kCompensationFailed), held.held.end());
    }
    // A clean null with a quiet aftermath returns an empty Said: no box and no marks.
    if (r.head.empty() && held.held.empty() && !after.linkLost && after.noteProblem.empty())
        return said;
    said.box = withAftermath(std::move(r), held);
    if (!null.offsetsRead || after.linkLost)
        for (std::string_view f : {"lrfld", "apfld", "axfld"})
            said.notReadBack.push_back(f);
    // tempfld is marked when a reference write was sent but nothing was read back, or whenever the
    // link was lost.
    if (!null.reference.held && null.reference.outcome != WriteOutcome::notSent)
        said.notReadBack.emplace_back("tempfld");
    else if (after.linkLost)
        said.notReadBack.emplace_back("tempfld");
    return said;
}

// Shift together with Alt or Control. Shift alone, or Alt with Control but no Shift, does not
// count.
bool serviceMode(bool alt, bool control, bool shift) { return shift && (alt || control); }

// With an operation ending at tick 1000, presses at ticks 1000 to 1009 are swallowed and a press
// at 1010 goes through.
bool swallowPress(int64_t nowTicks, int64_t lastOperationEndTicks)
{
    return nowTicks < lastOperationEndTicks + kTicksAfterOperation;
}

} // namespace Service
