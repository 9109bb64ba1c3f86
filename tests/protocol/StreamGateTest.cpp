// The one gate of the stream: whatever road asks for a stream (the
// preferences' and the Help menu's restart, the laser's restart, Play,
// Record, Reset Zero's restart, the set-up window's Cancel and Save, a
// measurement opening or closing), no "G" reaches a unit with a cell in
// doubt or its calibration in error; the refusal is said once, with the
// cells to write again, and the panel shows the data stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "PanelOverLink.h"
#include "control/RecordingControl.h"
#include "protocol/SensorNotes.h"
#include "setup/MeasurementRun.h"
#include "setup/SetupRules.h"
#include "setup/SetupServices.h"
#include "setup/SetupSession.h"
#include "support/TempDir.h"

namespace {

using Globals::linkstatus;

// The set-up window's and its measurements' services over the link, as the
// application wires them.
class SetupOverLink final : public Setup::SetupServices {
public:
    explicit SetupOverLink(LinkFixture& f) : f_(f) {}

    linkstatus masterLink() const override { return f_.link.lamps.getMasterLink(); }
    linkstatus sensorLink() const override { return f_.link.lamps.getSensorLink(); }
    uint64_t connection() const override
    {
        return f_.link.Bluetooth.connected ? f_.link.Bluetooth.connection() : 0;
    }
    bool isStreaming() const override { return f_.link.master.isStreaming(); }
    bool laserpowered() const override { return f_.master.laserpowered; }
    bool startData(bool update) override { return f_.link.master.startData(update); }
    void stopData(bool laser, bool wait) override { f_.link.master.stopData(laser, wait); }
    void switchLaserON() override { f_.link.master.switchLaserON(); }
    void switchLaserOFF() override { f_.link.master.switchLaserOFF(); }
    Globals::DAQmode datamode() const override { return f_.datamode; }
    void setdatamode(Globals::DAQmode mode) override { f_.link.master.setdatamode(mode); }
    bool processEnabled() const override { return process_; }
    void EnableProcess(bool on) override { process_ = on; }
    DataStatus dataStatus() const override { return {f_.link.lamps.getDataLink(), f_.link.lamps.dataText()}; }
    void setDataStatus(const DataStatus& status) override { f_.link.lamps.setDataLink(status.state, status.text); }
    void initSteps() override { f_.live.init(); }
    void RTUpdate() override {}
    void ResetSteps() override { f_.live.init(); }
    void prosthesisDefined() override {}
    void levelChosen() override {}
    void refreshLiveAngle() override {}
    void playChimes() override {}
    void beep() override {}

private:
    LinkFixture& f_;
    bool process_ = false;
};

// How the connected unit came to be in doubt.
enum class Doubt {
    note,              // a write left a cell partly written: the note and the lamp say so
    noteUnshown,       // a note stands that the lamp was not told of (another copy's)
    calibrationError,  // the lamp says "Calibration Error" (the unit known to be in doubt)
    textWithoutNumber, // a calibration text read back holding no number
    failedRead,        // the calibration could not be read again
};

void bringIntoDoubt(LinkFixture& f, Doubt d)
{
    switch (d) {
    case Doubt::note:
    case Doubt::noteUnshown:
        f.link.sensor.notes().keep(
            f.sensor.id, {SensorNotes::Cell::lrSlope, SensorNotes::State::partlyWritten, ".005000"});
        if (d == Doubt::note)
            f.link.sensor.showAttention();
        break;
    case Doubt::calibrationError:
        f.link.sensor.showAttention(true);
        break;
    case Doubt::textWithoutNumber:
        f.link.sensor.calTexts[0x14] = std::string(7, '\xFF');
        break;
    case Doubt::failedRead:
        f.device.fault("refuse K14 always");
        ASSERT_FALSE(f.link.sensor.init());
        break;
    }
}

// What the refusal says, in part.
std::string said(Doubt d)
{
    const std::string attention = "The data cannot start. The sensor unit 01234 needs attention before it is "
                                  "used: write these again in Sensor Properties.\nLR Coefficient A: ";
    switch (d) {
    case Doubt::note:
    case Doubt::noteUnshown: return attention + "partly written, it holds \".005000\".";
    case Doubt::textWithoutNumber: return attention + "holds no number.";
    case Doubt::failedRead:
        return "The data cannot start. The sensor unit 01234 could not be read whole at this connection, and is "
               "not used until it is: connect it again.\nNot read: LR Coefficient A, AP Coefficient A";
    case Doubt::calibrationError: break;
    }
    return "The data cannot start. The sensor unit 01234 is not ready to be used (Calibration Error)";
}

// Everything a road works with: the link, the control panel's recording
// control and the set-up window's session over it.
struct Roads {
    // A client who leans on the prosthesis when told to stand (the load line
    // 8 cm anterior and 4 cm to the side): a zero then is refused.
    emulator::DeviceConfig config = [] {
        emulator::DeviceConfig c;
        c.routine = false; // the foot does only what the road says
        c.gait.bodyWeightKg = 70;
        c.gait.standingShare = 1.0;
        c.gait.alignment = {8, 4};
        return c;
    }();
    LinkFixture f{config};
    PanelOverLink panel{f};
    ControlPanel::RecordingControl control{panel, panel, f.live, f.host};
    SetupOverLink services{f};
    Setup::SetupSession session{f.live, services};
    std::optional<Setup::MeasurementRun> run;

    // Connected and streaming, as after a connection and Record.
    void streaming()
    {
        ASSERT_TRUE(f.connected());
        f.live.bodywt = 70;
        control.StartNewTrial();
        ASSERT_TRUE(f.link.master.isStreaming());
        f.stream(500);
    }
};

struct RoadCase {
    const char* name;
    // What comes before the unit is in doubt, and what then asks for a stream.
    std::function<void(Roads&)> before, road;
};

const RoadCase kRoads[] = {
    {"the preferences' and the Help menu's restart", [](Roads& r) { r.streaming(); },
     [](Roads& r) {
         r.f.link.master.stopData(false, false);
         r.f.link.master.startData(true);
     }},
    {"the laser's restart", [](Roads& r) { r.streaming(); }, [](Roads& r) { r.f.link.master.toggleLaser(); }},
    {"Play", [](Roads& r) { r.streaming(); },
     [](Roads& r) {
         r.control.PauseData();
         r.control.StreamData();
     }},
    {"Record", [](Roads& r) { r.streaming(); },
     [](Roads& r) {
         r.control.PauseData();
         r.control.StartNewTrial();
     }},
    {"Reset Zero's restart",
     [](Roads& r) {
         r.streaming();
         r.f.device.device.stand();
         r.f.stream(1000);
         r.control.zero(); // refused under load: the data stops
         ASSERT_FALSE(r.f.link.master.isStreaming());
     },
     [](Roads& r) {
         r.f.device.device.lift();
         r.control.zero();
     }},
    {"the set-up window's Cancel",
     [](Roads& r) {
         r.streaming();
         r.session.shown();
     },
     [](Roads& r) { r.session.cancel(); }},
    {"the set-up window's Save",
     [](Roads& r) {
         r.streaming();
         r.session.shown();
     },
     [](Roads& r) {
         const Setup::SetupDisplay shown =
             Setup::showSetup(r.f.live, Globals::myunits::metric, Setup::Surface::setupWindow, ".");
         ASSERT_TRUE(r.session.save(shown, Setup::entryOf(shown), ".").stored());
     }},
    {"weighing", [](Roads& r) { r.streaming(); },
     [](Roads& r) {
         r.run.emplace(r.f.live, r.services, Setup::MeasurementKind::weight);
         EXPECT_FALSE(r.run->open());
         EXPECT_FALSE(r.run->isOpen()) << "no measurement without its stream";
     }},
    {"measuring the angle", [](Roads& r) { r.streaming(); },
     [](Roads& r) {
         r.run.emplace(r.f.live, r.services, Setup::MeasurementKind::angle);
         EXPECT_FALSE(r.run->open());
         EXPECT_FALSE(r.run->isOpen());
         EXPECT_FALSE(r.f.master.laserpowered) << "the laser as it was";
     }},
    {"a measurement's close",
     [](Roads& r) {
         r.streaming();
         r.run.emplace(r.f.live, r.services, Setup::MeasurementKind::weight);
         ASSERT_TRUE(r.run->open());
         r.f.stream(500);
     },
     [](Roads& r) { r.run->close(std::nullopt); }},
};

class StreamGate : public ::testing::TestWithParam<Doubt> {};

TEST_P(StreamGate, EveryRoadIsRefusedOnceWithWhyAndLeavesTheDataStopped)
{
    const Doubt doubt = GetParam();
    for (const RoadCase& c : kRoads) {
        SCOPED_TRACE(c.name);
        Roads r;
        c.before(r);
        if (HasFatalFailure())
            return;
        bringIntoDoubt(r.f, doubt);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(r.f.link.sensor.mayBeUsed());
        r.f.forget();
        r.panel.calls.clear();
        c.road(r);

        const Strings sent = r.f.sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "G"), 0) << testing::PrintToString(sent);
        EXPECT_FALSE(r.f.link.master.isStreaming());
        EXPECT_FALSE(r.f.link.streamer.isActive());
        // Once the line has carried what was sent, the unit sends no frames.
        r.f.clock.advanceMs(100);
        r.f.port.peekAll();
        EXPECT_FALSE(r.f.device.device.streaming());
        // Said once, with the cells to write again; an alert stops nothing more.
        std::vector<FakeHost::Message> popups;
        for (const FakeHost::Message& m : r.f.host.messages)
            if (m.kind == "popupmessage")
                popups.push_back(m);
        ASSERT_EQ(popups.size(), 1u) << testing::PrintToString(r.f.host.messages);
        EXPECT_EQ(popups[0].text.rfind(said(doubt), 0), 0u) << popups[0].text;
        // The panel shows no stream: paused faces, the data stopped.
        EXPECT_GE(r.f.observer.count("UIPause"), 1);
        EXPECT_EQ(r.f.link.lamps.getDataLink(), linkstatus::off);
        EXPECT_EQ(r.f.link.lamps.dataText(), "Data Stopped");
        EXPECT_NE(r.f.datamode, Globals::DAQmode::spooling);
        EXPECT_EQ(std::count(r.panel.calls.begin(), r.panel.calls.end(), "faces play") >
                      std::count(r.panel.calls.begin(), r.panel.calls.end(), "faces pause"),
                  false)
            << testing::PrintToString(r.panel.calls);
    }
}

INSTANTIATE_TEST_SUITE_P(Doubts, StreamGate,
                         ::testing::Values(Doubt::note, Doubt::noteUnshown, Doubt::calibrationError,
                                           Doubt::textWithoutNumber, Doubt::failedRead),
                         [](const auto& info) {
                             switch (info.param) {
                             case Doubt::note: return "aNoteStands";
                             case Doubt::noteUnshown: return "aNoteTheLampWasNotToldOf";
                             case Doubt::calibrationError: return "theCalibrationInError";
                             case Doubt::textWithoutNumber: return "aTextHoldingNoNumber";
                             case Doubt::failedRead: return "aFailedRead";
                             }
                             return "";
                         });

// Once the unit may be used again (the cell written whole), the same gate
// lets the stream start.
TEST(StreamGate, OpensOnceTheCellIsWrittenWhole)
{
    Roads r;
    r.streaming();
    bringIntoDoubt(r.f, Doubt::note);
    r.control.PauseData();
    EXPECT_FALSE(r.control.StreamData());
    r.f.link.sensor.notes().clear(r.f.sensor.id, SensorNotes::Cell::lrSlope);
    r.f.link.sensor.showAttention();
    ASSERT_TRUE(r.f.link.sensor.mayBeUsed());
    r.f.forget();
    EXPECT_TRUE(r.control.StreamData());
    EXPECT_EQ(r.f.sent(), Strings{"G"});
    EXPECT_TRUE(r.f.link.master.isStreaming());
    EXPECT_TRUE(r.f.host.messages.empty());
}

// A unit with a cell in doubt at the connection is said once there, by the
// connection itself, and no trial and no stream start.
TEST(StreamGate, TheConnectionStartsNoStreamOverANoteAndSaysItOnce)
{
    TempDir dir;
    dir.write(SensorNotes::kFileName, "Kavren sensor notes 1\n1234 lr partly 2E303035303030\n");
    LinkFixture f({}, dir.path());
    EXPECT_FALSE(f.connect());
    const Strings sent = f.sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "G"), 0);
    EXPECT_FALSE(f.link.master.isStreaming());
    EXPECT_EQ(f.host.messages.size(), 1u);
}

} // namespace
