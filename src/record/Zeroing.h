#pragma once
// The one rule of every zero of the sensor unit: a zero is taken only from a
// limb that carries no load. Reset Zero, the Control menu's zero and the zero
// the connection takes on the stream's first frames all pass through
// cData::zeroCorrections, which asks this rule.

class cData;

namespace Zeroing {

// The most a limb may carry and still be taken as unloaded: the magnitudes
// of its two moments together (Nm), and the magnitude of its axial force
// (kg: the least a stance must reach to count as a step). A zero taken with
// the client's weight on the limb would read every stance that much lighter,
// and lose the steps, whatever the moments.
inline constexpr double kMostMomentsNm = 15.0;
inline constexpr double kMostAxialKg = 10.0;

// Whether moments of `lr` and `ap` Nm leave the limb unloaded enough to be
// taken as its zero: their magnitudes together at most kMostMomentsNm.
bool zeroAllowed(double lr, double ap);
// The same with its axial force of `ax` kg, at most kMostAxialKg either way.
bool zeroAllowed(double lr, double ap, double ax);
// The same for the loads element 0 of the live record holds, judged against
// the sensor unit's own calibrated zero and not against the zero taken
// before: a zero taken under load makes the unloaded limb read as loaded,
// and Reset Zero is what mends it.
bool zeroAllowed(const cData& live);

// What the connection says when the limb carried a load on the stream's
// first frames, so that no zero was taken.
inline constexpr const char* kConnectionZeroRefused =
    "Kavren took no zero at the connection: the limb carried a load. The figures shown and recorded are not "
    "zeroed until a zero is taken. Take the load off the limb, then press Reset Zero.";

// What the live view, the data status and a trial window add to figures
// that are not zeroed.
inline constexpr const char* kNotZeroed = "Not Zeroed";

} // namespace Zeroing
