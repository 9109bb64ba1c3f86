// The preferences and records-export commands in the whole application.
// File > Save to QUIL... is offered for a trial of the records product only
// while the export is on in its settings file, which every launch reads, and
// only once every picture of the export can be drawn: never with a blank or
// stand-in picture. The preferences command replaces an open preferences
// window, and saved units show at once in every open window.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

#include "app/qt/AppFixture.h"
#include "app/qt/TrialWindows.h"
#include "control/qt/cControlWin.h"
#include "export/qt/QuilPictures.h"
#include "prefs/qt/prefWin.h"
#include "service/qt/sensorWin.h"
#include "shell/cPrefs.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Paths.h"
#include "support/FakeHost.h"
#include "support/RecordBuilder.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/cWin.h"

class ExportCommandsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;

    void start(const char* settings, AppFixture& f)
    {
        if (settings) {
            QFile file(Paths::preferences() + "/Kavren QUIL Prefs");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        f.app->Event_Open();
        QVERIFY(f.app->startApp(false));
    }

private slots:
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    }
    void cleanup() { config_.reset(); }

    void theCommandFollowsTheTrialTheSettingsAndThePictures_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("prescription");
        QTest::addColumn<bool>("offered");
        QTest::newRow("export on, a trial of the records product") << "QUILEnabled#1\nQUILPATH#/tmp\n" << 1234 << true;
        QTest::newRow("export on, no prescription") << "QUILEnabled#1\nQUILPATH#/tmp\n" << 0 << false;
        QTest::newRow("export off") << "QUILEnabled#0\nQUILPATH#/tmp\n" << 1234 << false;
        QTest::newRow("no settings file") << QString() << 1234 << false;
    }

    void theCommandFollowsTheTrialTheSettingsAndThePictures()
    {
        QFETCH(QString, settings);
        QFETCH(int, prescription);
        QFETCH(bool, offered);
        AppFixture f;
        const QByteArray text = settings.toUtf8();
        start(settings.isEmpty() ? nullptr : text.constData(), f);
        QCOMPARE(f.app->quil.QUILEnabled, settings.contains("QUILEnabled#1"));

        cWin* w = f.app->trialWindows()->newTrialWindow();
        RecordBuilder::fillSixSteps(w->trialData);
        w->trialData.prescriptionID = prescription;
        w->present(TrialOpening::Opener::openBinary, "Walk");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        KavrenMenus& m = f.app->menus();
        m.refresh();
        // Every graph draws its picture off screen, so the settings and the trial decide.
        QVERIFY(QUIL::allPicturesDrawable(*w));
        QCOMPARE(m.item("FileSavetoQUIL")->isEnabled(), offered);
        w->close();
    }

    void preferencesReplaceAnOpenWindowAndNewUnitsShowInEveryOpenWindow()
    {
        AppFixture f;
        start(nullptr, f);
        App& app = *f.app;
        const int boxesAtStart = f.watcher.boxes.size(); // a fresh account's first start says one
        cWin* trial = app.trialWindows()->newTrialWindow();
        RecordBuilder::fillSixSteps(trial->trialData);
        trial->present(TrialOpening::Opener::openBinary, "Walk");
        QVERIFY(trial->APfld->text().endsWith(" ft-lb"));

        app.menus().refresh();
        QVERIFY(app.menus().item("PrefMenu")->isEnabled());
        QVERIFY(app.menus().run(KavrenMenu::Command::PrefMenu));
        QPointer<prefWin> first = app.myPrefWin();
        QVERIFY(first && first->isVisible());
        QVERIFY(first->pyramidoptions->isEnabled());
        first->unitpop->setCurrentIndex(0); // not saved
        QPointer<prefWin> second = app.PrefMenu();
        QVERIFY(!first);
        QCOMPARE(app.myPrefWin(), second.data());
        QCOMPARE(second->unitpop->currentText(), QString("US"));

        second->unitpop->setCurrentIndex(0);
        second->savebtn->click();
        QTRY_VERIFY(!app.myPrefWin());
        QCOMPARE(app.prefs()->pUnits, Globals::myunits::metric);
        QVERIFY2(trial->APfld->text().endsWith(" Nm"), qPrintable(trial->APfld->text()));
        QTRY_COMPARE(f.watcher.boxes.mid(boxesAtStart), QStringList{"Preferences updated."});
        trial->close();
    }

    // Another copy of Kavren on the same account saves Metric and turns the
    // analysis off. Opening this copy's Preferences reads the file again:
    // the window shows Metric, the open trial window redraws in Nm, the
    // control panel's Analyze button goes; Save with nothing changed leaves
    // the other copy's file as it is.
    void anotherCopysPreferencesShowInThisCopysWindows()
    {
        AppFixture f;
        start(nullptr, f);
        App& app = *f.app;
        cWin* trial = app.trialWindows()->newTrialWindow();
        RecordBuilder::fillSixSteps(trial->trialData);
        trial->present(TrialOpening::Opener::openBinary, "Walk");
        QVERIFY(trial->APfld->text().endsWith(" ft-lb"));
        QVERIFY(!app.ControlWin()->analyzebtn->isHidden());

        FakeHost otherHost;
        cPrefs other(Paths::toPath(Paths::sharedDocuments()), otherHost);
        QVERIFY(other.readPrefs());
        other.pUnits = Globals::myunits::metric;
        other.pEnableAnalyze = false;
        other.pFilter = true; // as every save of Preferences sets it
        QVERIFY(other.writeprefs());
        QFile file(QString::fromStdString(other.filePath().string()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        file.close();

        QPointer<prefWin> w = app.PrefMenu();
        QVERIFY(w);
        QCOMPARE(w->unitpop->currentText(), QString("Metric"));
        QVERIFY(!w->analysischeck->isChecked());
        QVERIFY2(trial->APfld->text().endsWith(" Nm"), qPrintable(trial->APfld->text()));
        QVERIFY(app.ControlWin()->analyzebtn->isHidden());
        w->savebtn->click();
        QTRY_VERIFY(!app.myPrefWin());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
        trial->close();
    }

    // The preferences' Dorvan Setup button opens the sensor service window
    // beside the preferences.
    void theDorvanSetupButtonOpensTheSensorServiceWindow()
    {
        AppFixture f;
        start(nullptr, f);
        QPointer<prefWin> prefs = f.app->PrefMenu();
        QVERIFY(prefs && prefs->PushButton3->isEnabled());
        prefs->PushButton3->click();
        sensorWin* service = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<sensorWin*>(w); s && s->isVisible())
                service = s;
        QVERIFY(service);
        service->close();
        prefs->close();
    }

    // The sensor service window is a window of its own: closing or saving
    // the preferences leaves it open, and the button brings the one open
    // window forward instead of opening a second.
    void theSensorServiceWindowOutlivesThePreferencesAndStandsAlone()
    {
        AppFixture f;
        start(nullptr, f);
        QPointer<prefWin> prefs = f.app->PrefMenu();
        QVERIFY(prefs);
        prefs->PushButton3->click();
        QPointer<sensorWin> service = sensorWin::openWindow();
        QVERIFY(service && service->isVisible());
        QVERIFY(service->isWindow());
        prefs->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!prefs);
        QVERIFY2(service && service->isVisible(), "closing the preferences left the service window open");

        QPointer<prefWin> again = f.app->PrefMenu();
        QVERIFY(again);
        again->PushButton3->click();
        QCOMPARE(sensorWin::openWindow(), service.data());
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            open += qobject_cast<sensorWin*>(w) && w->isVisible() ? 1 : 0;
        QCOMPARE(open, 1);
        again->savebtn->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(service && service->isVisible(), "saving the preferences left the service window open");
        service->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!sensorWin::openWindow());
    }
};

QTEST_MAIN(ExportCommandsTest)
#include "ExportCommandsTest.moc"
