// Whole scenarios against the emulated units on the stepped clock, where
// real time adds nothing: a client who stands and walks into the live
// record, falling batteries, and the named faults of a connection and of a
// stream. The real pseudo-terminal keeps only the few scenarios that need it
// (tests/link/qt/DeviceTest).
#include <gtest/gtest.h>

#include <algorithm>

#include "LinkFixture.h"
#include "PanelOverLink.h"
#include "control/RecordingControl.h"
#include "record/Zeroing.h"

namespace {

// Streams (stepped) until `done` or `limitMs` of stream have passed.
template <typename Done>
bool streamUntil(LinkFixture& f, Done done, double limitMs)
{
    for (double t = 0; t < limitMs && f.timer.isActive(); t += cStreamer::kPeriodMs) {
        if (done())
            return true;
        f.stream(cStreamer::kPeriodMs);
    }
    return done();
}

bool said(const LinkFixture& f, const std::string& text)
{
    return std::any_of(f.host.messages.begin(), f.host.messages.end(),
                       [&](const FakeHost::Message& m) { return m.text == text; });
}

TEST(Scenario, AClientStandsThenWalksSixStepsIntoTheLiveRecord)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    f.live.bodywt = 70;
    f.link.master.startData(true);
    ASSERT_TRUE(streamUntil(f, [&] { return f.live.StanceComplete >= 6; }, 60000));
    EXPECT_EQ(f.observer.count("data lamp yellow"), 0) << "every frame arrived whole and in time";
    EXPECT_GE(f.recordObserver.rtUpdates, 6);
    EXPECT_EQ(f.link.lamps.dataText(), "Usable Steps = 6");
    EXPECT_EQ(f.link.lamps.getDataLink(), Globals::linkstatus::ready);
    f.link.master.stopData(false, false);
    EXPECT_EQ(f.sent(), (Strings{"G", "SD0"}));
    // Nothing waits for an answer to the stop: the unit stops once the line has carried it.
    f.clock.advanceMs(1);
    f.port.peekAll();
    EXPECT_FALSE(f.device.device.streaming());
}

TEST(Scenario, FallingBatteriesAreAnnouncedStageByStageWhileTheStreamGoesOn)
{
    // 150 samples a second: the battery is read from every hundredth frame,
    // that is every 6.7 s.
    emulator::DeviceConfig config;
    config.batteryLevel = 0.30;
    LinkFixture f(config);
    f.prefs.pSampleRate = Globals::rate::r150Hz;
    ASSERT_TRUE(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    f.link.master.startData(true);
    EXPECT_TRUE(streamUntil(f, [&] { return said(f, "Batteries low."); }, 12000));
    f.device.device.setBatteryLevel(0);
    EXPECT_TRUE(streamUntil(f, [&] { return said(f, "Batteries very low."); }, 12000));
    EXPECT_EQ(f.recordObserver.stages, (std::vector<int64_t>{cMaster::kBatteryLow, cMaster::kBatteryVeryLow}));
    EXPECT_TRUE(f.port.isOpen());
    EXPECT_TRUE(f.master.streaming);
    EXPECT_TRUE(f.link.streamer.isActive());
}

// A fault armed before the connection, and where the connection ends.
struct ConnectionFault {
    const char* name;
    const char* fault;
    bool up;
    std::string master;
    std::string sensor; // "": the sensor lamp is never touched
    Strings boxes;
    double maxSeconds; // of stepped time
};

void PrintTo(const ConnectionFault& c, std::ostream* os) { *os << c.name; }

class ConnectionFaults : public ::testing::TestWithParam<ConnectionFault> {};

TEST_P(ConnectionFaults, EndTheConnectionWhereTheyStrike)
{
    const ConnectionFault& c = GetParam();
    LinkFixture f;
    f.device.fault(c.fault);
    EXPECT_EQ(f.connect(), c.up);
    EXPECT_EQ(f.observer.last("master"), c.master);
    EXPECT_EQ(f.observer.last("sensor"), c.sensor);
    EXPECT_EQ(f.boxes(), c.boxes);
    // Every wait ended.
    EXPECT_LE(f.port.nowMs(), c.maxSeconds * 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Link, ConnectionFaults,
    ::testing::Values(
        ConnectionFault{"noAnswerToS", "noreply S", false, "master 4 Start Error", "", {}, 3},
        ConnectionFault{"noSensorUnit", "nosensor always", false, "master 4 Start Error", "",
                        {"Dorvan not connected."}, 3},
        ConnectionFault{"aTransducerFault", "xducer always", false, "master 4 Start Error", "",
                        {"Dorvan not connected."}, 3},
        ConnectionFault{"theBatteryRefused", "refuse B always", false, "master 4 Battery Check Error", "", {}, 3},
        ConnectionFault{"aLateBatteryAnswer", "late 2s B", true, "master 2 Kavren Connected",
                        "sensor 2 Dorvan Ready", {}, 10},
        // One message: the link's, then what the connection could not read.
        ConnectionFault{"aBlockReadThatStalls", "stall K", false, "master 2 Kavren Connected", "sensor 4 ID Error",
                        {"Communication time out.\n\nThe sensor unit could not be read whole at this connection, "
                         "and is not used until it is: connect it again.\nNot read: model, revision, calibration "
                         "number, serial number, LR Coefficient A, AP Coefficient A, AX Coefficient A, Skew "
                         "Coefficient, LR offset, AP offset, AX offset, reference temperature, temperature "
                         "coefficient."},
                        15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scenario, BadChecksumsTurnTheDataLampYellowUntilTheNextGoodFrame)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    f.link.master.startData(true);
    f.stream(1000);
    f.device.fault("badsum 3");
    f.stream(1000);
    EXPECT_EQ(f.observer.count("data lamp yellow"), 3);
    const int64_t after = f.live.packets;
    f.stream(1000);
    EXPECT_GE(f.live.packets, after + 10);
    EXPECT_EQ(f.observer.count("data lamp yellow"), 3);
    EXPECT_EQ(f.observer.calls.back().rfind("data 2 ", 0), 0u) << "green again with the next good frame";
}

TEST(Scenario, GarbageOnTheLineIsDroppedAndTheStreamFoundAgain)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    f.link.master.startData(true);
    f.stream(1000);
    const int64_t before = f.live.packets;
    f.device.fault("garbage 300");
    f.stream(3000);
    EXPECT_GT(f.live.packets, before + 20);
    EXPECT_TRUE(f.port.isOpen());
    EXPECT_TRUE(f.link.streamer.isActive());
}

TEST(Scenario, ADroppedLinkSilencesTheStreamAndACommandGivesUpKeepingTheRecord)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    f.link.master.startData(true);
    f.stream(1000);
    f.device.fault("drop");
    f.stream(500);
    const int64_t kept = f.live.packets;
    f.stream(1000);
    EXPECT_EQ(f.live.packets, kept) << "nothing arrives";
    const double start = f.port.nowMs();
    f.link.master.checkBattery();
    EXPECT_LE(f.port.nowMs() - start, 100 + 1500 + 2);
    EXPECT_EQ(f.master.getBatteryLevel(), 0.0);
    EXPECT_EQ(f.live.packets, kept);
    EXPECT_TRUE(f.port.isOpen()) << "a silent link is no lost port";
    f.device.device.restoreLink(f.device.now());
    EXPECT_TRUE(f.link.Bluetooth.cmd("B"));
}

// A client who leans on the prosthesis while standing (the whole body weight
// on it, the load line 8 cm anterior and 4 cm to the side): about 55 and 27 Nm.
emulator::DeviceConfig leaningClient()
{
    emulator::DeviceConfig config;
    config.routine = false; // the foot does only what the test says
    config.gait.bodyWeightKg = 70;
    config.gait.standingShare = 1.0;
    config.gait.alignment = {8, 4};
    return config;
}

struct ZeroScene {
    LinkFixture f{leaningClient()};
    PanelOverLink panel{f};
    ControlPanel::RecordingControl control{panel, panel, f.live, f.host};

    // Connected, the first frames of the stream zeroed with the client as
    // `standing` says.
    void connectAndStream(bool standing)
    {
        if (standing)
            f.device.device.stand();
        ASSERT_TRUE(f.connected());
        f.live.bodywt = 70;
        f.link.master.setdatamode(Globals::DAQmode::collecting);
        f.link.master.startData(true);
        f.stream(1000);
    }
    bool alerted() const
    {
        return std::any_of(f.host.messages.begin(), f.host.messages.end(),
                           [](const FakeHost::Message& m) { return m.kind == "alert"; });
    }
    // Reset Zero pressed, then the client walks: whether steps are found.
    bool walksAfterAZero()
    {
        f.device.device.walk();
        return streamUntil(f, [&] { return f.live.StanceComplete >= 3; }, 30000);
    }
};

// Connected while the client stood on the limb: the connection takes no
// zero of the loaded limb and says so once, with what to do; the foot lifted
// reads no load (not the standing load turned round), the recording says it
// is not zeroed, and Reset Zero with the load off takes the zero, after
// which the walk has its steps.
TEST(Scenario, ConnectedWhileTheClientStandsNoZeroIsTakenUntilResetZeroWithTheLoadOff)
{
    ZeroScene z;
    z.connectAndStream(true);
    ASSERT_EQ(z.f.host.messages.size(), 1u);
    EXPECT_EQ(z.f.host.messages[0], (FakeHost::Message{"popupmessage", 1, Zeroing::kConnectionZeroRefused}));
    EXPECT_TRUE(z.f.link.master.isStreaming()) << "the figures go on, said not to be zeroed";
    EXPECT_EQ(z.f.link.lamps.dataText(), "Looking For Steps... (Not Zeroed)");
    z.f.device.device.lift();
    z.f.stream(1000);
    // What the live view shows of the lifted foot: no load.
    EXPECT_TRUE(ControlPanel::zeroAllowed(z.f.live.LRval[0], z.f.live.APval[0]))
        << z.f.live.LRval[0] << ", " << z.f.live.APval[0];
    EXPECT_FALSE(z.f.sensor.zeroed);

    z.control.zero();
    EXPECT_EQ(z.f.host.messages.size(), 1u) << "nothing more said";
    EXPECT_EQ(z.panel.sounds, (std::vector<std::string>{"Arrow"}));
    EXPECT_TRUE(z.f.sensor.zeroed);
    EXPECT_TRUE(z.f.link.master.isStreaming());
    z.f.stream(500);
    EXPECT_EQ(z.f.link.lamps.dataText(), "Looking For Steps...");
    EXPECT_TRUE(z.walksAfterAZero());
}

// Connected again (Re-Initialize) while the client stands: the zero of the
// earlier connection does not count for this one, and no new one is taken
// from the loaded limb; the same when the unit was swapped meanwhile.
TEST(Scenario, ReconnectedWhileTheClientStandsKeepsNoEarlierZeroAndTakesNoNewOne)
{
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "another unit" : "the same unit");
        ZeroScene z;
        z.connectAndStream(false);
        ASSERT_TRUE(z.f.sensor.zeroed);
        ASSERT_TRUE(z.f.host.messages.empty());
        z.f.device.device.stand();
        z.f.stream(1000);
        if (swapped) // another serial number on the line: 4321
            z.f.device.device.writeMemory(0x12, std::string("\x10\xE1", 2));
        z.f.link.master.stopData(false, false);
        z.f.link.master.reset();
        z.f.link.master.startData(true);
        z.f.stream(1000);
        ASSERT_EQ(z.f.host.messages.size(), 1u);
        EXPECT_EQ(z.f.host.messages[0].text, Zeroing::kConnectionZeroRefused);
        EXPECT_FALSE(z.f.sensor.zeroed);
        EXPECT_EQ(z.f.sensor.id, swapped ? 4321 : 1234);
        EXPECT_EQ(z.f.sensor.axcorrection, 0) << "nothing of the standing load taken";
        z.f.device.device.lift();
        z.f.stream(1000);
        EXPECT_LT(z.f.live.AXval[0], 1.5) << "the lifted limb reads no load";
        z.control.zero();
        EXPECT_TRUE(z.f.sensor.zeroed);
        EXPECT_TRUE(z.walksAfterAZero());
    }
}

// A limb that really carries the load is refused, with what to do; done as
// said (the load off, Reset Zero again, though the data stopped), the zero
// is taken, the data that the refusal stopped runs again, and the walk has
// its steps without another button pressed.
TEST(Scenario, ResetZeroOnALoadedLimbIsRefusedAndTakenOnceTheLoadIsOff)
{
    ZeroScene z;
    z.connectAndStream(false);
    const double apZero = z.f.sensor.apcorrection;
    z.f.device.device.stand();
    z.f.stream(1000);

    z.control.zero();
    ASSERT_EQ(z.f.host.messages.size(), 1u);
    EXPECT_EQ(z.f.host.messages[0],
              (FakeHost::Message{"alert", 1,
                                 "Cannot rezero with Dorvan loading so far out of range. Data stopped. "
                                 "Take the load off the limb, then press Reset Zero again."}));
    EXPECT_FALSE(z.f.link.master.isStreaming());
    EXPECT_EQ(z.f.sensor.apcorrection, apZero) << "the zero is left as it was";
    EXPECT_TRUE(z.panel.sounds.empty());

    z.f.device.device.lift();
    z.f.host.messages.clear();
    z.f.forget();
    z.control.zero();
    EXPECT_FALSE(z.alerted());
    EXPECT_EQ(z.panel.sounds, (std::vector<std::string>{"Arrow"}));
    EXPECT_EQ(z.f.sent(), (Strings{"S", "T", "M", "G"})) << "the unit read afresh, once, then streaming again";
    EXPECT_TRUE(z.f.link.master.isStreaming());
    EXPECT_TRUE(z.walksAfterAZero());
}

// Without a stream, a poll whose answer lost or garbled a count is no
// reading: it is said, nothing is zeroed, and no arrow sounds.
TEST(Scenario, ResetZeroOnAGarbledPollZeroesNothing)
{
    for (const char* fault : {"field missing", "field garbled"}) {
        SCOPED_TRACE(fault);
        ZeroScene z;
        z.connectAndStream(false);
        z.control.PauseData();
        const double lr = z.f.sensor.lrcorrection, ap = z.f.sensor.apcorrection, ax = z.f.sensor.axcorrection;
        z.f.host.messages.clear();
        z.f.forget();
        z.f.device.fault(fault);
        z.control.zero();
        EXPECT_EQ(z.f.sent(), (Strings{"S", "T", "M"}));
        ASSERT_EQ(z.f.host.messages.size(), 1u);
        EXPECT_EQ(z.f.host.messages[0].text.rfind("Unable to read Dorvan. Its reading \"", 0), 0u)
            << z.f.host.messages[0].text;
        EXPECT_EQ(z.f.sensor.lrcorrection, lr);
        EXPECT_EQ(z.f.sensor.apcorrection, ap);
        EXPECT_EQ(z.f.sensor.axcorrection, ax) << "a lost axial count is no load of 200 kg";
        EXPECT_TRUE(z.panel.sounds.empty());
    }
}

} // namespace
