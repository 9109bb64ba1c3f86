#pragma once
// The few types every part of the synthetic client shares.

namespace synth {

// How the instrumented pyramid is mounted. It flips the sign of the
// medial-lateral channel and of the gyroscope as the device reports them; the
// values a correct decoder recovers do not depend on it.
enum class PyramidOrientation { up = 0, down = 1 };

// The side of the amputation. The medial-lateral moment a decoder reports
// carries the side's sign: the same lean reads with opposite signs on a left
// and on a right limb.
enum class Side { left = 0, right = 1 };

// One sample in calibrated units: what a correct decoder must recover from the
// frame. The medial-lateral moment is signed as the trial record stores it
// (the side's sign included); the axial force is in kilograms, compression
// positive; the gyroscope rate is in degrees per second.
struct Loads {
    double lrNm = 0;
    double apNm = 0;
    double axialKg = 0;
    double gyroDegPerSec = 0;
};

// The raw 12-bit counts of one sample, 0 to 4095 with mid-scale 2048.
struct RawCounts {
    int lr = 2048;
    int ap = 2048;
    int ax = 2048;
    bool operator==(const RawCounts&) const = default;
};

} // namespace synth
