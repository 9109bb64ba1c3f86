// The inverse calibration against the application's calibration formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "DecoderFormulas.h"
#include "synth/InverseCalibration.h"

namespace {

using synth::Calibration;
using synth::Loads;
using synth::PyramidOrientation;
using synth::RawCounts;

Loads load(double lr, double ap, double ax) { return Loads{lr, ap, ax, 0}; }

Calibration slopes(double lr, double ap, double ax)
{
    Calibration c;
    c.lrSlope = lr;
    c.apSlope = ap;
    c.axSlope = ax;
    return c;
}

// Worked numbers of the calibration, inverted.
TEST(InverseCalibration, WorkedNumbers)
{
    struct Case {
        const char* name;
        Calibration cal;
        PyramidOrientation orientation;
        Loads loads;
        RawCounts expected;
    };
    Calibration quarterTurn = slopes(0.01, 0.01, 1);
    quarterTurn.angleCorrectionDeg = 90; // LRval is close to -AP' x Downness, APval to -LR'
    const Case cases[] = {
        {"all mid-scale", slopes(0.01, 0.01, 1), PyramidOrientation::down, load(0, 0, -1.01984), {2048, 2048, 2048}},
        {"+10 Nm pyramid down", slopes(0.01, 0.01, 1), PyramidOrientation::down, load(10, 0, -1.01984), {3048, 2048, 2048}},
        {"-10 Nm pyramid up", slopes(0.01, 0.01, 1), PyramidOrientation::up, load(-10, 0, -1.01984), {3048, 2048, 2048}},
        {"+10 Nm pyramid up", slopes(0.01, 0.01, 1), PyramidOrientation::up, load(10, 0, -1.01984), {1048, 2048, 2048}},
        {"AP takes no orientation sign", slopes(0.01, 0.01, 1), PyramidOrientation::up, load(0, 5, -1.01984), {2048, 2548, 2048}},
        {"A = 100", slopes(0.01, 0.01, 1), PyramidOrientation::down, load(0, 0, 80.26946), {2048, 2048, 2148}},
        {"A = -100", slopes(0.01, 0.01, 1), PyramidOrientation::down, load(0, 0, -53.85834), {2048, 2048, 1948}},
        {"angle correction 90", quarterTurn, PyramidOrientation::down, load(-5, -3, -1.01984), {2348, 2548, 2048}},
    };
    for (const Case& c : cases) {
        const synth::Encoded e = synth::encodeLoads(c.loads, c.cal, c.orientation);
        EXPECT_EQ(e.counts, c.expected) << c.name;
        EXPECT_FALSE(e.clipped) << c.name;
    }
}

TEST(InverseCalibration, CorrectionsAreAddedBack)
{
    Calibration cal = slopes(0.01, 0.01, 1);
    cal.lrCorrection = 2;
    cal.apCorrection = -3;
    cal.axCorrection = 1.5;
    // The decoder subtracts the corrections: to read 0, 0 and -1.01984 - 1.5 + 1.5
    // the unit must send the corrections themselves.
    const RawCounts c = synth::toCounts(load(0, 0, -1.01984 - 1.5), cal, PyramidOrientation::down);
    EXPECT_EQ(c, (RawCounts{2248, 1748, 2048}));
}

// Every count decodes to within half a count of the asked-for load, for a
// spread of calibrations, orientations and loads: the counts are the nearest
// ones, and none is out of range.
TEST(InverseCalibration, RoundTripThroughTheDecoderFormulas)
{
    std::vector<Calibration> cals;
    cals.push_back(synth::typicalCalibration());
    Calibration skewed = synth::typicalCalibration();
    skewed.skew = 0.1;
    skewed.angleCorrectionDeg = 20;
    cals.push_back(skewed);
    Calibration corrected = slopes(0.03, 0.07, 0.12);
    corrected.lrCorrection = 1.25;
    corrected.apCorrection = -4.5;
    corrected.axCorrection = 2.75;
    corrected.angleCorrectionDeg = -12;
    cals.push_back(corrected);
    Calibration inverted = slopes(-0.05, -0.1, 0.09); // a unit wired the other way round
    inverted.skew = -0.3;
    cals.push_back(inverted);

    const std::vector<Loads> loads = {
        load(0, 0, 0),       load(12.5, -30, 70),  load(-40, 80, 115),  load(5, 120, -2),
        load(-7.7, -18, 3),  load(45, 10, 150),    load(-0.01, 0.02, 40.5), load(33, -99, -60),
    };

    for (const Calibration& cal : cals) {
        for (PyramidOrientation o : {PyramidOrientation::up, PyramidOrientation::down}) {
            const double h = cal.skew - cal.angleCorrectionDeg / 57.2958;
            const double c = std::fabs(std::cos(h)), s = std::fabs(std::sin(h));
            const double halfLr = 0.5 * std::fabs(cal.lrSlope), halfAp = 0.5 * std::fabs(cal.apSlope);
            for (const Loads& l : loads) {
                const synth::Encoded e = synth::encodeLoads(l, cal, o);
                ASSERT_FALSE(e.clipped) << l.lrNm << " " << l.apNm << " " << l.axialKg;
                for (int count : {e.counts.lr, e.counts.ap, e.counts.ax}) {
                    EXPECT_GE(count, 0);
                    EXPECT_LE(count, 4095);
                }
                const decoder::Calibrated d = decoder::calibrate(e.counts, cal, o);
                EXPECT_NEAR(d.lr, l.lrNm, c * halfLr + s * halfAp + 1e-9);
                EXPECT_NEAR(d.ap, l.apNm, c * halfAp + s * halfLr + 1e-9);
                // The slope of the polynomial, at most 2 x 0.00142254 x 205 + 0.670639,
                // times half a count, plus the square term.
                const double halfA = 0.5 * std::fabs(cal.axSlope);
                EXPECT_NEAR(d.ax, l.axialKg, 1.26 * halfA + 0.0015 * halfA * halfA + 1e-9) << l.axialKg;
            }
        }
    }
}

// Loads the calibration cannot carry come out as the nearest count there is,
// never as a wrapped or undefined one, and say so.
TEST(InverseCalibration, LoadsBeyondTheScaleAreClampedAndFlagged)
{
    const Calibration cal = synth::typicalCalibration();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Calibration cal;
        Loads loads;
        RawCounts expected;
    };
    Calibration noSlopes; // a new sensor record: every slope 0
    Calibration fortyFive = cal;
    fortyFive.skew = std::atan(1.0); // cos 2h = 0: the two moments cannot be told apart
    const Case cases[] = {
        {"huge moments", cal, load(1e6, -1e6, -1.01984), {4095, 0, 2048}},
        {"huge axial", cal, load(0, 0, 1e6), {2048, 2048, 4095}},
        {"axial below the polynomial's least value", cal, load(0, 0, -500), {2048, 2048, 0}},
        {"not a number", cal, load(nan, nan, nan), {2048, 2048, 2048}},
        {"infinities", cal, load(inf, -inf, inf), {4095, 0, 4095}},
        {"no slopes", noSlopes, load(3, 4, 50), {2048, 2048, 2048}},
        {"skew of 45 degrees", fortyFive, load(3, 4, -1.01984), {2048, 2048, 2048}},
    };
    for (const Case& c : cases) {
        const synth::Encoded e = synth::encodeLoads(c.loads, c.cal, PyramidOrientation::down);
        EXPECT_EQ(e.counts, c.expected) << c.name;
        EXPECT_TRUE(e.clipped) << c.name;
    }
    // A zero slope can still carry a zero load.
    EXPECT_FALSE(synth::encodeLoads(load(0, 0, -1.01984), noSlopes, PyramidOrientation::down).clipped);
}

} // namespace
