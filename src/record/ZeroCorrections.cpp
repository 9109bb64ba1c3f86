// Taking the present load as the sensor unit's new no-load point, only from
// a limb that carries none.
#include <cmath>

#include "record/RecordObserver.h"
#include "record/ZeroSource.h"
#include "record/Zeroing.h"
#include "record/cData.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "shell/Host.h"

namespace Zeroing {

bool zeroAllowed(double lr, double ap)
{
    // Magnitudes, not signed values: a large load in both directions must
    // not pass as a small one and be taken as the new zero.
    const double load = std::fabs(lr) + std::fabs(ap);
    return load <= kMostMomentsNm;
}

bool zeroAllowed(double lr, double ap, double ax) { return zeroAllowed(lr, ap) && std::fabs(ax) <= kMostAxialKg; }

bool zeroAllowed(const cData& live)
{
    const cData::Moments m = live.uncorrectedMoments();
    return zeroAllowed(m.lr, m.ap, live.uncorrectedAxial());
}

} // namespace Zeroing

void cData::zeroLR()
{
    ctx_.sensor.lrcorrection = LRval[0] * static_cast<double>(Globals::Downness(Porientation)) + ctx_.sensor.lrcorrection;
}

void cData::zeroAP() { ctx_.sensor.apcorrection = APval[0] + ctx_.sensor.apcorrection; }

void cData::zeroAx() { ctx_.sensor.axcorrection = AXval[0] + ctx_.sensor.axcorrection + 2.0; }

cData::ZeroOutcome cData::zeroCorrections()
{
    const ZeroReading reading = readPresentLoads();
    if (reading == ZeroReading::unread) {
        takeZero(reading);
        return ZeroOutcome::unread;
    }
    if (!Zeroing::zeroAllowed(*this))
        return ZeroOutcome::loaded;
    takeZero(reading);
    return ZeroOutcome::taken;
}

void cData::firstCorrection()
{
    if (zeroCorrections() != ZeroOutcome::loaded) {
        if (packets >= 3)
            doFirstCorrection = false;
        return;
    }
    // A loaded limb's zero is not taken, on this frame or the next: the
    // client may be standing on it. Said once, unless a zero of this
    // connection was taken on an earlier frame (and stands).
    doFirstCorrection = false;
    if (!ctx_.sensor.zeroed)
        ctx_.host.popupmessage(1, Zeroing::kConnectionZeroRefused);
}

void cData::forgetZero()
{
    ctx_.sensor.zeroed = false;
    if (ctx_.observer)
        ctx_.observer->zeroChanged();
}

cData::ZeroReading cData::readPresentLoads()
{
    if (ctx_.master.isStreaming())
        return ZeroReading::streamed;
    return ctx_.zeroSource.readADC(*this) ? ZeroReading::polled : ZeroReading::unread;
}

void cData::takeZero(ZeroReading from)
{
    if (from == ZeroReading::streamed) {
        zeroLR();
        zeroAP();
        zeroAx();
    } else if (from == ZeroReading::polled) {
        // One polled reading; its axial value is linear and reads 1 kg under
        // the streamed one at the same load.
        zeroLR();
        zeroAP();
        ctx_.sensor.axcorrection = AXval[0] + ctx_.sensor.axcorrection + 1.0;
    }
    // A failed poll leaves the corrections alone: element 0 would hold an old
    // reading, not the present load.
    zeroAngle();
    if (from != ZeroReading::unread) {
        ctx_.sensor.zeroed = true;
        if (ctx_.observer)
            ctx_.observer->zeroChanged();
    }
}

cData::Moments cData::uncorrectedMoments() const
{
    Moments m = calibratedMoments(0);
    m.lr *= static_cast<double>(Globals::Downness(Porientation));
    return m;
}

double cData::uncorrectedAxial() const { return AXval[0] + ctx_.sensor.axcorrection; }

void cData::zeroAngle()
{
    gAngle = 0;
    gHeading = 0;
    gyroZeroCount = 0;
    // A restart also forgets the readings summed so far, or the next rest
    // reading would average more than nine of them.
    gyroAccumulator = 0;
    zeroGyro = true;
}
