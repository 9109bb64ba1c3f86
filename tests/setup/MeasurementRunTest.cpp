// What happens around a measurement: the device and the live record made
// ready when it opens, and put back as they were however it closes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "setup/FakeSetupServices.h"
#include "setup/MeasurementRun.h"
#include "support/RecordFixture.h"

namespace {

using Globals::DAQmode;
using Setup::MeasurementKind;
using Setup::MeasurementRun;
using Log = std::vector<std::string>;

// A trial of six steps, complete and not yet processed.
void recordATrial(cData& live, FakeSetupServices& services)
{
    live.StanceComplete = 6;
    live.STANCEindex[3] = 40;
    live.AXstepdata[3][5] = 12.5;
    live.GYROstepdata[3][20] = 0.25;
    live.AXmax[3] = 71;
    live.gAngle = 7;
    live.bodywt = 72;
    live.gAngleCorrection = 4;
    services.mode = DAQmode::complete;
    services.process = true;
    services.data = {Globals::linkstatus::busy, "Data Paused"};
}

// What a measurement's own walk leaves in the live record.
void walk(cData& live, FakeSetupServices& services)
{
    live.StanceComplete = 4;
    live.STANCEindex[3] = 55;
    live.AXstepdata[3][5] = 60;
    live.GYROstepdata[3][20] = -0.5;
    live.AXmax[3] = 90;
    live.gAngle = -12;
    services.process = true;
    services.mode = DAQmode::collecting;
    services.data = {Globals::linkstatus::ready, "Usable Steps = 6"};
}

void expectTheTrialBack(const cData& live, const FakeSetupServices& services)
{
    EXPECT_EQ(live.StanceComplete, 6);
    EXPECT_EQ(live.STANCEindex[3], 40);
    EXPECT_EQ(live.AXstepdata[3][5], 12.5);
    EXPECT_EQ(live.GYROstepdata[3][20], 0.25);
    EXPECT_EQ(live.AXmax[3], 71);
    EXPECT_EQ(live.gAngle, 7);
    EXPECT_FALSE(live.trackgyro);
    EXPECT_FALSE(live.zeroGyro);
    EXPECT_EQ(services.mode, DAQmode::complete);
    EXPECT_TRUE(services.process);
    EXPECT_EQ(services.data.state, Globals::linkstatus::busy);
    EXPECT_EQ(services.data.text, "Data Paused");
}

class MeasurementRunTest : public ::testing::Test {
protected:
    RecordFixture fixture;
    cData& live = fixture.record();
    FakeSetupServices services{live};
};

TEST_F(MeasurementRunTest, TheAngleOpensWithTheLaserOnTheGyroscopeTrackedAndTheStreamLast)
{
    MeasurementRun run(live, services, MeasurementKind::angle);
    run.open();
    EXPECT_EQ(services.log, (Log{"laser on", "initSteps", "RTUpdate", "startData false"}));
    EXPECT_TRUE(live.zeroGyro);
    EXPECT_TRUE(live.trackgyro);
    EXPECT_EQ(fixture.clock.waits, (std::vector<double>{100}));
    EXPECT_EQ(live.StanceComplete, 0);

    // Completion: tracking ends, the laser goes off, the chimes; once only.
    services.log.clear();
    run.angleComplete();
    run.angleComplete();
    EXPECT_FALSE(live.trackgyro);
    EXPECT_EQ(services.log, (Log{"laser off", "chimes"}));
}

TEST_F(MeasurementRunTest, CompletionNeverSwitchesOnALaserThatWentOff)
{
    MeasurementRun run(live, services, MeasurementKind::angle);
    run.open();
    services.laser = false; // switched off meanwhile from the control panel
    services.log.clear();
    run.angleComplete();
    EXPECT_FALSE(services.laser);
    EXPECT_EQ(services.log, (Log{"chimes"}));
}

TEST_F(MeasurementRunTest, TheWeightOpensWithTheStreamStoppedThenStartedAndABeep)
{
    services.streaming = true;
    services.laser = true;
    MeasurementRun run(live, services, MeasurementKind::weight);
    run.open();
    EXPECT_EQ(services.log, (Log{"stopData laser", "initSteps", "RTUpdate", "startData false", "beep"}));
    EXPECT_FALSE(live.trackgyro);
}

TEST_F(MeasurementRunTest, HoweverItClosesTheStreamTheLaserAndTheRecordingAreAsTheyWere)
{
    struct Case {
        MeasurementKind kind;
        bool laser, streaming;
        bool complete; // the angle measured to the end (its completion switched the laser off)
        std::optional<double> accepted;
        Log closing; // the calls of the close
    };
    const Case cases[] = {
        {MeasurementKind::angle, false, false, false, std::nullopt, {"laser off", "stopData dark", "mode 1"}},
        {MeasurementKind::angle, false, false, true, std::nullopt, {"stopData dark", "mode 1"}},
        {MeasurementKind::angle, true, false, true, std::nullopt, {"stopData laser", "mode 1"}},
        {MeasurementKind::angle, true, false, false, std::nullopt, {"stopData laser", "mode 1"}},
        {MeasurementKind::angle, false, true, true, 12.5, {"stopData dark", "mode 1", "startData true"}},
        {MeasurementKind::weight, false, false, false, std::nullopt, {"stopData dark", "mode 1"}},
        {MeasurementKind::weight, true, true, false, 80.0, {"stopData laser", "mode 1", "startData true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        RecordFixture f;
        cData& rec = f.record();
        FakeSetupServices s(rec);
        recordATrial(rec, s);
        s.laser = c.laser;
        s.streaming = c.streaming;
        {
            MeasurementRun run(rec, s, c.kind);
            run.open();
            walk(rec, s);
            if (c.complete)
                run.angleComplete();
            s.log.clear();
            run.close(c.accepted);
            EXPECT_EQ(s.log, c.closing);
        }
        EXPECT_EQ(s.laser, c.laser);
        EXPECT_EQ(s.streaming, c.streaming);
        expectTheTrialBack(rec, s);
        // Done stores its value; Cancel and the close box nothing.
        const double angle = c.kind == MeasurementKind::angle && c.accepted ? *c.accepted : 4.0;
        const double weight = c.kind == MeasurementKind::weight && c.accepted ? *c.accepted : 72.0;
        EXPECT_EQ(rec.gAngleCorrection, angle);
        EXPECT_EQ(rec.bodywt, weight);
        // The record stays on its own objects.
        EXPECT_EQ(&rec.context().host, &f.host);
    }
}

// The link's gate refuses the stream (a cell of the unit in doubt; the link
// has said why). Opening, the measurement cannot run: it closes at once as
// Cancel would, and asks for no stream again. Closing, the stream that ran
// before stays stopped, and the status says so rather than the steps the
// stream last counted.
TEST_F(MeasurementRunTest, AStreamRefusedAtTheGateEndsTheMeasurementAndLeavesTheDataStopped)
{
    struct Case {
        MeasurementKind kind;
        bool streaming;
        bool refusedAtOpen; // else the close's restart is refused
        Log log;            // every call from the open on
    };
    const Case cases[] = {
        {MeasurementKind::weight, true, true,
         {"stopData dark", "initSteps", "RTUpdate", "startData false", "stopData dark", "mode 1"}},
        {MeasurementKind::angle, false, true,
         {"laser on", "initSteps", "RTUpdate", "startData false", "laser off", "stopData dark", "mode 1"}},
        {MeasurementKind::weight, true, false,
         {"stopData dark", "initSteps", "RTUpdate", "startData false", "beep", "stopData dark", "mode 1",
          "startData true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << (c.refusedAtOpen ? " at open" : " at close"));
        RecordFixture f;
        cData& rec = f.record();
        FakeSetupServices s(rec);
        recordATrial(rec, s);
        s.data = {Globals::linkstatus::ready, "Usable Steps = 6"};
        s.streaming = c.streaming;
        s.refuseStream = c.refusedAtOpen;
        MeasurementRun run(rec, s, c.kind);
        EXPECT_EQ(run.open(), !c.refusedAtOpen);
        if (!c.refusedAtOpen) {
            walk(rec, s);
            s.refuseStream = true;
            run.close(std::nullopt);
        }
        EXPECT_FALSE(run.isOpen());
        EXPECT_EQ(s.log, c.log);
        EXPECT_FALSE(s.streaming);
        EXPECT_FALSE(s.laser);
        EXPECT_FALSE(rec.trackgyro);
        EXPECT_EQ(rec.StanceComplete, 6) << "the recording the user had";
        if (c.streaming) {
            EXPECT_EQ(s.data.state, Globals::linkstatus::off);
            EXPECT_EQ(s.data.text, "Data Stopped");
        }
        // A close after it asks for nothing more.
        s.log.clear();
        run.close(std::nullopt);
        EXPECT_TRUE(s.log.empty());
    }
}

// A measurement belongs to the connection it opened on. Its link lost, or
// another connection begun (another unit streaming another client, say),
// it has ended: Done stores nothing, and nothing of the link on the line
// now is touched (no stop, no start, no laser). With no stream running,
// the recording the user had comes back; a new connection's stream and the
// trial it started stay as they are.
TEST_F(MeasurementRunTest, AMeasurementEndsWithItsLinkAndNothingOfAnotherFeedsIt)
{
    struct Case {
        const char* name;
        MeasurementKind kind;
        uint64_t linkAfter; // the connection now: 0, the link is down
        bool newStream;     // the connection now streams
    };
    const Case cases[] = {
        {"weight, link lost", MeasurementKind::weight, 0, false},
        {"weight, another unit streaming", MeasurementKind::weight, 2, true},
        {"angle, link lost", MeasurementKind::angle, 0, false},
        {"angle, connected again without a stream", MeasurementKind::angle, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFixture f;
        cData& rec = f.record();
        FakeSetupServices s(rec);
        recordATrial(rec, s);
        s.streaming = true;
        MeasurementRun run(rec, s, c.kind);
        ASSERT_TRUE(run.open());
        walk(rec, s);
        EXPECT_FALSE(run.linkGone());
        EXPECT_FALSE(run.endIfLinkGone());
        EXPECT_TRUE(run.isOpen());

        s.link = c.linkAfter;
        s.streaming = c.newStream;
        if (c.newStream) {
            // The new connection's trial, of another client.
            rec.StanceComplete = 3;
            rec.AXmax[3] = 110;
        }
        s.log.clear();
        EXPECT_TRUE(run.linkGone());
        run.close(c.kind == MeasurementKind::weight ? 110.0 : 9.5); // Done
        EXPECT_FALSE(run.isOpen());
        EXPECT_TRUE(run.endIfLinkGone());
        EXPECT_EQ(rec.bodywt, 72);
        EXPECT_EQ(rec.gAngleCorrection, 4);
        EXPECT_FALSE(rec.trackgyro);
        EXPECT_EQ(s.streaming, c.newStream);
        if (c.newStream) {
            EXPECT_TRUE(s.log.empty()) << testing::PrintToString(s.log);
            EXPECT_EQ(rec.StanceComplete, 3);
            EXPECT_EQ(rec.AXmax[3], 110);
        } else {
            EXPECT_EQ(s.log, Log{"mode " + std::to_string(static_cast<int>(DAQmode::complete))});
            EXPECT_EQ(rec.StanceComplete, 6) << "the recording the user had";
            EXPECT_EQ(rec.AXmax[3], 71);
            EXPECT_EQ(s.mode, DAQmode::complete);
            EXPECT_TRUE(s.process);
        }
        // Nothing more is asked or stored.
        s.log.clear();
        run.close(70.0);
        EXPECT_TRUE(s.log.empty());
        EXPECT_EQ(rec.bodywt, 72);
    }
}

TEST_F(MeasurementRunTest, AClosedRunCannotCloseAgainAndAnOpenOneClosesWhenItGoes)
{
    recordATrial(live, services);
    {
        MeasurementRun run(live, services, MeasurementKind::weight);
        run.open();
        walk(live, services);
        live.bodywt = 99;
    }
    expectTheTrialBack(live, services);
    EXPECT_EQ(live.bodywt, 72);

    MeasurementRun run(live, services, MeasurementKind::angle);
    run.open();
    run.close(3.0);
    services.log.clear();
    run.close(5.0);
    EXPECT_TRUE(services.log.empty());
    EXPECT_EQ(live.gAngleCorrection, 3.0);
}

TEST_F(MeasurementRunTest, TheStreamsOwnStateGoesOnFromWhereTheMeasurementLeftIt)
{
    // Opened before the first frames' correction was made.
    recordATrial(live, services);
    live.doFirstCorrection = true;
    live.packets = 1;
    live.gOffset = 3;
    MeasurementRun run(live, services, MeasurementKind::angle);
    run.open();
    walk(live, services);
    // The stream made it, and measured the gyroscope's rest anew.
    live.doFirstCorrection = false;
    live.packets = 240;
    live.gOffset = -41;
    run.close(std::nullopt);
    expectTheTrialBack(live, services);
    EXPECT_FALSE(live.doFirstCorrection); // a walking client's load is never taken as zero
    EXPECT_EQ(live.packets, 240);
    EXPECT_EQ(live.gOffset, -41);
}

TEST_F(MeasurementRunTest, AssigningARecordCopiesItsContentsAndKeepsItsObjects)
{
    RecordFixture other;
    cData& b = other.record();
    b.id = "B02";
    b.StanceComplete = 5;
    b.GYROstepdata[2][7] = 0.3;
    live = b;
    EXPECT_EQ(live.id, "B02");
    EXPECT_EQ(live.StanceComplete, 5);
    EXPECT_EQ(live.GYROstepdata[2][7], 0.3);
    EXPECT_EQ(&live.context().host, &fixture.host);
    EXPECT_EQ(&live.context().clock, &fixture.clock);
    EXPECT_EQ(&b.context().host, &other.host);
}

} // namespace
