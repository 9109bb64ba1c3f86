// The sensor service window and the notes of the writes it makes: a write
// whose note cannot be kept first sends nothing and says why, in one
// message, whichever button made it; a write read back whole whose note
// could not be cleared says that the unit stays refused until the notes file
// can be written, never that it was saved.
#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <functional>

#include "ServiceWindowFixture.h"
#include "protocol/SensorNotes.h"
#include "shell/qt/QtHost.h"
#include "support/TempDir.h"
#include "support/qt/WindowGoes.h"

namespace fs = std::filesystem;

class SensorWinNotesTest : public QObject {
    Q_OBJECT
private slots:
    void aWriteWhoseNoteCannotBeKeptSendsNothingAndSaysWhy_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("<Update") << "PushButton1";
        QTest::newRow("Write EEPROM") << "changeTCbtn";
        QTest::newRow("^ Null") << "nulloffbtn";
    }
    void aWriteWhoseNoteCannotBeKeptSendsNothingAndSaysWhy()
    {
        QFETCH(QString, button);
        TempDir dir;
        ServiceWindowFixture s({}, dir.path());
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->serialnum->setText("300");
        w->lrfldA->setText("+.0061");
        const fs::path lock = dir.path() / (std::string(SensorNotes::kFileName) + ".lock");
        fs::remove(lock);
        fs::create_directory(lock);
        const std::string image = s.memory().image();
        s.f.forget();
        if (button == "PushButton1")
            w->PushButton1_Action();
        else if (button == "changeTCbtn")
            w->changeTCbtn_Action();
        else
            w->nulloffbtn_Action();
        for (const std::string& c : s.f.sent())
            QVERIFY2(c[0] != 'W' && c[0] != 'L', c.c_str());
        QVERIFY(s.memory().image() == image);
        const Strings boxes = s.boxes();
        QCOMPARE(boxes.size(), size_t(1));
        QVERIFY2(boxes.front().rfind("Nothing was written into the sensor unit 01234: ", 0) == 0,
                 boxes.front().c_str());
        for (const std::string& part :
             {std::string("its lock file \"Kavren Sensor Notes.lock\" cannot be used: it is a folder."),
              "Move away what stands at " + lock.string()})
            QVERIFY2(boxes.front().find(part) != std::string::npos, boxes.front().c_str());
        QVERIFY(s.notices().empty());
        // The fields still show the unit as it was read.
        QCOMPARE(w->serialnum->text(), QString("300"));
        QCOMPARE(w->tempfld->text().isEmpty(), false);
        QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
    }

    // Written and read back whole, but its note not cleared (the notes file
    // made read-only meanwhile): never "saved"; the message says that the
    // unit stays refused until the notes file can be written, and the field
    // stays marked in doubt.
    void aWholeWriteWhoseNoteCouldNotBeClearedIsNotSaidSaved()
    {
        TempDir dir;
        ServiceWindowFixture s({}, dir.path());
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->lrfldA->setText("+.0061");
        const fs::path file = dir.path() / SensorNotes::kFileName;
        s.f.port.onCommand = [&](const std::string& command) {
            // The read-back of the offsets, after every write.
            if (command == "E0")
                fs::permissions(file, fs::perms::owner_read);
        };
        s.f.forget();
        w->changeTCbtn_Action();
        s.f.port.onCommand = nullptr;
        QVERIFY(s.notices().empty());
        const Strings boxes = s.boxes();
        QCOMPARE(boxes.size(), size_t(1));
        for (const std::string& part : {std::string("Written into the sensor unit: LR Coefficient A, temperature "
                                                    "coefficient."),
                                        std::string("Kavren could not note on disk what this write left in the "
                                                    "sensor unit 01234: ") +
                                            file.string() + ": the file is read-only.",
                                        std::string("the unit stays refused at every connection, in every copy of "
                                                    "Kavren: mend the notes file, then write them again.")})
            QVERIFY2(boxes.front().find(part) != std::string::npos, boxes.front().c_str());
        QCOMPARE(s.memory().read(0x14, 7), std::string(".0061  "));
        QVERIFY(w->isInDoubt("lrfldA"));
        QCOMPARE(s.f.link.lamps.sensorText(), std::string("Calibration Error"));
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }

    // The window closed while the message that refuses its write is up: it
    // goes once the operation has ended, and nothing was written.
    void aWindowClosedUnderTheRefusalGoesAfterIt_data() { aWriteWhoseNoteCannotBeKeptSendsNothingAndSaysWhy_data(); }
    void aWindowClosedUnderTheRefusalGoesAfterIt()
    {
        QFETCH(QString, button);
        TempDir dir;
        ServiceWindowFixture s({}, dir.path());
        QVERIFY(s.connected());
        class Quiet final : public Beeper {
            void beep() override {}
        } quiet;
        QtHost host(quiet);
        QPointer<sensorWin> w = new sensorWin(sensorWin::Parts{s.f.link, s.f.sensor, s.f.master, s.f.live, s.f.prefs,
                                                               host, s.f.clock,
                                                               [] { return Qt::ControlModifier | Qt::ShiftModifier; }});
        w->serialnum->setText("300");
        w->lrfldA->setText("+.0061");
        const fs::path lock = dir.path() / (std::string(SensorNotes::kFileName) + ".lock");
        fs::remove(lock);
        fs::create_directory(lock);
        const std::string image = s.memory().image();
        QString said;
        WindowGoes goes([](QWidget* m) { return qobject_cast<QMessageBox*>(m) != nullptr; },
                        [&] {
                            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                            said = box->text();
                            w->close();
                            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
                        });
        if (button == "PushButton1")
            w->PushButton1->click();
        else if (button == "changeTCbtn")
            w->changeTCbtn->click();
        else
            w->nulloffbtn->click();
        QVERIFY(goes.acted());
        QVERIFY(!goes.lingered());
        QTRY_VERIFY(!w);
        QVERIFY2(said.startsWith("Nothing was written into the sensor unit 01234"), qPrintable(said));
        QVERIFY(s.memory().image() == image);
        for (QWidget* top : QApplication::topLevelWidgets())
            top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(SensorWinNotesTest)
#include "SensorWinNotesTest.moc"
