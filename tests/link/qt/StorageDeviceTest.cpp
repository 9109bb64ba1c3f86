// Storing a six-step trial in the sensor unit and reading it back, with the
// real link (QSerialPort over a pseudo-terminal) against the device emulator
// in real time: only what real time shows, how close to the line the
// transfers run. Every other case of storage runs on the stepped clock
// (tests/link/protocol).
//
// The floor of a transfer is every byte that crosses the line in either
// direction at 115200 baud, plus the pauses the protocol asks for and the
// emulator's reply delays; each transfer may take at most 1.2 times it.
#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>

#include "EmulatorProcess.h"
#include "files/RecordFiles.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "link/protocol/DeviceLink.h"
#include "link/protocol/StoredTrials.h"
#include "link/qt/QtSerialPort.h"
#include "link/qt/QtStreamTimer.h"
#include "record/cData.h"
#include "shell/cPrefs.h"
#include "support/FakeHost.h"
#include "support/RecordingLinkObserver.h"
#include "support/SynthStreaming.h"

namespace {

// The line: 115200 baud, 8 data bits, no parity, one stop bit.
constexpr double kBytesPerSecond = 11520;
// The emulator's delay from a command to its answer (its default).
constexpr double kReplyDelayMs = 1;

// The real port, counting every byte that crosses it either way.
class CountingPort final : public SerialPort {
public:
    void setPortName(const std::string& name) override { port.setPortName(name); }
    std::string portName() const override { return port.portName(); }
    bool open() override { return port.open(); }
    void close() override { port.close(); }
    bool isOpen() const override { return port.isOpen(); }
    void clear() override
    {
        received += port.peekAll().size();
        port.clear();
    }
    std::string peekAll() override { return port.peekAll(); }
    std::string read(std::size_t count) override { return counted(port.read(count)); }
    std::string readAll() override { return counted(port.readAll()); }
    bool write(std::string_view bytes) override
    {
        written += bytes.size();
        return port.write(bytes);
    }
    bool waitForReadyRead(int ms) override { return port.waitForReadyRead(ms); }
    bool waitForBytesWritten(int ms) override { return port.waitForBytesWritten(ms); }
    int errorCode() const override { return port.errorCode(); }
    void clearError() override { port.clearError(); }

    QtSerialPort port;
    std::size_t written = 0;
    std::size_t received = 0;

private:
    std::string counted(std::string bytes)
    {
        received += bytes.size();
        return bytes;
    }
};

// The application's shared objects and the real link on the emulator, with
// storage on a transfer folder of the test's own.
struct Rig {
    explicit Rig(const QString& device)
        : commands(CommandParts{port, clock, host, observer, prefs, master, sensor}),
          live(RecordContext{sensor, master, prefs, datamode, host, clock, commands.sensor, nullptr}),
          link(commands, StreamParts{live, timer, datamode}),
          storage(commands, link, folder.path().toStdString(), [this](const std::string&) {
              mark();
              return std::string("Walk 1     1/11/26");
          })
    {
        prefs.pPortname = device.toStdString();
    }

    // Where a measured transfer starts: time, bytes, pauses and the commands so far.
    void mark()
    {
        watch.start();
        written = port.written;
        received = port.received;
        paused = clock.paused;
    }
    // The floor of what crossed since the mark, with `replies` answers of the unit.
    double floorMs(int replies) const
    {
        const double bytes = static_cast<double>(port.written - written + port.received - received);
        return bytes / kBytesPerSecond * 1000.0 + (clock.paused - paused) + replies * kReplyDelayMs;
    }

    CountingPort port;
    PauseCountingClock clock;
    FakeHost host;
    RecordingLinkObserver observer;
    cPrefs prefs{"/nonexistent-prefs-folder", host};
    cMaster master;
    cSensor sensor;
    Globals::DAQmode datamode = Globals::DAQmode::idle;
    QtStreamTimer timer;
    CommandLink commands;
    cData live;
    DeviceLink link;
    QTemporaryDir folder;
    StoredTrials storage;

    QElapsedTimer watch;
    std::size_t written = 0, received = 0;
    double paused = 0;
};

// A six-step walk of the synthetic client at 100 samples a second, handed
// over to a trial record as Process does.
class SixSteps : public SynthStreaming {
public:
    SixSteps() : SynthStreaming(gait(), synth::typicalCalibration(), synth::PyramidOrientation::down, Globals::rate::r100Hz)
    {
        stream.client().walk();
        const double cycle =
            static_cast<double>(stream.client().stanceSamples() + stream.client().swingSamples()) * 0.01;
        runTicks(static_cast<int>(std::ceil(9 * cycle / 0.1)));
        live->initincludelist();
        live->logsymmetry();
    }
    static synth::Gait gait()
    {
        synth::Gait g;
        g.bodyWeightKg = 78;
        g.sampleSeconds = 0.01;
        return g;
    }
    cData& trial()
    {
        const auto transfer = std::filesystem::path(folder.path().toStdString()) / RecordFiles::kTransferFileName;
        trial_ = &record();
        if (!SaveBinary5HandOver(*live, transfer) || !readBinary(*trial_, transfer))
            return *live;
        return *trial_;
    }

private:
    QTemporaryDir folder;
    cData* trial_ = nullptr;
};

// Commands and bulk writes in a stretch of the emulator's log: each command
// gets one answer, and each bulk write a second one when its data are stored.
int repliesIn(const QStringList& commands)
{
    int replies = 0;
    for (const QString& c : commands)
        replies += c.startsWith('L') ? 2 : 1;
    return replies;
}

} // namespace

class StorageDeviceTest : public QObject {
    Q_OBJECT

private slots:
    void aSixStepTrialIsStoredAndReadBackCloseToTheLine();
};

void StorageDeviceTest::aSixStepTrialIsStoredAndReadBackCloseToTheLine()
{
    Emulator emu;
    QVERIFY2(!emu.path().isEmpty(), "the emulator gave no device path");
    Rig rig(emu.path());
    QVERIFY(rig.link.connectAndPowerOn());
    SixSteps walk;
    cData& trial = walk.trial();
    QCOMPARE(trial.StanceComplete, int64_t(6));
    QTRY_VERIFY(!emu.commands().isEmpty());
    const int before = static_cast<int>(emu.commands().size());

    // Storing: from the confirmed name to the directory entered.
    QVERIFY(rig.storage.StoreOnDV(trial));
    const double storeMs = static_cast<double>(rig.watch.nsecsElapsed()) / 1e6;
    QStringList stored = emu.commands().mid(before);
    QVERIFY(stored.size() > 2);
    stored.removeFirst(); // "SD0", before the name dialog
    QCOMPARE(stored.first(), QString("E4F"));
    QCOMPARE(stored.last(), QString("E4F"));
    const double storeFloor = rig.floorMs(repliesIn(stored));
    const std::size_t n = std::filesystem::file_size(std::filesystem::path(rig.folder.path().toStdString()) /
                                                     RecordFiles::kTransferFileName);
    qInfo("storing a six-step trial of %zu bytes: %.0f ms, floor %.0f ms (%.2f times)", n, storeMs, storeFloor,
          storeMs / storeFloor);
    QVERIFY2(storeMs <= 1.2 * storeFloor, "storing runs close to the line");

    // Reading it back: from Read in the list to the record filled.
    const int listed = static_cast<int>(emu.commands().size());
    std::optional<TrialDirectory::Entry> chosen = rig.storage.chooseStoredTrial([&](const auto& rows) {
        TrialDirectory::chooseRead(rig.sensor.selectedTrial, 0, rows.at(0).tag);
        rig.mark();
    });
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->length, static_cast<int64_t>(n));
    const int read = static_cast<int>(emu.commands().size());
    cData& back = walk.record();
    QVERIFY(rig.storage.RetrieveFromDv(back, chosen->start, chosen->length));
    const double retrieveMs = static_cast<double>(rig.watch.nsecsElapsed()) / 1e6;
    QVERIFY(read > listed);
    const double retrieveFloor = rig.floorMs(repliesIn(emu.commands().mid(read)));
    qInfo("retrieving it: %.0f ms, floor %.0f ms (%.2f times)", retrieveMs, retrieveFloor,
          retrieveMs / retrieveFloor);
    QVERIFY2(retrieveMs <= 1.2 * retrieveFloor, "retrieving runs close to the line");

    QCOMPARE(back.StanceComplete, int64_t(6));
    QCOMPARE(back.trialname, std::string("Walk 1     1/11/26"));
    QCOMPARE(back.STANCEindex, trial.STANCEindex);
    QVERIFY(rig.host.messages.empty());
}

QTEST_GUILESS_MAIN(StorageDeviceTest)
#include "StorageDeviceTest.moc"
