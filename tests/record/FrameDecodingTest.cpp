/*
 * Checks how a record turns the unit's bytes into loads, a gyro angle and the side effects a frame
 * sets off. Most tests build frames with uniformFrame and pass them to cData::parseStream, or set
 * one sample's raw counts and call calcMF or calcAngle directly. They then read the record's value
 * arrays and what the fixture's sensor, master, host and observer were given. Calibration,
 * corrections and sample time must be set on the fixture before the call that reads them. Each
 * test takes a fresh RecordFixture, so no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/CommaLocale.h"
#include "support/FrameBuilder.h"
#include "shell/GlobalsHelpers.h"
#include "support/RecordFixture.h"
#include "record/SpoolStream.h"

namespace {
// Keeps each spooled line in memory, so a test can count and compare what parseStream wrote
// without a file.
class CollectingSpool final : public SpoolStream {
public:
    void writeLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};
} // namespace

// uniformFrame with an empty list puts every channel at mid-scale, raw 2048 as LRraw shows; the
// moments read zero there, and -1.01984 is the axial value at mid-scale that later tests build on.
TEST(Decoding, AMidScaleFrameGivesNoLoadAndTheTemperature)
{
    RecordFixture f;
    cData& r = f.record();
    r.parseStream(uniformFrame({}), true);
    EXPECT_EQ(r.packets, 1);
    EXPECT_EQ(f.sensor.temp, 25.0);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(r.LRval[k], 0) << k;
        EXPECT_EQ(r.APval[k], 0) << k;
        EXPECT_EQ(r.AXval[k], -1.01984) << k;
        EXPECT_EQ(r.LRraw[k], 2048) << k;
    }
    EXPECT_TRUE(f.host.messages.empty());
}

// Each case sets only sample 3's raw counts and calibrates that index alone; with a moment gain of
// 0.01, 1000 counts above 2048 give 10, as in (3048 - 2048) x 0.01.
TEST(Decoding, CalibrationOfOneSample)
{
    struct Case {
        const char* what;
        Globals::pyramidorientation orientation;
        double angleCorrection;
        double lrRaw, apRaw, axRaw;
        double lr, ap, ax;
    };
    const auto down = Globals::pyramidorientation::down, up = Globals::pyramidorientation::up;
    const Case cases[] = {
        {"pyramid down keeps the sign", down, 0, 3048, 2048, 2048, 10, 0, -1.01984},
        {"pyramid up turns the medial-lateral moment", up, 0, 3048, 2048, 2048, -10, 0, -1.01984},
        {"the anterior-posterior moment takes no sign", up, 0, 2048, 1048, 2048, 0, -10, -1.01984},
        {"axial polynomial above mid-scale", down, 0, 2048, 2048, 2148, 0, 0, 80.26946},
        {"axial polynomial below mid-scale", down, 0, 2048, 2048, 1948, 0, 0, -53.85834},
        // A correction of 90 degrees swaps the moments and, both cross terms
        // being added, leaves each with a minus sign.
        {"angle correction 90", down, 90, 3048, 2548, 2048, -5, -10, -1.01984},
    };
    for (const auto& c : cases) {
        RecordFixture f;
        f.sensor.LRMCal1 = 0.01;
        f.sensor.APMCal1 = 0.01;
        f.sensor.AXCal1 = 1;
        cData& r = f.record();
        r.Porientation = c.orientation;
        r.gAngleCorrection = c.angleCorrection;
        r.LRraw[3] = c.lrRaw;
        r.APraw[3] = c.apRaw;
        r.AXraw[3] = c.axRaw;
        r.calcMF(3);
        // The sine and cosine of 90 degrees are not exact in double arithmetic, so the rotated
        // case gets a looser tolerance.
        const double tol = c.angleCorrection != 0 ? 1e-4 : 1e-9;
        EXPECT_NEAR(r.LRval[3], c.lr, tol) << c.what;
        EXPECT_NEAR(r.APval[3], c.ap, tol) << c.what;
        EXPECT_NEAR(r.AXval[3], c.ax, 1e-5) << c.what;
        // calcMF sets the values only; the sample's phase stays unclassified.
        EXPECT_EQ(r.PHASEval[3], Globals::phase::unclassified) << c.what;
    }
}

// Corrections come off after calibration and before the orientation sign, so AP reads 0 - (-2) = 2
// and AX loses 0.5 from its mid-scale -1.01984.
TEST(Decoding, CorrectionsAreSubtracted)
{
    RecordFixture f;
    f.sensor.lrcorrection = 1.0;
    f.sensor.apcorrection = -2.0;
    f.sensor.axcorrection = 0.5;
    cData& r = f.record();
    r.Porientation = Globals::pyramidorientation::up;
    r.parseStream(uniformFrame({}), false);
    EXPECT_EQ(r.LRval[0], 1.0) << "(0 - 1) x -1";
    EXPECT_EQ(r.APval[0], 2.0);
    EXPECT_EQ(r.AXval[0], -1.01984 - 0.5);
}

// A polled reading takes the axial force as a straight line, unlike the stream's polynomial: (2148
// - 2048) x 1 - 4 = 96, where a frame at 2148 gives 80.26946 before corrections.
TEST(Decoding, APolledReadingIsLinearAndFillsElementZeroOnly)
{
    RecordFixture f;
    f.sensor.AXCal1 = 1;
    f.sensor.LRMCal1 = 0.01;
    f.sensor.lrcorrection = 2;
    f.sensor.apcorrection = 3;
    f.sensor.axcorrection = 4;
    cData& r = f.record();
    r.parseMeasure("2048 2048 2148");
    EXPECT_EQ(r.AXval[0], 96);
    EXPECT_EQ(r.LRval[0], -2) << "pyramid down: -lrcorrection";
    EXPECT_EQ(r.APval[0], -3);
    EXPECT_EQ(r.AXval[1], 0);
    EXPECT_EQ(r.PHASEval[0], Globals::phase::swing) << "untouched (a new record holds 0)";

    r.parseMeasure("3048");
    EXPECT_EQ(r.LRraw[0], 3048);
    EXPECT_EQ(r.APraw[0], 0) << "missing fields read 0";
    EXPECT_EQ(r.AXraw[0], 0);
    // "abc" reads 0, and the double blank makes the third field empty, so AX reads 0 and the 12 is
    // never used.
    r.parseMeasure("abc 2048  12");
    EXPECT_EQ(r.LRraw[0], 0);
    EXPECT_EQ(r.APraw[0], 2048);
    EXPECT_EQ(r.AXraw[0], 0) << "fields are split at single blanks";
}

// Words above 0x8000 count as negative: 0x8001 is 32769 - 65536 = -32767 counts, -327.67 at these
// settings, while 0x8000 itself stays positive.
TEST(Gyroscope, WordsAreSignedAboveHalfScale)
{
    struct Case {
        int word;
        double rate; // gInstantRate at 0.01 s, pyramid up, offset 0
    };
    const Case cases[] = {{0xFFFF, -0.01}, {0x8001, -327.67}, {0x8000, 327.68}, {0x7FFF, 327.67}, {100, 1.0}};
    for (const auto& c : cases) {
        RecordFixture f;
        f.master.sampleTime = 0.01;
        cData& r = f.record();
        r.Porientation = Globals::pyramidorientation::up;
        r.calcAngle(c.word);
        EXPECT_NEAR(r.gInstantRate, c.rate, 1e-9) << c.word;
    }
}

// One call integrates ten samples: a word of 100 turns 0.024 degrees a sample, so 0.24 a frame;
// GYROval holds each sample's angle in radians, and the last of them is the heading.
TEST(Gyroscope, IntegratesTenStepsPerFrameAndWraps)
{
    RecordFixture f;
    f.master.sampleTime = 0.01;
    cData& r = f.record();
    r.Porientation = Globals::pyramidorientation::up;
    r.calcAngle(100);
    EXPECT_NEAR(r.gAngle, 0.24, 1e-12);
    EXPECT_NEAR(r.GYROval[0], Globals::DegToRad(0.024), 1e-15);
    EXPECT_EQ(r.GYROval[9], r.gHeading);
    EXPECT_EQ(r.gHeading, Globals::DegToRad(r.gAngle));

    r.Porientation = Globals::pyramidorientation::down;
    r.gAngle = -179.9;
    r.calcAngle(100); // -0.024 a sample: passes -180 after five
    EXPECT_NEAR(r.gAngle, 179.86, 1e-9);

    // An offset equal to the word gives a rate of zero, and an angle of exactly 180 is not wrapped
    // to -180.
    r.gAngle = 180;
    r.gOffset = 100;
    r.calcAngle(100); // no turn: 180 stays 180
    EXPECT_EQ(r.gAngle, 180);
}

// At any sample time the angle is wrapped back into [-180, 180], and a sample time of zero still
// gives finite values.
TEST(Gyroscope, StaysWithinAHalfTurnAndFiniteAtAnyRate)
{
    RecordFixture f;
    f.master.sampleTime = 1.0; // 480 degrees a sample
    cData& r = f.record();
    r.Porientation = Globals::pyramidorientation::up;
    for (int i = 0; i < 5; ++i) {
        r.calcAngle(20000);
        ASSERT_LE(r.gAngle, 180);
        ASSERT_GE(r.gAngle, -180);
    }
    f.master.sampleTime = 0; // no rate set yet
    r.calcAngle(20000);
    EXPECT_TRUE(std::isfinite(r.gAngle));
    EXPECT_TRUE(std::isfinite(r.GYROval[9]));
}

// While zeroGyro is set, each reading is summed instead of integrated; the ninth sets the rest
// offset to their mean, (10 + 20 + ... + 90) / 9 = 50, beeps, and clears the flag and the sums.
TEST(Gyroscope, NineReadingsMakeTheRestReading)
{
    RecordFixture f;
    f.master.sampleTime = 0.01;
    cData& r = f.record();
    r.Porientation = Globals::pyramidorientation::up;
    r.gAngle = 12;
    r.zeroGyro = true;
    for (int reading = 10; reading <= 80; reading += 10) {
        r.calcAngle(reading);
        EXPECT_EQ(r.gAngle, 12) << "the angle stands still while zeroing, reading " << reading;
    }
    EXPECT_EQ(f.host.beeps, 0);
    r.calcAngle(90);
    EXPECT_EQ(r.gOffset, 50);
    EXPECT_FALSE(r.zeroGyro);
    EXPECT_EQ(f.host.beeps, 1);
    // The angle starts again from zero, not from 12: 40 counts above rest, at 0.024 degrees per
    // 100 counts a sample, over ten samples give 0.096.
    EXPECT_NEAR(r.gAngle, 10 * 0.024 * 40 * 0.01, 1e-12) << "the ninth reading is integrated against the new rest";
    EXPECT_EQ(r.gyroZeroCount, 0);
    EXPECT_EQ(r.gyroAccumulator, 0);
}

// The first frame carries the button bit 0x80: the observer hears the press, the host beeps, the
// switch time is stamped and, with trackgyro set, a gyro zero begins.
TEST(Decoding, AFrameDrivesButtonBatteryAngleAndDisplays)
{
    RecordFixture f;
    f.master.sampleTime = 0.01;
    f.master.mversion = 1;
    f.master.battReading = 85;
    f.clock.now = 10e6;
    cData& r = f.record();
    r.trackgyro = true;

    r.parseStream(uniformFrame({}, 0x80, 100), true); // button, battery reading 0, gyro 100
    EXPECT_EQ(f.observer.buttons, (std::vector<bool>{true}));
    EXPECT_EQ(f.host.beeps, 1);
    EXPECT_EQ(f.master.lastSwitch, f.clock.ticks());
    EXPECT_TRUE(r.zeroGyro);
    EXPECT_EQ(f.observer.liveRefreshes, 0);

    r.parseStream(uniformFrame({}, 0), true);
    EXPECT_EQ(f.observer.buttons, (std::vector<bool>{true, false}));
    // The live view is refreshed only from the third frame on, and only when the update flag is
    // true.
    EXPECT_EQ(f.observer.liveRefreshes, 0) << "the first two frames are never shown";
    r.parseStream(uniformFrame({}, 0), true);
    EXPECT_EQ(f.observer.liveRefreshes, 1);
    r.parseStream(uniformFrame({}, 0), false);
    EXPECT_EQ(f.observer.liveRefreshes, 1) << "no display updates asked";

    for (int i = 4; i < 99; ++i)
        r.parseStream(uniformFrame({}, 0), false);
    EXPECT_EQ(f.observer.batteryRepaints, 0) << "frame 99";
    r.parseStream(uniformFrame({}, 0), false);
    // The battery is looked at on every hundredth frame, and each time the stored reading halves
    // toward the frame's reading of 0: 85 becomes 42 in integers, then 21.
    EXPECT_EQ(f.observer.batteryRepaints, 1) << "frame 100";
    EXPECT_EQ(f.master.battReading, 42);
    EXPECT_EQ(f.observer.stages, (std::vector<int64_t>{1})) << "3.74 V: low";
    for (int i = 101; i <= 200; ++i)
        r.parseStream(uniformFrame({}, 0), false);
    EXPECT_EQ(f.observer.batteryRepaints, 2);
    EXPECT_EQ(f.master.battReading, 21);
    EXPECT_EQ(f.observer.stages, (std::vector<int64_t>{1, 3})) << "3.37 V: exhausted";
}

// With streaming and doFirstCorrection set, the first frame sets axcorrection to its axial reading
// plus 2, so the unit reads -1.01984 - 0.98016 = -2; the flag stays through the second frame and
// clears on the third.
TEST(Decoding, FirstFramesOfAStreamZeroTheCorrections)
{
    RecordFixture f;
    f.master.streaming = true;
    cData& r = f.record();
    r.doFirstCorrection = true;
    r.parseStream(uniformFrame({}), false);
    EXPECT_DOUBLE_EQ(f.sensor.axcorrection, -1.01984 + 2.0);
    EXPECT_TRUE(r.doFirstCorrection);
    r.parseStream(uniformFrame({}), false);
    EXPECT_TRUE(r.doFirstCorrection);
    r.parseStream(uniformFrame({}), false);
    EXPECT_FALSE(r.doFirstCorrection);
    EXPECT_DOUBLE_EQ(r.AXval[9], -2.0) << "an unloaded unit reads -2 kg after zeroing";
}

// A comma-decimal locale must not change the spooled text, so the test is skipped where no such
// locale exists. Lines are written only in spooling mode, one per sample: LR is (2816 - 2048) /
// 512 = 1.5, AP is (1920 - 2048) / 512 = -0.25, and AX is -1.01984 + 13.51984 = 12.5.
TEST(Decoding, ContinuousRecordingWritesOneLinePerSampleWithAPoint)
{
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << CommaLocale::kMissing;

    RecordFixture f;
    f.sensor.LRMCal1 = 1.0 / 512;
    f.sensor.APMCal1 = 1.0 / 512;
    f.sensor.axcorrection = -13.51984;
    cData& r = f.record();
    auto spool = std::make_shared<CollectingSpool>();
    r.spoolTOS = spool;

    f.datamode = Globals::DAQmode::collecting;
    r.parseStream(uniformFrame({2816, 1920, 2048}), false);
    EXPECT_TRUE(spool->lines.empty());

    f.datamode = Globals::DAQmode::spooling;
    r.parseStream(uniformFrame({2816, 1920, 2048}), false);
    ASSERT_EQ(spool->lines.size(), 10u);
    EXPECT_EQ(spool->lines[0], "+1.50\t-0.25\t+12.50\t+0.00");

    r.spoolTOS.reset();
    r.parseStream(uniformFrame({2816, 1920, 2048}), false); // no file open: nothing, no harm
    EXPECT_EQ(spool->lines.size(), 10u);
}

// A 40-byte frame is not decoded: the packet count stays 0 and a single level-2 alert is raised.
TEST(Decoding, AFrameOfTheWrongLengthIsRefused)
{
    RecordFixture f;
    cData& r = f.record();
    r.parseStream(uniformFrame({}).substr(0, 40), true);
    EXPECT_EQ(r.packets, 0);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0], (FakeHost::Message{"alert", 2, "Object out of bounds in parse stream."}));
}
