// Decoding a stream frame or a polled reading into calibrated samples, and
// integrating the gyroscope.
#include <cmath>

#include "shell/Clock.h"
#include "link/FrameCodec.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"
#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "record/RecordObserver.h"
#include "record/SpoolStream.h"
#include "record/cData.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

namespace {
// Degrees per radian of the angle correction, as the sensor units were calibrated with it.
constexpr double kDegreesPerRadian = 57.2958;
} // namespace

void cData::parseStream(std::string_view frame, bool update)
{
    const auto decoded = FrameCodec::unpack(frame);
    if (!decoded) {
        report("Object out of bounds in parse stream.");
        return;
    }
    cMaster& master = ctx_.master;
    RecordObserver* observer = ctx_.observer;

    ++packets;
    const int64_t now = ctx_.clock.ticks();
    const double seconds = static_cast<double>(now - master.goTime) / 60.0;
    if (seconds > 0)
        master.dataRate = static_cast<double>(packets) * 10.0 / seconds;

    if (FrameCodec::checkButton(decoded->status)) {
        if (observer)
            observer->checkButton(true);
        ctx_.host.beep();
        master.lastSwitch = now;
        zeroGyro = true;
    } else if (observer) {
        observer->checkButton(false);
    }

    if (packets % 100 == 0) {
        const auto stage = master.agebattery(FrameCodec::batteryReading(decoded->status), ctx_.prefs.pBattType);
        if (observer) {
            if (stage)
                observer->batteryStage(*stage);
            observer->batteryChanged();
        }
    }

    ctx_.sensor.temp = FrameCodec::temperatureC(decoded->temperature);

    // The angle first, so that the spool lines of this frame carry its angles.
    if (trackgyro)
        calcAngle(decoded->gyroWord);

    for (int k = 0; k < static_cast<int>(FrameCodec::kSamplesPerFrame); ++k) {
        const auto& s = decoded->samples[static_cast<std::size_t>(k)];
        LRraw[static_cast<std::size_t>(k)] = s.lr;
        APraw[static_cast<std::size_t>(k)] = s.ap;
        AXraw[static_cast<std::size_t>(k)] = s.ax;
        calcMF(k);
    }

    // Once the trial holds its last step, frames are decoded but no longer classified.
    if (StanceComplete < kLastStep)
        stanceState();

    if (update && packets > 2 && observer)
        observer->liveRefresh();

    if (doFirstCorrection)
        firstCorrection();
    // What this frame left in the recording is not zeroed while no zero of
    // this connection stands.
    if (!ctx_.sensor.zeroed)
        notZeroed = true;
}

cData::Moments cData::calibratedMoments(int k) const
{
    const cSensor& sensor = ctx_.sensor;
    const auto i = static_cast<std::size_t>(k);
    const double h = sensor.skew - gAngleCorrection / kDegreesPerRadian;
    const double lr = (LRraw[i] - 2048) * sensor.LRMCal1;
    const double ap = (APraw[i] - 2048) * sensor.APMCal1;
    // Both cross terms are added: this is how the units were calibrated.
    return Moments{std::cos(h) * lr + std::sin(h) * ap, std::cos(h) * ap + std::sin(h) * lr};
}

void cData::calibrateMoments(int k)
{
    const cSensor& sensor = ctx_.sensor;
    const auto i = static_cast<std::size_t>(k);
    const Moments m = calibratedMoments(k);
    LRval[i] = (m.lr - sensor.lrcorrection) * static_cast<double>(Globals::Downness(Porientation));
    APval[i] = m.ap - sensor.apcorrection;
}

void cData::calcMF(int k)
{
    if (k < 0 || k >= kFrameSlots) {
        report("Object out of bounds in calculating current values.");
        return;
    }
    const auto i = static_cast<std::size_t>(k);
    calibrateMoments(k);
    const double a = (AXraw[i] - 2048) * ctx_.sensor.AXCal1;
    AXval[i] = (a * a * 0.00142254 + a * 0.670639 + (-1.01984)) - ctx_.sensor.axcorrection;
    PHASEval[i] = Globals::phase::unclassified;

    if (ctx_.datamode == Globals::DAQmode::spooling && spoolTOS) {
        const char tab = '\t';
        spoolTOS->writeLine(Globals::USformat(LRval[i], "+0.00") + tab + Globals::USformat(APval[i], "+0.00") + tab +
                            Globals::USformat(AXval[i], "+0.00") + tab + Globals::USformat(GYROval[i], "+0.00"));
    }
}

void cData::calcAngle(double word)
{
    const double r = word > 32768 ? word - 65536 : word;

    if (zeroGyro) {
        gOffset = r;
        gyroAccumulator += r;
        ++gyroZeroCount;
        if (gyroZeroCount >= 9) {
            gOffset = gyroAccumulator / 9;
            gAngle = 0;
            gHeading = 0;
            gyroZeroCount = 0;
            gyroAccumulator = 0;
            zeroGyro = false;
            ctx_.host.beep();
        }
    }

    const double d = r - gOffset;
    const double t = ctx_.master.sampleTime;
    const double up = static_cast<double>(Globals::Upness(Porientation));
    // Without a sample time there is nothing to integrate: the angle stands
    // still rather than turning into not-a-number.
    double step = 0;
    if (t > 0 && std::isfinite(t)) {
        gInstantRate = d * up / (1 / t);
        step = (2.4 / (100 * t)) * (t * gInstantRate);
    } else {
        gInstantRate = 0;
    }
    if (!std::isfinite(gAngle))
        gAngle = 0;

    for (std::size_t k = 0; k < FrameCodec::kSamplesPerFrame; ++k) {
        gAngle += step;
        // At slow sample rates one step can pass a whole turn: wrap until within range.
        while (gAngle > 180)
            gAngle -= 360;
        while (gAngle < -180)
            gAngle += 360;
        gHeading = Globals::DegToRad(gAngle);
        GYROval[k] = gHeading;
    }
}

void cData::parseMeasure(std::string_view reply)
{
    // Three fields at single blanks; a missing or non-numeric field reads 0.
    std::array<double, 3> fields{};
    std::size_t pos = 0;
    for (std::size_t f = 0; f < fields.size() && pos <= reply.size(); ++f) {
        const std::size_t blank = reply.find(' ', pos);
        const std::string_view field = reply.substr(pos, blank == std::string_view::npos ? std::string_view::npos : blank - pos);
        fields[f] = Globals::Val(field);
        if (blank == std::string_view::npos)
            break;
        pos = blank + 1;
    }
    LRraw[0] = fields[0];
    APraw[0] = fields[1];
    AXraw[0] = fields[2];
    calibrateMoments(0);
    // A polled axial reading is linear, unlike a streamed sample.
    AXval[0] = (AXraw[0] - 2048) * ctx_.sensor.AXCal1 - ctx_.sensor.axcorrection;
}
