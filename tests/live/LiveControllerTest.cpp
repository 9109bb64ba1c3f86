// What the live window does apart from drawing: closing with and without a
// stream, continuous recording to disk (its file read back), the live-side
// restart of step collection, the snapshot and the live-angle box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/RecordFiles.h"
#include "files/TextLines.h"
#include "live/LiveController.h"
#include "shell/Numbers.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"
#include "FakeLiveServices.h"

#include <filesystem>
#include <fstream>

using testing::ElementsAre;
using Msg = FakeHost::Message;

namespace {

// Members are built in declaration order, not in initializer order, so f must be declared before
// live, which binds to f's record, and services before controller, which is built from it;
// reordering these declarations would hand out references to objects not yet built.
class LiveControllerTest : public ::testing::Test {
protected:
    LiveControllerTest() : live(f.record()), controller(live, f.master, services)
    {
        // Pointing the services at the fixture's data mode lets each test read back the mode the
        // controller sets, such as spooling.
        services.datamode = &f.datamode;
        f.master.sampleTime = 0.01;
    }

    RecordFixture f;
    cData& live;
    FakeLiveServices services;
    LiveController controller;
    TempDir dir;
};

} // namespace

// With a stream running, the pause and stop calls come before the step reset and the window's
// removal, in exactly this order.
TEST_F(LiveControllerTest, ClosingWhileStreamingPausesEverythingFirst)
{
    f.master.streaming = true;
    f.master.laserpowered = true;
    controller.Event_Close();
    EXPECT_THAT(services.calls, ElementsAre("UIPause", "setDataLink 1 Data Paused", "stopData 10", "stopspooling",
                                            "ResetSteps", "liveWindowClosed"));
}

TEST_F(LiveControllerTest, ClosingWithoutAStreamOnlyRestartsStepsAndForgetsTheWindow)
{
    f.master.streaming = false;
    controller.Event_Close();
    EXPECT_THAT(services.calls, ElementsAre("ResetSteps", "liveWindowClosed"));
}

TEST_F(LiveControllerTest, ActivationBringsTheControlPanelToItsLivePage)
{
    controller.Event_Activate();
    EXPECT_THAT(services.calls, ElementsAre("showControlPanel", "selectControlLivePage"));
}

// One completed stance enables saving the record, while a busy sensor link disables the device
// commands, among them continuous data in the last of the eight items.
TEST_F(LiveControllerTest, MenuEnablingReadsTheRecordAndTheLinks)
{
    live.StanceComplete = 1;
    services.sensorLink = Globals::linkstatus::busy;
    const auto items = controller.Event_EnableMenuItems();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[1], (Live::MenuItemState{KavrenMenu::Command::FileSaveRecord, true}));
    EXPECT_EQ(items[7], (Live::MenuItemState{KavrenMenu::Command::FileContinuousData, false}));
}

// With trial ID 4 the offered spool name is the record id joined to the next trial number,
// A17-5.xls, and the trial ID is left at 5.
TEST_F(LiveControllerTest, ContinuousRecordingWritesTheSpoolFileWhileStreaming)
{
    live.id = "A17";
    live.bodywt = 70;
    live.sampleTime = 0.01;
    services.trialID = 4;
    services.spoolAnswer = dir / "A17-5.xls";
    EXPECT_TRUE(controller._filecontinuousdata_Action());
    EXPECT_EQ(services.offeredName, "A17-5.xls");
    EXPECT_EQ(services.trialID, 5);
    EXPECT_THAT(services.calls, ElementsAre("chooseSpoolFile", "setdatamode 5"));
    ASSERT_EQ(f.datamode, Globals::DAQmode::spooling);

    // Two frames of samples go to the file, one line each.
    for (int frame = 0; frame < 2; ++frame) {
        for (int k = 0; k < 10; ++k) {
            live.LRraw[static_cast<std::size_t>(k)] = 2048;
            live.APraw[static_cast<std::size_t>(k)] = 2048;
            live.AXraw[static_cast<std::size_t>(k)] = 2048;
            live.calcMF(k);
        }
    }
    // Releasing the spool stream closes it, so its text is on disk before the file is read back.
    live.spoolTOS.reset();

    const std::string text = dir.read("A17-5.xls");
    LineCursor lines(text);
    std::string_view line;
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line, "1");
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line, "A17");
    // Ten more reads leave the twelfth line, the timestamp, in line.
    for (int i = 3; i <= 12; ++i)
        lines.next(line);
    EXPECT_EQ(line, "2024-03-05 14:07:09");
    lines.next(line);
    EXPECT_EQ(line, "LRM\tAPM\tAxial\tRadians");
    int samples = 0;
    // Every sample got the same raw counts, so every line's axial field should match AXval[0].
    while (lines.next(line)) {
        ++samples;
        EXPECT_NEAR(Globals::Val(fieldOf(line, 3)), live.AXval[0], 0.005); // two decimals
    }
    EXPECT_EQ(samples, 20);
}

TEST_F(LiveControllerTest, CancellingTheSpoolDialogLeavesTheDataModeAlone)
{
    // An empty answer stands for a cancelled dialog: the dialog call alone, no message and no
    // change of mode.
    services.spoolAnswer.clear();
    EXPECT_TRUE(controller._filecontinuousdata_Action());
    EXPECT_EQ(f.datamode, Globals::DAQmode::collecting);
    EXPECT_THAT(services.calls, ElementsAre("chooseSpoolFile"));
    EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(LiveControllerTest, ASpoolFileThatCannotBeWrittenIsRefusedAndTheModeStays)
{
    // The parent folder does not exist, so the file cannot be opened; the action still returns
    // true, shows one alert and leaves no spool stream.
    services.spoolAnswer = dir / "no-such-folder" / "s.xls";
    EXPECT_TRUE(controller._filecontinuousdata_Action());
    EXPECT_EQ(f.datamode, Globals::DAQmode::collecting);
    EXPECT_THAT(services.calls, ElementsAre("chooseSpoolFile"));
    EXPECT_THAT(f.host.messages, ElementsAre(Msg{"alert", 1, "The file could not be opened."}));
    EXPECT_EQ(live.spoolTOS, nullptr);
}

TEST_F(LiveControllerTest, LiveRestartOfStepsResetsTheRecordButNotTheDataMode)
{
    live.StanceComplete = 4;
    live.samplecount = 120;
    live.bodywt = 5; // below any client: the reset raises it
    f.datamode = Globals::DAQmode::complete;
    // The record's counters are cleared and the three step commands turned off, but the complete
    // data mode is kept.
    controller.initSteps();
    EXPECT_THAT(services.calls, ElementsAre("analyze off", "menu FileSaveRecord off", "process off"));
    EXPECT_EQ(live.StanceComplete, 0);
    EXPECT_EQ(live.samplecount, 0);
    EXPECT_EQ(live.bodywt, 40);
    EXPECT_EQ(f.datamode, Globals::DAQmode::complete);
}

TEST_F(LiveControllerTest, SnapshotStoresTheMiddleSampleAndSoundsTheShutter)
{
    for (std::size_t k = 0; k < 10; ++k) {
        live.LRval[k] = 1.0 + static_cast<double>(k);
        live.APval[k] = 10.0 + static_cast<double>(k);
        live.AXval[k] = 30.0 + static_cast<double>(k);
    }
    // The middle sample is index 5: LR 1 + 5 = 6, AP 10 + 5 = 15, AX 30 + 5 = 35.
    controller.snapshotbtn_Action();
    EXPECT_EQ(live.LRstanding, 6);
    EXPECT_EQ(live.APstanding, 15);
    EXPECT_EQ(live.AXstanding, 35);
    EXPECT_THAT(services.calls, ElementsAre("CameraShutter"));
}

TEST_F(LiveControllerTest, TickingTheAngleBoxZeroesTheAngleUntickingOnlyStops)
{
    controller.anglebox_Action(true);
    EXPECT_TRUE(live.trackgyro);
    EXPECT_THAT(services.calls, ElementsAre("nullGyro"));
    EXPECT_EQ(f.host.beeps, 1);

    // Unticking stops tracking and beeps again but calls nothing, so the call list still holds
    // only the earlier nullGyro.
    controller.anglebox_Action(false);
    EXPECT_FALSE(live.trackgyro);
    EXPECT_THAT(services.calls, ElementsAre("nullGyro"));
    EXPECT_EQ(f.host.beeps, 2);
}
