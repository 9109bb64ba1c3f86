#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/RecordingControl.h"
#include "support/RecordFixture.h"

using namespace ControlPanel;
using Globals::DAQmode;
using Globals::linkstatus;

namespace {

// The panel and the master unit as one call log; the data mode is the
// fixture's, and setting it logs the buttons' rule as the application does.
class Recorder final : public RecordingPanel, public Acquisition {
public:
    explicit Recorder(DAQmode& mode) : mode_(mode) {}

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
    void startData(bool update) override
    {
        log.push_back(update ? "startData update" : "startData");
        streaming = true;
    }
    void stopData(bool keepLaser, bool wait) override
    {
        log.push_back(std::string("stopData ") + (keepLaser ? "laser" : "no laser") + (wait ? " wait" : ""));
        streaming = false;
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
    bool laser = false;
    std::vector<std::string> log;

private:
    DAQmode& mode_;
};

class RecordingControlTest : public testing::Test {
protected:
    RecordFixture f;
    cData& live = f.record();
    Recorder rec{f.datamode};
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

TEST_F(RecordingControlTest, ARefusedZeroStopsAcquisitionAndSaysSo)
{
    f.datamode = DAQmode::spooling;
    rec.streaming = true;
    rec.laser = true;
    live.LRval[0] = 20;
    live.APval[0] = 1;
    control.zero();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"stopData laser", "stopspooling", "faces pause"}));
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0],
              (FakeHost::Message{"alert", 1, "Cannot rezero with Dorvan loading so far out of range. Data stopped."}));
    EXPECT_EQ(f.datamode, DAQmode::collecting);
}

TEST_F(RecordingControlTest, AnAcceptedZeroSoundsTheArrowAndStartsTheStepsAgain)
{
    f.datamode = DAQmode::complete;
    rec.streaming = true;
    live.LRval[0] = 3;
    live.APval[0] = -2;
    live.StanceComplete = 6;
    control.zero();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"sound Arrow", "save off", "mode 2", "process off"}));
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(live.StanceComplete, 0);
}
