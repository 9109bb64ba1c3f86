// The real link (QSerialPort over a pseudo-terminal) against the device
// emulator, in real time: only what real time and a real port show. The
// whole connection with its pauses, a stream into the live record until six
// steps with the laser switched while it runs, and a port that goes away
// under the link. Every other scenario runs on the stepped clock
// (tests/protocol).
#include <QtTest>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include "protocol/BatteryForwarder.h"
#include "protocol/HeadlessConnection.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "protocol/DeviceLink.h"
#include "link/qt/PlatformPorts.h"
#include "link/qt/QtSerialPort.h"
#include "link/qt/QtStreamTimer.h"
#include "record/cData.h"
#include "shell/Clock.h"
#include "shell/cPrefs.h"
#include "support/FakeHost.h"
#include "support/qt/EmulatorProcess.h"
#include "support/RecordingLinkObserver.h"

namespace {

using Emulator = EmulatorProcess;

// The computer's clock, summing the pauses the link asks of it.
class PauseCountingClock final : public Clock {
public:
    double microseconds() override { return real_.microseconds(); }
    int64_t ticks() override { return real_.ticks(); }
    void wait(double ms) override
    {
        if (ms > 0)
            paused += ms;
        real_.wait(ms);
    }
    double paused = 0;

private:
    SteadyClock real_;
};

// The application's shared objects and the real link, on one emulator.
struct Rig {
    explicit Rig(const QString& device)
        : commands(CommandParts{port, clock, host, observer, prefs, master, sensor, platformPortNames}),
          live(RecordContext{sensor, master, prefs, datamode, host, clock, commands.sensor, &records}),
          link(commands, StreamParts{live, timer, datamode})
    {
        prefs.pPortname = device.toStdString();
        records.master = &link.master;
    }
    QStringList boxes() const
    {
        QStringList out;
        for (const auto& m : host.messages)
            if (m.kind == "box")
                out << QString::fromStdString(m.text);
        return out;
    }
    QString last(const char* prefix) const { return QString::fromStdString(observer.last(prefix)); }
    // The loss's one path has been taken.
    bool linkDown() const
    {
        return !link.streamer.isActive() && !master.streaming && !port.isOpen() && !link.Bluetooth.connected &&
               link.lamps.getMasterLink() == Globals::linkstatus::error &&
               link.lamps.getSensorLink() == Globals::linkstatus::off &&
               link.lamps.getDataLink() == Globals::linkstatus::off;
    }

    QtSerialPort port;
    PauseCountingClock clock;
    FakeHost host;
    RecordingLinkObserver observer;
    cPrefs prefs{"/nonexistent-prefs-folder", host};
    cMaster master;
    cSensor sensor;
    Globals::DAQmode datamode = Globals::DAQmode::idle;
    BatteryForwarder records;
    QtStreamTimer timer;
    CommandLink commands;
    cData live;
    DeviceLink link;
};

} // namespace

class DeviceTest : public QObject {
    Q_OBJECT

private slots:
    void connectionAndAStreamOfSixStepsWithTheLaser();
    void aPortLostWhileIdleOrStreamingAndConnectAgain();
    void aSecondCopyCannotTakeThePortTheFirstHolds_data();
    void aSecondCopyCannotTakeThePortTheFirstHolds();
};

void DeviceTest::connectionAndAStreamOfSixStepsWithTheLaser()
{
    // The client stands one second before walking.
    Emulator emu({"--stand-seconds", "1"});
    QVERIFY2(!emu.path().isEmpty(), "the emulator gave no device path");
    // Pseudo-terminals are offered through KAVREN_PORTS.
    qputenv("KAVREN_PORTS", emu.path().toLocal8Bit() + ":/nonexistent/port");
    const std::vector<std::string> offered = platformPortNames();
    QCOMPARE(std::count(offered.begin(), offered.end(), emu.path().toStdString()), 1L);
    QCOMPARE(std::count(offered.begin(), offered.end(), std::string("/nonexistent/port")), 0L);

    Rig rig(emu.path());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(HeadlessConnection::run(rig.link));
    const qint64 took = timer.elapsed();
    qInfo("connection: %lld ms, of which the protocol's own pauses %.0f ms; the link adds %.0f ms "
          "(sending, the unit's answers, the line)",
          took, rig.clock.paused, static_cast<double>(took) - rig.clock.paused);

    const QStringList connection{"s",     "U",     "S",     "B",     "R6",    "F90",   "T",  "KF 0", "K10 0",
                                 "K11 0", "K12 1", "T",     "K14 6", "K1E 6", "K28 6", "K32 6", "S", "T",
                                 "E0",    "E1",    "E2",    "E3",    "E6",    "E7",    "E8", "E9",   "EA"};
    QTRY_COMPARE(emu.commands(), connection);
    QCOMPARE(rig.master.mversion, int64_t(2));
    QCOMPARE(rig.master.id, std::string("KM2-00417"));
    QCOMPARE(rig.sensor.id, int64_t(1234));
    QCOMPARE(rig.sensor.AXCal1, 0.1);
    QCOMPARE(rig.master.sampleTime, 0.01);
    QVERIFY(rig.master.getBatteryLevel() > 0.4);
    QCOMPARE(rig.last("sensor"), QString("sensor 2 Dorvan Ready"));
    QVERIFY(rig.host.messages.empty());

    // The client stands, then walks: six steps arrive in the live record,
    // with the laser switched on and off while the frames come.
    rig.datamode = Globals::DAQmode::collecting;
    rig.live.bodywt = 70;
    rig.link.master.startData(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.live.packets > 10, 5000);
    rig.link.master.toggleLaser();
    QVERIFY(rig.master.laserpowered);
    QVERIFY(rig.master.streaming);
    QTRY_VERIFY_WITH_TIMEOUT(rig.live.packets > 10, 5000);
    rig.link.master.toggleLaser();
    QVERIFY(!rig.master.laserpowered);
    QTRY_VERIFY_WITH_TIMEOUT(rig.live.StanceComplete >= 6, 45000);
    QVERIFY(rig.records.rtUpdates >= 6);
    QCOMPARE(rig.link.lamps.dataText(), std::string("Usable Steps = 6"));
    QCOMPARE(rig.observer.starting("sound"), (std::vector<std::string>{"sound laseronsnd", "sound laseroffsnd"}));
    rig.link.master.stopData(false, false);
    QTRY_COMPARE(emu.commands().mid(connection.size()), (QStringList{"G", "SF0", "G", "SD0", "G", "SD0"}));
    QVERIFY(rig.host.messages.empty());
}

void DeviceTest::aPortLostWhileIdleOrStreamingAndConnectAgain()
{
    Emulator emu;
    Rig rig(emu.path());
    QVERIFY(HeadlessConnection::run(rig.link));

    // The unit hangs up while the link is idle; the next command finds the
    // port gone and takes the loss's one path.
    const QString second = emu.hangUp();
    QVERIFY(!second.isEmpty());
    rig.link.master.checkBattery();
    QVERIFY(rig.linkDown());
    QCOMPARE(rig.last("master"), QString("master 4 No Connection"));
    QCOMPARE(rig.boxes(), QStringList{"Bluetooth not found."});
    // Record starts nothing on the closed port.
    rig.link.master.startData(true);
    QVERIFY(rig.linkDown());

    // Connect works again, on the port the unit now offers.
    rig.host.messages.clear();
    rig.prefs.pPortname = second.toStdString();
    QVERIFY(HeadlessConnection::run(rig.link));
    QCOMPARE(rig.link.lamps.getSensorLink(), Globals::linkstatus::ready);

    // The unit hangs up while frames stream: the reader finds the port gone.
    rig.datamode = Globals::DAQmode::collecting;
    rig.link.master.startData(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.live.packets > 10, 5000);
    QVERIFY(!emu.hangUp().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkDown(), 5000);
    const int64_t kept = rig.live.packets;
    QCOMPARE(rig.boxes(), QStringList{"Bluetooth not found."});
    QTest::qWait(300);
    QCOMPARE(rig.live.packets, kept);
    QCOMPARE(rig.boxes().size(), 1);
}

void DeviceTest::aSecondCopyCannotTakeThePortTheFirstHolds_data()
{
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("the same name") << false;
    // The device by another of its names (a link to it, as /dev/serial/by-id
    // gives): the port's lock file goes by name, the device is one.
    QTest::newRow("another name of the device") << true;
}

void DeviceTest::aSecondCopyCannotTakeThePortTheFirstHolds()
{
    // Two copies of the application in one process: each its own link.
    QFETCH(bool, throughALink);
    QTemporaryDir dir;
    const QString alias = dir.filePath("kavren-port");
    Emulator emu(throughALink ? QStringList{"--link", alias} : QStringList{});
    QVERIFY(!emu.path().isEmpty());
    Rig first(emu.path());
    QVERIFY(HeadlessConnection::run(first.link));
    QTRY_COMPARE(emu.commands().size(), 27);
    const QStringList connected = emu.commands();

    // The second copy is refused, by name, and sends nothing: neither its
    // connection nor a sample rate from its preferences reaches the unit.
    const QString name = throughALink ? alias : emu.path();
    Rig second(name);
    QVERIFY(!HeadlessConnection::run(second.link));
    QCOMPARE(second.last("master"), QString("master 4 No Connection"));
    QCOMPARE(second.boxes(),
             QStringList{"Cannot connect: the port " + name +
                         " is held by another program, perhaps another copy of Kavren. Nothing was sent to the "
                         "master unit. Quit that program, or work in the copy that holds the port, then Connect "
                         "again."});
    QVERIFY(!second.link.Bluetooth.connected);
    QVERIFY(!second.port.isOpen());
    second.link.master.setSampleRate();
    QTest::qWait(300);
    QCOMPARE(emu.commands(), connected);

    // The first copy goes on undisturbed: a stream and its stop.
    first.datamode = Globals::DAQmode::collecting;
    first.link.master.startData(true);
    QTRY_VERIFY_WITH_TIMEOUT(first.live.packets > 10, 5000);
    first.link.master.stopData(false, false);
    QVERIFY(first.host.messages.empty());
    QCOMPARE(first.link.lamps.getSensorLink(), Globals::linkstatus::ready);

    // Once the first copy lets the port go, the second connects.
    first.link.Bluetooth.disconnect();
    second.host.messages.clear();
    QVERIFY(HeadlessConnection::run(second.link));
    QCOMPARE(second.link.lamps.getSensorLink(), Globals::linkstatus::ready);
    QVERIFY(second.boxes().isEmpty());
}

QTEST_GUILESS_MAIN(DeviceTest)
#include "DeviceTest.moc"
