// The preferences window against the device emulator over a pseudo-terminal,
// in real time: opening it stops the stream; a new sample rate saved while
// the sensor unit is connected reaches the master unit once, and the next
// stream runs at it; an unchanged rate sends nothing.
#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include "app/qt/AppFixture.h"
#include "control/qt/cControlWin.h"
#include "prefs/qt/prefWin.h"
#include "link/cMaster.h"
#include "protocol/DeviceLink.h"
#include "link/qt/ConnectionListMenu.h"
#include "shell/cPrefs.h"
#include "support/qt/EmulatorProcess.h"

using Globals::linkstatus;

class PrefsDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void aNewSampleRateReachesAConnectedMasterUnitOnce()
    {
        QTemporaryDir config;
        EmulatorProcess emulator({"--stand-seconds", "30"});
        QVERIFY(!emulator.path().isEmpty());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("KAVREN_PORTS", emulator.path().toLocal8Bit());
        AppFixture f;
        App& app = *f.app;
        app.Event_Open();
        QVERIFY(app.startApp(false));
        f.watcher.confirmConnect = true;
        const QString path = emulator.path();
        f.watcher.onConnectDialog = [path](ConnectWin& dialog) {
            const int row = dialog.LiveConnectionPop->findData(path);
            if (row >= 0)
                dialog.LiveConnectionPop->setCurrentIndex(row);
        };
        app.ControlWin()->connectbtn_Action();
        QCOMPARE(app.ControlWin()->getSensorLink(), linkstatus::ready);
        QVERIFY(app.link()->master.isStreaming());
        QTRY_VERIFY(emulator.commands().contains("G"));
        QCOMPARE(emulator.commands().count("R6"), 1);

        // Opening stops the stream.
        prefWin* w = app.PrefMenu();
        QVERIFY(w && app.myPrefWin() == w);
        QVERIFY(!app.link()->master.isStreaming());
        QTRY_VERIFY(emulator.commands().last() == "SD0" || emulator.commands().last() == "SF0");
        QCOMPARE(w->ConnectionPop->currentData().toString(), path);

        // An unchanged rate sends nothing.
        w->savebtn->click();
        QTest::qWait(200);
        QCOMPARE(emulator.commands().count("R6"), 1);
        QVERIFY(emulator.commands().filter(QRegularExpression("^R[0-9]$")).size() == 1);

        // 150 Hz: sent once, at once, and the next stream runs at it.
        w = app.PrefMenu();
        w->ratepop->setCurrentIndex(2);
        w->savebtn->click();
        QTRY_COMPARE(emulator.commands().count("R7"), 1);
        QCOMPARE(app.prefs()->pSampleRate, Globals::rate::r150Hz);
        QCOMPARE(app.master()->sampleTime, 1.0 / 150);
        QVERIFY(!app.link()->master.isStreaming());
        app.ControlWin()->StreamData();
        QVERIFY(app.link()->master.isStreaming());
        QTRY_COMPARE(emulator.commands().count("G"), 2);
        QCOMPARE(emulator.commands().count("R7"), 1);
        app.link()->master.stopData(false, false);
        qunsetenv("KAVREN_PORTS");
    }
};

QTEST_MAIN(PrefsDeviceTest)
#include "PrefsDeviceTest.moc"
