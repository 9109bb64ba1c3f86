/*
 * Fills step 0 with the per-sample mean of the active recorded steps, using step 0's own arrays as
 * the running sums and dividing them by the count at the end.
 */
#include "trialview/AverageStep.h"

#include <algorithm>

#include "record/cData.h"

void calcAvgStep(cData& rec)
{
    constexpr int64_t last = cData::kLastColumn;
    auto& lr0 = rec.LRstepdata[0];
    auto& ap0 = rec.APstepdata[0];
    auto& ax0 = rec.AXstepdata[0];
    // Step 0 must be zeroed first because it is the accumulator; sample 0 is skipped and keeps its
    // value.
    for (int64_t j = 1; j <= last; ++j) {
        const auto k = static_cast<std::size_t>(j);
        lr0[k] = 0;
        ap0[k] = 0;
        ax0[k] = 0;
    }
    int64_t stance = 0, swing = 0;
    int count = 0;
    const int64_t lastStep = rec.lastRecordedStep();
    for (int64_t s = 1; s <= lastStep; ++s) {
        if (!rec.StepActive(s))
            continue;
        const auto st = static_cast<std::size_t>(s);
        // Clamping keeps an out-of-range index inside 0 to last before it can set step 0's counts.
        stance = std::max(stance, std::clamp<int64_t>(rec.dataIndex[st][0], 0, last));
        swing = std::max(swing, std::clamp<int64_t>(rec.dataIndex[st][1], 0, last));
        ++count;
        for (int64_t j = 1; j <= last; ++j) {
            const auto k = static_cast<std::size_t>(j);
            lr0[k] += rec.LRstepdata[st][k];
            ap0[k] += rec.APstepdata[st][k];
            ax0[k] += rec.AXstepdata[st][k];
        }
    }
    if (count > 0) {
        const double n = count;
        for (int64_t j = 1; j <= last; ++j) {
            const auto k = static_cast<std::size_t>(j);
            lr0[k] /= n;
            ap0[k] /= n;
            ax0[k] /= n;
        }
    }
    rec.dataIndex[0][0] = stance;
    // Caps swing so that stance plus swing fits the step: stance 200 and swing 150 with last 300
    // gives swing 100.
    rec.dataIndex[0][1] = std::min(swing, last - stance);
}
