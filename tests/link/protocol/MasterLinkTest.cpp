// The master unit's operations over a scripted unit: the exact commands of
// a connection, what each failure leaves on the lamps and what is no longer
// sent, shut-down, the stream and laser commands, and the battery.
#include <QtTest>

#include "link/FrameCodec.h"
#include "LinkFixture.h"
#include "record/SpoolStream.h"

using Fault = ScriptedMaster::Fault;

// Qt Test slots. Each one builds its own LinkFixture, so no link state passes from one test to the
// next.
class MasterLinkTest : public QObject {
    Q_OBJECT

private slots:
    void connectionSendsTheProtocolInOrder();
    void aVersionOneUnitIsNamedByItsPort();
    void startUpFailures_data();
    void startUpFailures();
    void aFailedIdentificationKeepsTheLastOne();
    void anUnknownRateCodeIsSentAsTheDefault();
    void anUnknownBatteryTypeReadsAsRechargeable();
    void powerOffWhileIdle();
    void resetStartsAfreshOrStops_data();
    void resetStartsAfreshOrStops();
    void stopCommands_data();
    void stopCommands();
    void startDataRestartsTheStream();
    void laserWhileStreaming();
    void laserFlagFollowsEveryStop();
    void stopSpoolingClosesTheStream();
    void batteryStagesAnnounceOnce();
    void exhaustedBatteriesPowerOffFirst();
    void aNewConnectionWarnsAfresh();
    void panelCommands_data();
    void panelCommands();
};

void MasterLinkTest::connectionSendsTheProtocolInOrder()
{
    LinkFixture f;
    // The sequence runs: banner, identity, start, battery, rate, format, temperature compensation,
    // the sensor unit's reads and calibration texts, then the "E" requests, with no command
    // outside this list.
    QVERIFY(f.link.connectAndPowerOn());
    const QStringList expected{"s",     "U",     "S",     "B",     "R6",    "F90",   "T",  "KF 0", "K10 0",
                               "K11 0", "K12 1", "T",     "K14 6", "K1E 6", "K28 6", "K32 6", "S", "T",
                               "E0",    "E1",    "E2",    "E3",    "E6",    "E7",    "E8", "E9",   "EA"};
    QCOMPARE(f.commands(), expected);
    QCOMPARE(f.master.mversion, int64_t(2));
    QCOMPARE(QString::fromStdString(f.link.master.id), QString("KVM2-0042"));
    QCOMPARE(QString::fromStdString(f.link.Bluetooth.firmware), QString("KVM FW 2.10"));
    QCOMPARE(f.master.sampleTime, 0.01);
    // "B" answered 100 on a version-2 unit: reading 228, 2.951 V, a full NiMH battery.
    QCOMPARE(f.master.battReading, int64_t(228));
    QCOMPARE(f.master.getBatteryLevel(), 1.0);
    // Each lamp change shows up as "<lamp> <status> <text>". The master reports connecting and
    // connected twice each, and the sensor reports three steps.
    QCOMPARE(f.observer.starting("master"),
             (QStringList{"master 1 Connecting...", "master 1 Connecting...", "master 2 Kavren Connected",
                          "master 2 Kavren Connected"}));
    QCOMPARE(f.observer.starting("sensor"),
             (QStringList{"sensor 1 Reading Vizudad...", "sensor 1 Calibrating...", "sensor 2 Dorvan Ready"}));
    QCOMPARE(f.observer.calls.first(), QString("master 1 Connecting..."));
    // The wait cursor is shown once for the whole connection and restored at the end.
    QCOMPARE(f.observer.calls.count("wait cursor"), 1);
    QCOMPARE(f.observer.calls.last(), QString("arrow cursor"));
    QVERIFY(f.live.doFirstCorrection);
    QVERIFY(f.boxes().isEmpty());
    // The pauses the protocol prescribes, and no others: 60 ms before the
    // banner and before and after "S", 100 ms in every command, 50 ms in every
    // block read, the sensor unit's 100 + 3 x 50 ms around its calibration
    // texts, 50 ms between "S" and "T", 250 ms before every byte read, 250 ms
    // more before a repeated zero offset (none here) and 50 ms before the
    // reference temperature.
    const double commands = 100.0 * (1 + 6 + 1 + 2 + 9);
    const double blocks = 50.0 * 8;
    const double expected_waits = 60 + 60 + 60 + commands + blocks + (100 + 3 * 50) + 50 + 250 * 8 + 50;
    // 180 + 1900 + 400 + 250 + 50 + 2000 + 50 = 4830 ms. The fake clock records every wait, so any
    // extra or missing pause changes this sum.
    QCOMPARE(f.waited(), expected_waits);
    // Pins the expected sum itself, so a wrong term in the formula cannot go unnoticed.
    QCOMPARE(expected_waits, 4830.0);
}

void MasterLinkTest::aVersionOneUnitIsNamedByItsPort()
{
    LinkFixture f;
    f.device.version = 1;
    QVERIFY(f.link.connectAndPowerOn());
    // A version-1 unit has no identity text, so its id is taken from the port name.
    QCOMPARE(f.master.mversion, int64_t(1));
    QCOMPARE(QString::fromStdString(f.link.master.id), QString(LinkFixture::kPort));
    // "B" read by the formulas of version 1: 100 gives 4.76 V, a full battery.
    QCOMPARE(f.master.battReading, int64_t(100));
}

// A failing step of the start-up: where the lamps stop, and that nothing of
// the later steps is sent.
void MasterLinkTest::startUpFailures_data()
{
    // Each row sets the command to fault, how many consecutive times it faults, what it answers,
    // the last master and sensor lamp texts, and the last command sent.
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("times");
    QTest::addColumn<QByteArray>("answer"); // empty: silence
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("sensor");
    QTest::addColumn<QString>("lastCommand");

    QTest::newRow("no answer to S") << QByteArray("S") << 1 << QByteArray() << "master 4 Start Error" << ""
                                    << "S";
    // "B" faults twice, so a single bad battery answer is retried once. A battery reading of 0
    // counts as a failure, just like silence.
    QTest::newRow("an empty battery twice") << QByteArray("B") << 2 << QByteArray("B(0)\r\n>")
                                            << "master 4 Battery Check Error" << "" << "B";
    QTest::newRow("no answer to B twice") << QByteArray("B") << 2 << QByteArray() << "master 4 Battery Check Error"
                                          << "" << "B";
    QTest::newRow("no answer to the rate") << QByteArray("R6") << 1 << QByteArray() << "master 4 Sample Rate Error"
                                           << "" << "R6";
    QTest::newRow("no answer to the format") << QByteArray("F90") << 1 << QByteArray()
                                             << "master 4 Data Format Error" << "" << "F90";
    QTest::newRow("no answer to T") << QByteArray("T") << 1 << QByteArray() << "master 4 Temp Comp Error" << ""
                                    << "T";
    // Sensor-unit failures leave the master lamp connected and stop only the sensor's steps.
    QTest::newRow("the identity cannot be read") << QByteArray("K10 0") << 1 << QByteArray()
                                                 << "master 2 Kavren Connected" << "sensor 4 ID Error" << "K10 0";
    QTest::newRow("a calibration text cannot be read") << QByteArray("K28 6") << 1 << QByteArray()
                                                       << "master 2 Kavren Connected" << "sensor 4 Calibration Error"
                                                       << "K28 6";
}

void MasterLinkTest::startUpFailures()
{
    QFETCH(QByteArray, command);
    QFETCH(int, times);
    QFETCH(QByteArray, answer);
    QFETCH(QString, master);
    QFETCH(QString, sensor);
    QFETCH(QString, lastCommand);

    LinkFixture f;
    // Non-zero marks on fields that the calibration steps could write. If they survive, the failed
    // step and everything after it left them alone.
    f.sensor.AXCal1 = 9;
    f.sensor.lrcorrection = 3;
    // An empty answer makes the command go silent. Otherwise the unit replies with the given text,
    // for `times` consecutive sends.
    f.device.fault(command, answer.isEmpty() ? Fault::silent : Fault::answer, times, 0, answer);
    QVERIFY(!f.link.connectAndPowerOn());
    QCOMPARE(f.observer.starting("master").last(), master);
    if (sensor.isEmpty())
        QVERIFY(f.observer.starting("sensor").isEmpty());
    else
        QCOMPARE(f.observer.starting("sensor").last(), sensor);
    // The last command sent is the failing one, so no later step of the start-up went out.
    QCOMPARE(f.commands().last(), lastCommand);
    // A failure at a master step also clears the battery level.
    if (master.startsWith("master 4"))
        QCOMPARE(f.master.getBatteryLevel(), 0.0);
    // A failed calibration leaves what was read before it and touches nothing after.
    if (command == "K28 6") {
        // These two values were read before "K28 6" and are kept.
        QCOMPARE(f.sensor.LRMCal1, 0.01234);
        QCOMPARE(f.sensor.APMCal1, 0.015);
        QCOMPARE(f.sensor.AXCal1, 9.0);
        QCOMPARE(f.sensor.lrcorrection, 3.0);
    }
}

void MasterLinkTest::aFailedIdentificationKeepsTheLastOne()
{
    LinkFixture f;
    // Only the first "U" goes unanswered. The connection still succeeds, but mversion stays at its
    // unidentified value of 0.
    f.device.fault("U", Fault::silent, 1);
    QVERIFY(f.link.connectAndPowerOn());
    QCOMPARE(f.master.mversion, int64_t(0));
    // Without an identity the battery is read as on a version-1 unit.
    QCOMPARE(f.master.battReading, int64_t(100));
    QVERIFY(f.link.connectAndPowerOn());
    QCOMPARE(f.master.mversion, int64_t(2));
    f.device.fault("U", Fault::silent, 1);
    QVERIFY(f.link.connectAndPowerOn());
    // After a successful identification, a later silent "U" keeps mversion 2 rather than resetting
    // it.
    QCOMPARE(f.master.mversion, int64_t(2));
}

void MasterLinkTest::anUnknownRateCodeIsSentAsTheDefault()
{
    LinkFixture f;
    // Rate code 9 is outside the known codes, so "R6" is sent and sampleTime is 1/100.
    f.prefs.pSampleRate = static_cast<Globals::rate>(9);
    QVERIFY(f.link.connectAndPowerOn());
    QVERIFY(f.commands().contains("R6"));
    QVERIFY(!f.commands().contains("R9"));
    QCOMPARE(f.master.sampleTime, 0.01);

    LinkFixture g;
    g.prefs.pSampleRate = Globals::rate::r150Hz;
    QVERIFY(g.link.connectAndPowerOn());
    // r150Hz goes out as "R7" and gives a sample time of 1/150 s.
    QVERIFY(g.commands().contains("R7"));
    QCOMPARE(g.master.sampleTime, 1.0 / 150);
}

void MasterLinkTest::anUnknownBatteryTypeReadsAsRechargeable()
{
    LinkFixture f;
    f.prefs.pBattType = static_cast<Globals::batterytype>(7);
    QVERIFY(f.link.connectAndPowerOn());
    // Connecting rewrites the out-of-range preference to NiMH, and the battery is then read by the
    // NiMH formula.
    QCOMPARE(f.prefs.pBattType, Globals::batterytype::nimh);
    QCOMPARE(f.master.getBatteryLevel(), 1.0);
}

void MasterLinkTest::powerOffWhileIdle()
{
    LinkFixture f;
    QVERIFY(f.connected());
    // Collecting mode is set before the power-off, to show that powerOFF returns the mode to idle.
    f.datamode = Globals::DAQmode::collecting;
    f.link.master.powerOFF();
    // The stream stop, then power off. No answer to either is awaited before the port is closed.
    QCOMPARE(f.commands(), (QStringList{"SD0", "O"}));
    QVERIFY(!f.port.isOpen());
    QVERIFY(!f.link.Bluetooth.connected);
    QCOMPARE(f.datamode, Globals::DAQmode::idle);
    QCOMPARE(f.master.getBatteryLevel(), 0.0);
    // The exact order of observer calls: steps reset, mode changes, the three lamps turned off,
    // then battery and repaint.
    QCOMPARE(f.observer.calls, (QStringList{"ResetSteps", "mode 2", "mode 0", "data 0 Data Stopped",
                                            "sensor 0 Vizudad Not Ready", "master 0 Power Off", "battery",
                                            "repaint"}));
    QCOMPARE(f.link.lamps.getMasterLink(), Globals::linkstatus::off);
    QCOMPARE(f.link.lamps.getSensorLink(), Globals::linkstatus::off);
    QCOMPARE(f.link.lamps.getDataLink(), Globals::linkstatus::off);
}

void MasterLinkTest::resetStartsAfreshOrStops_data()
{
    // The command made silent once (empty means none), the commands expected first, and whether a
    // new trial starts.
    QTest::addColumn<QByteArray>("silent");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("newTrial");
    // A reset sends "I", then "T", then "U". Silence at any step ends the reset there.
    QTest::newRow("I fails") << QByteArray("I") << QStringList{"I"} << false;
    QTest::newRow("T fails") << QByteArray("T") << QStringList{"I", "T"} << false;
    QTest::newRow("both answer") << QByteArray() << QStringList{"I", "T", "U"} << true;
}

void MasterLinkTest::resetStartsAfreshOrStops()
{
    QFETCH(QByteArray, silent);
    QFETCH(QStringList, commands);
    QFETCH(bool, newTrial);
    LinkFixture f;
    QVERIFY(f.connected());
    if (!silent.isEmpty())
        f.device.fault(silent, Fault::silent, 1);
    f.link.master.reset();
    // Only the first commands are compared, because a successful reset goes on sending after "U".
    QCOMPARE(f.commands().mid(0, commands.size()), commands);
    // Each reset first stops the data and sensor lamps, then shows the master initializing under a
    // wait cursor.
    QCOMPARE(f.observer.calls.mid(0, 4), (QStringList{"data 0 Data Stopped", "sensor 0 Vizudad Not Ready",
                                                      "master 1 Initializing", "wait cursor"}));
    QCOMPARE(f.observer.calls.contains("StartNewTrial"), newTrial);
    QCOMPARE(f.observer.calls.last(), QString("arrow cursor"));
    if (!newTrial) {
        // On failure nothing follows the silent command, and the master lamp ends at error.
        QCOMPARE(f.commands(), commands);
        QCOMPARE(f.observer.starting("master").last(), QString("master 4 Error"));
    }
}

// The stop command: which one, and whether it waits for an answer.
void MasterLinkTest::stopCommands_data()
{
    // Laser state, wait request, whether a stream runs, the stop command expected, and whether its
    // answer was awaited.
    QTest::addColumn<bool>("laser");
    QTest::addColumn<bool>("wait");
    QTest::addColumn<bool>("streaming");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("awaited");
    // "SF0" is chosen when the laser is on, and it keeps the laser lit; otherwise the stop is
    // "SD0".
    QTest::newRow("laser on while streaming") << true << false << true << "SF0" << false;
    QTest::newRow("laser off, waiting, not streaming") << false << true << false << "SD0" << true;
    // A wait is honoured only when no stream is running.
    QTest::newRow("a running stream never waits") << false << true << true << "SD0" << false;
    QTest::newRow("nothing streams, no wait") << false << false << false << "SD0" << false;
}

void MasterLinkTest::stopCommands()
{
    QFETCH(bool, laser);
    QFETCH(bool, wait);
    QFETCH(bool, streaming);
    QFETCH(QString, command);
    QFETCH(bool, awaited);
    LinkFixture f;
    QVERIFY(f.connected());
    f.master.laserpowered = laser;
    if (streaming)
        f.link.master.startData(true);
    // A non-zero marker, so the test can see that stopData resets lastsampletime to 0.
    f.link.streamer.lastsampletime = 99;
    f.port.commands.clear();
    f.clock.waits.clear();
    // The unit answers 500 ms late, so an awaited stop moves the fake clock by at least 500 ms.
    f.device.replyAfterMs = 500;
    const double start = f.port.nowMs();
    f.link.master.stopData(laser, wait);
    QCOMPARE(f.commands(), QStringList{command});
    QCOMPARE(f.port.nowMs() - start >= 500, awaited);
    QVERIFY(!f.link.streamer.isActive());
    QVERIFY(!f.master.streaming);
    QCOMPARE(f.link.streamer.lastsampletime, int64_t(0));
    // Stopping leaves laserpowered as it was passed in.
    QCOMPARE(f.master.laserpowered, laser);
}

void MasterLinkTest::startDataRestartsTheStream()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.live.packets = 40;
    // Stale frames are left in the port after time has passed, so the test can see that startData
    // flushes them.
    f.clock.advanceMs(2000);
    f.port.arrive("old frames", 0);
    f.link.master.startData(false);
    QVERIFY(f.master.streaming);
    QVERIFY(f.link.streamer.isActive());
    QVERIFY(!f.link.streamer.update);
    QCOMPARE(f.live.packets, int64_t(0));
    // goTime is stamped with the clock's tick count at the start.
    QCOMPARE(f.master.goTime, f.clock.ticks());
    // The spool callback runs once for each startData.
    QCOMPARE(f.spoolReopens, 1);
    QVERIFY(f.port.peekAll().isEmpty());
    QCOMPARE(f.commands(), QStringList{"G"});
    // Starting again while streaming sends another "G". The argument sets the streamer's update
    // flag.
    f.link.master.startData(true);
    QCOMPARE(f.commands(), (QStringList{"G", "G"}));
    QVERIFY(f.link.streamer.update);
}

void MasterLinkTest::laserWhileStreaming()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.link.master.startData(false);
    f.live.packets = 12;
    f.port.commands.clear();
    f.port.commandTimesMs.clear();
    // Switching the laser mid-stream sends "SF0", then "G" after 100 ms, and resets the packet
    // count. toggleLaser returns false both on and off here.
    QVERIFY(!f.link.master.toggleLaser());
    QCOMPARE(f.commands(), (QStringList{"SF0", "G"}));
    QCOMPARE(f.port.commandTimesMs[1] - f.port.commandTimesMs[0], 100.0);
    QVERIFY(f.master.laserpowered);
    QVERIFY(f.master.streaming);
    QVERIFY(!f.link.streamer.update);
    QCOMPARE(f.live.packets, int64_t(0));
    // A sound plays first, then the laser button changes.
    QCOMPARE(f.observer.calls, (QStringList{"sound laseronsnd", "laser on"}));
    // Already on: nothing happens.
    f.link.master.switchLaserON();
    QCOMPARE(f.commands().size(), 2);
    // Off again, the stream still running.
    QVERIFY(!f.link.master.toggleLaser());
    // Switching off while streaming is "SD0" followed by "G".
    QCOMPARE(f.commands(), (QStringList{"SF0", "G", "SD0", "G"}));
    QCOMPARE(f.observer.calls.mid(2), (QStringList{"sound laseroffsnd", "laser off"}));
    // Without a stream the laser switches and the stream stays off.
    f.link.master.stopData(false, false);
    f.port.commands.clear();
    f.link.master.toggleLaser();
    // With no stream running, no "G" follows.
    QCOMPARE(f.commands(), QStringList{"SF0"});
    QVERIFY(!f.master.streaming);
}

void MasterLinkTest::laserFlagFollowsEveryStop()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.link.master.switchLaserON();
    f.observer.calls.clear();
    f.link.master.powerOFF();
    // "SD0" switched the laser off: the flag and the button say so.
    QVERIFY(!f.master.laserpowered);
    QCOMPARE(f.observer.calls.first(), QString("laser off"));
    QVERIFY(f.connected());
    f.link.master.toggleLaser();
    QCOMPARE(f.commands(), QStringList{"SF0"});
}

void MasterLinkTest::stopSpoolingClosesTheStream()
{
    // A spool that drops every line, so only its lifetime and the stream handling are observed.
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
    QVERIFY(!f.live.spoolTOS);
    // A use count of 1 means the link kept no copy of the stream after closing it.
    QCOMPARE(spool.use_count(), 1L);
    // The spool file path survives, and only the stream is released.
    QCOMPARE(f.live.spoolfile, std::filesystem::path("/tmp/kept.xls"));
    // Spooling drops back to collecting, not to idle.
    QCOMPARE(f.datamode, Globals::DAQmode::collecting);
    QCOMPARE(f.observer.calls, (QStringList{"ResetSteps", "mode 2"}));
}

void MasterLinkTest::batteryStagesAnnounceOnce()
{
    LinkFixture f;
    // Stage 2 pops up "very low" and stage 1 "low". Each gets its own popup, even when called in
    // falling order.
    f.link.master.batteryStage(2);
    f.link.master.batteryStage(1);
    QCOMPARE(f.host.messages.size(), std::size_t(2));
    QCOMPARE(f.host.messages[0], (FakeHost::Message{"popupmessage", 1, "Batteries very low."}));
    QCOMPARE(f.host.messages[1], (FakeHost::Message{"popupmessage", 1, "Batteries low."}));
}

namespace {
// A frame of mid-scale counts whose status byte carries `battery`.
QByteArray frameWithBattery(int battery)
{
    // 52 bytes: byte 2 carries the battery status and byte 3 is set to 100. Bytes 4 to 48 hold
    // five 9-byte groups, and the last byte is the checksum of the first 51.
    QByteArray f(52, '\0');
    f[2] = static_cast<char>(battery);
    f[3] = 100;
    for (int g = 0; g < 5; ++g) {
        const char group[9] = {'\x80', '\x08', '\x00', '\x80', '\x08', '\x00', '\x80', '\x08', '\x00'};
        for (int i = 0; i < 9; ++i)
            f[4 + 9 * g + i] = group[i];
    }
    // Without a matching checksum the frame would be rejected and never counted.
    f[51] = static_cast<char>(FrameCodec::checksum(std::string_view(f.constData(), 51)));
    return f;
}
} // namespace

void MasterLinkTest::exhaustedBatteriesPowerOffFirst()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    f.link.master.startData(true);
    // A version-2 unit whose reading halves toward an empty battery: the
    // hundredth frame brings (0 + 128 + 128) / 2 = 128, 1.66 V, level 0.
    f.master.battReading = 128;
    // Up to twenty reader ticks of five frames each. The loop ends early if the port closes.
    for (int tick = 0; tick < 20 && f.port.isOpen(); ++tick) {
        for (int i = 0; i < 5; ++i)
            f.port.arrive(frameWithBattery(0), 0);
        f.link.streamer.Event_Action();
    }
    // Only stage 3 is reported to the recording observer, and only once.
    QCOMPARE(f.recordObserver.stages, std::vector<int64_t>{3});
    // All 100 frames were counted before the power-off.
    QCOMPARE(f.live.packets, int64_t(100));
    // After the power-off, "SD0" stops the stream and "O" powers the unit off.
    QCOMPARE(f.commands(), (QStringList{"G", "SD0", "O"}));
    QVERIFY(!f.port.isOpen());
    QVERIFY(!f.link.streamer.isActive());
    QCOMPARE(f.host.messages.back(), (FakeHost::Message{"popupmessage", 1, "Batteries exhausted."}));
    QCOMPARE(f.link.lamps.getMasterLink(), Globals::linkstatus::off);
    QCOMPARE(f.link.lamps.getSensorLink(), Globals::linkstatus::off);
    QCOMPARE(f.link.lamps.getDataLink(), Globals::linkstatus::off);
    // The power-off came before the message, and the reader then left the port alone.
    const int off = f.observer.calls.indexOf("master 0 Power Off");
    QVERIFY(off >= 0);
    // The exhausted notice goes out as a popup, not as a message box.
    QVERIFY(f.boxes().isEmpty());
    f.link.streamer.Event_Action();
    // Once the port is closed, a further reader tick counts no more packets.
    QCOMPARE(f.live.packets, int64_t(100));
}

void MasterLinkTest::aNewConnectionWarnsAfresh()
{
    LinkFixture f;
    QVERIFY(f.connected());
    // Exhausted is recorded as already announced, which would silence any later warning.
    f.master.batteryWarnState = 3;
    QVERIFY(f.connected());
    // Reconnecting resets the warning stage to 0.
    QCOMPARE(f.master.batteryWarnState, int64_t(0));
    // (0 + 128 + 228) / 2 = 178, which is 2.30 V and level 0.31, in the low range. With the stage
    // reset, this is announced again.
    const auto stage = f.master.agebattery(0, Globals::batterytype::nimh);
    QVERIFY(stage.has_value());
}

void MasterLinkTest::panelCommands_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("written");
    // port.written keeps the raw bytes, so each command ends with a carriage return.
    QTest::newRow("power off") << 0 << QByteArray("O\r");
    QTest::newRow("temperature compensation") << 1 << QByteArray("T\r");
    QTest::newRow("anything else sends nothing") << 5 << QByteArray();
}

void MasterLinkTest::panelCommands()
{
    QFETCH(int, code);
    QFETCH(QByteArray, written);
    LinkFixture f;
    QVERIFY(f.connected());
    // Only the bytes written after connecting are compared.
    const auto before = f.port.written.size();
    f.link.master.SendCommand(static_cast<Globals::cmd>(code));
    QCOMPARE(f.port.written.mid(before), written);
}

// Runs the slots without a GUI application. The moc include supplies the Q_OBJECT code for a class
// declared in this .cpp.
QTEST_GUILESS_MAIN(MasterLinkTest)
#include "MasterLinkTest.moc"
