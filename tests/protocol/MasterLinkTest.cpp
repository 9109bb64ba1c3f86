// The master unit's operations against the emulated units: the exact
// commands of a connection, what each failure leaves on the lamps and what
// is no longer sent, shut-down, the stream and laser commands, and the battery.
#include <gtest/gtest.h>

#include <memory>

#include "LinkFixture.h"
#include "record/SpoolStream.h"

namespace {

using emulator::FaultKind;

// The whole command sequence of a clean start, in order: the master unit's commands up to "T", the
// sensor unit's "K" reads, then "S", "T" and the "E" commands. Tests compare against it exactly,
// so a reordered or added command fails them.
const Strings kConnection{"s",     "U",     "S",     "B",     "R6",    "F90",   "T",  "KF 0", "K10 0",
                          "K11 0", "K12 1", "T",     "K14 6", "K1E 6", "K28 6", "K32 6", "S", "T",
                          "E0",    "E1",    "E2",    "E3",    "E6",    "E7",    "E8", "E9",   "EA"};

// One clean connection, checked four ways: the exact commands, what was read from the master unit,
// the lamp texts, and the sum of the clock's pauses.
TEST(PowerOn, SendsTheProtocolInOrderWithItsPauses)
{
    LinkFixture f;
    ASSERT_TRUE(f.connect());
    EXPECT_EQ(f.sent(), kConnection);
    EXPECT_EQ(f.master.mversion, 2);
    EXPECT_EQ(f.master.id, "KM2-00417");
    EXPECT_EQ(f.master.firmware, "Firmware 2.31");
    EXPECT_EQ(f.master.sampleTime, 0.01);
    // "B" answered on a version-2 unit: the reading is offset by 128.
    EXPECT_EQ(f.master.battReading, f.device.device.batteryReading() + 128);
    EXPECT_NEAR(f.master.getBatteryLevel(), 0.9, 0.02);
    // "Connecting..." is shown once, before the port is chosen.
    EXPECT_EQ(f.observer.starting("master"),
              (Strings{"master 1 Connecting...", "master 2 Kavren Connected", "master 2 Kavren Connected"}));
    EXPECT_EQ(f.observer.starting("sensor"),
              (Strings{"sensor 1 Reading Vizudad...", "sensor 1 Calibrating...", "sensor 2 Dorvan Ready"}));
    EXPECT_EQ(f.observer.calls.front(), "master 1 Connecting...");
    // The headless steps forward the cursor to the observer: it is switched to waiting once for
    // the whole start and put back to the arrow as the very last call.
    EXPECT_EQ(f.observer.count("wait cursor"), 1);
    EXPECT_EQ(f.observer.calls.back(), "arrow cursor");
    EXPECT_TRUE(f.live.doFirstCorrection) << "the sensor unit came up: the next stream zeroes its first frames";
    // A clean start raises no message box.
    EXPECT_TRUE(f.boxes().empty());
    // The pauses the protocol prescribes, and no others: 60 ms before the
    // banner and before and after "S", 100 ms in every command, 50 ms in every
    // block read, the sensor unit's 100 + 3 x 50 ms around its calibration
    // texts, 50 ms between "S" and "T", 250 ms before every byte read and 50
    // ms before the reference temperature.
    const double commands = 100.0 * (1 + 6 + 1 + 2 + 9);
    // 8 block reads at 50 ms each: 400 ms.
    const double blocks = 50.0 * 8;
    // 180 + 1900 + 400 + 250 + 50 + 2000 + 50 = 4830 ms.
    const double expected = 60 + 60 + 60 + commands + blocks + (100 + 3 * 50) + 50 + 250 * 8 + 50;
    EXPECT_EQ(f.waited(), expected);
    // Pins the arithmetic itself, so a changed term in the sum shows up here rather than only as a
    // mismatch against the clock.
    EXPECT_EQ(expected, 4830.0);
}

// With masterModel 1 the unit reports version 1: its id falls back to the port name, and its
// battery value is taken as it comes, without the 128 added on version 2.
TEST(PowerOn, AVersionOneUnitIsNamedByItsPortAndReadAsItCounts)
{
    emulator::DeviceConfig config;
    config.masterModel = 1;
    LinkFixture f(config);
    ASSERT_TRUE(f.connect());
    EXPECT_EQ(f.master.mversion, 1);
    EXPECT_EQ(f.master.id, LinkFixture::kPort);
    EXPECT_EQ(f.master.battReading, f.device.device.batteryReading());
}

// A failing step of the start-up: where the lamps stop, and that nothing of
// the later steps is sent.
struct StartUpFailure {
    // Shown by PrintTo and used as the generated test's name.
    const char* name;
    emulator::Fault fault;
    std::string master;
    std::string sensor; // empty: the sensor lamp is never touched
    // The final command on the port; with it the test proves that no command of a later step went
    // out.
    std::string lastCommand;
};

// Turns the console's fault words into a Fault and throws the parser's reason when they do not
// parse, so a mistyped case stops the suite instead of running with no fault.
emulator::Fault parsed(std::string_view words)
{
    std::string why;
    auto f = emulator::parseFault(words, &why);
    if (!f)
        throw std::invalid_argument(why);
    return *f;
}

// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const StartUpFailure& c, std::ostream* os) { *os << c.name; }

class StartUpFailures : public ::testing::TestWithParam<StartUpFailure> {};

TEST_P(StartUpFailures, StopTheStartUpWhereTheyHappen)
{
    const StartUpFailure& c = GetParam();
    LinkFixture f;
    // Values that no connection sets: they show whether a failed calibration overwrote these two
    // fields.
    f.sensor.AXCal1 = 9;
    f.sensor.lrcorrection = 3;
    f.device.fault(c.fault);
    EXPECT_FALSE(f.connect());
    EXPECT_EQ(f.observer.last("master"), c.master);
    EXPECT_EQ(f.observer.last("sensor"), c.sensor);
    EXPECT_EQ(f.sent().back(), c.lastCommand);
    // A prefix test: every master failure of the start leaves the lamp at state 4, and then the
    // battery reads as empty.
    if (c.master.rfind("master 4", 0) == 0) {
        EXPECT_EQ(f.master.getBatteryLevel(), 0.0);
    }
    // A failed calibration leaves what was read before it and touches nothing after.
    if (c.lastCommand == "K28 6") {
        // These two were read before "K28 6" failed and keep what the emulator gave.
        EXPECT_EQ(f.sensor.LRMCal1, 0.05);
        EXPECT_EQ(f.sensor.APMCal1, 0.1);
        EXPECT_EQ(f.sensor.AXCal1, 9.0);
        EXPECT_EQ(f.sensor.lrcorrection, 3.0);
    }
}

// The cases follow the start-up's order. The first six stop the master unit with the sensor lamp
// untouched. The last two fail after the master came up, which is why its lamp stays connected.
// They are built with aimedAt because their commands contain a blank.
INSTANTIATE_TEST_SUITE_P(
    Link, StartUpFailures,
    ::testing::Values(
        StartUpFailure{"noAnswerToS", parsed("noreply S"), "master 4 Start Error", "", "S"},
        StartUpFailure{"anEmptyBatteryTwice", parsed("value 0 B 2"), "master 4 Battery Check Error", "", "B"},
        StartUpFailure{"noAnswerToBTwice", parsed("noreply B 2"), "master 4 Battery Check Error", "", "B"},
        StartUpFailure{"noAnswerToTheRate", parsed("noreply R6"), "master 4 Sample Rate Error", "", "R6"},
        StartUpFailure{"noAnswerToTheFormat", parsed("noreply F90"), "master 4 Data Format Error", "", "F90"},
        StartUpFailure{"noAnswerToT", parsed("noreply T"), "master 4 Temp Comp Error", "", "T"},
        StartUpFailure{"theIdentityCannotBeRead", aimedAt(FaultKind::noReply, "K10 0"), "master 2 Kavren Connected",
                       "sensor 4 ID Error", "K10 0"},
        StartUpFailure{"aCalibrationTextCannotBeRead", aimedAt(FaultKind::noReply, "K28 6"),
                       "master 2 Kavren Connected", "sensor 4 Calibration Error", "K28 6"}),
    [](const auto& info) { return std::string(info.param.name); });

// A single empty answer to "B" is asked again. The second, normal answer sets the level, so the
// connection still succeeds.
TEST(PowerOn, AnEmptyBatteryIsAskedAgainOnce)
{
    LinkFixture f;
    f.device.fault("value 0 B");
    ASSERT_TRUE(f.connect());
    const Strings sent = f.sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "B"), 2);
    EXPECT_GT(f.master.getBatteryLevel(), 0.4);
}

// A connection whose "U" gets no answer still succeeds, without an identity. A later good one
// identifies the unit, and a later failed one keeps that identity.
TEST(PowerOn, AFailedIdentificationKeepsTheLastOne)
{
    LinkFixture f;
    f.device.fault("noreply U");
    ASSERT_TRUE(f.connect());
    // No identity was known yet, so none can be kept.
    EXPECT_EQ(f.master.mversion, cMaster::kNotIdentified);
    // Without an identity the battery is read as on a version-1 unit.
    EXPECT_EQ(f.master.battReading, f.device.device.batteryReading());
    ASSERT_TRUE(f.connect());
    EXPECT_EQ(f.master.mversion, 2);
    // The second failure, after a version was known: the version-2 identity survives it.
    f.device.fault("noreply U");
    ASSERT_TRUE(f.connect());
    EXPECT_EQ(f.master.mversion, 2);
}

// A rate code outside the enum is sent as "R6" with a 0.01 s sample time, the same as the default.
// For contrast, 150 Hz sends "R7" and 1/150 s.
TEST(PowerOn, AnUnknownRateCodeIsSentAsTheDefault)
{
    LinkFixture f;
    f.prefs.pSampleRate = static_cast<Globals::rate>(9);
    ASSERT_TRUE(f.connect());
    const Strings sent = f.sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "R6"), sent.end());
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "R9"), sent.end());
    EXPECT_EQ(f.master.sampleTime, 0.01);

    LinkFixture g;
    g.prefs.pSampleRate = Globals::rate::r150Hz;
    ASSERT_TRUE(g.connect());
    const Strings sentG = g.sent();
    EXPECT_NE(std::find(sentG.begin(), sentG.end(), "R7"), sentG.end());
    EXPECT_EQ(g.master.sampleTime, 1.0 / 150);
}

// A battery type outside the enum is written back into the preferences as nimh, and the level then
// reads as on the default connection.
TEST(PowerOn, AnUnknownBatteryTypeReadsAsRechargeable)
{
    LinkFixture f;
    f.prefs.pBattType = static_cast<Globals::batterytype>(7);
    ASSERT_TRUE(f.connect());
    EXPECT_EQ(f.prefs.pBattType, Globals::batterytype::nimh);
    EXPECT_NEAR(f.master.getBatteryLevel(), 0.9, 0.02);
}

// Power-off while collecting: the stream is stopped with "SD0" before "O", then the port closes,
// Bluetooth reads disconnected, the mode drops to idle and every lamp goes off.
TEST(PowerOff, StopsSendsOffAndClosesWithAllLampsOff)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    f.link.master.powerOFF();
    EXPECT_EQ(f.sent(), (Strings{"SD0", "O"}));
    EXPECT_FALSE(f.port.isOpen());
    EXPECT_FALSE(f.link.Bluetooth.connected);
    EXPECT_EQ(f.datamode, Globals::DAQmode::idle);
    EXPECT_EQ(f.master.getBatteryLevel(), 0.0);
    // The observer's exact order: the mode is reset before the data, sensor and master lamps go
    // off, and the battery and repaint come last.
    EXPECT_EQ(f.observer.calls, (Strings{"ResetSteps", "mode 2", "mode 0", "data 0 Data Stopped",
                                         "sensor 0 Vizudad Not Ready", "master 0 Power Off", "battery", "repaint"}));
    EXPECT_EQ(f.link.lamps.getMasterLink(), Globals::linkstatus::off);
    EXPECT_EQ(f.link.lamps.getSensorLink(), Globals::linkstatus::off);
    EXPECT_EQ(f.link.lamps.getDataLink(), Globals::linkstatus::off);
    EXPECT_FALSE(f.device.device.powered());
}

TEST(Reset, StartsAfreshOrStopsAtTheFirstFailure)
{
    // Each case names the command the unit leaves unanswered, the commands expected up to that
    // point, and whether a trial starts.
    struct Case {
        const char* silent; // "" for none
        Strings commands;
        bool newTrial;
    };
    // A silent "I" stops the reset at once and a silent "T" stops it after "T". With no fault, the
    // reset goes on past "U" and starts a trial.
    for (const Case& c : {Case{"I", {"I"}, false}, Case{"T", {"I", "T"}, false}, Case{"", {"I", "T", "U"}, true}}) {
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        if (*c.silent)
            f.device.fault(std::string("noreply ") + c.silent);
        f.link.master.reset();
        const Strings sent = f.sent();
        ASSERT_GE(sent.size(), c.commands.size());
        // Only a prefix is compared, because a reset that succeeds sends further commands after
        // "U".
        EXPECT_EQ(Strings(sent.begin(), sent.begin() + static_cast<long>(c.commands.size())), c.commands);
        // Whatever the outcome, a reset first turns the data and sensor lamps off, shows the
        // master initializing and switches to the wait cursor.
        EXPECT_EQ(Strings(f.observer.calls.begin(), f.observer.calls.begin() + 4),
                  (Strings{"data 0 Data Stopped", "sensor 0 Vizudad Not Ready", "master 1 Initializing", "wait cursor"}));
        EXPECT_EQ(f.observer.count("StartNewTrial"), c.newTrial ? 1 : 0);
        EXPECT_EQ(f.observer.calls.back(), "arrow cursor");
        if (!c.newTrial) {
            // On failure nothing follows the unanswered command, and the master lamp shows the
            // error state.
            EXPECT_EQ(sent, c.commands);
            EXPECT_EQ(f.observer.last("master"), "master 4 Error");
        }
    }
}

// The stop command: which one, and whether it waits for an answer.
struct StopCase {
    const char* name;
    // laser and wait are passed to stopData; streaming says whether a stream runs beforehand.
    bool laser, wait, streaming;
    std::string command;
    // True when the stop must take at least the emulator's 500 ms delay on the port clock.
    bool awaited;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopCommands : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopCommands, ChooseTheLaserAndWaitOnlyWhenNothingStreams)
{
    const StopCase& c = GetParam();
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.master.laserpowered = c.laser;
    if (c.streaming)
        f.link.master.startData(true);
    // A nonzero marker, so the test can see that stopping clears it.
    f.link.streamer.lastsampletime = 99;
    f.forget();
    // The emulator answers the stop command 500 ms late. Only a stop that waits for its answer
    // moves the port clock past that delay.
    f.device.fault("late 500ms " + c.command);
    const double start = f.port.nowMs();
    f.link.master.stopData(c.laser, c.wait);
    EXPECT_EQ(f.sent(), Strings{c.command});
    EXPECT_EQ(f.port.nowMs() - start >= 500, c.awaited);
    EXPECT_FALSE(f.link.streamer.isActive());
    EXPECT_FALSE(f.master.streaming);
    EXPECT_EQ(f.link.streamer.lastsampletime, 0);
    // The laser flag ends as the stop command chose: laser=true sends "SF0" and keeps it on,
    // laser=false sends "SD0" and leaves it off.
    EXPECT_EQ(f.master.laserpowered, c.laser);
}

// Waiting happens only in the case that asks for it with no stream running; a running stream
// overrides wait=true.
INSTANTIATE_TEST_SUITE_P(Link, StopCommands,
                         ::testing::Values(StopCase{"laserOnWhileStreaming", true, false, true, "SF0", false},
                                           StopCase{"laserOffWaitingNotStreaming", false, true, false, "SD0", true},
                                           StopCase{"aRunningStreamNeverWaits", false, true, true, "SD0", false},
                                           StopCase{"nothingStreamsNoWait", false, false, false, "SD0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Stream, StartDataRestartsTheStreamAfresh)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    // Stale state from an earlier stream, which the start must clear.
    f.live.packets = 40;
    f.clock.advanceMs(2000);
    f.port.arrive("old frames", 0);
    f.link.master.startData(false);
    EXPECT_TRUE(f.master.streaming);
    EXPECT_TRUE(f.link.streamer.isActive());
    // The reader runs every 100 ms.
    EXPECT_EQ(f.timer.periodMs, 100);
    EXPECT_FALSE(f.link.streamer.update);
    EXPECT_EQ(f.live.packets, 0);
    // The start time is taken from the clock's current ticks, here 2000 ms later than at
    // connection.
    EXPECT_EQ(f.master.goTime, f.clock.ticks());
    EXPECT_EQ(f.spoolReopens, 1);
    EXPECT_EQ(f.sent(), Strings{"G"});
    // Nothing waits for an answer to "G": the unit streams once the line has carried it.
    f.clock.advanceMs(1);
    f.port.peekAll();
    EXPECT_TRUE(f.device.device.streaming());
    // A second start sends "G" again and, with true, sets the streamer's update flag.
    f.link.master.startData(true);
    EXPECT_EQ(f.sent(), (Strings{"G", "G"}));
    EXPECT_TRUE(f.link.streamer.update);
}

TEST(Laser, SwitchingWhileStreamingStopsAndRestartsTheStream)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.link.master.startData(false);
    f.live.packets = 12;
    f.forget();
    // Switching the laser on mid-stream sends "SF0", waits for the answer, then sends "G" again
    // and resets the packet count.
    EXPECT_FALSE(f.link.master.toggleLaser());
    EXPECT_EQ(f.sent(), (Strings{"SF0", "G"}));
    // The stream starts again 100 ms after the unit answered.
    EXPECT_GE(f.port.commandTimesMs[1] - f.port.commandTimesMs[0], 100.0);
    EXPECT_LT(f.port.commandTimesMs[1] - f.port.commandTimesMs[0], 150.0);
    EXPECT_TRUE(f.master.laserpowered);
    EXPECT_TRUE(f.device.device.laserOn());
    EXPECT_TRUE(f.master.streaming);
    EXPECT_FALSE(f.link.streamer.update);
    EXPECT_EQ(f.live.packets, 0);
    EXPECT_EQ(f.observer.calls, (Strings{"sound laseronsnd", "laser on"}));
    // Already on: nothing happens.
    f.link.master.switchLaserON();
    EXPECT_EQ(f.sent().size(), 2u);
    // Off again, the stream still running.
    EXPECT_FALSE(f.link.master.toggleLaser());
    EXPECT_EQ(f.sent(), (Strings{"SF0", "G", "SD0", "G"}));
    EXPECT_EQ(Strings(f.observer.calls.begin() + 2, f.observer.calls.end()),
              (Strings{"sound laseroffsnd", "laser off"}));
    EXPECT_FALSE(f.device.device.laserOn());
    // Without a stream the laser switches and the stream stays off.
    f.link.master.stopData(false, false);
    f.port.commands.clear();
    f.link.master.toggleLaser();
    EXPECT_EQ(f.sent(), Strings{"SF0"});
    EXPECT_FALSE(f.master.streaming);
}

TEST(Laser, ACommandTheUnitDoesNotConfirmLeavesTheLaserAsItWas)
{
    struct Case {
        const char* fault;
        bool streaming;
        bool from; // the laser before the toggle
    };
    // Refused and unanswered commands, switching on and off, with and without a running stream.
    for (const Case& c : {Case{"refuse SF0", true, false}, Case{"refuse SF0", false, false},
                          Case{"noreply SF0", true, false}, Case{"noreply SF0", false, false},
                          Case{"refuse SD0", true, true}, Case{"noreply SD0", false, true}}) {
        SCOPED_TRACE(std::string(c.fault) + (c.streaming ? " streaming" : " stopped"));
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        if (c.from)
            f.link.master.switchLaserON();
        ASSERT_EQ(f.master.laserpowered, c.from);
        if (c.streaming)
            f.link.master.startData(true);
        // Three reader ticks, so the stream has run before the fault is set.
        f.stream(300);
        f.forget();
        f.device.fault(c.fault);
        f.link.master.toggleLaser();
        EXPECT_EQ(f.master.laserpowered, c.from);
        EXPECT_EQ(f.device.device.laserOn(), c.from);
        // On a failed switch the button is shown again in its old state and the host beeps once.
        EXPECT_EQ(f.observer.calls, Strings{c.from ? "laser on" : "laser off"});
        EXPECT_EQ(f.host.beeps, 1);
        EXPECT_EQ(f.master.streaming, c.streaming);
        // The next press tries the same switch again, and this time it is answered.
        f.link.master.toggleLaser();
        EXPECT_EQ(f.master.laserpowered, !c.from);
        EXPECT_EQ(f.device.device.laserOn(), !c.from);
        EXPECT_EQ(f.observer.last("laser"), !c.from ? "laser on" : "laser off");
    }
}

TEST(Laser, TheFlagFollowsEveryStop)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.link.master.switchLaserON();
    f.observer.calls.clear();
    // "SD0" is among power-off's commands, so the laser flag goes false and the first observer
    // call turns the laser button off.
    f.link.master.powerOFF();
    // "SD0" switched the laser off: the flag and the button say so.
    EXPECT_FALSE(f.master.laserpowered);
    EXPECT_EQ(f.observer.calls.front(), "laser off");
    ASSERT_TRUE(f.connected());
    // After reconnecting, the flag is off, so the next toggle switches the laser on with "SF0".
    f.link.master.toggleLaser();
    EXPECT_EQ(f.sent(), Strings{"SF0"});
}

TEST(Spooling, StoppingClosesTheStreamAndKeepsTheFile)
{
    // Discards every line; the test only follows who holds the stream.
    class Spool final : public SpoolStream {
    public:
        void writeLine(const std::string&) override {}
    };
    LinkFixture f;
    auto spool = std::make_shared<Spool>();
    f.live.spoolTOS = spool;
    f.live.spoolfile = "/tmp/kept.xls";
    f.datamode = Globals::DAQmode::spooling;
    f.link.master.stopspooling();
    EXPECT_FALSE(f.live.spoolTOS);
    // Only this test still holds the stream, so the record dropped its reference.
    EXPECT_EQ(spool.use_count(), 1L);
    EXPECT_EQ(f.live.spoolfile, std::filesystem::path("/tmp/kept.xls"));
    // Spooling stops, but collection goes on.
    EXPECT_EQ(f.datamode, Globals::DAQmode::collecting);
    EXPECT_EQ(f.observer.calls, (Strings{"ResetSteps", "mode 2"}));
}

TEST(Battery, EachStageIsAnnouncedInItsWords)
{
    LinkFixture f;
    // Each stage gives its own popup text at level 1, in the order the stages were given.
    f.link.master.batteryStage(cMaster::kBatteryVeryLow);
    f.link.master.batteryStage(cMaster::kBatteryLow);
    EXPECT_EQ(f.host.messages, (std::vector<FakeHost::Message>{{"popupmessage", 1, "Batteries very low."},
                                                              {"popupmessage", 1, "Batteries low."}}));
}

TEST(Battery, ExhaustedBatteriesPowerTheUnitOffBeforeSayingSo)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    // The emulator reports an empty battery while the stream runs.
    f.device.device.setBatteryLevel(0);
    f.link.master.startData(true);
    // A version-2 unit whose reading halves toward an empty battery: the
    // hundredth frame brings (0 + 128 + 128) / 2 = 128, 1.66 V, level 0.
    f.master.battReading = 128;
    f.stream(20000);
    // The exhausted stage is reported once, even though frames keep arriving until power-off.
    EXPECT_EQ(f.recordObserver.stages, std::vector<int64_t>{cMaster::kBatteryExhausted});
    // The stream is cut off on the hundredth frame.
    EXPECT_EQ(f.live.packets, 100);
    // After "G", the unit is stopped with "SD0" and switched off with "O" before the message
    // appears.
    EXPECT_EQ(f.sent(), (Strings{"G", "SD0", "O"}));
    EXPECT_FALSE(f.port.isOpen());
    EXPECT_FALSE(f.link.streamer.isActive());
    EXPECT_FALSE(f.device.device.powered());
    EXPECT_EQ(f.host.messages.back(), (FakeHost::Message{"popupmessage", 1, "Batteries exhausted."}));
    EXPECT_EQ(f.link.lamps.getMasterLink(), Globals::linkstatus::off);
    EXPECT_EQ(f.link.lamps.getSensorLink(), Globals::linkstatus::off);
    EXPECT_EQ(f.link.lamps.getDataLink(), Globals::linkstatus::off);
    EXPECT_EQ(f.observer.last("master"), "master 0 Power Off");
    EXPECT_TRUE(f.boxes().empty());
    // The reader then leaves the port alone.
    f.link.streamer.Event_Action();
    EXPECT_EQ(f.live.packets, 100);
}

TEST(Battery, ANewConnectionWarnsAfresh)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    // The state left by an earlier session, reset to fine by the next connection.
    f.master.batteryWarnState = cMaster::kBatteryExhausted;
    ASSERT_TRUE(f.connected());
    EXPECT_EQ(f.master.batteryWarnState, cMaster::kBatteryFine);
    // With the state reset, an empty reading yields a warning stage again.
    EXPECT_TRUE(f.master.agebattery(0, Globals::batterytype::nimh).has_value());
}

TEST(PanelCommands, PowerOffAndTemperatureOnlyEachWaitingUntilSent)
{
    struct Case {
        int code;
        std::string written;
    };
    // Code 0 writes "O", code 1 writes "T", each ended by a carriage return; code 5 writes
    // nothing.
    for (const Case& c : {Case{0, "O\r"}, Case{1, "T\r"}, Case{5, ""}}) {
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        // Only bytes written after the connection count.
        const auto before = f.port.written.size();
        f.link.master.SendCommand(static_cast<Globals::cmd>(c.code));
        EXPECT_EQ(f.port.written.substr(before), c.written) << c.code;
    }
}

} // namespace
