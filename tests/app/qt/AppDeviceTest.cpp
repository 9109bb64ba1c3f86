// The whole application in this process against the device emulator over a
// real pseudo-terminal, in real time: Connect through the dialog with every
// lamp stage, a recording to six steps with the chime, Pause, Zero, Play,
// the laser and Shut Down in one session; then a port that goes away and a
// master unit that does not answer.
#include <QtTest>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include "DeviceSession.h"
#include "control/RecordingControl.h"
#include "control/qt/cControlWin.h"
#include "link/cMaster.h"
#include "protocol/DeviceLink.h"
#include "link/qt/ConnectionListMenu.h"
#include "live/qt/cLiveWin.h"
#include "record/Zeroing.h"
#include "record/cData.h"
#include "shell/cPrefs.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/ResourceFolder.h"
#include "shell/qt/alertWin.h"
#include "shell/qt/Sounds.h"
#include "support/qt/EmulatorProcess.h"
#include "support/qt/FakeSoundPlayer.h"

using Globals::DAQmode;
using Globals::linkstatus;

class AppDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void aSessionConnectsRecordsSixStepsAndShutsDown()
    {
        Session s({"--stand-seconds", "1", "--cadence", "110"});
        QVERIFY(!s.emulator.path().isEmpty());
        cControlWin& panel = *s.panel;

        // Connect: the dialog, the lamps stage by stage, a trial started.
        panel.connectbtn_Action();
        QCOMPARE(s.f->watcher.connectDialogs, 1);
        QVERIFY(s.app().prefs()->pPortname == s.emulator.path().toStdString());
        QCOMPARE(panel.getMasterLink(), linkstatus::ready);
        QCOMPARE(panel.getSensorLink(), linkstatus::ready);
        QCOMPARE(panel.StatusMaster->text(), QString("Kavren Connected"));
        QCOMPARE(panel.statuspyramid->text(), QString("Dorvan Ready"));
        QVERIFY2(s.master->texts.contains("Connecting...") &&
                     s.master->texts.indexOf("Connecting...") < s.master->texts.indexOf("Kavren Connected"),
                 qPrintable(s.master->texts.join(" | ")));
        for (const char* stage : {"Reading Vizudad...", "Calibrating...", "Dorvan Ready"})
            QVERIFY2(s.sensor->texts.contains(stage), qPrintable(s.sensor->texts.join(" | ")));
        QVERIFY(!s.app().connectlockout);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(s.app().datamode, DAQmode::collecting);
        QVERIFY(s.app().link()->master.isStreaming());
        QVERIFY(s.app().KavrenLiveWin());
        QVERIFY(s.app().KavrenLiveWin()->isVisible());
        QVERIFY(panel.playbtn->isChecked());
        // The emulator writes its log as it goes: wait for it to catch up.
        QTRY_VERIFY(s.emulator.commands().contains("G"));
        const QStringList sent = s.emulator.commands();
        QVERIFY2(sent.contains("s") && sent.contains("S"), qPrintable(sent.join(" ")));
        QVERIFY(sent.indexOf("s") < sent.indexOf("S"));
        QVERIFY(sent.indexOf("S") < sent.indexOf("G"));

        // The menus follow the links: the device items are enabled in the live view.
        s.app().menus().refresh();
        QVERIFY(s.app().menus().item("KavrenReset")->isEnabled());
        QVERIFY(s.app().menus().item("NewTrial")->isEnabled());
        QVERIFY(!s.app().menus().item("KavrenConnect")->isEnabled());

        // Six steps: the usable steps, the chime, the trial complete, Process on.
        QTRY_COMPARE_WITH_TIMEOUT(s.app().datamode, DAQmode::complete, 40000);
        QCOMPARE(s.app().LiveData()->StanceComplete, int64_t(6));
        QCOMPARE(panel.statusdata->text(), QString("Usable Steps = 6"));
        QVERIFY(s.sounds->played.contains("chimes.wav"));
        QVERIFY(panel.processbtn->isEnabled());

        // The foot off the ground, then Pause. The client first ends the
        // stance and the swing it is in (a frame's first sample may be a
        // swing's and the rest a stance's): two seconds of stream after the
        // emulator has taken the word, the foot hangs.
        s.emulator.say("lift");
        QTRY_VERIFY(s.emulator.hasSaid("ok: foot off the ground"));
        const int64_t lifted = s.app().LiveData()->packets;
        const auto hanging = [&] {
            const cData& live = *s.app().LiveData();
            return live.packets >= lifted + 20 &&
                   std::all_of(live.AXval.begin(), live.AXval.begin() + 10, [](double kg) { return kg < 0; }) &&
                   ControlPanel::zeroAllowed(live.LRval[0], live.APval[0]);
        };
        QTRY_VERIFY_WITH_TIMEOUT(hanging(), 10000);
        QTest::mouseClick(panel.pausebtn, Qt::LeftButton);
        QVERIFY(!s.app().link()->master.isStreaming());
        QVERIFY(panel.pausebtn->isChecked());
        QCOMPARE(panel.statusdata->text(), QString("Data Paused"));
        QTRY_VERIFY(s.emulator.commands().last() == "SD0" || s.emulator.commands().last() == "SF0");

        // Zero under no load: accepted with the arrow, the sensor unit read afresh.
        const int before = s.emulator.commands().size();
        QTest::mouseClick(panel.zerobtn, Qt::LeftButton);
        QVERIFY(s.sounds->played.contains("Arrow.wav"));
        QTRY_VERIFY2(s.emulator.commands().mid(before).contains("M"),
                     qPrintable(s.emulator.commands().mid(before).join(" ")));
        QCOMPARE(s.app().LiveData()->StanceComplete, int64_t(0));

        // Play again: the stream starts once more.
        QTest::mouseClick(panel.playbtn, Qt::LeftButton);
        QVERIFY(s.app().link()->master.isStreaming());
        QTRY_COMPARE(s.emulator.commands().count("G"), 2);

        // The laser: on, and the button shows it.
        QTest::mouseClick(panel.laserbtn, Qt::LeftButton);
        QTRY_VERIFY(s.app().master()->laserpowered);
        QVERIFY(panel.laserbtn->isChecked());

        // Shut Down: the master unit off, the application still running.
        QVERIFY(s.app().menus().run(KavrenMenu::Command::KavrenShutDown));
        QTRY_COMPARE(s.emulator.commands().last(), QString("O"));
        QCOMPARE(panel.getMasterLink(), linkstatus::off);
        QCOMPARE(panel.StatusMaster->text(), QString("Power Off"));
        QCOMPARE(panel.statusdata->text(), QString("Data Stopped"));
        QVERIFY(panel.connectbtn->isEnabled());
        QCOMPARE(s.app().datamode, DAQmode::idle);
        QVERIFY(!s.app().link()->Bluetooth.connected);
        QCOMPARE(s.f->quits, 0);
    }

    void theLiveWindowFollowsTheStreamAndRecordsContinuously()
    {
        // Standing well past the connection's five seconds.
        Session s({"--stand-seconds", "15", "--weight", "80"});
        cControlWin& panel = *s.panel;
        panel.connectbtn_Action();
        QCOMPARE(panel.getSensorLink(), linkstatus::ready);
        cLiveWin* live = s.app().KavrenLiveWin();
        QVERIFY(live);
        QVERIFY(live->menuBar());
        // Standing: the load readout follows the frames.
        live->modePanel->setCurrentIndex(0);
        QTRY_VERIFY2_WITH_TIMEOUT(live->axfld->text().contains(QRegularExpression("[1-9]")),
                                  qPrintable(live->axfld->text() + QString(" page %1 packets %2 ax %3")
                                                                        .arg(live->modePanel->currentIndex())
                                                                        .arg(s.app().LiveData()->packets)
                                                                        .arg(s.app().LiveData()->AXval[0])),
                                  5000);
        // A standing load, in pounds as the preferences say.
        QTRY_VERIFY2_WITH_TIMEOUT(live->axfld->text().endsWith(" lb") && live->axfld->text().split(' ')[0].toDouble() > 20,
                                  qPrintable(live->axfld->text()), 5000);

        // Metric units and the share of body weight, as the preferences and the menu say.
        s.app().prefs()->pUnits = Globals::myunits::metric;
        QTRY_VERIFY2_WITH_TIMEOUT(live->axfld->text().endsWith(" kg"), qPrintable(live->axfld->text()), 5000);
        live->wtpop->setCurrentIndex(1);
        QTRY_VERIFY2_WITH_TIMEOUT(live->axfld->text().endsWith("%"), qPrintable(live->axfld->text()), 5000);

        // The snapshot sounds the shutter.
        QTest::mouseClick(live->snapshotbtn, Qt::LeftButton);
        QVERIFY(s.sounds->played.contains("Camera Shutter.wav"));

        // Continuous recording from the live view's menu item, into a spool file.
        const QString spool = s.config.filePath("walk.xls");
        s.f->watcher.saveAs = spool;
        live->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(live));
        s.app().menus().refresh();
        QVERIFY(s.app().menus().item("FileContinuousData")->isEnabled());
        QVERIFY(s.app().menus().run(KavrenMenu::Command::FileContinuousData));
        QTRY_COMPARE(s.app().datamode, DAQmode::spooling);
        QVERIFY(!panel.recbtn->isEnabled() && !panel.playbtn->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(panel.statusdata->text(), QString("Recording to disk"), 5000);
        // Twenty frames (two hundred samples) into the file, however busy the machine.
        const auto framesBefore = s.app().LiveData()->packets;
        QTRY_VERIFY_WITH_TIMEOUT(s.app().LiveData()->packets - framesBefore >= 20, 15000);
        // Pause ends the recording: the steps start again and the file is whole.
        QTest::mouseClick(panel.pausebtn, Qt::LeftButton);
        QCOMPARE(panel.statusdata->text(), QString("Recording Stopped"));
        QCOMPARE(s.app().datamode, DAQmode::collecting);
        QFile file(spool);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        int samples = 0;
        for (const QByteArray& l : lines)
            if (QRegularExpression("^[-+][0-9.]+\t[-+][0-9.]+\t[-+][0-9.]+\t").match(QString::fromLatin1(l)).hasMatch())
                ++samples;
        QVERIFY2(samples > 100, qPrintable(QString::number(samples)));

        // Closing the live view forgets it; the next Play builds a new one.
        live->close();
        QTRY_VERIFY(!s.app().KavrenLiveWin());
        QTest::mouseClick(panel.playbtn, Qt::LeftButton);
        QTRY_VERIFY(s.app().KavrenLiveWin());
        QVERIFY(s.app().KavrenLiveWin() != live);
    }

    // Reset Zero refused under load stops the data and says to take the load
    // off; meanwhile the status and the live view show the data stopped, not
    // the last loads as present. Done as said (the foot lifted, Reset Zero
    // again), the zero is taken and the data runs again as before, with no
    // other button pressed: the walk that follows has its steps counted.
    void aZeroTakenAfterARefusedOneStartsTheDataAgain()
    {
        Session s({"--manual", "--align", "8,4"});
        cControlWin& panel = *s.panel;
        panel.connectbtn_Action();
        QVERIFY(s.app().link()->master.isStreaming());
        cLiveWin* live = s.app().KavrenLiveWin();
        QVERIFY(live);
        QVERIFY(live->showsCurrent());
        const cData& data = *s.app().LiveData();
        // The connection's zero, taken from the lifted foot, before the client stands.
        QTRY_VERIFY(!data.doFirstCorrection && live->showsZeroed());
        s.emulator.say("stand");
        QTRY_VERIFY(s.emulator.hasSaid("ok: standing"));
        QTRY_VERIFY_WITH_TIMEOUT(!ControlPanel::zeroAllowed(data), 5000);
        QTRY_VERIFY(panel.statusdata->text().contains("Steps"));

        QTest::mouseClick(panel.zerobtn, Qt::LeftButton);
        QVERIFY(!s.app().link()->master.isStreaming());
        QVERIFY(panel.pausebtn->isChecked());
        QCOMPARE(panel.statusdata->text(), QString("Data Stopped"));
        QVERIFY(!live->showsCurrent());
        QVERIFY2(live->windowTitle().endsWith(" - Data Stopped"), qPrintable(live->windowTitle()));
        QVERIFY(!s.sounds->played.contains("Arrow.wav"));
        if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty())
            live->grab().save(folder + "/live-after-a-refused-zero.png");

        const int starts = s.emulator.commands().count("G");
        s.emulator.say("lift");
        QTRY_VERIFY(s.emulator.hasSaid("ok: foot off the ground"));
        QTest::mouseClick(panel.zerobtn, Qt::LeftButton);
        QVERIFY(s.sounds->played.contains("Arrow.wav"));
        QVERIFY(s.app().link()->master.isStreaming());
        QVERIFY(panel.playbtn->isChecked());
        QTRY_COMPARE(s.emulator.commands().count("G"), starts + 1);
        QTRY_VERIFY(live->showsCurrent());
        QTRY_VERIFY(panel.statusdata->text().contains("Steps"));
        if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty())
            live->grab().save(folder + "/live-after-the-zero-taken.png");

        s.emulator.say("walk");
        QTRY_VERIFY(s.emulator.hasSaid("ok: walking"));
        QTRY_VERIFY_WITH_TIMEOUT(data.StanceComplete >= 2, 30000);
    }

    // Connected while the client stands on a limb leaning 8 cm forward and
    // 6 cm aside: the connection takes no zero of the loaded limb and says to
    // take the load off and press Reset Zero; the live view and the data
    // status say the figures are not zeroed, and the lifted limb reads no
    // load (not the standing load turned round). Done as said, the zero is
    // taken, nothing says "Not Zeroed" any more, and the walk that follows
    // is processed without a question.
    void connectedWhileTheClientStandsNoZeroIsTakenUntilResetZero()
    {
        Session s({"--manual", "--align", "8,6"});
        cControlWin& panel = *s.panel;
        s.emulator.say("stand");
        QTRY_VERIFY(s.emulator.hasSaid("ok: standing"));
        panel.connectbtn_Action();
        QVERIFY(s.app().link()->master.isStreaming());
        cLiveWin* live = s.app().KavrenLiveWin();
        QVERIFY(live);
        const cData& data = *s.app().LiveData();
        const QString refused = QString::fromUtf8(Zeroing::kConnectionZeroRefused);
        const auto saying = [&]() -> alertWin* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* a = qobject_cast<alertWin*>(w); a && a->isVisible() && a->alertfld->text() == refused)
                    return a;
            return nullptr;
        };
        QTRY_VERIFY(saying());
        QTRY_VERIFY(!data.doFirstCorrection);
        QVERIFY(!data.context().sensor.zeroed);
        QTRY_VERIFY(!live->showsZeroed());
        QVERIFY2(live->windowTitle().endsWith(" - Not Zeroed"), qPrintable(live->windowTitle()));
        QVERIFY(live->stoppedNotice->isVisible());
        QTRY_VERIFY2(panel.statusdata->text().endsWith("(Not Zeroed)"), qPrintable(panel.statusdata->text()));
        if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty()) {
            live->grab().save(folder + "/live-connected-standing.png");
            saying()->grab().save(folder + "/connection-zero-refused.png");
        }

        s.emulator.say("lift");
        QTRY_VERIFY(s.emulator.hasSaid("ok: foot off the ground"));
        const int64_t lifted = data.packets;
        QTRY_VERIFY_WITH_TIMEOUT(data.packets >= lifted + 20 && data.AXval[0] < 1.5 &&
                                     ControlPanel::zeroAllowed(data.LRval[0], data.APval[0]),
                                 10000);
        QTest::mouseClick(panel.zerobtn, Qt::LeftButton);
        QVERIFY(s.sounds->played.contains("Arrow.wav"));
        QVERIFY(data.context().sensor.zeroed);
        QTRY_VERIFY(live->showsZeroed());
        QVERIFY2(!live->windowTitle().contains("Not Zeroed"), qPrintable(live->windowTitle()));
        QTRY_VERIFY2(!panel.statusdata->text().contains("Not Zeroed"), qPrintable(panel.statusdata->text()));
        if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty())
            live->grab().save(folder + "/live-zeroed-after-reset-zero.png");

        s.emulator.say("walk");
        QTRY_VERIFY(s.emulator.hasSaid("ok: walking"));
        QTRY_VERIFY_WITH_TIMEOUT(data.StanceComplete >= 2, 30000);
        QVERIFY(!data.notZeroed);
    }

    void aPortThatGoesAwayShowsTheLinkDownAndConnectCanStartAgain()
    {
        Session s({"--stand-seconds", "30"});
        cControlWin& panel = *s.panel;
        panel.connectbtn_Action();
        QCOMPARE(panel.getSensorLink(), linkstatus::ready);
        QTRY_VERIFY_WITH_TIMEOUT(s.app().LiveData()->writecount > 10 || s.app().link()->master.isStreaming(), 5000);
        s.emulator.say("hangup");
        QTRY_VERIFY_WITH_TIMEOUT(!s.app().link()->master.isStreaming(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(panel.connectbtn->isEnabled(), 5000);
        QVERIFY(panel.getMasterLink() == linkstatus::error || panel.getMasterLink() == linkstatus::off);
        QCOMPARE(s.f->quits, 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("alertWin"))
                w->close();
    }

    void aMasterUnitThatDoesNotAnswerShowsStartError()
    {
        Session s({"--fault", "noreply s always"});
        cControlWin& panel = *s.panel;
        QElapsedTimer t;
        t.start();
        panel.connectbtn_Action();
        QCOMPARE(panel.getMasterLink(), linkstatus::error);
        QCOMPARE(panel.StatusMaster->text(), QString("Start Error"));
        QVERIFY(panel.connectbtn->isEnabled());
        QVERIFY(!s.app().connectlockout);
        QVERIFY(!s.app().link()->Bluetooth.connected);
        QCOMPARE(s.app().datamode, DAQmode::idle);
        QVERIFY(t.elapsed() < 15000);
    }
};

QTEST_MAIN(AppDeviceTest)
#include "AppDeviceTest.moc"
