#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/RecordingControl.h"
#include "support/RecordFixture.h"

using namespace ControlPanel;
using Globals::DAQmode;
using Globals::linkstatus;

namespace {

// The panel and the master unit as one call log; the data mode and the
// master unit's streaming flag are the fixture's, and setting the mode logs
// the buttons' rule as the application does.
class Recorder final : public RecordingPanel, public Acquisition {
public:
    Recorder(DAQmode& mode, cMaster& master) : mode_(mode), master_(master) {}

    void UIPause() override { log.push_back("faces pause"); }
    void UIPlay() override { log.push_back("faces play"); }
    void EnableProcess(bool on) override { log.push_back(on ? "process on" : "process off"); }
    void setDataLink(linkstatus state, const std::string& text) override
    {
        log.push_back("data " + std::to_string(static_cast<int>(state)) + " " + text);
    }
    void showDataStatus(const std::string& text) override { log.push_back("status " + text); }
    void disableSaveItem() override { log.push_back("save off"); }
    void playSound(const std::string& name) override { log.push_back("sound " + name); }
    void initKavrenLiveWin() override { log.push_back("live view"); }

    bool isStreaming() override { return streaming; }
    bool laserpowered() override { return laser; }
    bool startData(bool update) override
    {
        log.push_back(update ? "startData update" : "startData");
        if (refuse)
            return false;
        streaming = true;
        master_.streaming = true;
        return true;
    }
    void stopData(bool keepLaser, bool wait) override
    {
        log.push_back(std::string("stopData ") + (keepLaser ? "laser" : "no laser") + (wait ? " wait" : ""));
        streaming = false;
        master_.streaming = false;
    }
    void stopspooling() override
    {
        log.push_back("stopspooling");
        mode_ = DAQmode::collecting;
    }
    DAQmode datamode() override { return mode_; }
    void setdatamode(DAQmode mode) override
    {
        log.push_back("mode " + std::to_string(static_cast<int>(mode)));
        mode_ = mode;
    }

    bool streaming = false;
    // The link's gate refuses every stream (a cell of the unit in doubt).
    bool refuse = false;
    bool laser = false;
    std::vector<std::string> log;

private:
    DAQmode& mode_;
    cMaster& master_;
};

class RecordingControlTest : public testing::Test {
protected:
    RecordFixture f;
    cData& live = f.record();
    Recorder rec{f.datamode, f.master};
    RecordingControl control{rec, rec, live, f.host};
};

} // namespace

TEST_F(RecordingControlTest, RecordStartsTheStreamOnlyWhenNoneRuns)
{
    f.datamode = DAQmode::idle;
    control.StartNewTrial();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"faces play", "data 1 Data Starting", "live view", "startData update",
                                                 "save off", "mode 2"}));

    // A second Record while streaming: no second start, the steps start again.
    rec.log.clear();
    live.StanceComplete = 5;
    control.StartNewTrial();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"faces play", "save off", "mode 2", "process off", "mode 2"}));
    EXPECT_EQ(live.StanceComplete, 0);
}

TEST_F(RecordingControlTest, PlayWhileStreamingOnlyChangesTheFaces)
{
    rec.streaming = true;
    control.StreamData();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"faces play"}));
}

TEST_F(RecordingControlTest, PauseKeepsTheLaserAndSaysWhatStopped)
{
    struct Case {
        DAQmode mode;
        bool laser;
        std::vector<std::string> log;
        DAQmode after;
    };
    const Case cases[] = {
        {DAQmode::collecting, true, {"faces pause", "stopData laser", "data 1 Data Paused"}, DAQmode::collecting},
        {DAQmode::idle, false, {"faces pause", "stopData no laser", "data 1 Data Paused"}, DAQmode::idle},
        {DAQmode::complete, false, {"faces pause", "stopData no laser", "data 1 Data Paused"}, DAQmode::complete},
        {DAQmode::spooling, false,
         {"faces pause", "stopData no laser", "stopspooling", "data 1 Recording Stopped"}, DAQmode::collecting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        rec.log.clear();
        f.datamode = c.mode;
        rec.laser = c.laser;
        rec.streaming = true;
        control.PauseData();
        EXPECT_EQ(rec.log, c.log);
        EXPECT_EQ(f.datamode, c.after);
        EXPECT_FALSE(rec.streaming);
    }
}

TEST_F(RecordingControlTest, ResettingTheStepsLeavesAnIdlePanelIdle)
{
    f.datamode = DAQmode::idle;
    live.StanceComplete = 4;
    control.ResetSteps();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"save off"}));
    EXPECT_EQ(f.datamode, DAQmode::idle);
    EXPECT_EQ(live.StanceComplete, 0);

    for (DAQmode m : {DAQmode::complete, DAQmode::spooling}) {
        rec.log.clear();
        f.datamode = m;
        control.ResetSteps();
        EXPECT_EQ(rec.log, (std::vector<std::string>{"save off", "mode 2", "process off"}));
    }
}

TEST_F(RecordingControlTest, ProgressEnablesProcessFromTheFourthStepAndCompletesAtTheSixth)
{
    using P = Progress::Process;
    EXPECT_EQ(progressFor(DAQmode::collecting, 3), (Progress{P::disable, false}));
    EXPECT_EQ(progressFor(DAQmode::collecting, 4), (Progress{P::enable, false}));
    EXPECT_EQ(progressFor(DAQmode::collecting, 6), (Progress{P::enable, true}));
    EXPECT_EQ(progressFor(DAQmode::complete, 6), (Progress{P::disable, false}));
    EXPECT_EQ(progressFor(DAQmode::spooling, 5), (Progress{P::disable, false}));
    EXPECT_EQ(progressFor(DAQmode::idle, 6), (Progress{P::unchanged, false}));
    EXPECT_EQ(progressFor(static_cast<DAQmode>(3), 6), (Progress{P::unchanged, false}));

    f.datamode = DAQmode::collecting;
    live.StanceComplete = 6;
    control.RTUpdate();
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"process on", "status Usable Steps = 6", "sound chimes", "mode 1"}));
    EXPECT_EQ(f.datamode, DAQmode::complete);
}

TEST_F(RecordingControlTest, ZeroesOnlyUnderASmallLoad)
{
    struct Case {
        double lr, ap;
        bool zeroes;
    };
    const Case cases[] = {
        {15.0, 0.0, true},
        {0.0, -15.0, true},
        {7.5, 7.5, true},
        {15.5, 0.0, false},
        // A large load in opposite directions is still a large load.
        {40.0, -30.0, false},
        {-100.0, -100.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lr << ", " << c.ap);
        EXPECT_EQ(zeroAllowed(c.lr, c.ap), c.zeroes);
    }
}

namespace {

// The sensor unit reads one Nm a count from mid-scale, without skew.
void calibrate(cSensor& sensor)
{
    sensor.LRMCal1 = 1;
    sensor.APMCal1 = 1;
    sensor.AXCal1 = 1;
}

// The loads on the limb, lr and ap Nm against the unit's calibrated zero, as
// the stream's latest frame holds them (decoded against the corrections in force).
void streamed(cData& live, double lr, double ap)
{
    live.LRraw[0] = 2048 + lr;
    live.APraw[0] = 2048 + ap;
    live.AXraw[0] = 2048;
    live.calcMF(0);
}

// The same loads answered to a poll of the sensor unit ("M").
std::string polled(double lr, double ap)
{
    return std::to_string(2048 + lr) + " " + std::to_string(2048 + ap) + " 2048";
}

const char* const kRefused = "Cannot rezero with Dorvan loading so far out of range. Data stopped. "
                             "Take the load off the limb, then press Reset Zero again.";

} // namespace

TEST_F(RecordingControlTest, ARefusedZeroStopsAcquisitionAndSaysToTakeTheLoadOff)
{
    calibrate(f.sensor);
    f.master.streaming = true;
    f.datamode = DAQmode::spooling;
    rec.streaming = true;
    rec.laser = true;
    streamed(live, 20, 1);
    control.zero();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"stopData laser", "stopspooling", "faces pause",
                                                 "data 0 Data Stopped"}));
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0], (FakeHost::Message{"alert", 1, kRefused}));
    EXPECT_EQ(f.datamode, DAQmode::collecting);
    EXPECT_EQ(f.sensor.lrcorrection, 0) << "the corrections are left as they were";
    EXPECT_EQ(f.sensor.apcorrection, 0);
}

TEST_F(RecordingControlTest, AnAcceptedZeroSoundsTheArrowAndStartsTheStepsAgain)
{
    calibrate(f.sensor);
    f.master.streaming = true;
    f.datamode = DAQmode::complete;
    rec.streaming = true;
    streamed(live, 3, -2);
    live.StanceComplete = 6;
    control.zero();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"sound Arrow", "save off", "mode 2", "process off"}));
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(live.StanceComplete, 0);
    EXPECT_EQ(f.sensor.lrcorrection, 3);
    EXPECT_EQ(f.sensor.apcorrection, -2);
    EXPECT_EQ(f.zeroSource.polls, 0) << "a running stream's latest frame is the present load";
}

// Whether the limb is loaded is judged against the unit's own calibrated
// zero, not against the zero taken before: a zero taken while the client
// stood makes the lifted foot read as loaded, and Reset Zero mends it; a
// limb that really carries a load is refused whatever the earlier zero.
TEST_F(RecordingControlTest, ResetZeroMendsAZeroTakenUnderLoadAndRefusesALoadedLimb)
{
    struct Case {
        const char* name;
        double lrZero, apZero; // the corrections in force (Nm)
        double lr, ap;         // the loads on the limb against the unit's zero
        bool zeroes;
    };
    const Case cases[] = {
        {"zeroed while standing, the foot lifted", 27, -54, 0, 0, true},
        {"zeroed while standing, a small load left", 27, -54, 6, -5, true},
        {"zeroed while standing, standing again", 27, -54, 27, -54, false},
        {"zeroed unloaded, the limb loaded", 0, 0, 20, -3, false},
        // Corrected, these read as no load.
        {"a zero taken under the very load on the limb", 20, -3, 20, -3, false},
        {"zeroed unloaded, the foot lifted", 0, 0, 1, 1, true},
    };
    calibrate(f.sensor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Streaming, also after a refusal before (which stopped the stream).
        f.master.streaming = true;
        rec.streaming = true;
        f.host.messages.clear();
        rec.log.clear();
        f.sensor.lrcorrection = c.lrZero;
        f.sensor.apcorrection = c.apZero;
        streamed(live, c.lr, c.ap);
        control.zero();
        if (c.zeroes) {
            EXPECT_TRUE(f.host.messages.empty());
            EXPECT_EQ(rec.log.front(), "sound Arrow");
            // The new zero is the load on the limb: it now reads as none.
            EXPECT_DOUBLE_EQ(f.sensor.lrcorrection, c.lr);
            EXPECT_DOUBLE_EQ(f.sensor.apcorrection, c.ap);
        } else {
            ASSERT_EQ(f.host.messages.size(), 1u);
            EXPECT_EQ(f.host.messages[0], (FakeHost::Message{"alert", 1, kRefused}));
            EXPECT_EQ(f.sensor.lrcorrection, c.lrZero);
            EXPECT_EQ(f.sensor.apcorrection, c.apZero);
        }
    }
}

// Without a stream the latest samples are those of a stream that stopped:
// the limb is judged by the reading polled for the zero itself. After a
// refusal (which stops the data) the foot lifted and Reset Zero pressed
// again zero; a limb loaded since the stream stopped is refused.
TEST_F(RecordingControlTest, WithoutAStreamTheLimbIsJudgedByAFreshReading)
{
    struct Case {
        const char* name;
        double staleLr, staleAp; // the stopped stream's last frame
        double lr, ap;           // the reading polled now
        bool zeroes;
    };
    const Case cases[] = {
        {"refused while standing, the foot lifted since", 27, -54, 0, 0, true},
        {"stopped unloaded, the client standing since", 0, 0, 27, -54, false},
    };
    calibrate(f.sensor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.host.messages.clear();
        rec.log.clear();
        f.sensor.lrcorrection = 0;
        f.sensor.apcorrection = 0;
        streamed(live, c.staleLr, c.staleAp);
        f.zeroSource.reading = polled(c.lr, c.ap);
        const int polls = f.zeroSource.polls;
        control.zero();
        EXPECT_EQ(f.zeroSource.polls, polls + 1) << "one reading, for the test and the zero alike";
        if (c.zeroes) {
            EXPECT_TRUE(f.host.messages.empty());
            EXPECT_EQ(rec.log.front(), "sound Arrow");
            EXPECT_NEAR(f.sensor.lrcorrection, c.lr, 1e-9);
            EXPECT_NEAR(f.sensor.apcorrection, c.ap, 1e-9);
        } else {
            ASSERT_EQ(f.host.messages.size(), 1u);
            EXPECT_EQ(f.host.messages[0].text, kRefused);
            EXPECT_EQ(f.sensor.lrcorrection, 0);
            EXPECT_EQ(f.sensor.apcorrection, 0);
        }
    }
}

// A poll that fails has said so itself: nothing is zeroed, no arrow sounds
// for a zero that did not happen, and no second message follows.
TEST_F(RecordingControlTest, AFailedPollZeroesNothingAndSaysNoMore)
{
    calibrate(f.sensor);
    f.sensor.lrcorrection = 5;
    streamed(live, 40, 40);
    f.zeroSource.succeed = false;
    live.StanceComplete = 4;
    control.zero();
    EXPECT_TRUE(rec.log.empty());
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.sensor.lrcorrection, 5);
    EXPECT_EQ(live.StanceComplete, 4);
}

// The Control menu's zero: the same test and zero, the steps kept.
TEST_F(RecordingControlTest, TheMenusZeroKeepsTheSteps)
{
    calibrate(f.sensor);
    f.master.streaming = true;
    f.datamode = DAQmode::collecting;
    streamed(live, 2, 2);
    live.StanceComplete = 4;
    control.zero(AfterZero::keepSteps);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"sound Arrow"}));
    EXPECT_EQ(live.StanceComplete, 4);
    EXPECT_EQ(f.sensor.lrcorrection, 2);

    rec.log.clear();
    f.sensor.lrcorrection = 0;
    streamed(live, 30, 0);
    control.zero(AfterZero::keepSteps);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"stopData no laser", "stopspooling", "faces pause",
                                                 "data 0 Data Stopped"}));
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, kRefused);
}

// Done as the refusal says (the load off, Reset Zero again), the zero is
// taken and the data that the refusal stopped runs again, as Play would
// start it; a stream that did not run before the refusal, or a Pause or Play
// pressed since, is left to the user.
TEST_F(RecordingControlTest, AZeroTakenAfterARefusalStartsTheDataItStoppedAgain)
{
    using Log = std::vector<std::string>;
    const Log restarted{"faces play", "data 1 Data Starting", "live view", "startData update"};
    struct Case {
        const char* name;
        bool streamingBefore;
        AfterZero after;
        const char* between; // "", "pause" or "refused again"
        bool restarts;
    };
    const Case cases[] = {
        {"streaming, Reset Zero", true, AfterZero::restartSteps, "", true},
        {"streaming, the Control menu's zero", true, AfterZero::keepSteps, "", true},
        {"streaming, refused twice", true, AfterZero::restartSteps, "refused again", true},
        {"streaming, paused since", true, AfterZero::restartSteps, "pause", false},
        {"paused before the refusal", false, AfterZero::restartSteps, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFixture f;
        cData& live = f.record();
        Recorder rec{f.datamode, f.master};
        RecordingControl control{rec, rec, live, f.host};
        calibrate(f.sensor);
        f.datamode = DAQmode::collecting;
        rec.streaming = f.master.streaming = c.streamingBefore;
        // The client stands: the stream's frame, or the reading polled, shows it.
        streamed(live, 27, -54);
        f.zeroSource.reading = polled(27, -54);
        control.zero(c.after);
        ASSERT_FALSE(rec.streaming);
        if (std::string(c.between) == "pause")
            control.PauseData();
        if (std::string(c.between) == "refused again")
            control.zero(c.after);

        // The foot lifted, Reset Zero again: one fresh reading, and the zero.
        f.zeroSource.reading = polled(1, 1);
        f.host.messages.clear();
        rec.log.clear();
        control.zero(c.after);
        EXPECT_TRUE(f.host.messages.empty());
        EXPECT_NEAR(f.sensor.lrcorrection, 1, 1e-9);
        ASSERT_FALSE(rec.log.empty());
        EXPECT_EQ(rec.log.front(), "sound Arrow");
        const Log tail(rec.log.end() - std::min(rec.log.size(), restarted.size()), rec.log.end());
        EXPECT_EQ(tail == restarted, c.restarts) << testing::PrintToString(rec.log);
        EXPECT_EQ(rec.streaming, c.restarts);

        // Only once: a later zero starts nothing more.
        rec.log.clear();
        control.zero(c.after);
        EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "startData update"), 0);
    }
}

// Play and Record start the stream through the link's gate. Refused there
// (a cell of the unit in doubt; the link has said why), the faces show no
// stream, the status says the data is stopped, and Record keeps the steps
// collected so far, as nothing new can be recorded.
TEST_F(RecordingControlTest, AStreamRefusedAtTheGateLeavesTheFacesPausedAndTheStepsKept)
{
    using Log = std::vector<std::string>;
    struct Case {
        const char* road;
        Log log;
    };
    const Case cases[] = {
        {"Play", {"faces play", "data 1 Data Starting", "live view", "startData update", "faces pause",
                  "data 0 Data Stopped"}},
        {"Record", {"faces play", "data 1 Data Starting", "live view", "startData update", "faces pause",
                    "data 0 Data Stopped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        rec.log.clear();
        rec.refuse = true;
        f.datamode = DAQmode::complete;
        live.StanceComplete = 5;
        if (std::string(c.road) == "Play")
            EXPECT_FALSE(control.StreamData());
        else
            control.StartNewTrial();
        EXPECT_EQ(rec.log, c.log);
        EXPECT_FALSE(rec.streaming);
        EXPECT_EQ(live.StanceComplete, 5);
        EXPECT_EQ(f.datamode, DAQmode::complete);
    }
}
