/*
 * Helpers shared by the transtibial and transfemoral models. They give level-2 failure alerts that
 * name the operation, the sample slot at a percentage of stance, and a per-step check of whether a
 * stance can be measured. They also build the "Foot is too" sentence and give an ascending sort in
 * total order.
 */
#include "analysis/ModelSupport.h"

#include <algorithm>
#include <cmath>
#include <compare>

#include "record/cData.h"
#include "shell/Host.h"
#include "shell/Numbers.h"
#include "texts/LocalizationStrings.h"

namespace LS = LocalizationStrings;

namespace Analysis {

namespace {
// Operation::feedback, and any value outside the enum, falls through to "model feedback".
std::string_view where(Operation op)
{
    switch (op) {
    case Operation::calculation:
        return "alignment calculation";
    case Operation::analysis:
        return "analyze model";
    case Operation::feedback:
        break;
    }
    return "model feedback";
}

// Whether every sample of a step's stance (slots 1 to `count`, which lie
// within the step arrays) carries a finite anterior-posterior and
// medial-lateral moment.
bool stanceIsFinite(const cData& data, int step, int64_t count)
{
    // Slot 0 is not checked, so only samples 1 to count must be finite.
    const auto s = static_cast<std::size_t>(step);
    for (int64_t n = 1; n <= count; ++n) {
        const auto c = static_cast<std::size_t>(n);
        if (!std::isfinite(data.APstepdata[s][c]) || !std::isfinite(data.LRstepdata[s][c]))
            return false;
    }
    return true;
}
} // namespace

void reportOutOfBounds(Host& host, Operation op)
{
    host.alert(2, "Object out of bounds in " + std::string(where(op)) + ".");
}

void reportHeightNotPositive(Host& host)
{
    host.alert(2, "Sensor height must be positive. Correct it in the set-up and analyse again.");
}

// The product is rounded to a double on its own before it is truncated, which keeps 60 × 2.05 at
// slot 122.
int64_t slotAt(double percent, double pctFactor) { return Globals::truncSaturate(percent * pctFactor); }

// The checks run in a fixed order. A step beyond StanceComplete is dropped before its count is
// looked at, so it is never reported. The bounds check comes before the length and finiteness
// tests, so stanceIsFinite reads only inside the arrays.
StepStance assessStance(const cData& data, int step, int64_t count, bool (*longEnough)(int64_t count), Host& host)
{
    // A step the record does not hold has nothing of this trial in it.
    if (step > data.StanceComplete)
        return StepStance::notMeasurable;
    // Counts from 0 to kLastColumn pass. A count of -1 or kLastColumn + 1 fails the whole
    // calculation.
    if (count < 0 || count > cData::kLastColumn) {
        reportOutOfBounds(host, Operation::calculation);
        return StepStance::outsideArrays;
    }
    if (!longEnough(count) || !stanceIsFinite(data, step, count))
        return StepStance::notMeasurable;
    return StepStance::measurable;
}

std::string footIsToo(const std::string& heading, const std::string& direction)
{
    const std::string sp = LS::noSpaceStr();
    // The blanks around the direction are the translated ones, but the one after the colon is a
    // fixed space.
    return heading + ": " + LS::FootStr() + sp + LS::IsTooStr() + sp + direction + LS::isTooStr2() + LS::fullstop();
}

void sortAscending(std::span<double> values)
{
    // std::strong_order gives IEEE total order, so NaN values still sort to a fixed place.
    std::sort(values.begin(), values.end(),
              [](double a, double b) { return std::strong_order(a, b) == std::strong_ordering::less; });
}

} // namespace Analysis
