// Taking the present load as the sensor unit's new no-load point.
#include "record/ZeroSource.h"
#include "record/cData.h"
#include "link/cMaster.h"
#include "link/cSensor.h"

void cData::zeroLR()
{
    ctx_.sensor.lrcorrection = LRval[0] * static_cast<double>(Globals::Downness(Porientation)) + ctx_.sensor.lrcorrection;
}

void cData::zeroAP() { ctx_.sensor.apcorrection = APval[0] + ctx_.sensor.apcorrection; }

void cData::zeroAx() { ctx_.sensor.axcorrection = AXval[0] + ctx_.sensor.axcorrection + 2.0; }

void cData::zeroCorrections() { takeZero(readPresentLoads()); }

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
}

cData::Moments cData::uncorrectedMoments() const
{
    Moments m = calibratedMoments(0);
    m.lr *= static_cast<double>(Globals::Downness(Porientation));
    return m;
}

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
