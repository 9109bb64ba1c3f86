/*
 * Maps a charge level to the 7-bit status reading by inverting the application's volts formula for
 * each master model; a NaN level counts as empty.
 */
#include "synth/Battery.h"

#include <algorithm>
#include <cmath>

namespace synth {

int batteryReadingFor(double level, int masterModel, BatteryType type)
{
    const double l = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
    double reading = 0;
    if (masterModel == 2) {
        const double span = type == BatteryType::alkaline ? 0.9 : 0.65;
        const double volts = 2.1 + l * span;
        reading = volts * 255.0 / 3.3 - 128.0;
    } else {
        const double volts = l + 3.5;
        reading = (volts - 3.0) * 170.0 / 3.0;
    }
    // The result rounds to the nearest whole reading: level 0 on model 1 gives 28.
    return static_cast<int>(std::lround(std::clamp(reading, 0.0, 127.0)));
}

} // namespace synth
