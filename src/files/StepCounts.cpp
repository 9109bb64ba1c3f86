/*
 * Checks and gathers a record's step counts under the limits of six steps and 300 samples per
 * step. The small predicates each judge one count. countsOf walks steps 1 to StanceComplete and
 * rejects the whole record at the first count that cannot describe a step. It clamps each swing
 * with swingInStep and keeps the longest stance plus swing.
 */
#include "files/StepCounts.h"

#include <algorithm>

#include "record/cData.h"
#include "shell/Numbers.h"

namespace RecordCodec {

bool stepCountFits(int64_t steps) { return steps >= 0 && steps <= kMaxSteps; }

std::string stepCountDetail(int64_t steps) { return "the file names " + Globals::Str(steps) + " steps"; }

bool stanceFits(int64_t stance) { return stance >= 0 && stance <= kMaxSamples; }

std::optional<int64_t> swingInStep(int64_t stance, int64_t swing)
{
    if (swing < 0)
        return std::nullopt;
    // For example, stance 280 with swing 40 keeps 20 swing samples, and stance 300 keeps none.
    // stance must already fit, or the result could be negative.
    return std::min(swing, kMaxSamples - stance);
}

std::string countsDetail(int64_t step, int64_t stance, int64_t swing)
{
    return "step " + Globals::Str(step) + " claims " + Globals::Str(stance) + " stance and " + Globals::Str(swing) +
           " swing samples";
}

std::optional<StepCounts> countsOf(const cData& rec, CountSource source)
{
    StepCounts c;
    c.steps = rec.StanceComplete;
    if (c.steps < 0 || c.steps > kMaxSteps)
        return std::nullopt;
    // Steps count from 1, so index 0 of the seven-slot arrays is never filled.
    for (int64_t s = 1; s <= c.steps; ++s) {
        const auto st = static_cast<std::size_t>(s);
        const bool walking = source == CountSource::walking;
        // The walking source takes column 0 of dataIndex as the stance count and column 1 as the
        // swing count.
        const int64_t stance = walking ? rec.dataIndex[st][0] : rec.STANCEindex[st];
        const int64_t swing = walking ? rec.dataIndex[st][1] : rec.SWINGindex[st];
        if (!stanceFits(stance))
            return std::nullopt;
        const auto held = swingInStep(stance, swing);
        if (!held)
            return std::nullopt;
        c.stance[st] = stance;
        c.swing[st] = *held;
        c.longestStep = std::max(c.longestStep, stance + *held);
    }
    return c;
}

} // namespace RecordCodec
