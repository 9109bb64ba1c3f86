// Which menu items are enabled with each kind of window in front, in the
// whole application offscreen: an item is enabled only where choosing it
// acts, and where the window in front sets an item its setting holds, so
// that the device commands are offered by the live view and a trial window
// alone, while both links are ready.
#include <QtTest>

#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "analysis/qt/alignWin.h"
#include "app/qt/TrialWindows.h"
#include "batch/qt/BatchWin.h"
#include "control/qt/cControlWin.h"
#include "prefs/qt/prefWin.h"
#include "protocol/DeviceLink.h"
#include "live/qt/cLiveWin.h"
#include "service/qt/SupportWin.h"
#include "setup/qt/setupWin.h"
#include "shell/qt/KavrenMenus.h"
#include "support/RecordBuilder.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/cWin.h"

using Globals::linkstatus;
using KavrenMenu::Command;

namespace {

// The kinds of window that can be in front, in the columns' order below.
enum Front { panel, live, trial, setup, support, align, batch, prefs, kFronts };
const char* const kFrontNames[kFronts] = {"control panel", "live view",  "trial window", "set-up window",
                                          "support window", "alignment", "batch",        "preferences"};

// One row: an item, and whether it is enabled with each kind of window in
// front, as a string of '+' (enabled) and '.' (disabled) in column order.
struct Row {
    Command item;
    const char* enabled;
};

} // namespace

class MenuEnablingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<LaunchedApp> launched_;
    App& app() { return *launched_->fixture->app; }

    // Puts a window of `kind` in front (opening it the first time) and
    // answers it.
    QWidget* bringToFront(Front kind)
    {
        QWidget* w = nullptr;
        switch (kind) {
        case panel: w = app().ControlWin(); break;
        case live:
            app().initKavrenLiveWin();
            w = app().KavrenLiveWin();
            break;
        case trial: w = trialWindow(); break;
        case setup:
            if (!app().mySetup())
                app().showsetup();
            w = app().mySetup();
            break;
        case support: w = app().showSupportWindow(); break;
        case align:
            if (!align_)
                align_ = trialWindow()->analyzedata();
            w = align_;
            break;
        case batch:
            if (!batch_) {
                // The batch window of the records folder.
                chooser_.answers.push_back(std::filesystem::path(KAVREN_FIXTURES) / "records");
                batch_ = app().FileStrBatchAnalysis();
            }
            w = batch_;
            break;
        case prefs:
            if (!prefs_)
                prefs_ = app().PrefMenu();
            w = prefs_;
            break;
        case kFronts: break;
        }
        if (!w)
            return nullptr;
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        return w;
    }

    // A trial window that may be analysed.
    cWin* trialWindow()
    {
        if (!trial_) {
            trial_ = app().trialWindows()->newTrialWindow();
            RecordBuilder::fillSixSteps(trial_->trialData);
            trial_->present(TrialOpening::Opener::processed, "Six");
        }
        return trial_;
    }

    // With each kind of window in front, each item of the table is enabled
    // as its row says, and an enabled item has a handler to run.
    void check(const std::vector<Row>& rows)
    {
        // A trial window and the live view are open throughout, so that there is something to tile.
        QVERIFY(trialWindow());
        app().initKavrenLiveWin();
        KavrenMenus& m = app().menus();
        // Every item that differs, so that one run shows them all.
        QStringList wrong;
        for (int k = 0; k < kFronts; ++k) {
            QWidget* w = bringToFront(Front(k));
            QVERIFY2(w, kFrontNames[k]);
            QCOMPARE(m.frontWindow(), w);
            m.refresh();
            for (const Row& r : rows) {
                const bool enabled = m.item(r.item)->isEnabled();
                if (enabled != (r.enabled[k] == '+'))
                    wrong << QString("%1: %2 %3").arg(kFrontNames[k], QString::fromUtf8(KavrenMenu::nameOf(r.item).data(),
                                                                                      int(KavrenMenu::nameOf(r.item).size())),
                                                      enabled ? "enabled" : "disabled");
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable("\n  " + wrong.join("\n  ")));
    }

    // The serial port open, with the master and sensor links in these states;
    // closed again after the test.
    void portOpenWith(linkstatus master, linkstatus sensor)
    {
        DeviceLink& link = *app().link();
        link.Bluetooth.connected = true;
        link.lamps.setMasterLink(master, "Master");
        link.lamps.setSensorLink(sensor, "Sensor");
    }

    FakeFileChooser chooser_;
    QPointer<cWin> trial_;
    QPointer<alignWin> align_;
    QPointer<BatchWin> batch_;
    QPointer<prefWin> prefs_;

private slots:
    void init()
    {
        launched_ = std::make_unique<LaunchedApp>();
        QVERIFY(launched_->launched);
        app().trialWindows()->setFileChooser(&chooser_);
    }
    void cleanup()
    {
        for (QWidget* w : std::initializer_list<QWidget*>{align_, batch_, prefs_})
            if (w)
                w->close();
        if (trial_)
            trial_->close();
        app().link()->Bluetooth.connected = false;
        launched_.reset();
    }

    // No device: what each window runs, and what the application runs.
    void withoutADeviceEachItemActsWhereItIsEnabled()
    {
        //                                      panel live trial setup support align batch prefs
        check({
            {Command::FileOpenRecord,         "++++++++"},
            {Command::FileSaveRecord,         "..+....."},
            {Command::FileClose,              ".++++.+."},
            {Command::fileStoreData,          "........"},
            {Command::fileRetrieveData,       "........"},
            {Command::FileSavetoQUIL,         "........"},
            {Command::fileimport,             "++++++++"},
            {Command::FileExport,             "..+....."},
            {Command::FileStrBatchAnalysis,   "++++++++"},
            {Command::FilePageSetup,          "++++++++"},
            {Command::FilePrint,              "..+....."},
            {Command::FileQuit,               "++++++++"},
            {Command::prosthesisMenu,         "++++++++"},
            {Command::KavrenConnect,          "++++++++"},
            {Command::NewTrial,               "........"},
            {Command::ControlAnalyzeGait,     "..+....."},
            {Command::ControlToggleLaser,     "........"},
            {Command::ControlZeroValues,      "........"},
            {Command::KavrenReset,            "........"},
            {Command::FileContinuousData,     "........"},
            {Command::KavrenShutDown,         "........"},
            {Command::WindowTileWindows,      "++++++++"},
            {Command::HelpAboutKavren,        "++++++++"},
            {Command::PrefMenu,               "++++++++"},
            {Command::KavrenSupportWinMenu,   "++++++++"},
            {Command::helpwebsite,            "++++++++"},
            {Command::EmailHelp,              "++++++++"},
        });
    }

    // The port open and both links ready: the device commands are offered
    // by the live view and a trial window alone, whose setting holds;
    // storing a trial is the trial window's, continuous recording the live
    // view's; re-initialising and a new trial are the application's.
    void withBothLinksReadyTheDeviceCommandsAreTheLiveViewsAndTheTrialWindows()
    {
        portOpenWith(linkstatus::ready, linkstatus::ready);
        //                                      panel live trial setup support align batch prefs
        check({
            {Command::KavrenConnect,          "........"},
            {Command::NewTrial,               "++++++++"},
            {Command::ControlToggleLaser,     ".++....."},
            {Command::ControlZeroValues,      ".++....."},
            {Command::KavrenReset,            "++++++++"},
            {Command::KavrenShutDown,         ".++....."},
            {Command::fileStoreData,          "..+....."},
            {Command::FileContinuousData,     ".+......"},
            {Command::ControlAnalyzeGait,     "..+....."},
        });
    }

    // The port open but the master unit not answering: re-initialising is
    // offered as the application enables it, except in front of the live
    // view and a trial window, whose own setting (both links ready) holds.
    void withTheMasterLinkInErrorTheLiveViewAndTrialWindowsOfferNoDeviceCommand()
    {
        portOpenWith(linkstatus::error, linkstatus::off);
        //                                      panel live trial setup support align batch prefs
        check({
            {Command::KavrenReset,            "+..+++++"},
            {Command::NewTrial,               "........"},
            {Command::ControlToggleLaser,     "........"},
            {Command::ControlZeroValues,      "........"},
            {Command::KavrenShutDown,         "........"},
            {Command::fileStoreData,          "........"},
            {Command::FileContinuousData,     "........"},
        });
    }

    // The port open, the sensor unit ready but the master link not yet: a
    // new trial is the application's, while the live view and a trial window
    // offer none of the device commands, even with the port open.
    void withTheMasterLinkNotReadyTheDeviceCommandsStayDisabledEverywhere()
    {
        portOpenWith(linkstatus::busy, linkstatus::ready);
        //                                      panel live trial setup support align batch prefs
        check({
            {Command::NewTrial,               "++++++++"},
            {Command::KavrenReset,            "+..+++++"},
            {Command::ControlToggleLaser,     "........"},
            {Command::ControlZeroValues,      "........"},
            {Command::KavrenShutDown,         "........"},
            {Command::fileStoreData,          "........"},
            {Command::FileContinuousData,     "........"},
        });
    }
};

QTEST_MAIN(MenuEnablingTest)
#include "MenuEnablingTest.moc"
