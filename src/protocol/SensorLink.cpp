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
} // namespace

SensorLink::SensorLink(cCom& com, LinkLamps& lamps, Clock& clock, Host& host, cSensor& sensor, SensorNotes& notes)
    : com_(com), lamps_(lamps), clock_(clock), host_(host), sensor_(sensor), notes_(notes)
{
}

bool SensorLink::init()
{
    heldBack_ = false;
    lamps_.setSensorLink(Globals::linkstatus::busy, LocalizationStrings::readingDVStr());
    if (!readID()) {
        sensorError(LocalizationStrings::IDErrStr());
        return false;
    }
    checkTemp();
    if (!readCalSlopes()) {
        sensorError(LocalizationStrings::CalErr());
        return false;
    }
    zeroCalOffsets();
    return true;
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
    if (!com_.getData(SensorMemory::kModel, 1))
        return false;
    sensor_.sversion = Globals::byte1(com_.datareply);
    if (!com_.getData(SensorMemory::kRevision, 1))
        return false;
    sensor_.rev = Globals::byte1(com_.datareply);
    if (!com_.getData(SensorMemory::kCalibration, 1))
        return false;
    sensor_.calibration = Globals::byte1(com_.datareply);
    if (!com_.getData(SensorMemory::kSerial, 2))
        return false;
    sensor_.id = Globals::byte1(com_.datareply) * 256 + Globals::byte2(com_.datareply);
    return true;
}

bool SensorLink::readCalSlopes()
{
    com_.flush();
    clock_.wait(100);
    const auto layout = SensorMemory::calLayout(sensor_.sversion);
    double* const targets[] = {&sensor_.LRMCal1, &sensor_.APMCal1, &sensor_.AXCal1, &sensor_.skew};
    const int64_t addresses[] = {layout.lr, layout.ap, layout.ax, layout.skew};
    calTexts.clear();
    for (int i = 0; i < 4; ++i) {
        if (!com_.getData(addresses[i], kCalTextLength))
            return false;
        calTexts[addresses[i]] = com_.datareply;
        *targets[i] = LinkProtocol::decimalValue(com_.datareply);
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
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = Globals::truncSaturate(readParam(addresses[i]));
        if (*offsets[i] == 0) {
            // A zero is read once more: the unit sometimes answers before it is ready.
            clock_.wait(250);
            *offsets[i] = Globals::truncSaturate(readParam(addresses[i]));
        }
        if (*offsets[i] == kUnreadOffset)
            return false;
    }
    clock_.wait(50);
    sensor_.tempOffset = readParam(SensorMemory::kTempWhole);
    if (sensor_.tempOffset == kUnreadParam)
        return false;
    const auto tc = com_.cmd(LinkProtocol::byteReadCommand(SensorMemory::kTCoeff))
                        ? LinkProtocol::hexByte(com_.reply())
                        : std::nullopt;
    if (!tc) {
        sensor_.tCoeff = 0;
        return false;
    }
    sensor_.tCoeff = *tc;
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


std::vector<std::string> SensorLink::attention() const
{
    std::vector<std::string> lines;
    for (const SensorNotes::Note& n : notes_.of(sensor_.id))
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
    return "The sensor unit " + Globals::formatMask(static_cast<double>(sensor_.id), "00000", ".");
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
    return lamps_.getSensorLink() == Globals::linkstatus::ready && attention().empty();
}

std::string SensorLink::whyNotUsable() const
{
    if (const std::vector<std::string> lines = attention(); !lines.empty())
        return attentionText(lines);
    if (lamps_.getSensorLink() == Globals::linkstatus::ready)
        return {};
    const std::string& lamp = lamps_.sensorText();
    return unitName() + " is not ready to be used" + (lamp.empty() ? "" : " (" + lamp + ")") +
           ": connect it again, or write its calibration again in Sensor Properties.";
}

bool SensorLink::checkAtConnection()
{
    notes_.load();
    // The serial number read now tells where the unit's notes stand after a
    // serial write it did not confirm.
    std::string notKept;
    notes_.carries(sensor_.id, &notKept);
    const std::vector<std::string> lines = attention();
    // A damaged notes file is said of the file, at every connection while it
    // stands, whichever unit connects; the unit is held back only when the
    // file may have held a note of it.
    const std::string damage = notes_.damageText();
    if (lines.empty() && damage.empty() && notKept.empty())
        return true;
    std::string text;
    if (!lines.empty())
        text = attentionText(lines);
    for (const std::string& part : {damage, notKept})
        if (!part.empty())
            text += (text.empty() ? "" : "\n\n") + part;
    if (!lines.empty()) {
        lamps_.setSensorLink(Globals::linkstatus::error, LocalizationStrings::CalErr());
        heldBack_ = true;
    }
    say(text);
    return lines.empty();
}

void SensorLink::showAttention(bool inDoubt)
{
    if (!com_.connected)
        return;
    if (inDoubt || !attention().empty()) {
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
    lamps_.setSensorLink(Globals::linkstatus::busy, LocalizationStrings::CalStr());
    sensor_.lrcorrection = 0;
    sensor_.apcorrection = 0;
    sensor_.axcorrection = 0;
    sensor_.zeroed = false;
    sensor_.skew = 0;
    const bool powered = com_.cmd("S");
    if (!powered)
        say("failure to power up analog system");
    clock_.wait(50);
    const bool compensated = com_.cmd("T");
    if (!compensated)
        say("failure setting Temp compensation");
    const bool read = readCalOffsets();
    if (!read)
        say("failure reading offsets");
    return powered && compensated && read;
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
    }
    r.outcome = sent && r.held == SensorMemory::tempFromFixed88(n / 256, n % 256) ? WriteOutcome::written
                                                                                  : WriteOutcome::failed;
    r.asBefore = r.outcome == WriteOutcome::failed && !unanswered && before != kUnreadParam && r.held == before;
    // A unit that heard none of the last two exchanges is not asked again.
    if (com_.unanswered() < cCom::kSilentExchanges)
        checkTemp();
    return r;
}
