// The prosthesis set-up and its two measurements in the whole application,
// against the device emulator over a real pseudo-terminal, in real time: the
// client walks with a known pyramid angle and a known body weight, and the
// measurements give them back; Cancel and the close box leave the stream,
// the laser and the recording as they were; a saved set-up goes into the
// next recording and shows in its trial window.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>

#include "app/qt/DeviceSession.h"
#include "app/qt/TrialWindows.h"
#include "link/cMaster.h"
#include "protocol/DeviceLink.h"
#include "record/cData.h"
#include "service/qt/sensorWin.h"
#include "setup/MeasurementRun.h"
#include "setup/qt/MeasurementWin.h"
#include "setup/qt/gyroWin.h"
#include "setup/qt/setupWin.h"
#include "setup/qt/weighWin.h"
#include "shell/cPrefs.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/TabPanel.h"
#include "shell/qt/alertWin.h"
#include "shell/qt/WindowTracker.h"
#include "trialview/qt/cWin.h"

using Globals::DAQmode;
using Globals::linkstatus;

namespace {

// Connected, the foot still off the ground, the set-up window open.
setupWin* openSetup(Session& s)
{
    s.panel->connectbtn_Action();
    if (s.panel->getSensorLink() != linkstatus::ready)
        return nullptr;
    QTest::mouseClick(s.panel->setupbtn, Qt::LeftButton);
    return s.app().mySetup();
}

// Runs `inside` once the modal window of type W shows, while `opener` waits for it.
// A check that fails inside leaves the window to be cancelled, so the opener returns.
template <typename W>
void whileOpen(const std::function<void()>& opener, const std::function<void(W&)>& inside)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QPointer<W> d = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!d)
            return;
        ran = true;
        inside(*d);
        if (d && d->isVisible())
            d->reject();
    });
    opener();
    QVERIFY(ran);
}

} // namespace

class SetupDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void theAngleMeasuredWhileTheClientWalksIsThePyramidsTurn()
    {
        Session s({"--manual", "--turn", "12", "--cadence", "100"});
        setupWin* w = openSetup(s);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!s.app().link()->master.isStreaming());
        QVERIFY(w->anglebtn->isEnabled());
        cData& live = *s.app().LiveData();
        QString shown;
        whileOpen<gyroWin>([&] { QTest::mouseClick(w->anglebtn, Qt::LeftButton); },
                           [&](gyroWin& d) {
                               QVERIFY(s.app().master()->laserpowered);
                               QVERIFY(s.app().link()->master.isStreaming());
                               QVERIFY(!d.donebtn->isEnabled());
                               // Still while the gyroscope is zeroed, then walking.
                               QTRY_VERIFY(!live.zeroGyro);
                               s.emulator.say("walk");
                               QTRY_VERIFY_WITH_TIMEOUT(d.donebtn->isEnabled(), 40000);
                               shown = d.tempanglefld->text();
                               // Completion switched the laser off and chimed.
                               QVERIFY(!s.app().master()->laserpowered);
                               QVERIFY(s.sounds->played.contains("chimes.wav"));
                               QTest::mouseClick(d.donebtn, Qt::LeftButton);
                           });
        QVERIFY2(std::abs(live.gAngleCorrection - 12.0) <= 0.15,
                 qPrintable(shown + QString(" stored %1").arg(live.gAngleCorrection)));
        QCOMPARE(w->canglefld->text(), QString("+%1\u00B0").arg(live.gAngleCorrection, 0, 'f', 1));
        // The stream and the laser as they were before the measurement.
        QVERIFY(!s.app().link()->master.isStreaming());
        QVERIFY(!s.app().master()->laserpowered);
        QVERIFY(!live.trackgyro);
        const QStringList sent = s.emulator.commands();
        QVERIFY2(sent.contains("SF0"), qPrintable(sent.join(" ")));
        QTRY_COMPARE(s.emulator.commands().last(), QString("SD0"));
    }

    void cancelAndTheCloseBoxLeaveTheStreamTheLaserAndTheRecording()
    {
        Session s({"--manual", "--turn", "-20", "--cadence", "110"});
        setupWin* w = openSetup(s);
        QVERIFY(w);
        cData& live = *s.app().LiveData();
        // The laser on, and a correction and a recording the measurement must not touch.
        s.app().link()->master.switchLaserON();
        QVERIFY(s.app().master()->laserpowered);
        live.gAngleCorrection = 3.5;
        live.StanceComplete = 5;
        live.AXmax[5] = 66;
        const DAQmode mode = s.app().datamode;
        const QString status = s.panel->statusdata->text();
        for (const bool closeBox : {false, true}) {
            whileOpen<gyroWin>([&] { QTest::mouseClick(w->anglebtn, Qt::LeftButton); },
                               [&](gyroWin& d) {
                                   s.emulator.say("walk");
                                   QTRY_VERIFY2_WITH_TIMEOUT(live.StanceComplete >= 2,
                                                             qPrintable(QString("close box %1 mode %2 streaming %3 packets %4")
                                                                            .arg(closeBox)
                                                                            .arg(int(s.app().datamode))
                                                                            .arg(s.app().link()->master.isStreaming())
                                                                            .arg(live.packets)),
                                                             20000);
                                   if (closeBox)
                                       d.close();
                                   else
                                       QTest::mouseClick(d.cancelbtn, Qt::LeftButton);
                               });
            s.emulator.say("lift");
            QCOMPARE(live.gAngleCorrection, 3.5);
            QCOMPARE(live.StanceComplete, int64_t(5));
            QCOMPARE(live.AXmax[5], 66.0);
            QVERIFY(!live.trackgyro);
            QCOMPARE(s.app().datamode, mode);
            QCOMPARE(s.panel->statusdata->text(), status);
            QVERIFY(!s.app().link()->master.isStreaming());
            QVERIFY(s.app().master()->laserpowered);
            QCOMPARE(w->canglefld->text(), QString("+3.5\u00B0"));
        }
        // The weight the same way.
        live.bodywt = 72;
        whileOpen<weighWin>([&] { QTest::mouseClick(w->weighbtn, Qt::LeftButton); },
                            [&](weighWin& d) {
                                s.emulator.say("walk");
                                QTRY_VERIFY_WITH_TIMEOUT(d.donebtn->isEnabled(), 20000);
                                d.close();
                            });
        QCOMPARE(live.bodywt, 72.0);
        QCOMPARE(live.StanceComplete, int64_t(5));
        QVERIFY(!s.app().link()->master.isStreaming());
        QVERIFY(s.app().master()->laserpowered);
    }

    void theWeightMeasuredIsTheClientsAndSaveKeepsIt()
    {
        Session s({"--manual", "--weight", "80", "--cadence", "110"});
        setupWin* w = openSetup(s);
        QVERIFY(w);
        s.app().prefs()->pUnits = Globals::myunits::metric;
        w->updateprosthesis();
        cData& live = *s.app().LiveData();
        QString reading;
        whileOpen<weighWin>([&] { QTest::mouseClick(w->weighbtn, Qt::LeftButton); },
                            [&](weighWin& d) {
                                QCOMPARE(d.wtunits->text(), QString("kg"));
                                s.emulator.say("walk");
                                QTRY_VERIFY_WITH_TIMEOUT(live.StanceComplete >= 3, 30000);
                                QTRY_VERIFY(d.donebtn->isEnabled());
                                reading = d.wtfld->text();
                                QTest::mouseClick(d.donebtn, Qt::LeftButton);
                            });
        QVERIFY2(std::abs(live.bodywt - 80.0) <= 1.0, qPrintable(reading));
        QCOMPARE(w->ClientWtFld->text(), reading);
        QTest::mouseClick(w->acceptbtn, Qt::LeftButton);
        QVERIFY(std::abs(live.bodywt - 80.0) <= 1.0);
        QCOMPARE(s.panel->StatusSetup->text(), QString("Prosthesis Defined"));
    }

    void aSavedSetupGoesIntoTheNextRecordingAndItsTrialWindow()
    {
        // The emulator's own routine, as ./run.sh starts it: the client walks
        // a moment after the connection, and stands still while the laser is
        // aligned at the start of the angle measurement.
        Session s({"--stand-seconds", "2", "--turn", "8", "--cadence", "110"});
        setupWin* w = openSetup(s);
        QVERIFY(w);
        QVERIFY(w->wasstreaming());
        w->idfld->setText("A17");
        w->levelpop->setCurrentIndex(1);
        w->includebox->setChecked(true);
        w->footpop->setCurrentIndex(3);
        whileOpen<gyroWin>([&] { QTest::mouseClick(w->anglebtn, Qt::LeftButton); },
                           [&](gyroWin& d) {
                               QTRY_VERIFY_WITH_TIMEOUT(d.donebtn->isEnabled(), 40000);
                               QTest::mouseClick(d.donebtn, Qt::LeftButton);
                           });
        QVERIFY2(std::abs(s.app().LiveData()->gAngleCorrection - 8.0) <= 0.15,
                 qPrintable(w->canglefld->text()));
        const QString angle = w->canglefld->text();
        QTest::mouseClick(w->acceptbtn, Qt::LeftButton);
        QVERIFY(w->isHidden());
        // The stream ran when the window was shown: it runs again, collecting afresh.
        QVERIFY(s.app().link()->master.isStreaming());
        QCOMPARE(s.app().LiveData()->StanceComplete, int64_t(0));
        QTRY_COMPARE_WITH_TIMEOUT(s.app().datamode, DAQmode::complete, 40000);
        s.panel->processdata();
        cWin* trial = nullptr;
        QTRY_VERIFY((trial = qobject_cast<cWin*>(s.app().menus().frontWindow())) != nullptr);
        trial->modePanel->setValue(0);
        QCOMPARE(trial->idfld->text(), QString("A17"));
        QCOMPARE(trial->levelpop->currentIndex(), 1);
        // Both show the angle as loading does, with its degree sign.
        QCOMPARE(trial->canglefld->text(), angle);
        QVERIFY(trial->includebox->isChecked());
        QCOMPARE(trial->footpop->currentIndex(), 3);
        QCOMPARE(trial->trialData.amplevel, Globals::amputationlevel::transfemoral);
    }

    // Weighing the client on unit A (then measuring the angle): A's link is
    // lost under the open window, which says at once that the measurement
    // ended and nothing was stored, and offers no Done. Unit B connected
    // meanwhile, its heavier client walking, feeds nothing into it: Done
    // stores nothing and the window stays saying so; Cancel closes it, and
    // the set-up keeps A's client's weight and angle as they were.
    void aMeasurementEndsWithItsLinkAndTheNextUnitFeedsItNothing()
    {
        for (const bool angle : {false, true}) {
            Session s({"--manual", "--weight", "70", "--cadence", "110", "--turn", "12"},
                      {"--stand-seconds", "1", "--weight", "110", "--cadence", "110", "--turn", "-20", "--serial",
                       "777"});
            QVERIFY(s.second && !s.second->path().isEmpty());
            setupWin* w = openSetup(s);
            QVERIFY(w);
            cData& live = *s.app().LiveData();
            live.bodywt = 60;
            live.gAngleCorrection = 4;
            const QString weightShown = w->ClientWtFld->text();
            const QString angleShown = w->canglefld->text();
            const QString shots = qEnvironmentVariable("KAVREN_SHOTS");
            const QString name = angle ? "angle" : "weight";
            const auto inside = [&](MeasurementWin& d) {
                s.emulator.say("walk");
                // Under way on A: a weight to take, or the angle's stances counted.
                if (angle)
                    QTRY_VERIFY_WITH_TIMEOUT(live.StanceComplete >= 2, 30000);
                else
                    QTRY_VERIFY_WITH_TIMEOUT(d.donebtn->isEnabled(), 30000);
                s.emulator.say("hangup");
                QTRY_COMPARE_WITH_TIMEOUT(d.instruction->text(), QString(Setup::kMeasurementLinkLost), 10000);
                QVERIFY(!d.donebtn->isEnabled());
                if (!shots.isEmpty())
                    d.grab().save(shots + "/" + name + "-measurement-app-link-lost.png");

                // Unit B, with the window still open.
                s.port = s.second->path();
                s.panel->connectbtn_Action();
                QCOMPARE(s.app().sensor()->id, int64_t(777));
                QTRY_VERIFY_WITH_TIMEOUT(s.second->commands().contains("G"), 10000);
                QTRY_VERIFY_WITH_TIMEOUT(live.StanceComplete >= 3, 30000);
                d.accept();
                QVERIFY(d.isVisible());
                QCOMPARE(d.instruction->text(), QString(Setup::kMeasurementLinkLost));
                QVERIFY(!d.donebtn->isEnabled());
                if (auto* weigh = qobject_cast<weighWin*>(&d))
                    QCOMPARE(weigh->wtfld->text(), QString());
                if (auto* gyro = qobject_cast<gyroWin*>(&d))
                    QCOMPARE(gyro->tempanglefld->text(), QString());
                if (!shots.isEmpty())
                    d.grab().save(shots + "/" + name + "-measurement-app-another-unit.png");
                QTest::mouseClick(d.cancelbtn, Qt::LeftButton);
            };
            if (angle)
                whileOpen<gyroWin>([&] { QTest::mouseClick(w->anglebtn, Qt::LeftButton); }, inside);
            else
                whileOpen<weighWin>([&] { QTest::mouseClick(w->weighbtn, Qt::LeftButton); }, inside);
            QCOMPARE(live.bodywt, 60.0);
            QCOMPARE(live.gAngleCorrection, 4.0);
            QCOMPARE(w->ClientWtFld->text(), weightShown);
            // The angle window closed shows the stored correction, as ever: A's client's.
            QCOMPARE(w->canglefld->text(), angle ? QString("+4.0\u00B0") : angleShown);
            // B's stream goes on, untouched.
            QVERIFY(s.app().link()->master.isStreaming());
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->inherits("alertWin"))
                    top->close();
        }
    }

    // The set-up window's Cancel asks for the stream it stopped. A slope left
    // partly written meanwhile (Sensor Properties, the unit taking a byte
    // late) stands in the way: no "G" reaches the unit, no step is counted,
    // the panel shows the data stopped and paused, and the refusal names the
    // cell to write again, once.
    void cancelStartsNoStreamOverACellLeftInDoubtMeanwhile()
    {
        Session s({"--master", "1", "--stand-seconds", "1"});
        setupWin* w = openSetup(s);
        QVERIFY(w);
        QVERIFY(!s.app().link()->master.isStreaming());
        cData& live = *s.app().LiveData();
        const bool processBefore = s.panel->processbtn->isEnabled();

        QPointer<sensorWin> properties = s.app().openSensorService();
        QVERIFY(properties);
        properties->lrfldA->setText("+.0061");
        s.emulator.say("fault late 3s W17");
        QTRY_VERIFY(s.emulator.hasSaid("ok: late 3s W17"));
        properties->changeTCbtn_Action();
        QCOMPARE(s.panel->getSensorLink(), linkstatus::error);
        QVERIFY2(s.f->watcher.boxes.join("\n").contains("Partly written"), qPrintable(s.f->watcher.boxes.join("\n")));
        properties->close();

        const int starts = s.emulator.commands().count("G");
        const int64_t packets = live.packets;
        QTest::mouseClick(w->cancelbtn, Qt::LeftButton);
        QVERIFY(w->isHidden());
        QVERIFY(!s.app().link()->master.isStreaming());
        QTest::qWait(1500);
        QCOMPARE(s.emulator.commands().count("G"), starts);
        QCOMPARE(live.packets, packets);
        QCOMPARE(live.StanceComplete, int64_t(0));
        QCOMPARE(s.panel->processbtn->isEnabled(), processBefore);
        QVERIFY(s.panel->pausebtn->isChecked());
        QVERIFY(!s.panel->playbtn->isChecked());
        QCOMPARE(s.panel->statusdata->text(), QString("Data Stopped"));
        QVERIFY(s.app().datamode != DAQmode::spooling);
        // Said once, as the connection says it.
        QStringList said;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<alertWin*>(top); a && a->isVisible())
                said << a->alertfld->text();
        QCOMPARE(said.count(), 1);
        QVERIFY2(said.front().startsWith("The data cannot start. The sensor unit 01234 needs attention before it is "
                                         "used: write these again in Sensor Properties.") &&
                     said.front().contains("LR Coefficient A"),
                 qPrintable(said.front()));
    }
};

QTEST_MAIN(SetupDeviceTest)
#include "SetupDeviceTest.moc"
