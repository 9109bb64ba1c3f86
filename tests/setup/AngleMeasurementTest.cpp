// The pyramid angle measurement over the live record's steps.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "setup/AngleMeasurement.h"
#include "support/RecordBuilder.h"
#include "support/RecordFixture.h"

namespace {

using Globals::pyramidorientation;
using Setup::AngleMeasurement;
using State = AngleMeasurement::State;
const std::string deg = "\xC2\xB0";
// Degrees per radian: the gyroscope values in the record are radians, and the tests write degrees
// through this factor.
constexpr double kDegPerRad = 57.29577951308232;

class AngleMeasurementTest : public ::testing::Test {
protected:
    RecordFixture fixture;
    cData& live = fixture.record();

    // Step `step` with `stance` stance samples whose mid-stance sample holds
    // `degrees` (the samples around it hold something else).
    void step(int64_t step, int64_t stance, double degrees)
    {
        RecordBuilder::setStance(live, step, stance);
        RecordBuilder::fill(live.GYROstepdata, step, 1, stance, 1.0);
        const auto mid = static_cast<std::size_t>(stance / 2);
        live.GYROstepdata[static_cast<std::size_t>(step)][mid] = degrees / kDegPerRad;
    }

};

TEST_F(AngleMeasurementTest, TracksTheLiveAngleWithoutTheOrientationSign)
{
    AngleMeasurement m;
    // The text shown before any tick uses the given decimal separator.
    EXPECT_EQ(Setup::initialMeasurementText("."), "+0.0");
    live.Porientation = pyramidorientation::up;
    live.GYROval[0] = -3.21 / kDegPerRad;
    // Step counts below 4 keep the measurement tracking; 4 complete steps end it in the next test.
    for (const int64_t n : {0, 2, 3}) {
        live.StanceComplete = n;
        const AngleMeasurement::Tick t = m.tick(live, ".");
        EXPECT_EQ(t.state, State::tracking);
        EXPECT_EQ(t.angleText, "-3.2" + deg);
        EXPECT_EQ(t.countText, std::to_string(n));
        // The picture angle is the unrounded live value, while the text is rounded to a tenth.
        EXPECT_NEAR(t.pictureAngle, -3.21, 1e-9);
        EXPECT_FALSE(t.ended);
        // Done is not offered before the measurement is complete: it would
        // store 0, or the live angle without its sign.
        EXPECT_FALSE(m.doneEnabled());
        EXPECT_FALSE(m.accepted());
    }
    live.GYROval[0] = 0;
    // With "," as the separator the live zero reads "+0,0", so the separator is applied on every
    // tick.
    EXPECT_EQ(m.tick(live, ",").angleText, "+0,0" + deg);
}

// With N complete steps the mean is taken over steps N−2 and N−1; steps 1 and 6 hold 99 degrees,
// so a case that read them would show it.
TEST_F(AngleMeasurementTest, CompletesWithTheMidStanceMeanOfTheTwoStepsBeforeTheLast)
{
    struct Case {
        const char* what;
        int64_t complete;
        pyramidorientation orientation;
        const char* text;
        double accepted;
    };
    const Case cases[] = {
        {"four steps, pyramid down: the plain mean of steps 2 and 3", 4, pyramidorientation::down, "+8.6", 8.6},
        {"four steps, pyramid up: the mean negated", 4, pyramidorientation::up, "-8.6", -8.6},
        {"five steps: steps 3 and 4", 5, pyramidorientation::down, "+20.0", 20.0},
        {"six steps: steps 4 and 5", 6, pyramidorientation::down, "+35.0", 35.0},
    };
    for (const Case& c : cases) {
        RecordFixture f;
        cData& rec = f.record();
        auto put = [&](int64_t s, int64_t stance, double degrees) {
            RecordBuilder::setStance(rec, s, stance);
            rec.GYROstepdata[static_cast<std::size_t>(s)][static_cast<std::size_t>(stance / 2)] = degrees / kDegPerRad;
        };
        // 40 and 41 stance samples both put mid-stance at sample 20.
        put(1, 40, 99);
        // The argument is in degrees, so these two store 0.1 and 0.2 radians: about 5.73 and 11.46
        // degrees, whose mean 8.59 is shown as "+8.6".
        put(2, 40, 0.1 * kDegPerRad);
        put(3, 41, 0.2 * kDegPerRad);
        // Steps 4 and 5 hold 30 and 40 degrees, so six steps give (30 + 40) / 2 = 35.
        put(4, 30, 30);
        put(5, 30, 40);
        put(6, 30, 99);
        // Step 3 is overwritten only when it is the first step of the mean, so five steps give (10
        // + 30) / 2 = 20; the four-step cases still need its 0.2 radians.
        if (c.complete > 4) // steps 3 and 4 for five, 4 and 5 for six
            put(3, 41, 10);
        rec.Porientation = c.orientation;
        rec.StanceComplete = c.complete;

        AngleMeasurement m;
        const AngleMeasurement::Tick t = m.tick(rec, ".");
        EXPECT_EQ(t.state, State::complete) << c.what;
        EXPECT_TRUE(t.ended) << c.what;
        EXPECT_EQ(t.angleText, c.text + deg) << c.what;
        // Once the measurement is complete there is no step count to show.
        EXPECT_FALSE(t.countText) << c.what;
        EXPECT_TRUE(m.doneEnabled()) << c.what;
        ASSERT_TRUE(m.accepted()) << c.what;
        // The stored value is the rounded one, 8.6 rather than 8.59…, so Done keeps the angle
        // exactly as it was displayed.
        EXPECT_NEAR(*m.accepted(), c.accepted, 1e-12) << c.what; // the angle as shown, to a tenth
        EXPECT_EQ(t.pictureAngle, m.pictureAngle()) << c.what;
    }
}

TEST_F(AngleMeasurementTest, NothingChangesAfterCompletion)
{
    step(2, 40, 5);
    step(3, 40, 7);
    // Step 4 holds 50 degrees but is the last step, so the mean is (5 + 7) / 2 = 6.
    step(4, 40, 50);
    live.StanceComplete = 4;
    live.Porientation = pyramidorientation::down;
    AngleMeasurement m;
    const auto done = m.tick(live, ".");
    ASSERT_EQ(done.state, State::complete);
    EXPECT_EQ(done.angleText, "+6.0" + deg);

    live.StanceComplete = 5;
    live.GYROval[0] = 1;
    // A further step and a new live angle come after completion; only the first completing tick
    // reports `ended`, and later ticks show no text while keeping the picture at 6.0.
    const auto later = m.tick(live, ".");
    EXPECT_EQ(later.state, State::complete);
    EXPECT_FALSE(later.ended);
    EXPECT_FALSE(later.angleText);
    EXPECT_NEAR(later.pictureAngle, 6.0, 1e-12);
    EXPECT_EQ(m.accepted(), 6.0);
}

TEST_F(AngleMeasurementTest, AMeanAcrossHalfATurnIsTakenTheShortWayRound)
{
    // 179 and −179 are 2 degrees apart the short way, so their mean is 180, not the arithmetic 0;
    // −170 and 160 are 30 apart, giving 175.
    EXPECT_DOUBLE_EQ(Setup::meanAngle(179, -179), 180);
    EXPECT_DOUBLE_EQ(Setup::meanAngle(-179, 179), 180);
    EXPECT_DOUBLE_EQ(Setup::meanAngle(-170, 160), 175);
    EXPECT_DOUBLE_EQ(Setup::meanAngle(10, 20), 15);
    EXPECT_DOUBLE_EQ(Setup::meanAngle(-10, 20), 5);

    step(2, 40, 179);
    step(3, 40, -179);
    live.StanceComplete = 4;
    live.Porientation = pyramidorientation::down;
    AngleMeasurement m;
    // The short-way mean also holds through a measurement: steps 2 and 3 at 179 and −179 show
    // "+180.0".
    EXPECT_EQ(m.tick(live, ".").angleText, "+180.0" + deg);
}

// The base record, with 40 stance samples in steps 2 and 3 and 4 steps complete, is meant to
// measure; each case breaks one thing, and every case must end refused, with Done disabled and
// nothing accepted.
TEST_F(AngleMeasurementTest, StepsWithoutAUsableMidStanceAreRefused)
{
    struct Case {
        const char* what;
        void (*damage)(cData&);
    };
    const Case cases[] = {
        {"a step without stance samples", [](cData& r) { RecordBuilder::setStance(r, 2, 0); }},
        {"a stance count beyond the step", [](cData& r) { RecordBuilder::setStance(r, 3, 400); }},
        {"an angle that is not a number", [](cData& r) { r.GYROstepdata[3][20] = std::nan(""); }},
        {"more complete steps than a record holds", [](cData& r) { r.StanceComplete = 9; }},
        {"an orientation with no sign", [](cData& r) { r.Porientation = static_cast<pyramidorientation>(4); }},
    };
    for (const Case& c : cases) {
        RecordFixture f;
        cData& rec = f.record();
        RecordBuilder::setStance(rec, 2, 40);
        RecordBuilder::setStance(rec, 3, 40);
        rec.StanceComplete = 4;
        c.damage(rec);
        AngleMeasurement m;
        const auto t = m.tick(rec, ".");
        EXPECT_EQ(t.state, State::refused) << c.what;
        EXPECT_TRUE(t.ended) << c.what;
        EXPECT_EQ(t.message, "These steps could not be measured. Cancel and measure again.") << c.what;
        EXPECT_FALSE(m.doneEnabled()) << c.what;
        EXPECT_FALSE(m.accepted()) << c.what;
    }
}

TEST_F(AngleMeasurementTest, AVeryShortStanceUsesItsFirstSample)
{
    // Steps 0 and 7 give no angle.
    EXPECT_FALSE(Setup::midStanceAngle(live, 0));
    EXPECT_FALSE(Setup::midStanceAngle(live, 7));
    // With one stance sample, stance / 2 would be column 0, but the angle is taken from column 1,
    // the first stance sample.
    RecordBuilder::setStance(live, 2, 1);
    live.GYROstepdata[2][0] = 1; // column 0 is never a stance sample
    live.GYROstepdata[2][1] = 0.5;
    ASSERT_TRUE(Setup::midStanceAngle(live, 2));
    EXPECT_DOUBLE_EQ(*Setup::midStanceAngle(live, 2), 0.5 * kDegPerRad);
}

} // namespace
