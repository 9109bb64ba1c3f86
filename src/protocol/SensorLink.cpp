#include "protocol/SensorLink.h"

#include <cmath>

#include "link/LinkProtocol.h"
#include "link/cSensor.h"
#include "protocol/LinkLamps.h"
#include "protocol/SensorNotes.h"
#include "protocol/cCom.h"
#include "record/cData.h"
#include "shell/Clock.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "texts/LocalizationStrings.h"

namespace {
constexpr int64_t kCalTextLength = SensorMemory::kCalTextLength;
constexpr auto kUnreadOffset = static_cast<int64_t>(SensorLink::kUnreadParam);

// Lines one after another, `gap` between them.
std::string joined(const std::vector<std::string>& lines, const char* gap = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        if (!line.empty())
            text += (text.empty() ? "" : gap) + line;
    return text;
}
} // namespace

SensorLink::SensorLink(cCom& com, LinkLamps& lamps, Clock& clock, Host& host, cSensor& sensor, SensorNotes& notes)
    : com_(com), lamps_(lamps), clock_(clock), host_(host), sensor_(sensor), notes_(notes)
{
}

bool SensorLink::init()
{
    heldBack_ = false;
    preparedAt_ = 0;
    // Whatever was held was read from the unit connected before, if any.
    sensor_.forgetReads();
    calTexts.clear();
    tcRead.reset();
    lamps_.setSensorLink(Globals::linkstatus::busy, LocalizationStrings::readingDVStr());
    std::string lamp;
    {
        const cCom::MessageHold hold(com_);
        if (!readID()) {
            lamp = LocalizationStrings::IDErrStr();
        } else {
            checkTemp();
            if (!readCalSlopes())
                lamp = LocalizationStrings::CalErr();
            else if (const Zeroing z = zeroing(true); z.powered && z.compensated)
                preparedAt_ = com_.connection();
        }
        connectionSaid_ = hold.messages();
    }
    if (lamp.empty())
        return true;
    sensorError(lamp);
    // Said once: what the link said, then what could not be read (unless
    // the link went, which has said all there is to say, or the user broke
    // the read off, and knows).
    const bool cancelled = com_.errorcode == LinkProtocol::kCancelled;
    const std::string text = joined(
        {joined(connectionSaid_), com_.connected && !cancelled ? joined(connectionFailures()) : std::string()},
        "\n\n");
    connectionSaid_.clear();
    if (!text.empty())
        com_.say(text);
    return false;
}

void SensorLink::sensorError(const std::string& text)
{
    if (com_.connected)
        lamps_.setSensorLink(Globals::linkstatus::error, text);
}

void SensorLink::say(const std::string& text)
{
    if (com_.connected)
        com_.say(text);
}

void SensorLink::alert(const std::string& text)
{
    if (!com_.connected)
        return;
    if (com_.holdsMessages())
        com_.say(text);
    else
        host_.alert(1, text);
}

bool SensorLink::readID()
{
    struct Cell {
        int64_t address, length;
        int64_t* into;
        SensorValue value;
    };
    const Cell cells[] = {{SensorMemory::kModel, 1, &sensor_.sversion, SensorValue::model},
                          {SensorMemory::kRevision, 1, &sensor_.rev, SensorValue::revision},
                          {SensorMemory::kCalibration, 1, &sensor_.calibration, SensorValue::calibration},
                          {SensorMemory::kSerial, 2, &sensor_.id, SensorValue::serial}};
    for (const Cell& c : cells) {
        if (!com_.getData(c.address, c.length)) {
            // Not read at this connection, whatever an earlier read found.
            sensor_.markRead(c.value, 0);
            return false;
        }
        *c.into = c.length == 2 ? Globals::byte1(com_.datareply) * 256 + Globals::byte2(com_.datareply)
                                : Globals::byte1(com_.datareply);
        sensor_.markRead(c.value, com_.connection());
    }
    return true;
}

bool SensorLink::readCalSlopes()
{
    com_.flush();
    clock_.wait(100);
    const auto layout = SensorMemory::calLayout(sensor_.sversion);
    double* const targets[] = {&sensor_.LRMCal1, &sensor_.APMCal1, &sensor_.AXCal1, &sensor_.skew};
    const int64_t addresses[] = {layout.lr, layout.ap, layout.ax, layout.skew};
    const SensorValue values[] = {SensorValue::lrSlope, SensorValue::apSlope, SensorValue::axSlope,
                                  SensorValue::skew};
    calTexts.clear();
    for (int i = 0; i < 4; ++i) {
        if (!com_.getData(addresses[i], kCalTextLength)) {
            sensor_.markRead(values[i], 0);
            return false;
        }
        calTexts[addresses[i]] = com_.datareply;
        *targets[i] = LinkProtocol::decimalValue(com_.datareply);
        sensor_.markRead(values[i], com_.connection());
        if (i < 3)
            clock_.wait(50);
    }
    return true;
}

double SensorLink::readParam(int64_t address)
{
    // A refused or garbled answer is never taken for a byte (a refusal's
    // empty value would read as an offset of 0).
    clock_.wait(250);
    if (!com_.cmd(LinkProtocol::byteReadCommand(address)))
        return kUnreadParam;
    const auto high = LinkProtocol::hexByte(com_.reply());
    if (!high)
        return kUnreadParam;
    clock_.wait(250);
    if (!com_.cmd(LinkProtocol::byteReadCommand(address + 1)))
        return kUnreadParam;
    const auto low = LinkProtocol::hexByte(com_.reply());
    if (!low)
        return kUnreadParam;
    if (address == SensorMemory::kTempWhole)
        return SensorMemory::tempFromFixed88(*high, *low);
    return static_cast<double>(*high) * 256 + static_cast<double>(*low);
}

bool SensorLink::readCalOffsets()
{
    tcRead.reset();
    int64_t* const offsets[] = {&sensor_.LRMOffset, &sensor_.APMOffset, &sensor_.AXOffset};
    const int64_t addresses[] = {SensorMemory::kLRMOffset, SensorMemory::kAPMOffset, SensorMemory::kAXOffset};
    const SensorValue values[] = {SensorValue::lrOffset, SensorValue::apOffset, SensorValue::axOffset};
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = Globals::truncSaturate(readParam(addresses[i]));
        if (*offsets[i] == 0) {
            // A zero is read once more: the unit sometimes answers before it is ready.
            clock_.wait(250);
            *offsets[i] = Globals::truncSaturate(readParam(addresses[i]));
        }
        if (*offsets[i] == kUnreadOffset) {
            // Not read at this connection, whatever an earlier read found.
            sensor_.markRead(values[i], 0);
            return false;
        }
        sensor_.markRead(values[i], com_.connection());
    }
    clock_.wait(50);
    sensor_.tempOffset = readParam(SensorMemory::kTempWhole);
    if (sensor_.tempOffset == kUnreadParam) {
        sensor_.markRead(SensorValue::reference, 0);
        return false;
    }
    sensor_.markRead(SensorValue::reference, com_.connection());
    // A coefficient that could not be read keeps the number it had, unread:
    // it is never taken for a coefficient of 0.
    const auto tc = com_.cmd(LinkProtocol::byteReadCommand(SensorMemory::kTCoeff))
                        ? LinkProtocol::hexByte(com_.reply())
                        : std::nullopt;
    if (!tc) {
        sensor_.markRead(SensorValue::tCoeff, 0);
        return false;
    }
    sensor_.tCoeff = *tc;
    sensor_.markRead(SensorValue::tCoeff, com_.connection());
    tcRead = *tc;
    return true;
}

std::vector<int64_t> SensorLink::textsWithoutNumber() const
{
    const auto layout = SensorMemory::calLayout(sensor_.sversion);
    std::vector<int64_t> out;
    for (const int64_t address : {layout.lr, layout.ap, layout.ax, layout.skew}) {
        const auto found = calTexts.find(address);
        if (found == calTexts.end())
            continue;
        const auto number = Globals::leadingNumber(found->second);
        if (!number || (*number == 0 && address != layout.skew))
            out.push_back(address);
    }
    return out;
}


bool SensorLink::isRead(SensorValue value) const { return sensor_.isRead(value, com_.connection()); }

std::vector<SensorValue> SensorLink::unread() const
{
    std::vector<SensorValue> out;
    for (std::size_t i = 0; i < kSensorValues; ++i)
        if (!isRead(static_cast<SensorValue>(i)))
            out.push_back(static_cast<SensorValue>(i));
    return out;
}

std::string SensorLink::valueName(SensorValue value)
{
    switch (value) {
    case SensorValue::model: return "model";
    case SensorValue::revision: return "revision";
    case SensorValue::calibration: return "calibration number";
    case SensorValue::serial: return "serial number";
    case SensorValue::lrSlope: return "LR Coefficient A";
    case SensorValue::apSlope: return "AP Coefficient A";
    case SensorValue::axSlope: return "AX Coefficient A";
    case SensorValue::skew: return "Skew Coefficient";
    case SensorValue::lrOffset: return "LR offset";
    case SensorValue::apOffset: return "AP offset";
    case SensorValue::axOffset: return "AX offset";
    case SensorValue::reference: return "reference temperature";
    case SensorValue::tCoeff: return "temperature coefficient";
    }
    return {};
}

std::optional<int64_t> SensorLink::serialRead() const
{
    if (!isRead(SensorValue::serial))
        return std::nullopt;
    return sensor_.id;
}

bool SensorLink::prepared() const { return preparedAt_ != 0 && preparedAt_ == com_.connection(); }

std::vector<std::string> SensorLink::connectionFailures() const
{
    const std::vector<SensorValue> missing = unread();
    // Identity and calibration read, the steps answered: a read of what is
    // missing makes up for it; anything else takes a new connection.
    const bool readsOnly = prepared();
    if (missing.empty() && readsOnly)
        return {};
    std::vector<std::string> lines;
    lines.push_back(unitName() + " could not be read whole at this connection, and is not used until it is: " +
                    (readsOnly ? "Read Properties in Sensor Properties, or connect it again."
                               : "connect it again."));
    if (!missing.empty()) {
        std::string names;
        for (const SensorValue v : missing)
            names += (names.empty() ? "" : ", ") + valueName(v);
        lines.push_back("Not read: " + names + ".");
    }
    if (!readsOnly && missing.empty())
        lines.emplace_back("Not answered: the power-up of its analog system or its temperature compensation.");
    return lines;
}

std::vector<std::string> SensorLink::attention() const
{
    std::vector<std::string> lines;
    // The notes are those of the serial number read from the unit on the
    // line; without one, no unit's notes are its own.
    const auto serial = serialRead();
    if (!serial)
        return lines;
    for (const SensorNotes::Note& n : notes_.of(*serial))
        lines.push_back(SensorNotes::describe(n));
    const auto layout = SensorMemory::calLayout(sensor_.sversion);
    for (const int64_t address : textsWithoutNumber()) {
        const auto cell = SensorNotes::calibrationCell(layout, address);
        if (cell && !notes_.has(sensor_.id, *cell))
            lines.push_back(SensorNotes::name(*cell) +
                            (Globals::leadingNumber(calTexts.at(address)) ? ": holds 0, which calibrates nothing"
                                                                          : ": holds no number"));
    }
    if (notes_.concerns(sensor_.id))
        lines.emplace_back("Any calibration value in doubt: a note of it may have been lost with a damaged notes file");
    return lines;
}

std::string SensorLink::unitName() const
{
    const auto serial = serialRead();
    if (!serial)
        return "The sensor unit";
    return "The sensor unit " + Globals::formatMask(static_cast<double>(*serial), "00000", ".");
}

std::string SensorLink::attentionText(const std::vector<std::string>& lines) const
{
    std::string text = unitName() + " needs attention before it is used: write these again in Sensor Properties.";
    for (const std::string& line : lines)
        text += "\n" + line + ".";
    return text;
}

bool SensorLink::mayBeUsed() const
{
    return lamps_.getSensorLink() == Globals::linkstatus::ready && readWhole() && attention().empty();
}

std::string SensorLink::whyNotUsable() const
{
    if (const std::vector<std::string> lines = attention(); !lines.empty())
        return attentionText(lines);
    if (const std::vector<std::string> lines = connectionFailures(); !lines.empty() && com_.connected)
        return joined(lines);
    if (lamps_.getSensorLink() == Globals::linkstatus::ready)
        return {};
    const std::string& lamp = lamps_.sensorText();
    return unitName() + " is not ready to be used" + (lamp.empty() ? "" : " (" + lamp + ")") +
           ": connect it again, or write its calibration again in Sensor Properties.";
}

bool SensorLink::checkAtConnection()
{
    if (!com_.connected) {
        // The link went during the reads: what it said is all there is to say.
        const std::string said = joined(connectionSaid_);
        connectionSaid_.clear();
        if (!said.empty())
            com_.say(said);
        return false;
    }
    notes_.load();
    // The serial number read now tells where the unit's notes stand after a
    // serial write it did not confirm.
    std::string notKept;
    notes_.carries(sensor_.id, &notKept);
    const std::vector<std::string> lines = attention();
    const std::vector<std::string> failures = connectionFailures();
    // A damaged notes file is said of the file, at every connection while it
    // stands, whichever unit connects; the unit is held back only when the
    // file may have held a note of it.
    const std::string damage = notes_.damageText();
    const std::string said = joined(connectionSaid_);
    connectionSaid_.clear();
    // Notes that cannot be kept are said at every connection: no write goes into a unit without its note.
    const std::string cannotKeep =
        notes_.keepProblem().empty()
            ? std::string()
            : "Kavren cannot keep its notes of the sensor units' cells to write again: " + notes_.keepProblem() +
                  "\nUntil that is mended, nothing is written into a sensor unit: a write needs its note on disk first.";
    const bool usable = lines.empty() && failures.empty();
    if (usable && damage.empty() && notKept.empty() && cannotKeep.empty() && said.empty())
        return true;
    const std::string text = joined({said, lines.empty() ? std::string() : attentionText(lines), joined(failures),
                                     damage, cannotKeep.empty() ? notKept : std::string(), cannotKeep},
                                    "\n\n");
    if (!usable) {
        lamps_.setSensorLink(Globals::linkstatus::error, LocalizationStrings::CalErr());
        heldBack_ = true;
    }
    say(text);
    return usable;
}

void SensorLink::showAttention(bool inDoubt)
{
    if (!com_.connected)
        return;
    // A lamp the connection's own failure set stays as it is.
    const bool failedConnection = !heldBack_ && lamps_.getSensorLink() == Globals::linkstatus::error;
    if (inDoubt || !attention().empty() || (!readWhole() && !failedConnection)) {
        lamps_.setSensorLink(Globals::linkstatus::error, LocalizationStrings::CalErr());
        heldBack_ = true;
    } else if (heldBack_) {
        lamps_.setSensorLink(Globals::linkstatus::ready, LocalizationStrings::DVActiveStr());
        heldBack_ = false;
    }
}

void SensorLink::checkTemp()
{
    // A refusal carries no temperature: its empty value is not 0 degrees.
    lastTempRead = com_.cmd("T") && !LinkProtocol::refused(com_.lastStr);
    sensor_.temp = lastTempRead ? LinkProtocol::decimalValue(com_.reply()) : kAssumedTemperature;
}

bool SensorLink::readADC(cData& into)
{
    if (!com_.cmd("S") && com_.connected)
        host_.beep();
    clock_.wait(250);
    if (!com_.cmd("T") && com_.connected)
        host_.beep();
    clock_.wait(250);
    // A refusal carries no counts: its empty value is not a reading of 0.
    if (!com_.cmd("M") || LinkProtocol::refused(com_.lastStr)) {
        alert(LocalizationStrings::errStr3());
        return false;
    }
    // Only three whole counts are a reading: with a field lost or garbled on
    // the line the rest would be read as 0 and taken for the load.
    const std::string value = com_.reply();
    if (!LinkProtocol::measuredCounts(value)) {
        alert(LocalizationStrings::errStr3() + " Its reading \"" + LinkProtocol::shownBytes(value) +
              "\" is not three counts from 0 to " + std::to_string(LinkProtocol::kMaxCount) + ".");
        return false;
    }
    into.parseMeasure(value);
    sensor_.LRMNow = into.LRraw[0];
    sensor_.APMNow = into.APraw[0];
    sensor_.AXNow = into.AXraw[0];
    return true;
}

bool SensorLink::zeroCalOffsets()
{
    const Zeroing z = zeroing(false);
    return z.powered && z.compensated && z.read;
}

SensorLink::Zeroing SensorLink::zeroing(bool quiet)
{
    lamps_.setSensorLink(Globals::linkstatus::busy, LocalizationStrings::CalStr());
    sensor_.lrcorrection = 0;
    sensor_.apcorrection = 0;
    sensor_.axcorrection = 0;
    sensor_.zeroed = false;
    sensor_.skew = 0;
    Zeroing z;
    z.powered = com_.cmd("S");
    if (!z.powered && !quiet)
        say("failure to power up analog system");
    clock_.wait(50);
    z.compensated = com_.cmd("T");
    if (!z.compensated && !quiet)
        say("failure setting Temp compensation");
    z.read = readCalOffsets();
    if (!z.read && !quiet)
        say("failure reading offsets");
    return z;
}

SensorLink::Reference SensorLink::zeroTempCompensation()
{
    using SensorMemory::WriteOutcome;
    Reference r;
    checkTemp();
    // Only a temperature the unit reported, and one its two unsigned bytes
    // can hold, becomes its reference: a made-up 25 degrees written into the
    // unit would pass for a calibration value.
    const double t = sensor_.temp;
    if (!lastTempRead || !std::isfinite(t) || t < 0 || t >= 256)
        return r;
    r.meant = t;
    const int64_t n = Globals::truncSaturate(t * 256);
    const double before = sensor_.tempOffset;
    bool unanswered = false;
    const auto taken = [this, &unanswered](const std::string& command) {
        const bool answered = com_.cmd(command);
        unanswered = unanswered || !answered;
        return answered && !LinkProtocol::refused(com_.lastStr);
    };
    const bool sent = taken(LinkProtocol::byteWriteCommand(SensorMemory::kTempWhole, n / 256, 2)) &&
                      taken(LinkProtocol::byteWriteCommand(SensorMemory::kTempFraction, n % 256, 2)) && taken("S");
    // What the unit holds is the reference from now on, whatever was taken.
    const double held = readParam(SensorMemory::kTempWhole);
    if (held != kUnreadParam) {
        r.held = held;
        sensor_.tempOffset = held;
        sensor_.markRead(SensorValue::reference, com_.connection());
    }
    r.outcome = sent && r.held == SensorMemory::tempFromFixed88(n / 256, n % 256) ? WriteOutcome::written
                                                                                  : WriteOutcome::failed;
    r.asBefore = r.outcome == WriteOutcome::failed && !unanswered && before != kUnreadParam && r.held == before;
    // A unit that heard none of the last two exchanges is not asked again.
    if (com_.unanswered() < cCom::kSilentExchanges)
        checkTemp();
    return r;
}
