// The body-weight measurement's reading over the live record's stances.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "setup/WeightMeasurement.h"
#include "support/RecordFixture.h"

namespace {

using Globals::myunits;
using Setup::WeightMeasurement;
constexpr auto metric = myunits::metric;
constexpr auto us = myunits::us;
const auto other = static_cast<myunits>(2);

class WeightMeasurementTest : public ::testing::Test {
protected:
    // Stances 1 to n complete, with these peaks.
    void stances(std::initializer_list<double> peaks)
    {
        int64_t n = 0;
        for (const double p : peaks)
            live.AXmax[static_cast<std::size_t>(++n)] = p;
        live.StanceComplete = n;
    }

    RecordFixture fixture;
    cData& live = fixture.record();
};

TEST_F(WeightMeasurementTest, ShowsThePeakOfTheLatestStance)
{
    // The last stance, not the largest one.
    struct Case {
        std::initializer_list<double> peaks;
        myunits units;
        const char* reading;
        double stored;
    };
    const Case cases[] = {
        {{72, 75, 70}, metric, "70", 70},
        {{72, 75, 70}, us, "154", 154 / 2.2},
        {{71, 70.3}, us, "155", 155 / 2.2}, // 2.2 x 70.3 = 154.66
        {{71, 70.3}, metric, "70", 70},
    };
    for (const Case& c : cases) {
        stances(c.peaks);
        WeightMeasurement m;
        const WeightMeasurement::Tick t = m.tick(live, c.units, ".");
        EXPECT_EQ(t.reading, c.reading);
        EXPECT_EQ(t.progress, "Usable Steps " + std::to_string(c.peaks.size()));
        ASSERT_TRUE(m.accepted());
        EXPECT_NEAR(*m.accepted(), c.stored, 1e-12);
        EXPECT_TRUE(m.doneEnabled());
    }
    EXPECT_NEAR(155 / 2.2, 70.4545, 1e-4);
}

// A weight measured from a recording not zeroed (connected while the limb
// was loaded) is shown, saying so.
TEST_F(WeightMeasurementTest, AWeightFromFiguresNotZeroedSaysSo)
{
    stances({72, 75, 70});
    live.notZeroed = true;
    WeightMeasurement m;
    const WeightMeasurement::Tick t = m.tick(live, metric, ".");
    EXPECT_EQ(t.progress, "Usable Steps 3 (Not Zeroed)");
    EXPECT_EQ(t.reading, "70");
}

TEST_F(WeightMeasurementTest, NoReadingBeforeTheSecondStance)
{
    // Nothing is measured yet: no weight to show, and none for Done to store.
    for (const int64_t n : {0, 1}) {
        live.StanceComplete = n;
        live.AXmax[1] = 72;
        WeightMeasurement m;
        const auto t = m.tick(live, us, ".");
        EXPECT_EQ(t.progress, "Usable Steps " + std::to_string(n));
        EXPECT_FALSE(t.reading);
        EXPECT_FALSE(m.doneEnabled());
        EXPECT_FALSE(m.accepted());
    }
}

TEST_F(WeightMeasurementTest, AReadingTooLightForABodyWeightIsNotOffered)
{
    // 20 lb is 9.09 kg: the record's reset would silently replace it by 40 kg.
    stances({30, 20 / 2.2});
    WeightMeasurement m;
    EXPECT_EQ(m.tick(live, us, ".").reading, "20");
    EXPECT_FALSE(m.doneEnabled());
    // A later stance with a usable peak offers Done again.
    stances({30, 20 / 2.2, 68});
    EXPECT_EQ(m.tick(live, us, ".").reading, "150");
    EXPECT_TRUE(m.doneEnabled());
    // A metric 0 is no weight either.
    stances({0, 0});
    EXPECT_EQ(m.tick(live, metric, ".").reading, "0");
    EXPECT_FALSE(m.doneEnabled());
}

TEST_F(WeightMeasurementTest, UnitsAreReadAtEveryTickAndDoneReadsTheShownOnes)
{
    stances({72, 70});
    WeightMeasurement m;
    EXPECT_EQ(m.tick(live, metric, ".").reading, "70");
    // A units preference that converts nothing leaves the reading as it was.
    EXPECT_FALSE(m.tick(live, other, ".").reading);
    EXPECT_NEAR(*m.accepted(), 70, 1e-12);
    EXPECT_EQ(m.tick(live, us, ".").reading, "154");
    EXPECT_NEAR(*m.accepted(), 70, 1e-12);

    EXPECT_EQ(WeightMeasurement::unitLabel(metric), "kg");
    EXPECT_EQ(WeightMeasurement::unitLabel(us), "lb");
    EXPECT_FALSE(WeightMeasurement::unitLabel(other));
}

TEST_F(WeightMeasurementTest, DamagedPeaksLeaveTheReading)
{
    stances({72, 70});
    WeightMeasurement m;
    ASSERT_TRUE(m.tick(live, metric, ".").reading);
    live.AXmax[3] = std::nan("");
    live.StanceComplete = 3;
    EXPECT_FALSE(m.tick(live, metric, ".").reading);
    live.StanceComplete = 11; // beyond the peaks a record holds
    EXPECT_FALSE(m.tick(live, metric, ".").reading);
    EXPECT_NEAR(*m.accepted(), 70, 1e-12);
}

} // namespace
