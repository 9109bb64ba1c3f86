/*
 * Converts the master unit's raw battery readings into volts, a 0-to-1 level and a warning stage,
 * and sets the sample time from a rate code. setBatteryReading takes one reading as it is.
 * agebattery averages each new reading into battReading and returns a stage only when it is above
 * batteryWarnState, which it then raises.
 */
#include "link/cMaster.h"

#include <algorithm>

#include "shell/Numbers.h"

bool cMaster::setSampleRate(Globals::rate code)
{
    const auto t = Globals::sampleSeconds(code);
    if (!t)
        return false;
    sampleTime = *t;
    return true;
}

double cMaster::toVolts(double x) const
{
    // On model 2, readings 0 to 255 map to 0 to 3.3 V (170 gives 2.2 V); on other models, 170
    // gives 6 V.
    if (isSecondModel())
        return x * 3.3 / 255;
    return 3 * x / 170 + 3;
}

double cMaster::toLevel(double v, Globals::batterytype type) const
{
    double level = 0;
    if (isSecondModel()) {
        // For example, NiMH at 2.2 V gives about 0.15. On model 2, a battery type other than these
        // two stays at level 0.
        if (type == Globals::batterytype::nimh)
            level = (v - 2.1) / 0.65;
        else if (type == Globals::batterytype::alkaline)
            level = (v - 2.1) / 0.9;
    } else {
        // For example, 4.0 V gives 0.5; the result is then clamped to 0 to 1.
        level = v - 3.5;
    }
    return std::max(std::min(level, 1.0), 0.0);
}

int64_t cMaster::stageOf(double level)
{
    // The bounds are strict, so exactly 0.4 is already low and exactly 0 is exhausted.
    if (level > 0.4)
        return kBatteryFine;
    if (level > 0.2)
        return kBatteryLow;
    if (level > 0)
        return kBatteryVeryLow;
    return kBatteryExhausted;
}

void cMaster::setBatteryReading(double replyNumber, Globals::batterytype type)
{
    battReading = Globals::truncSaturate(isSecondModel() ? replyNumber + 128 : replyNumber);
    batteryvoltage = toVolts(static_cast<double>(battReading));
    batterylevel = toLevel(batteryvoltage, type);
}

std::optional<int64_t> cMaster::agebattery(int64_t reading, Globals::batterytype type)
{
    // On model 2 the new reading gets the 128 offset before averaging, and the integer division
    // truncates. For example, 200 held and 80 read give (80+128+200)/2 = 204.
    battReading = isSecondModel() ? (reading + 128 + battReading) / 2 : (battReading + reading) / 2;
    batteryvoltage = toVolts(static_cast<double>(battReading));
    batterylevel = toLevel(batteryvoltage, type);
    const int64_t stage = stageOf(batterylevel);
    // A stage at or below the one announced returns nothing, so each stage is announced at most
    // once, and a recovering level never lowers batteryWarnState here.
    if (stage <= batteryWarnState)
        return std::nullopt;
    batteryWarnState = stage;
    return stage;
}
