// A trial window of the application, offscreen and without a device: its
// menu bar, and what it enables while it is in front. Storing its trial on
// the sensor unit needs both links ready; Save, Close, Export, Analyze,
// Print and Page Setup work without a device; the commands built later are
// there and disabled.
#include <QtTest>

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <memory>

#include "AppFixture.h"
#include "app/qt/TrialWindows.h"
#include "shell/qt/KavrenMenus.h"
#include "support/RecordBuilder.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/cWin.h"

class TrialWindowMenusTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<AppFixture> f_;

private slots:
    // Each test starts the application on a fresh account.
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        f_ = std::make_unique<AppFixture>();
        f_->app->Event_Open();
        QVERIFY(f_->app->startApp(false));
    }
    void cleanup()
    {
        f_.reset();
        config_.reset();
    }

    void storingNeedsBothLinksAndWhatIsNotBuiltIsDisabled()
    {
        cWin* w = f_->app->trialWindows()->newTrialWindow();
        QVERIFY(w);
        QVERIFY(w->menuBar());
        RecordBuilder::fillSixSteps(w->trialData);
        w->present(TrialOpening::Opener::processed, "Six");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        KavrenMenus& m = f_->app->menus();
        QCOMPARE(m.frontWindow(), static_cast<QWidget*>(w));
        m.refresh();
        for (const char* off : {"fileStoreData", "fileRetrieveData", "ControlZeroValues", "ControlToggleLaser",
                                "KavrenReset", "KavrenShutDown", "FileContinuousData",
                                // Built later: there, and disabled.
                                "FileSavetoQUIL"})
            QVERIFY2(!m.item(off)->isEnabled(), off);
        // The window's own commands, without a device.
        for (const char* on : {"FileSaveRecord", "FileClose", "FileExport", "ControlAnalyzeGait", "FilePrint",
                               "FilePageSetup"})
            QVERIFY2(m.item(on)->isEnabled(), on);
        QVERIFY(!m.run(KavrenMenu::Command::fileStoreData));
        QVERIFY(!m.run(KavrenMenu::Command::fileRetrieveData));

        // KAVREN_SHOTS=<folder> renders the window and its File menu for a person to look at.
        const QString shots = qEnvironmentVariable("KAVREN_SHOTS");
        if (!shots.isEmpty()) {
            QVERIFY(w->grab().save(shots + "/trial-window.png"));
            QMenu* file = m.menu("FileMenu");
            QVERIFY(file);
            file->popup(w->mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(file));
            QVERIFY(file->grab().save(shots + "/trial-window-file-menu.png"));
            file->hide();
        }
        w->close();
    }

    // Two trial windows, one of whose trials may be analysed: Analyze Gait
    // follows the window in front, and follows it back.
    void twoTrialWindowsEnableAsTheFrontOneSays()
    {
        cWin* analysable = f_->app->trialWindows()->newTrialWindow();
        RecordBuilder::fillSixSteps(analysable->trialData);
        analysable->present(TrialOpening::Opener::processed, "Six");
        cWin* blank = f_->app->trialWindows()->newTrialWindow();
        blank->present(TrialOpening::Opener::processed, "Blank");
        QVERIFY(analysable->analysisOffered() && !blank->analysisOffered());

        KavrenMenus& m = f_->app->menus();
        struct Case {
            cWin* front;
            bool analyze;
        };
        for (const Case& c : {Case{analysable, true}, Case{blank, false}, Case{analysable, true}}) {
            c.front->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(c.front));
            QCOMPARE(m.frontWindow(), static_cast<QWidget*>(c.front));
            m.refresh();
            QCOMPARE(m.item(KavrenMenu::Command::ControlAnalyzeGait)->isEnabled(), c.analyze);
            // What both enable stays enabled whichever is in front.
            QVERIFY(m.item(KavrenMenu::Command::FileSaveRecord)->isEnabled());
        }
        analysable->close();
        blank->close();
    }
};

QTEST_MAIN(TrialWindowMenusTest)
#include "TrialWindowMenusTest.moc"
