// Finding stances and swings in the calibrated samples, ten at a time, and
// recording up to six steps.
#include <cmath>
#include <optional>

#include "shell/Clock.h"
#include "record/RecordObserver.h"
#include "record/cData.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

namespace {
constexpr double kLoaded = 1.5;       // kg: a sample above this carries load
constexpr double kMinimumPeak = 10.0; // kg: a lighter stance is no step
constexpr int64_t kSwingLimit = 289;  // stance plus swing samples a step may hold before a swing is cut off
constexpr int64_t kAutoZeroSample = 15;
} // namespace

void cData::stanceState()
{
    endstance = false;
    constexpr int lastSample = 9;

    // The first loaded sample of the packet, if any.
    std::optional<int> loadedAt;
    for (int k = 0; k <= lastSample && !loadedAt; ++k)
        if (AXval[static_cast<std::size_t>(k)] > kLoaded)
            loadedAt = k;
    const bool loaded = loadedAt.has_value();
    // The packet's stance samples (when it is loaded) and swing samples.
    int stanceFirst = 0, stanceLast = 0;
    int swingFirst = 0, swingLast = lastSample;

    if (loadedAt) {
        if (inswing) {
            // The next load ends the swing: the step is complete.
            StanceComplete = stancecount;
            ++stancecount;
            inswing = false;
            if (ctx_.observer)
                ctx_.observer->RTUpdate();
        }
        inStance = true;
        stanceFirst = *loadedAt;
        stanceLast = lastSample;
        for (int j = *loadedAt + 1; j <= lastSample; ++j) {
            if (AXval[static_cast<std::size_t>(j)] < 0) {
                stanceLast = j - 1;
                break;
            }
        }
        if (stanceLast < lastSample) {
            endstance = true;
            swingFirst = stanceLast + 1;
        } else {
            swingFirst = lastSample + 1; // no swing in this packet
        }
    }

    if (loaded && samplecount == 0) {
        AXmax[static_cast<std::size_t>(stancecount)] = 0;
        stanceDuration = 0;
    } else if (!loaded) {
        if (inStance) {
            inStance = false;
            endstance = true;
        } else {
            stanceDuration = 0;
            samplecount = 0;
        }
    }

    // Past the last step (a seventh load) nothing is stored.
    if (stancecount > kLastStep)
        return;

    if (stanceDuration > stanceMaxT) {
        flushStance();
        return;
    }

    if (loaded && !grabStanceData(stanceFirst, stanceLast))
        return;

    if (endstance) {
        if (stanceDuration < stanceMinT || AXmax[static_cast<std::size_t>(stancecount)] < kMinimumPeak) {
            flushStance();
        } else {
            inswing = true;
            const auto step = static_cast<std::size_t>(stancecount);
            midstancecount[step] = STANCEindex[step] / 2;
            stanceLastT = static_cast<int64_t>(std::floor(ctx_.clock.microseconds() / 1000000.0));
            inStance = false;
            stanceDuration = 0;
            samplecount = 0;
            swingcount = 0;
            endstance = false;
            if (ctx_.observer)
                ctx_.observer->RTUpdate();
        }
    }

    if (inswing) {
        if (STANCEindex[static_cast<std::size_t>(StanceComplete)] + swingcount > kSwingLimit) {
            swingcount = 0;
            inswing = false;
        } else if (swingFirst <= swingLast) {
            grabSwingData(swingFirst, swingLast);
        }
    }
}

bool cData::grabStanceData(int first, int last)
{
    const auto step = static_cast<std::size_t>(stancecount);
    for (int k = first; k <= last; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (samplecount >= kLastColumn) {
            // A stance longer than a step can hold (a slow cadence setting at a
            // fast sample rate) is dropped like any stance that is too long.
            flushStance();
            return false;
        }
        PHASEval[i] = Globals::phase::stance;
        ++samplecount;
        STANCEindex[step] = samplecount;
        stanceDuration += ctx_.master.sampleTime;
        const auto col = static_cast<std::size_t>(samplecount);
        LRstepdata[step][col] = LRval[i];
        APstepdata[step][col] = APval[i];
        AXstepdata[step][col] = AXval[i];
        GYROstepdata[step][col] = GYROval[i];
        PHASEstepdata[step][col] = Globals::phase::stance;

        if (LRval[i] > LRmax[step])
            LRmax[step] = LRval[i];
        if (std::fabs(LRval[i]) > 50)
            MAXLRmax = 10.0;
        else if (std::fabs(LRval[i]) > MAXLRmax)
            MAXLRmax = std::fabs(LRval[i]);
        if (APval[i] > APmax[step])
            APmax[step] = APval[i];
        if (APval[i] > 150)
            MAXAPmax = 50.0;
        else if (APval[i] > MAXAPmax)
            MAXAPmax = APval[i];
        if (AXval[i] > AXmax[step])
            AXmax[step] = AXval[i];
        if (AXval[i] > MAXAXmax)
            MAXAXmax = AXval[i];
        if (std::fabs(GYROval[i]) > std::fabs(AngleMax[step]))
            AngleMax[step] = GYROval[i];
    }
    return true;
}

void cData::grabSwingData(int first, int last)
{
    const auto step = static_cast<std::size_t>(StanceComplete);
    for (int k = first; k <= last; ++k) {
        const auto i = static_cast<std::size_t>(k);
        PHASEval[i] = Globals::phase::swing;
        ++swingcount;
        if (swingcount == kAutoZeroSample && ctx_.prefs.pAutoZero)
            ctx_.sensor.axcorrection = AXval[i] + ctx_.sensor.axcorrection + 2.0;
        SWINGindex[step] = swingcount;
        const int64_t column = STANCEindex[step] + swingcount;
        if (column < 0 || column > kLastColumn)
            return; // cannot happen while the swing limit holds; never write past the step
        const auto col = static_cast<std::size_t>(column);
        LRstepdata[step][col] = LRval[i];
        APstepdata[step][col] = APval[i];
        AXstepdata[step][col] = AXval[i];
        GYROstepdata[step][col] = GYROval[i];
        PHASEstepdata[step][col] = Globals::phase::swing;
    }
}

void cData::flushStance()
{
    inStance = false;
    endstance = false;
    stanceDuration = 0;
    samplecount = 0;
    stancecount = std::max<int64_t>(StanceComplete + 1, 1);
    stanceLastT = static_cast<int64_t>(std::floor(ctx_.clock.microseconds() / 1000000.0));
    for (std::size_t i = 1; i <= 4; ++i)
        tFlag[i] = false;
}

void cData::standingsnapshot()
{
    LRstanding = LRval[5];
    APstanding = APval[5];
    AXstanding = AXval[5];
}
