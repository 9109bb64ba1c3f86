// The real link (QSerialPort over a pseudo-terminal) against the device
// emulator, in real time: the whole connection sequence and its time, a
// stream into the live record until six steps, the laser, the battery
// warnings, and the emulator's injected faults.
#include <QtTest>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "../protocol/BatteryForwarder.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "link/protocol/DeviceLink.h"
#include "link/qt/PlatformPorts.h"
#include "link/qt/QtSerialPort.h"
#include "link/qt/QtStreamTimer.h"
#include "record/cData.h"
#include "shell/Clock.h"
#include "shell/cPrefs.h"
#include "support/FakeHost.h"
#include "support/RecordingLinkObserver.h"

namespace {

// The emulator as a process of this test: its device path, its standard
// input, and the commands its log says it received.
class Emulator {
public:
    explicit Emulator(const QStringList& options = {})
    {
        log_ = dir_.filePath("emulator.log");
        process_.setProgram(KAVREN_EMULATOR);
        process_.setArguments(QStringList{"--log", log_} + options);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        if (!process_.waitForStarted(5000))
            return;
        QElapsedTimer t;
        t.start();
        while (!process_.canReadLine() && t.elapsed() < 5000)
            process_.waitForReadyRead(100);
        path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~Emulator()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.write("quit\n");
        if (!process_.waitForFinished(3000)) {
            process_.terminate();
            if (!process_.waitForFinished(3000))
                process_.kill();
            process_.waitForFinished(1000);
        }
    }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    QString path() const { return path_; }
    void say(const QByteArray& line)
    {
        process_.write(line + "\n");
        process_.waitForBytesWritten(1000);
    }
    // Every command the emulator logged, in order.
    QStringList commands() const
    {
        QFile f(log_);
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const int at = raw.indexOf("] < ");
            if (at < 0)
                continue;
            QByteArray command = raw.mid(at + 4);
            const int note = command.lastIndexOf("  (+");
            if (note >= 0)
                command.truncate(note);
            out << QString::fromLatin1(command);
        }
        return out;
    }

private:
    QTemporaryDir dir_;
    QString log_;
    QProcess process_;
    QString path_;
};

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
    int calls(const char* call) const { return observer.count(call); }
    QString last(const char* prefix) const { return QString::fromStdString(observer.last(prefix)); }
    QStringList boxes() const
    {
        QStringList out;
        for (const auto& m : host.messages)
            if (m.kind == "box")
                out << QString::fromStdString(m.text);
        return out;
    }
    bool said(const std::string& text) const
    {
        for (const auto& m : host.messages)
            if (m.text == text)
                return true;
        return false;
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
    void connectionAndSixSteps();
    void laserOnAndOff();
    void batteryWarnings();
    void connectionFaults_data();
    void connectionFaults();
    void streamFaults_data();
    void streamFaults();
};

void DeviceTest::connectionAndSixSteps()
{
    Emulator emu;
    QVERIFY2(!emu.path().isEmpty(), "the emulator gave no device path");
    // Pseudo-terminals are offered through KAVREN_PORTS.
    qputenv("KAVREN_PORTS", emu.path().toLocal8Bit() + ":/nonexistent/port");
    const std::vector<std::string> offered = platformPortNames();
    QCOMPARE(std::count(offered.begin(), offered.end(), emu.path().toStdString()), 1L);
    QCOMPARE(std::count(offered.begin(), offered.end(), std::string("/nonexistent/port")), 0L);

    Rig rig(emu.path());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(rig.link.connectAndPowerOn());
    const qint64 took = timer.elapsed();
    qInfo("connection: %lld ms, of which the protocol's own pauses %.0f ms; the link adds %.0f ms "
          "(sending, the unit's answers, the line)",
          took, rig.clock.paused, static_cast<double>(took) - rig.clock.paused);

    QStringList expected{"s",     "U",     "S",     "B",     "R6",    "F90",   "T",     "KF 0", "K10 0",
                         "K11 0", "K12 1", "T",     "K14 6", "K1E 6", "K28 6", "K32 6", "S",    "T"};
    // The offsets, each read once more when it reads 0.
    const int offsets[] = {0, 2, 6};
    for (int i = 0; i < 3; ++i) {
        const QStringList pair{QString("E%1").arg(offsets[i], 0, 16).toUpper(),
                               QString("E%1").arg(offsets[i] + 1, 0, 16).toUpper()};
        expected << pair;
        if ((i == 0 && rig.sensor.LRMOffset == 0) || (i == 1 && rig.sensor.APMOffset == 0) ||
            (i == 2 && rig.sensor.AXOffset == 0))
            expected << pair;
    }
    expected << "E8" << "E9" << "EA";
    QTRY_COMPARE(emu.commands(), expected);
    QCOMPARE(rig.master.mversion, int64_t(2));
    QCOMPARE(rig.master.id, std::string("KM2-00417"));
    QCOMPARE(rig.sensor.id, int64_t(1234));
    QCOMPARE(rig.sensor.LRMCal1, 0.05);
    QCOMPARE(rig.sensor.APMCal1, 0.1);
    QCOMPARE(rig.sensor.AXCal1, 0.1);
    QCOMPARE(rig.master.sampleTime, 0.01);
    QVERIFY(rig.master.getBatteryLevel() > 0.4);
    QCOMPARE(rig.last("sensor"), QString("sensor 2 Dorvan Ready"));
    QVERIFY(rig.host.messages.empty());

    // The client stands, then walks: six steps arrive in the live record.
    rig.datamode = Globals::DAQmode::collecting;
    rig.live.bodywt = 70;
    rig.link.master.startData(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.live.StanceComplete >= 6, 45000);
    QCOMPARE(rig.calls("data lamp yellow"), 0);
    QVERIFY(rig.records.rtUpdates >= 6);
    QCOMPARE(rig.link.lamps.dataText(), std::string("Usable Steps = 6"));
    rig.link.master.stopData(false, false);
    QTRY_COMPARE(emu.commands().mid(expected.size()), (QStringList{"G", "SD0"}));
}

void DeviceTest::laserOnAndOff()
{
    Emulator emu;
    Rig rig(emu.path());
    QVERIFY(rig.link.connectAndPowerOn());
    rig.link.master.startData(true);
    QTRY_VERIFY(rig.live.packets > 10);
    rig.link.master.toggleLaser();
    QVERIFY(rig.master.laserpowered);
    QVERIFY(rig.master.streaming);
    QTRY_VERIFY(rig.live.packets > 10);
    rig.link.master.toggleLaser();
    QVERIFY(!rig.master.laserpowered);
    QTRY_VERIFY(rig.live.packets > 10);
    QTRY_COMPARE(emu.commands().mid(emu.commands().indexOf("G")), (QStringList{"G", "SF0", "G", "SD0", "G"}));
    QCOMPARE(rig.observer.starting("sound"), (std::vector<std::string>{"sound laseronsnd", "sound laseroffsnd"}));
    QCOMPARE(rig.calls("data lamp yellow"), 0);
}

void DeviceTest::batteryWarnings()
{
    // 150 samples a second: the battery is read from every hundredth frame,
    // that is every 6.7 s.
    Emulator emu({"--battery", "30"});
    Rig rig(emu.path());
    rig.prefs.pSampleRate = Globals::rate::r150Hz;
    QVERIFY(rig.link.connectAndPowerOn());
    rig.datamode = Globals::DAQmode::collecting;
    rig.link.master.startData(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.said("Batteries low."), 12000);
    emu.say("battery 0");
    QTRY_VERIFY_WITH_TIMEOUT(rig.said("Batteries very low."), 12000);
    QCOMPARE(rig.records.stages, (std::vector<int64_t>{1, 2}));
    QVERIFY(rig.port.isOpen());
    QVERIFY(rig.master.streaming);
}

// A fault armed when the emulator starts, and where the connection ends.
void DeviceTest::connectionFaults_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("sensor");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("no answer to S") << QStringList{"--fault", "noreply S"} << false << "master 4 Start Error" << ""
                                    << QStringList{};
    QTest::newRow("no sensor unit") << QStringList{"--fault", "nosensor always"} << false << "master 4 Start Error"
                                    << "" << QStringList{"Dorvan not connected."};
    QTest::newRow("a transducer fault") << QStringList{"--fault", "xducer always"} << false
                                        << "master 4 Start Error" << "" << QStringList{"Dorvan not connected."};
    QTest::newRow("the battery refused") << QStringList{"--fault", "refuse B always"} << false
                                         << "master 4 Battery Check Error" << "" << QStringList{};
    QTest::newRow("a late battery answer") << QStringList{"--fault", "late 2s B"} << true
                                           << "master 2 Kavren Connected" << "sensor 2 Dorvan Ready" << QStringList{};
    QTest::newRow("a block read that stalls") << QStringList{"--fault", "stall K"} << false
                                              << "master 2 Kavren Connected" << "sensor 4 ID Error"
                                              << QStringList{"Communication time out."};
}

void DeviceTest::connectionFaults()
{
    QFETCH(QStringList, options);
    QFETCH(bool, up);
    QFETCH(QString, master);
    QFETCH(QString, sensor);
    QFETCH(QStringList, boxes);
    Emulator emu(options);
    Rig rig(emu.path());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(rig.link.connectAndPowerOn(), up);
    // Every wait ended: the longest is a block read's 10 s.
    QVERIFY(timer.elapsed() < 25000);
    QCOMPARE(rig.last("master"), master);
    if (sensor.isEmpty())
        QVERIFY(rig.observer.starting("sensor").empty());
    else
        QCOMPARE(rig.last("sensor"), sensor);
    QCOMPARE(rig.boxes(), boxes);
}

// A fault while frames stream, and how the link comes through it.
void DeviceTest::streamFaults_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::newRow("bad checksums") << QByteArray("fault badsum 3");
    QTest::newRow("garbage on the line") << QByteArray("fault garbage 300");
    QTest::newRow("the link drops") << QByteArray("fault drop");
    QTest::newRow("the port goes away") << QByteArray("hangup");
}

void DeviceTest::streamFaults()
{
    QFETCH(QByteArray, fault);
    Emulator emu;
    Rig rig(emu.path());
    QVERIFY(rig.link.connectAndPowerOn());
    rig.datamode = Globals::DAQmode::collecting;
    rig.link.master.startData(true);
    QTRY_VERIFY(rig.live.packets > 10);
    emu.say(fault);

    if (fault == "fault badsum 3") {
        QTRY_COMPARE(rig.calls("data lamp yellow"), 3);
        const int64_t after = rig.live.packets;
        QTRY_VERIFY(rig.live.packets > after + 10);
        QCOMPARE(rig.calls("data lamp yellow"), 3);
        // The lamp turned green again with the next good frame.
        QVERIFY(rig.observer.calls.back().rfind("data 2 ", 0) == 0);
    } else if (fault == "fault garbage 300") {
        const int64_t before = rig.live.packets;
        QTRY_VERIFY(rig.live.packets > before + 20);
        QVERIFY(rig.port.isOpen());
    } else if (fault == "fault drop") {
        // The stream falls silent; a command then gives up, and the record keeps its frames.
        QTest::qWait(500);
        const int64_t kept = rig.live.packets;
        QElapsedTimer timer;
        timer.start();
        rig.link.master.checkBattery();
        QVERIFY(timer.elapsed() < 2500);
        QCOMPARE(rig.master.getBatteryLevel(), 0.0);
        QCOMPARE(rig.live.packets, kept);
        emu.say("restore");
        QTRY_VERIFY(rig.link.Bluetooth.cmd("B"));
    } else {
        const int64_t kept = rig.live.packets;
        QTRY_VERIFY_WITH_TIMEOUT(!rig.link.streamer.isActive(), 5000);
        QVERIFY(!rig.link.Bluetooth.connected);
        QCOMPARE(rig.last("master"), QString("master 4 No Connection"));
        QCOMPARE(rig.boxes(), QStringList{"Bluetooth not found."});
        QVERIFY(rig.live.packets >= kept);
    }
}

QTEST_GUILESS_MAIN(DeviceTest)
#include "DeviceTest.moc"
