/*
 * Reads the sensor unit's identity, calibration slopes, offsets and temperature over the serial
 * link into the shared cSensor, and writes its temperature reference. init runs these in the order
 * they depend on: identity (whose model picks the slope addresses), temperature, slopes, then a
 * null of the offsets. The first failing step of identity or slopes sets the sensor lamp to an
 * error with its own text. Two-byte parameters are read as two byte cells, with 250 ms pauses.
 */
#include "link/protocol/SensorLink.h"

#include <cmath>

#include "shell/Clock.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "link/protocol/LinkLamps.h"
#include "link/LinkProtocol.h"
#include "texts/LocalizationStrings.h"
#include "shell/Numbers.h"
#include "link/protocol/cCom.h"
#include "record/cData.h"
#include "link/cSensor.h"

namespace {
// readParam returns this when a read goes unanswered; callers test for it after truncation or with
// a threshold just above it.
constexpr double kFailedRead = -9999;
constexpr int64_t kCalTextLength = SensorMemory::kCalTextLength;
} // namespace

SensorLink::SensorLink(cCom& com, LinkLamps& lamps, Clock& clock, Host& host, cSensor& sensor, cData& live)
    : com_(com), lamps_(lamps), clock_(clock), host_(host), sensor_(sensor), live_(live)
{
}

bool SensorLink::init()
{
    lamps_.setSensorLink(Globals::linkstatus::busy, LocalizationStrings::readingDVStr());
    if (!readID()) {
        lamps_.setSensorLink(Globals::linkstatus::error, LocalizationStrings::IDErrStr());
        return false;
    }
    checkTemp();
    if (!readCalSlopes()) {
        lamps_.setSensorLink(Globals::linkstatus::error, LocalizationStrings::CalErr());
        return false;
    }
    zeroCalOffsets();
    return true;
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
    // The high byte comes first: bytes 1 and 44 give 1 * 256 + 44 = 300.
    sensor_.id = Globals::byte1(com_.datareply) * 256 + Globals::byte2(com_.datareply);
    return true;
}

bool SensorLink::readCalSlopes()
{
    com_.flush();
    clock_.wait(100);
    // The cell addresses depend on the model read by readID, so readID must have run first.
    const auto layout = SensorMemory::calLayout(sensor_.sversion);
    double* const targets[] = {&sensor_.LRMCal1, &sensor_.APMCal1, &sensor_.AXCal1, &sensor_.skew};
    const int64_t addresses[] = {layout.lr, layout.ap, layout.ax, layout.skew};
    for (int i = 0; i < 4; ++i) {
        if (!com_.getData(addresses[i], kCalTextLength))
            return false;
        *targets[i] = LinkProtocol::decimalValue(com_.datareply);
        // A 50 ms pause separates the reads, with none after the last.
        if (i < 3)
            clock_.wait(50);
    }
    return true;
}

double SensorLink::readParam(int64_t address)
{
    clock_.wait(250);
    if (!com_.cmd(LinkProtocol::byteReadCommand(address)))
        return kFailedRead;
    const auto high = static_cast<double>(LinkProtocol::hexValue(com_.reply()));
    clock_.wait(250);
    if (!com_.cmd(LinkProtocol::byteReadCommand(address + 1)))
        return kFailedRead;
    const auto low = static_cast<double>(LinkProtocol::hexValue(com_.reply()));
    // The temperature cell holds whole degrees and a 1/256 fraction, so 25 and 128 give 25.5;
    // every other parameter is a 16-bit value, so 1 and 44 give 300.
    if (address == SensorMemory::kTempWhole)
        return high + low / 256;
    return high * 256 + low;
}

bool SensorLink::readCalOffsets()
{
    int64_t* const offsets[] = {&sensor_.LRMOffset, &sensor_.APMOffset, &sensor_.AXOffset};
    const int64_t addresses[] = {SensorMemory::kLRMOffset, SensorMemory::kAPMOffset, SensorMemory::kAXOffset};
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = Globals::truncSaturate(readParam(addresses[i]));
        if (*offsets[i] == 0) {
            // A zero is read once more: the unit sometimes answers before it is ready.
            clock_.wait(250);
            *offsets[i] = Globals::truncSaturate(readParam(addresses[i]));
        }
        // An unanswered read truncates to -9999 and ends the reading.
        if (*offsets[i] == static_cast<int64_t>(kFailedRead))
            return false;
    }
    clock_.wait(50);
    sensor_.tempOffset = readParam(SensorMemory::kTempWhole);
    // A threshold just above -9999 catches the failure value.
    if (sensor_.tempOffset < -9998)
        return false;
    if (!com_.cmd(LinkProtocol::byteReadCommand(SensorMemory::kTCoeff))) {
        sensor_.tCoeff = 0;
        return false;
    }
    sensor_.tCoeff = LinkProtocol::hexValue(com_.reply());
    return true;
}

void SensorLink::checkTemp()
{
    lastTempRead = com_.cmd("T");
    // An unanswered T leaves 25 degrees, and lastTempRead records that the value was not read;
    // zeroTempCompensation checks it.
    sensor_.temp = lastTempRead ? LinkProtocol::decimalValue(com_.reply()) : 25;
}

bool SensorLink::readADC()
{
    // A failed S or T only beeps; only an unanswered M ends the reading.
    if (!com_.cmd("S"))
        host_.beep();
    clock_.wait(250);
    if (!com_.cmd("T"))
        host_.beep();
    clock_.wait(250);
    if (!com_.cmd("M")) {
        host_.alert(1, LocalizationStrings::errStr3());
        return false;
    }
    live_.parseMeasure(com_.reply());
    // The first sample of each raw channel becomes the sensor's present reading.
    sensor_.LRMNow = live_.LRraw[0];
    sensor_.APMNow = live_.APraw[0];
    sensor_.AXNow = live_.AXraw[0];
    return true;
}

void SensorLink::zeroCalOffsets()
{
    lamps_.setSensorLink(Globals::linkstatus::busy, LocalizationStrings::CalStr());
    // The corrections and the skew are cleared before the offsets are read again. Failures here
    // are told in message boxes, and the null goes on.
    sensor_.lrcorrection = 0;
    sensor_.apcorrection = 0;
    sensor_.axcorrection = 0;
    sensor_.skew = 0;
    if (!com_.cmd("S"))
        host_.messageBox("failure to power up analog system");
    clock_.wait(50);
    if (!com_.cmd("T"))
        host_.messageBox("failure setting Temp compensation");
    if (!readCalOffsets())
        host_.messageBox("failure reading offsets");
}

void SensorLink::zeroTempCompensation()
{
    checkTemp();
    // Only a temperature the unit reported, and one its two unsigned bytes
    // can hold, becomes its reference: a made-up 25 degrees written into the
    // unit would pass for a calibration value.
    const double t = sensor_.temp;
    if (!lastTempRead || !std::isfinite(t) || t < 0 || t >= 256) {
        host_.alert(1, LocalizationStrings::errstr10());
        return;
    }
    sensor_.tempOffset = t;
    // 25.5 degrees gives n = 6528: 25 goes to the whole cell and 128 to the fraction cell, the
    // split readParam decodes. Keeping t below 256 keeps the whole part within one byte.
    const int64_t n = Globals::truncSaturate(t * 256);
    const bool whole = com_.cmd("W08 " + Globals::formatHex(n / 256));
    const bool fraction = com_.cmd("W09 " + Globals::formatHex(n % 256));
    const bool powered = com_.cmd("S");
    if (!whole || !fraction || !powered)
        host_.alert(1, LocalizationStrings::errstr10());
    // Read again so the sensor object shows the temperature after the unit took its new reference.
    checkTemp();
}
