#include "synth/InverseCalibration.h"

#include <algorithm>
#include <cmath>

#include "synth/FramePacking.h"

namespace synth {

namespace {

// The application's degrees per radian for the angle correction (not 180/pi):
// the inverse must undo exactly what the decoder does.
constexpr double kDegreesPerRadian = 57.2958;

// The axial polynomial a*A^2 + b*A + c.
constexpr double kAxA = 0.00142254;
constexpr double kAxB = 0.670639;
constexpr double kAxC = -1.01984;

// Below this the moment pair cannot be told apart (cos 2h is 0 at h = 45 degrees).
constexpr double kSingular = 1e-9;

constexpr double kHuge = 1e300;

// The count that carries a calibrated value v = (count - 2048) * slope.
int countFor(double v, double slope, bool& clipped)
{
    if (std::isnan(v)) {
        clipped = true;
        return kMidScale;
    }
    if (!std::isfinite(slope) || slope == 0) {
        if (v != 0)
            clipped = true;
        return kMidScale;
    }
    const double raw = static_cast<double>(kMidScale) + v / slope;
    if (std::isnan(raw)) { // an infinite load over an infinite slope
        clipped = true;
        return kMidScale;
    }
    // Compare before converting: a count far out of range (or infinite) must not
    // reach an int.
    if (raw < -0.5) {
        clipped = true;
        return 0;
    }
    if (raw >= static_cast<double>(kMaxCount) + 0.5) {
        clipped = true;
        return kMaxCount;
    }
    return static_cast<int>(std::lround(raw));
}

} // namespace

Calibration typicalCalibration()
{
    Calibration cal;
    cal.lrSlope = 0.05;
    cal.apSlope = 0.1;
    cal.axSlope = 0.1;
    return cal;
}

Encoded encodeLoads(const Loads& loads, const Calibration& cal, PyramidOrientation orientation)
{
    Encoded out;
    bool clipped = false;

    // Moments: undo the orientation sign and the corrections, then solve
    //   u = c LR' + s AP'
    //   v = s LR' + c AP'
    const double downness = orientation == PyramidOrientation::up ? -1.0 : 1.0;
    const double h = cal.skew - cal.angleCorrectionDeg / kDegreesPerRadian;
    const double c = std::cos(h);
    const double s = std::sin(h);
    // An infinite moment stands for one beyond any scale: keep it finite here,
    // or a zero cross term would turn it into not-a-number.
    const double u = std::clamp(loads.lrNm * downness + cal.lrCorrection, -kHuge, kHuge);
    const double v = std::clamp(loads.apNm + cal.apCorrection, -kHuge, kHuge);
    const double det = c * c - s * s;
    if (std::isfinite(det) && std::fabs(det) > kSingular) {
        const double lrPrime = (c * u - s * v) / det;
        const double apPrime = (c * v - s * u) / det;
        out.counts.lr = countFor(lrPrime, cal.lrSlope, clipped);
        out.counts.ap = countFor(apPrime, cal.apSlope, clipped);
    } else {
        clipped = true;
    }

    // Axial: solve a A^2 + b A + (c - y) = 0 on the root that passes through the
    // working range. Written as 2t / (b + sqrt(b^2 + 4 a t)) with t = y - c, it
    // keeps its precision for small forces, where the two terms nearly cancel.
    const double t = loads.axialKg + cal.axCorrection - kAxC;
    const double disc = kAxB * kAxB + 4.0 * kAxA * t;
    double a = 0;
    if (!std::isfinite(t)) {
        a = t; // not a number stays so; an infinity clamps to the end of the scale
    } else if (disc < 0) {
        // Less than the polynomial can ever give: its least value, at the vertex.
        clipped = true;
        a = -kAxB / (2.0 * kAxA);
    } else {
        a = 2.0 * t / (kAxB + std::sqrt(disc));
    }
    out.counts.ax = countFor(a, cal.axSlope, clipped);

    out.clipped = clipped;
    return out;
}

RawCounts toCounts(const Loads& loads, const Calibration& cal, PyramidOrientation orientation)
{
    return encodeLoads(loads, cal, orientation).counts;
}

} // namespace synth
