#include "service/ServicePlan.h"

#include "shell/Numbers.h"
#include "texts/LocalizationStrings.h"

namespace Service {

using SensorMemory::WriteOutcome;

namespace {

constexpr std::size_t kCellBytes = static_cast<std::size_t>(SensorMemory::kCalTextLength);
constexpr int64_t kByteMax = 255;
constexpr int64_t kSerialMax = 65535;
constexpr int64_t kTicksAfterOperation = 10;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A typed decimal number taken apart: its sign and its digits before and
// after the separator, as typed.
struct Decimal {
    bool negative = false;
    std::string whole, fraction;
};

std::optional<Decimal> parseDecimal(std::string_view text, std::string_view dp)
{
    std::string_view s = trimmed(text);
    Decimal d;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        d.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    bool point = false;
    while (!s.empty()) {
        if (isDigit(s.front())) {
            (point ? d.fraction : d.whole).push_back(s.front());
            s.remove_prefix(1);
            continue;
        }
        if (point)
            return std::nullopt;
        if (!dp.empty() && s.starts_with(dp)) {
            s.remove_prefix(dp.size());
        } else if (s.front() == '.') {
            s.remove_prefix(1);
        } else {
            return std::nullopt;
        }
        point = true;
    }
    if (d.whole.empty() && d.fraction.empty())
        return std::nullopt;
    return d;
}

// The shortest text with a point that holds exactly the typed digits.
std::string shortest(Decimal d)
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

struct CellRule {
    const std::string CalibrationTexts::*text;
    const char* name;
    const char* failMessage;
    int64_t SensorMemory::CalLayout::*address;
};
constexpr CellRule kLR{&CalibrationTexts::lrA, "LR Coefficient A", "Error writing LR Coefficient A.",
                       &SensorMemory::CalLayout::lr};
constexpr CellRule kAP{&CalibrationTexts::apA, "AP Coefficient A", "Error writing AP Coefficient A.",
                       &SensorMemory::CalLayout::ap};
constexpr CellRule kAX{&CalibrationTexts::axA, "AX Coefficient A", "Error writing AX Coefficient A.",
                       &SensorMemory::CalLayout::ax};
constexpr CellRule kSkew{&CalibrationTexts::skew, "Skew Coefficient", "Error writing Skew Coefficient.",
                         &SensorMemory::CalLayout::skew};
constexpr const char* kTCName = "temperature coefficient";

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

// Which values the unit holds now and which it does not.
std::string writtenLines(const std::vector<std::string>& written, const std::vector<std::string>& notWritten)
{
    std::string out;
    if (!written.empty())
        out += "\nWritten into the sensor unit: " + joined(written) + ".";
    if (!notWritten.empty())
        out += "\nNot written: " + joined(notWritten) + ".";
    return out;
}

} // namespace

std::optional<int64_t> wholeNumber(std::string_view text, int64_t low, int64_t high)
{
    const std::string_view s = trimmed(text);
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

std::optional<double> decimalNumber(std::string_view text, std::string_view dp)
{
    const auto d = parseDecimal(text, dp);
    if (!d)
        return std::nullopt;
    return Globals::leadingNumber(shortest(*d));
}

std::optional<std::string> cellText(std::string_view text, std::string_view dp)
{
    const auto d = parseDecimal(text, dp);
    if (!d)
        return std::nullopt;
    std::string s = shortest(*d);
    if (s.size() > kCellBytes)
        return std::nullopt;
    s.resize(kCellBytes, ' ');
    return s;
}

IdentityPlan planIdentity(const IdentityTexts& t)
{
    IdentityPlan plan;
    const auto id = wholeNumber(t.serial, 0, kSerialMax);
    if (!id) {
        plan.refusal = "The serial number must be a whole number from 0 to 65535. Nothing was written.";
        return plan;
    }
    const std::pair<const std::string*, const char*> bytes[] = {
        {&t.model, "model"}, {&t.revision, "revision"}, {&t.calibration, "calibration number"}};
    int64_t values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto v = wholeNumber(*bytes[i].first, 0, kByteMax);
        if (!v) {
            plan.refusal = std::string("The ") + bytes[i].second +
                           " must be a whole number from 0 to 255. Nothing was written.";
            return plan;
        }
        values[i] = *v;
    }
    plan.identity = SensorMemory::Identity{*id, values[0], values[1], values[2]};
    return plan;
}

CalibrationPlan planCalibration(const CalibrationTexts& typed, const CalibrationTexts& shown, int64_t model,
                                std::string_view dp)
{
    CalibrationPlan plan;
    const auto layout = SensorMemory::calLayout(model);
    const CellRule* order[4] = {&kLR, &kAP, &kAX, &kSkew};
    if (model != 2) {
        order[1] = &kSkew;
        order[2] = &kAP;
        order[3] = &kAX;
    }
    for (const CellRule* rule : order) {
        const std::string& text = typed.*(rule->text);
        // Untouched, it stays in the unit with all the digits the cell holds.
        if (text == shown.*(rule->text))
            continue;
        const auto bytes = cellText(text, dp);
        if (!bytes) {
            plan.cells.clear();
            plan.refusal = std::string("The ") + rule->name + " \"" + text +
                           "\" is not a number that fits the sensor unit's 7 characters. Nothing was written.";
            return plan;
        }
        plan.cells.push_back({rule->name, rule->failMessage, {layout.*(rule->address), *bytes}});
    }
    const auto tc = wholeNumber(typed.tc, 0, kByteMax);
    if (!tc) {
        plan.cells.clear();
        plan.refusal = "The temperature coefficient must be a whole number from 0 to 255. Nothing was written.";
        return plan;
    }
    plan.tCoeff = *tc;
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
    return plan;
}

void applyCorrections(const CalibrationPlan& plan, cSensor& sensor)
{
    sensor.lrcorrection = plan.lrCorrection;
    sensor.apcorrection = plan.apCorrection;
    sensor.axcorrection = plan.axCorrection;
}

std::string identityReport(const std::vector<WriteOutcome>& outcomes)
{
    const auto at = [&](std::size_t i) { return i < outcomes.size() ? outcomes[i] : WriteOutcome::notSent; };
    bool all = true;
    for (std::size_t i = 0; i < 5; ++i)
        all = all && at(i) == WriteOutcome::written;
    if (all)
        return {};
    std::vector<std::string> written, notWritten;
    const bool high = at(0) == WriteOutcome::written, low = at(1) == WriteOutcome::written;
    if (high && low)
        written.emplace_back("serial number");
    else if (high || low)
        notWritten.emplace_back(high ? "serial number (only its high byte was written)"
                                     : "serial number (only its low byte was written)");
    else
        notWritten.emplace_back("serial number");
    const char* names[] = {"model", "revision", "calibration number"};
    for (std::size_t i = 0; i < 3; ++i)
        (at(i + 2) == WriteOutcome::written ? written : notWritten).emplace_back(names[i]);
    return LocalizationStrings::writeToDVFail() + "\n" + writtenLines(written, notWritten);
}

std::string calibrationReport(const CalibrationPlan& plan, const std::vector<WriteOutcome>& cells, WriteOutcome tc)
{
    std::string failures;
    std::vector<std::string> written, notWritten;
    for (std::size_t i = 0; i < plan.cells.size(); ++i) {
        const bool ok = i < cells.size() && cells[i] == WriteOutcome::written;
        (ok ? written : notWritten).push_back(plan.cells[i].name);
        if (!ok)
            failures += plan.cells[i].failMessage + std::string("\n");
    }
    if (tc == WriteOutcome::written) {
        written.emplace_back(kTCName);
    } else {
        notWritten.emplace_back(kTCName);
        failures += "Error writing temperature coefficient.\n";
    }
    if (notWritten.empty())
        return {};
    return failures + writtenLines(written, notWritten);
}

std::string notConnectedMessage()
{
    return "The sensor unit is not connected. Nothing was written.";
}

std::string identitySavedMessage() { return "Identity saved to Dorvan."; }

std::string calibrationSavedMessage() { return "Calibration saved to Dorvan."; }

bool serviceMode(bool alt, bool control, bool shift) { return shift && (alt || control); }

bool swallowPress(int64_t nowTicks, int64_t lastOperationEndTicks)
{
    return nowTicks < lastOperationEndTicks + kTicksAfterOperation;
}

} // namespace Service
