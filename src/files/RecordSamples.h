#pragma once
// What every record reader does with the sample rows it takes from a file.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "record/cData.h"

namespace RecordSamples {

// Stores one sample row of a step and raises the step's maxima to the
// magnitudes of its moments and force.
inline void store(cData& rec, std::size_t step, std::size_t column, double lr, double ap, double ax)
{
    rec.LRstepdata[step][column] = lr;
    rec.APstepdata[step][column] = ap;
    rec.AXstepdata[step][column] = ax;
    if (std::fabs(lr) > rec.LRmax[step])
        rec.LRmax[step] = std::fabs(lr);
    if (std::fabs(ap) > rec.APmax[step])
        rec.APmax[step] = std::fabs(ap);
    if (std::fabs(ax) > rec.AXmax[step])
        rec.AXmax[step] = std::fabs(ax);
}

// Raises the trial's maxima (the graph scales) to those of steps 1 to `steps`.
inline void raiseTrialMaxima(cData& rec, int64_t steps)
{
    for (int64_t s = 1; s <= steps; ++s) {
        const auto st = static_cast<std::size_t>(s);
        if (rec.LRmax[st] > rec.MAXLRmax)
            rec.MAXLRmax = rec.LRmax[st];
        if (rec.APmax[st] > rec.MAXAPmax)
            rec.MAXAPmax = rec.APmax[st];
        if (rec.AXmax[st] > rec.MAXAXmax)
            rec.MAXAXmax = rec.AXmax[st];
    }
}

} // namespace RecordSamples
