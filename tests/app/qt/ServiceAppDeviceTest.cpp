// The sensor service window in the whole application against the device
// emulator over a real pseudo-terminal, in real time: read the unit, change
// its identity and a coefficient, write, disconnect, connect again and read
// the new values; then the same with the unit refusing, losing or never
// answering one write: nothing is reported as written that the unit does
// not hold after the next connection.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include <memory>

#include "AppFixture.h"
#include "control/qt/cControlWin.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "protocol/SensorNotes.h"
#include "protocol/DeviceLink.h"
#include "link/qt/ConnectionListMenu.h"
#include "service/qt/sensorWin.h"
#include "shell/qt/KavrenMenus.h"
#include "support/qt/EmulatorProcess.h"

using Globals::linkstatus;

namespace {

// The application connected to an emulator (with `own` options), the
// connect dialog choosing its port; with `other` options, a second emulated
// unit is offered beside it.
struct Session {
    explicit Session(const QStringList& other = {}, const QStringList& own = {})
        : emulator(QStringList{"--stand-seconds", "30"} + own)
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QByteArray ports = emulator.path().toLocal8Bit();
        if (!other.isEmpty()) {
            second = std::make_unique<EmulatorProcess>(QStringList{"--stand-seconds", "30"} + other);
            ports += ":" + second->path().toLocal8Bit();
        }
        qputenv("KAVREN_PORTS", ports);
        f = std::make_unique<AppFixture>();
        f->app->Event_Open();
        f->app->startApp(false);
        f->watcher.confirmConnect = true;
        port = emulator.path();
        f->watcher.onConnectDialog = [this](ConnectWin& dialog) {
            const int row = dialog.LiveConnectionPop->findData(port);
            if (row >= 0)
                dialog.LiveConnectionPop->setCurrentIndex(row);
        };
    }
    ~Session()
    {
        f.reset();
        // The notices a write left standing go with it.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qunsetenv("KAVREN_PORTS");
    }
    App& app() { return *f->app; }
    bool connect()
    {
        f->app->ControlWin()->connectbtn_Action();
        return f->app->ControlWin()->getSensorLink() == linkstatus::ready;
    }
    // The master unit powered off and the port closed, as Shut Down does.
    void disconnect()
    {
        f->app->ControlWin()->PauseData();
        f->app->link()->master.powerOFF();
    }
    // A service window, as the preferences window's sensor button opens it.
    QPointer<sensorWin> open() { return f->app->openSensorService(); }

    QTemporaryDir config;
    EmulatorProcess emulator;
    std::unique_ptr<EmulatorProcess> second;
    QString port; // the one the connect dialog chooses
    std::unique_ptr<AppFixture> f;
};

// The technician's changes: serial 1234 becomes 4321, revision 3 becomes 9,
// the LR slope 0.05 becomes 0.052.
void change(sensorWin& w)
{
    w.readoffbtn_Action();
    w.serialnum->setText("4321");
    w.revnum->setText("9");
    w.lrfldA->setText("+.0520");
    w.PushButton1_Action();
    w.changeTCbtn_Action();
}

// The role of a second copy of the application, run by a test as a child
// process of its own on the same preferences folder and emulator, which the
// test ends with SIGKILL part way through a write (as a crash, a power cut
// or a force-quit would end it): "lr" writes LR coefficient A, "serial"
// writes the serial number 768.
constexpr const char* kChildRole = "KAVREN_TEST_WRITER_ROLE";

int writeAsChild(const QByteArray& role)
{
    // Never left running, whatever befalls the test.
    ::alarm(120);
    AppFixture f;
    f.app->Event_Open();
    f.app->startApp(false);
    f.watcher.confirmConnect = true;
    f.app->ControlWin()->connectbtn_Action();
    QPointer<sensorWin> w = f.app->openSensorService();
    if (!w)
        return 2;
    w->readoffbtn_Action();
    std::printf("writing\n");
    std::fflush(stdout);
    if (role == "serial") {
        w->serialnum->setText("768");
        w->PushButton1_Action();
    } else {
        w->lrfldA->setText("+.0061");
        w->changeTCbtn_Action();
    }
    return 0;
}

} // namespace

class ServiceAppDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void aWrittenIdentityAndCoefficientAreThereAfterConnectingAgain()
    {
        Session s;
        QVERIFY(!s.emulator.path().isEmpty());
        QVERIFY(s.connect());
        QPointer<sensorWin> w = s.open();
        QVERIFY(w);
        QCOMPARE(s.app().ControlWin()->statusdata->text(), QString("Data Paused"));
        QCOMPARE(w->serialnum->text(), QString("01234"));
        QCOMPARE(w->lrfldA->text(), QString("+.0500"));
        QVERIFY(!w->LRRaw->text().isEmpty());

        s.f->watcher.boxes.clear(); // what the connection said
        change(*w);
        QVERIFY2(s.f->watcher.boxes.isEmpty(), qPrintable(s.f->watcher.boxes.join(" | ")));
        QCOMPARE(w->serialnum->text(), QString("04321"));
        QCOMPARE(w->lrfldA->text(), QString("+.0520"));
        const QStringList sent = s.emulator.commands();
        QVERIFY2(sent.contains("W12 10") && sent.contains("W13 E1") && sent.contains("L14 06 A5"),
                 qPrintable(sent.join(" ")));
        w->close();

        s.disconnect();
        QVERIFY(!s.app().link()->Bluetooth.connected);
        QVERIFY(s.connect());
        QCOMPARE(s.app().sensor()->id, int64_t(4321));
        QCOMPARE(s.app().sensor()->rev, int64_t(9));
        QCOMPARE(s.app().sensor()->LRMCal1, 0.052);
        QPointer<sensorWin> again = s.open();
        QCOMPARE(again->serialnum->text(), QString("04321"));
        QCOMPARE(again->revnum->text(), QString("9"));
        QCOMPARE(again->lrfldA->text(), QString("+.0520"));
        again->close();
    }

    void aWriteTheUnitDoesNotTakeIsNeverReportedAsWritten_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("rev");
        QTest::addColumn<double>("lr");
        QTest::addColumn<QString>("said");
        // 4321 is 0x10E1, 1234 0x04D2: after a refused low byte the high byte is put back.
        QTest::newRow("refused serial low byte") << "refuse W13" << 1234 << 3 << 0.052
                                                 << "Not written, the old value restored: serial number.";
        QTest::newRow("refused LR slope") << "refuse L14" << 4321 << 9 << 0.05 << "Error writing LR Coefficient A.";
        QTest::newRow("LR slope answered, not stored") << "lose L14" << 4321 << 9 << 0.05
                                                       << "Not written: LR Coefficient A.";
        QTest::newRow("silent on the LR slope's bytes") << "noreply data" << 4321 << 9 << 0.05
                                                        << "Error writing LR Coefficient A.";
    }
    void aWriteTheUnitDoesNotTakeIsNeverReportedAsWritten()
    {
        QFETCH(QString, fault);
        QFETCH(int, id);
        QFETCH(int, rev);
        QFETCH(double, lr);
        QFETCH(QString, said);
        Session s;
        QVERIFY(s.connect());
        QPointer<sensorWin> w = s.open();
        QVERIFY(w);
        s.emulator.say("fault " + fault.toLatin1());
        s.f->watcher.boxes.clear(); // what the connection said
        change(*w);
        const QString boxes = s.f->watcher.boxes.join("\n");
        QVERIFY2(boxes.contains(said), qPrintable(boxes));
        // The window and the system's copy show what the unit holds.
        QCOMPARE(s.app().sensor()->id, int64_t(id));
        QCOMPARE(s.app().sensor()->LRMCal1, lr);
        w->close();

        s.disconnect();
        QVERIFY(!s.app().link()->Bluetooth.connected);
        const bool ready = s.connect();
        QVERIFY2(ready, qPrintable(s.f->watcher.boxes.join("\n") + "\n" +
                                   QString::fromStdString(s.app().link()->lamps.sensorText())));
        QCOMPARE(s.app().sensor()->id, int64_t(id));
        QCOMPARE(s.app().sensor()->rev, int64_t(rev));
        QCOMPARE(s.app().sensor()->LRMCal1, lr);
        // Whatever a report called written is in the unit.
        for (const QString& line : s.f->watcher.boxes) {
            const int at = line.indexOf("Written into the sensor unit: ");
            if (at < 0)
                continue;
            const QString written = line.mid(at).section('\n', 0, 0);
            if (written.contains("LR Coefficient A"))
                QCOMPARE(lr, 0.052);
            if (written.contains("serial number"))
                QCOMPARE(id, 4321);
        }
    }

    // The window read from unit A stays open while A goes and B is
    // connected: its fields are marked as not read from B, and neither
    // "<Update" nor Write EEPROM sends a write to B, until Read Properties
    // has read B; then B keeps its own identity with the one value changed.
    void aWindowReadFromOneUnitWritesNothingIntoTheNext()
    {
        Session s({"--serial", "777", "--sensor", "1", "--revision", "5", "--calibration-number", "3"});
        QVERIFY(s.second && !s.second->path().isEmpty());
        QVERIFY(s.connect());
        QPointer<sensorWin> w = s.open();
        QVERIFY(w);
        QCOMPARE(w->serialnum->text(), QString("01234"));
        s.disconnect();
        s.port = s.second->path();
        QVERIFY(s.connect());
        QCOMPARE(s.app().sensor()->id, int64_t(777));
        QVERIFY(w);
        QTRY_VERIFY(w->isFromEarlierConnection("serialnum"));
        QCOMPARE(w->serialnum->text(), QString("01234"));

        s.f->watcher.boxes.clear();
        w->calnum->setText("9");
        w->PushButton1_Action();
        w->changeTCbtn_Action();
        const QString refusal = "These values were read from the sensor unit 01234 at an earlier connection; the "
                                "sensor unit connected now is 00777.";
        QCOMPARE(s.f->watcher.boxes.size(), qsizetype(2));
        for (const QString& box : s.f->watcher.boxes)
            QVERIFY2(box.startsWith(refusal), qPrintable(box));
        for (const QString& c : s.second->commands())
            QVERIFY2(!c.startsWith('W') && !c.startsWith('L'), qPrintable(c));

        s.f->watcher.boxes.clear();
        w->readoffbtn_Action();
        QCOMPARE(w->serialnum->text(), QString("00777"));
        QCOMPARE(w->modelnum->text(), QString("1"));
        QVERIFY(!w->isFromEarlierConnection("serialnum"));
        w->calnum->setText("9");
        w->PushButton1_Action();
        QVERIFY2(s.f->watcher.boxes.isEmpty(), qPrintable(s.f->watcher.boxes.join(" | ")));
        const QStringList sent = s.second->commands();
        QVERIFY2(sent.contains("W11 09") && sent.contains("W12 03") && sent.contains("W13 09") &&
                     sent.contains("W0F 01") && sent.contains("W10 05"),
                 qPrintable(sent.join(" ")));
        QCOMPARE(s.app().sensor()->id, int64_t(777));
        QCOMPARE(s.app().sensor()->sversion, int64_t(1));
        QCOMPARE(s.app().sensor()->calibration, int64_t(9));
        w->close();
    }

    // Unit A's temperature coefficient written 77; A goes; unit B connected
    // with its first calibration text unanswered: the connection says what
    // it could not read, the unit is not ready, Sensor Properties shows B's
    // serial number and no coefficient (never A's 77), and Write EEPROM as
    // shown writes nothing into B. Connected again, B holds its own 36.
    void aValueNotReadFromTheUnitIsNeverShownAsItsOrWritten()
    {
        Session s({"--serial", "777"});
        QVERIFY(s.second && !s.second->path().isEmpty());
        QVERIFY(s.connect());
        QPointer<sensorWin> w = s.open();
        w->tcfield->setText("77");
        s.f->watcher.boxes.clear();
        w->changeTCbtn_Action();
        QVERIFY2(s.f->watcher.boxes.isEmpty(), qPrintable(s.f->watcher.boxes.join(" | ")));
        QCOMPARE(s.app().sensor()->tCoeff, int64_t(77));
        w->close();
        s.disconnect();

        s.port = s.second->path();
        s.second->say("fault noreply K14");
        s.f->watcher.boxes.clear();
        QVERIFY(!s.connect());
        QCOMPARE(s.app().link()->lamps.sensorText(), std::string("Calibration Error"));
        // One message of it (beside the port chosen, kept in the preferences).
        const QStringList about = s.f->watcher.boxes.filter("Communication time out.");
        QVERIFY2(about.size() == 1, qPrintable(s.f->watcher.boxes.join(" | ")));
        const QString said = about.front();
        QVERIFY2(said.contains("The sensor unit 00777 could not be read whole at this connection") &&
                     said.contains("Not read: LR Coefficient A") && said.contains("temperature coefficient."),
                 qPrintable(said));
        QVERIFY(!s.app().link()->master.isStreaming());

        w = s.open();
        QCOMPARE(w->serialnum->text(), QString("00777"));
        QCOMPARE(w->tcfield->text(), QString());
        QCOMPARE(w->lrfldA->text(), QString());
        QVERIFY2(w->tcfield->toolTip().contains("Could not be read"), qPrintable(w->tcfield->toolTip()));
        // B's reading: its counts, read now, and nothing converted by A's slopes.
        w->readadcbtn_Action();
        QVERIFY(!w->LRRaw->text().isEmpty() && !w->AXRaw->text().isEmpty());
        QCOMPARE(w->lrVal->text(), QString());
        QCOMPARE(w->apVal->text(), QString());
        QCOMPARE(w->axVal->text(), QString());
        s.f->watcher.boxes.clear();
        w->changeTCbtn_Action();
        QCOMPARE(s.f->watcher.boxes.size(), qsizetype(1));
        QVERIFY2(s.f->watcher.boxes.front().endsWith("Nothing was written."),
                 qPrintable(s.f->watcher.boxes.front()));
        for (const QString& c : s.second->commands())
            QVERIFY2(!c.startsWith('W') && !c.startsWith('L'), qPrintable(c));
        w->close();

        s.disconnect();
        QVERIFY(s.connect());
        QCOMPARE(s.app().sensor()->id, int64_t(777));
        QCOMPARE(s.app().sensor()->tCoeff, int64_t(36));
    }

    // A model-2 unit whose coefficient's one read goes unanswered at the
    // connection: said, the unit not ready, no stream; Sensor Properties
    // shows no coefficient, and a slope typed and written goes alone: the
    // unit keeps its coefficient 36, never a 0.
    void aCoefficientUnreadAtTheConnectionHoldsTheUnitBackAndIsNotWritten()
    {
        Session s({}, {"--master", "2", "--serial", "1212"});
        s.emulator.say("fault noreply EA");
        QVERIFY(!s.connect());
        QCOMPARE(s.app().link()->lamps.sensorText(), std::string("Calibration Error"));
        const QString said = s.f->watcher.boxes.join("\n");
        QVERIFY2(said.contains("Not read: temperature coefficient."), qPrintable(said));
        QVERIFY(!s.app().link()->master.isStreaming());
        QVERIFY(!s.app().link()->master.startData(true));
        QVERIFY(!s.emulator.commands().contains("G"));

        QPointer<sensorWin> w = s.open();
        QCOMPARE(w->serialnum->text(), QString("01212"));
        QCOMPARE(w->tcfield->text(), QString());
        w->lrfldA->setText("+.0061");
        s.f->watcher.boxes.clear();
        w->changeTCbtn_Action();
        QVERIFY2(s.f->watcher.boxes.isEmpty(), qPrintable(s.f->watcher.boxes.join(" | ")));
        const QStringList sent = s.emulator.commands();
        QVERIFY(sent.contains("L14 06 A5"));
        for (const QString& c : sent)
            QVERIFY2(!c.startsWith("W0A"), qPrintable(c));
        // Read back: the coefficient is the unit's own 36, and the unit may be used.
        QCOMPARE(w->tcfield->text(), QString("36"));
        QCOMPARE(s.app().link()->lamps.sensorText(), std::string("Dorvan Ready"));
        w->close();

        s.disconnect();
        QVERIFY(s.connect());
        QCOMPARE(s.app().sensor()->tCoeff, int64_t(36));
        QCOMPARE(s.app().sensor()->LRMCal1, 0.0061);
    }

    // A copy of the application really ended (SIGKILL) in the middle of a
    // write, once part of it has reached the unit: the note it kept before
    // the first byte is on disk, and the next connection, in another copy,
    // names the cell in doubt and starts no stream.
    void aCopyKilledInTheMiddleOfAWriteLeavesTheCellInDoubt_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("killedAt"); // the command the unit has when the copy is ended
        QTest::addColumn<QString>("note");     // on disk
        QTest::addColumn<QStringList>("said");
        // 1111 is 0x0457; 768 is 0x0300: with its high byte in, the unit carries 0x0357, 855.
        QTest::newRow("LR coefficient A byte by byte")
            << QStringList{"--master", "1", "--serial", "1111", "--temperature", "31.25"} << "lr" << "W17 36"
            << "1111 lr unconfirmed"
            << QStringList{"The sensor unit 01111 needs attention", "LR Coefficient A: may be partly written"};
        QTest::newRow("serial number after its high byte")
            << QStringList{"--master", "2", "--serial", "1111"} << "serial" << "W13 00"
            << "855 serial unconfirmed"
            << QStringList{"The sensor unit 00855 needs attention", "serial number: may be partly written"};
    }
    void aCopyKilledInTheMiddleOfAWriteLeavesTheCellInDoubt()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, role);
        QFETCH(QString, killedAt);
        QFETCH(QString, note);
        QFETCH(QStringList, said);
        Session s({}, options);
        QVERIFY(!s.emulator.path().isEmpty());
        // The moment is held open: the unit takes that command only 8 s later.
        s.emulator.say("fault late 8s " + killedAt.section(' ', 0, 0).toLatin1());

        QProcess writer;
        writer.setProgram(QCoreApplication::applicationFilePath());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildRole, role);
        writer.setProcessEnvironment(env);
        writer.start();
        QVERIFY(writer.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (!s.emulator.commands().contains(killedAt) && writer.state() == QProcess::Running && t.elapsed() < 90000)
            QTest::qWait(20);
        QVERIFY2(s.emulator.commands().contains(killedAt), qPrintable(s.emulator.commands().join(" ")));
        writer.kill(); // SIGKILL: nothing of the copy runs after it
        QVERIFY(writer.waitForFinished(5000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        const QString notes = s.config.path() + "/Kavren/" + SensorNotes::kFileName;
        QFile file(notes);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(notes));
        QVERIFY2(QString::fromLatin1(file.readAll()).contains(note), qPrintable(notes));

        const qsizetype before = s.emulator.commands().size();
        s.f->watcher.boxes.clear();
        QVERIFY(!s.connect());
        QTRY_VERIFY(!s.f->watcher.boxes.isEmpty());
        const QString boxes = s.f->watcher.boxes.join("\n");
        for (const QString& part : said)
            QVERIFY2(boxes.contains(part), qPrintable(boxes));
        QCOMPARE(s.app().ControlWin()->getSensorLink(), linkstatus::error);
        // No stream was started.
        const QStringList after = s.emulator.commands().mid(before);
        QVERIFY2(!after.contains("G"), qPrintable(after.join(" ")));
        QVERIFY(!s.app().master()->isStreaming());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (const QByteArray role = qgetenv(kChildRole); !role.isEmpty())
        return writeAsChild(role);
    ServiceAppDeviceTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "ServiceAppDeviceTest.moc"
