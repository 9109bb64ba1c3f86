#pragma once
// The application's reading of a frame, written out here from the frame's
// layout and the calibration formulas, so that the synthetic client's packing
// and inverse calibration are checked against the formulas themselves.

#include <cmath>
#include <cstddef>
#include <string>

#include "synth/FramePacking.h"
#include "synth/InverseCalibration.h"

namespace decoder {

// Group g holds samples 2g and 2g + 1 in bytes b1..b9 starting at byte 9g + 5.
inline synth::FrameCounts unpack(const std::string& frame)
{
    synth::FrameCounts out;
    for (std::size_t g = 0; g < 5; ++g) {
        auto b = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(frame.at(4 + 9 * g + i - 1))); };
        synth::RawCounts& s0 = out[2 * g];
        synth::RawCounts& s1 = out[2 * g + 1];
        s0.lr = b(1) * 16 + b(2) / 16;
        s0.ap = (b(2) % 16) * 256 + b(3);
        s0.ax = b(4) * 16 + b(5) / 16;
        s1.lr = (b(5) % 16) * 256 + b(6);
        s1.ap = b(7) * 16 + b(8) / 16;
        s1.ax = (b(8) % 16) * 256 + b(9);
    }
    return out;
}

inline int byteAt(const std::string& frame, int number) // 1-based, as the layout counts
{
    return static_cast<unsigned char>(frame.at(static_cast<std::size_t>(number - 1)));
}

struct Calibrated {
    double lr, ap, ax;
};

inline Calibrated calibrate(const synth::RawCounts& c, const synth::Calibration& cal, synth::PyramidOrientation o)
{
    const double h = cal.skew - cal.angleCorrectionDeg / 57.2958;
    const double lr = (c.lr - 2048) * cal.lrSlope;
    const double ap = (c.ap - 2048) * cal.apSlope;
    const double downness = o == synth::PyramidOrientation::up ? -1.0 : 1.0;
    const double a = (c.ax - 2048) * cal.axSlope;
    return {
        (std::cos(h) * lr + std::sin(h) * ap - cal.lrCorrection) * downness,
        std::cos(h) * ap + std::sin(h) * lr - cal.apCorrection,
        (a * a * 0.00142254 + a * 0.670639 + (-1.01984)) - cal.axCorrection,
    };
}

// The angle rate in degrees per second of a frame's gyroscope word.
inline double gyroRate(const std::string& frame, double restOffset, synth::PyramidOrientation o)
{
    const double w = byteAt(frame, 50) * 256 + byteAt(frame, 51);
    const double r = w > 32768 ? w - 65536 : w;
    const double upness = o == synth::PyramidOrientation::up ? 1.0 : -1.0;
    return 0.024 * (r - restOffset) * upness;
}

} // namespace decoder
