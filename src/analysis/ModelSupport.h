#pragma once
// What the two alignment models share: their failure messages, the sample
// slot of a percentage of stance, the check of whether a step's stance can be
// measured at all, the "Foot is too ..." sentence, and an ascending sort that
// stays well defined whatever the values are.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Host;
class cData;

namespace Analysis {

// The maker's name in the screw sentences ("Loosen Medial Kavren screw ...").
inline constexpr std::string_view kScrewMaker = "Kavren";

// The three operations of a model, for their failure messages.
enum class Operation { calculation, analysis, feedback };

// Reports, at level 2, that an index read by the operation lay outside the
// record's arrays ("Object out of bounds in alignment calculation.").
void reportOutOfBounds(Host& host, Operation op);
// Reports, at level 2, that the screw advice needs a sensor height that is a
// positive number.
void reportHeightNotPositive(Host& host);

// The slot of the sample at `percent` of a stance: trunc(percent ×
// pctFactor), where pctFactor is the stance count / 100. Two separate double
// operations, so that 60 % of 205 samples is slot 122 (60 × 2.05 gives
// 122.99999999999999), not 123.
int64_t slotAt(double percent, double pctFactor);

// What a model may take from one step of the record.
enum class StepStance {
    measurable,    // its own stance, long enough, every sample a finite number
    notMeasurable, // a step the record does not hold, too short a stance for
                   // the model, or a sample that is not a finite number
    outsideArrays, // a stance count beyond the step arrays: already reported
};
// Judges `step`, whose stance has `count` samples as the model counts them,
// with the model's own rule of which counts are long enough. A count outside
// the step arrays is reported through `host` as the calculation's failure.
StepStance assessStance(const cData& data, int step, int64_t count, bool (*longEnough)(int64_t count), Host& host);

// `heading`, ": ", then "Foot is too " with `direction` and the full stop,
// each blank the translated one ("Medial Lateral: Foot is too Lateral.").
std::string footIsToo(const std::string& heading, const std::string& direction);

// Ascending in IEEE total order: -NaN first, then -inf ... -0, +0 ... +inf,
// then NaN. Unlike operator<, that is a strict weak order for every value.
void sortAscending(std::span<double> values);

} // namespace Analysis
