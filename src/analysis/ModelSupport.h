#pragma once
// What the two alignment models share: their failure messages, the check that
// a step's stance can be measured at all, and an ascending sort that stays
// well defined whatever the values are.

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

// Whether every sample of a step's stance (slots 1 to `stanceCount`) carries a
// finite anterior-posterior and medial-lateral moment. The caller has checked
// that the count lies within the step arrays.
bool stanceIsFinite(const cData& data, int step, int64_t stanceCount);

// Ascending in IEEE total order: -NaN first, then -inf ... -0, +0 ... +inf,
// then NaN. Unlike operator<, that is a strict weak order for every value.
void sortAscending(std::span<double> values);

} // namespace Analysis
