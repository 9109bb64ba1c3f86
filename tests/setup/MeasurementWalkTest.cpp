// Both measurements over a synthetic client streamed through the frame
// reader into the live record, as the master unit delivers it: the angle at
// mid-stance is the pyramid's known turn, the weight the client's known
// body weight, each within what its window shows (a tenth of a degree, a
// whole kilogram or pound).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "setup/AngleMeasurement.h"
#include "setup/WeightMeasurement.h"
#include "support/SynthStreaming.h"
#include "synth/InverseCalibration.h"

namespace {

using Globals::myunits;
using Setup::AngleMeasurement;

class Walk : public SynthStreaming {
public:
    Walk(double turnDeg, double weightKg, synth::PyramidOrientation orientation)
        : SynthStreaming(gait(turnDeg, weightKg), synth::typicalCalibration(), orientation, Globals::rate::r100Hz)
    {
        // The foot off the ground while the gyroscope is zeroed, as the
        // measurement's opening asks.
        live->zeroGyro = true;
        live->trackgyro = true;
        run(2);
    }
    static synth::Gait gait(double turnDeg, double weightKg)
    {
        synth::Gait g;
        g.sampleSeconds = 0.01;
        g.pyramidTurnDeg = turnDeg;
        g.bodyWeightKg = weightKg;
        g.stanceSeconds = 0.7;
        g.swingSeconds = 0.45;
        return g;
    }
};

TEST(MeasurementWalk, TheAngleAtMidStanceIsThePyramidsTurn)
{
    struct Case {
        double turn;
        synth::PyramidOrientation orientation;
    };
    for (const Case c : {Case{12, synth::PyramidOrientation::down}, Case{-20, synth::PyramidOrientation::down},
                         Case{7.5, synth::PyramidOrientation::up}, Case{0, synth::PyramidOrientation::up}}) {
        SCOPED_TRACE(c.turn);
        Walk w(c.turn, 75, c.orientation);
        AngleMeasurement m;
        w.stream.client().walk();
        AngleMeasurement::Tick t;
        for (int tick = 0; tick < 100 && !t.ended; ++tick) {
            w.runTicks(2);
            t = m.tick(*w.live, ".");
        }
        ASSERT_EQ(t.state, AngleMeasurement::State::complete);
        ASSERT_TRUE(m.accepted());
        // Signed by the orientation: the turn of a pyramid pointing down, its
        // opposite for one pointing up.
        const double expected = c.orientation == synth::PyramidOrientation::down ? c.turn : -c.turn;
        EXPECT_NEAR(*m.accepted(), expected, 0.1) << *t.angleText;
    }
}

TEST(MeasurementWalk, TheWeightIsTheClientsBodyWeight)
{
    for (const double kg : {55.0, 80.0, 112.0}) {
        SCOPED_TRACE(kg);
        Walk w(0, kg, synth::PyramidOrientation::down);
        w.live->StanceComplete = 0;
        w.stream.client().walk();
        for (const myunits units : {myunits::metric, myunits::us}) {
            Setup::WeightMeasurement m;
            Setup::WeightMeasurement::Tick t;
            for (int tick = 0; tick < 100 && !m.doneEnabled(); ++tick) {
                w.runTicks(2);
                t = m.tick(*w.live, units, ".");
            }
            ASSERT_TRUE(m.doneEnabled());
            const double shown = units == myunits::metric ? kg : kg * 2.2;
            EXPECT_NEAR(std::stod(*t.reading), shown, 1.0);
            EXPECT_NEAR(*m.accepted(), kg, units == myunits::metric ? 1.0 : 1.0 / 2.2);
        }
    }
}

} // namespace
