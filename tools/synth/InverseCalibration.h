#pragma once
// From calibrated loads back to the raw counts a sensor unit sends: the
// inverse of the calibration the application applies to every streamed sample.
//
// The application reads a sample as
//   h      = skew - angleCorrection / 57.2958          (radians)
//   LR'    = (LRraw - 2048) * lrSlope,  AP' = (APraw - 2048) * apSlope
//   LRval  = (cos h * LR' + sin h * AP' - lrCorrection) * Downness
//   APval  =  cos h * AP' + sin h * LR' - apCorrection
//   A      = (AXraw - 2048) * axSlope
//   AXval  = A^2 * 0.00142254 + A * 0.670639 - 1.01984 - axCorrection
// with Downness -1 for a pyramid mounted up and +1 for one mounted down. Both
// cross terms are added, so the moment pair is not a plain rotation: the
// inverse solves the 2x2 system, whose determinant is cos 2h, and takes the
// root of the axial quadratic that lies on the working side of its vertex.

#include "synth/Types.h"

namespace synth {

// A sensor unit's calibration as the application holds it. A new sensor record
// of the application has every slope at 0 until it reads the unit, so a test
// gives the same values to both sides.
struct Calibration {
    double lrSlope = 0;  // Nm per count away from mid-scale (the record's LRMCal1)
    double apSlope = 0;  // Nm per count (APMCal1)
    double axSlope = 0;  // per count, before the axial polynomial (AXCal1)
    double skew = 0;     // radians; the application zeroes it at every connection
    double angleCorrectionDeg = 0; // the trial record's angle correction, degrees
    // Zero corrections the application subtracts (Nm, Nm, kg). The inverse adds
    // them back, so that the application reads exactly the loads asked for.
    double lrCorrection = 0;
    double apCorrection = 0;
    double axCorrection = 0;
};

// Slopes of a plausible unit: about +-100 Nm medial-lateral, +-200 Nm
// anterior-posterior and -78 to +180 kg axial across the counts, so a walk of
// up to 150 kg body weight fits without clipping. Skew, angle correction and
// corrections are 0.
Calibration typicalCalibration();

struct Encoded {
    RawCounts counts;
    // A count had to be clamped to 0..4095, or the calibration cannot express
    // the load (a zero slope, a skew at which cos 2h vanishes, a load that is
    // not a number, an axial force below the polynomial's least value). Such a
    // channel carries the nearest count it can (mid-scale when there is none).
    bool clipped = false;
};

// The counts whose decoding gives `loads` most nearly: each count is rounded
// to the nearest integer. The gyroscope rate is not part of a sample's counts.
Encoded encodeLoads(const Loads& loads, const Calibration& cal, PyramidOrientation orientation);

// The counts alone.
RawCounts toCounts(const Loads& loads, const Calibration& cal, PyramidOrientation orientation);

} // namespace synth
