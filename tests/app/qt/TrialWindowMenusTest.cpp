// A trial window of the application, offscreen and without a device: its
// menu bar, and what it enables while it is in front. Storing its trial on
// the sensor unit needs both links ready; Save, Close, Export and Analyze
// work without a device; the commands built later are there and disabled.
#include <QtTest>

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "app/qt/TrialWindows.h"
#include "shell/qt/KavrenMenus.h"
#include "support/RecordBuilder.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/cWin.h"

class TrialWindowMenusTest : public QObject {
    Q_OBJECT
private slots:
    void storingNeedsBothLinksAndWhatIsNotBuiltIsDisabled()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        AppFixture f;
        f.app->Event_Open();
        f.app->startApp(false);
        cWin* w = f.app->trialWindows()->newTrialWindow();
        QVERIFY(w);
        QVERIFY(w->menuBar());
        RecordBuilder::fillSixSteps(w->trialData);
        w->present(TrialOpening::Opener::processed, "Six");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        KavrenMenus& m = f.app->menus();
        QCOMPARE(m.frontWindow(), static_cast<QWidget*>(w));
        m.refresh();
        for (const char* off : {"fileStoreData", "fileRetrieveData", "ControlZeroValues", "ControlToggleLaser",
                                "KavrenReset", "KavrenShutDown", "FileContinuousData",
                                // Built later: there, and disabled.
                                "FilePrint", "FileSavetoQUIL"})
            QVERIFY2(!m.item(off)->isEnabled(), off);
        // The window's own commands, without a device.
        for (const char* on : {"FileSaveRecord", "FileClose", "FileExport", "ControlAnalyzeGait"})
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
};

QTEST_MAIN(TrialWindowMenusTest)
#include "TrialWindowMenusTest.moc"
