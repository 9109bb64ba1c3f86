/*
 * Tests cData::zeroCorrections and the gyroscope zeroing. While the master streams, the current
 * frame's element-0 values become the no-load point and no reading is polled. Otherwise one
 * reading is polled from the record's zero source, and a failed poll, or a record with no source,
 * leaves the sensor's corrections unchanged. Each path sets zeroGyro.
 */
#include <gtest/gtest.h>

#include "support/FrameBuilder.h"
#include "support/RecordFixture.h"

TEST(Zeroing, WhileStreamingTheCurrentFrameIsTheNewNoLoad)
{
    struct Case {
        Globals::pyramidorientation orientation;
        double lr;
    };
    // The LR correction keeps the sign of LRval when the pyramid points down and flips it when it
    // points up.
    for (const Case c : {Case{Globals::pyramidorientation::down, 3.0}, Case{Globals::pyramidorientation::up, -3.0}}) {
        RecordFixture f;
        f.master.streaming = true;
        cData& r = f.record();
        r.Porientation = c.orientation;
        r.LRval[0] = 3.0;
        r.APval[0] = -2.0;
        r.AXval[0] = 5.0;
        r.zeroCorrections();
        EXPECT_EQ(f.sensor.lrcorrection, c.lr);
        EXPECT_EQ(f.sensor.apcorrection, -2.0);
        // The streamed load of 5.0 becomes a correction of 7.0, because this path adds 2.0.
        EXPECT_EQ(f.sensor.axcorrection, 7.0);
        EXPECT_EQ(f.zeroSource.polls, 0);
        EXPECT_TRUE(r.zeroGyro);
    }
}

TEST(Zeroing, ASecondZeroingAtTheSameLoadChangesNothing)
{
    RecordFixture f;
    f.master.streaming = true;
    f.sensor.LRMCal1 = 0.01;
    f.sensor.APMCal1 = 0.02;
    f.sensor.AXCal1 = 0.05; // a few kg: a limb that may be zeroed
    cData& r = f.record();
    r.Porientation = Globals::pyramidorientation::up;
    const std::string frame = uniformFrame({2300, 1900, 2200});
    r.parseStream(frame, false);
    r.zeroCorrections();
    r.parseStream(frame, false);
    EXPECT_NEAR(r.LRval[0], 0, 1e-12);
    EXPECT_NEAR(r.APval[0], 0, 1e-12);
    // AX decodes to -2.0, matching the 2.0 added when streaming. Zeroing again at this load
    // therefore computes the same corrections, so repeated zeroing does not drift.
    EXPECT_NEAR(r.AXval[0], -2.0, 1e-12);
    const double lr = f.sensor.lrcorrection, ap = f.sensor.apcorrection, ax = f.sensor.axcorrection;
    r.zeroCorrections();
    EXPECT_NEAR(f.sensor.lrcorrection, lr, 1e-12);
    EXPECT_NEAR(f.sensor.apcorrection, ap, 1e-12);
    EXPECT_NEAR(f.sensor.axcorrection, ax, 1e-12);
}

TEST(Zeroing, WithoutAStreamOneReadingIsPolled)
{
    RecordFixture f;
    f.sensor.AXCal1 = 0.05;
    cData& r = f.record();
    f.zeroSource.reading = "2048 2048 2148"; // linear: 100 x 0.05 = 5.0 kg
    r.zeroCorrections();
    EXPECT_EQ(f.zeroSource.polls, 1);
    EXPECT_DOUBLE_EQ(f.sensor.axcorrection, 6.0) << "plus 1.0 on this path, not 2.0";
    EXPECT_EQ(f.sensor.lrcorrection, 0);
    EXPECT_TRUE(r.zeroGyro);
}

TEST(Zeroing, AFailedPollLeavesTheCorrections)
{
    RecordFixture f;
    f.sensor.axcorrection = 1.5;
    cData& r = f.record();
    r.AXval[0] = 40; // an old reading: must not become the no-load point
    f.zeroSource.succeed = false;
    r.gAngle = 33;
    r.zeroCorrections();
    EXPECT_EQ(f.sensor.axcorrection, 1.5);
    EXPECT_EQ(r.gAngle, 0) << "the angle is still zeroed";

    RecordFixture g; // a record no device feeds
    NoZeroSource none;
    // The record is built on a NoZeroSource, so the poll fails and the stale AXval of 40 is not
    // taken.
    cData s(RecordContext{g.sensor, g.master, g.prefs, g.datamode, g.host, g.clock, none});
    s.AXval[0] = 40;
    s.zeroCorrections();
    EXPECT_EQ(g.sensor.axcorrection, 0);
}

TEST(Zeroing, RestartingTheGyroscopeZeroingForgetsEarlierReadings)
{
    RecordFixture f;
    f.master.sampleTime = 0.01;
    cData& r = f.record();
    r.zeroAngle();
    r.calcAngle(700);
    r.zeroAngle();
    r.calcAngle(700);
    r.zeroAngle();
    EXPECT_EQ(r.gAngle, 0);
    EXPECT_EQ(r.gHeading, 0);
    EXPECT_EQ(r.gyroZeroCount, 0);
    EXPECT_TRUE(r.zeroGyro);
    // The two readings of 700 were taken before the last restart, so only the nine readings of 100
    // are averaged. After them, zeroGyro is false.
    for (int i = 0; i < 9; ++i)
        r.calcAngle(100);
    EXPECT_EQ(r.gOffset, 100) << "the mean of the nine readings after the last restart";
    EXPECT_FALSE(r.zeroGyro);
}
