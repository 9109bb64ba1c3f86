// The application's Help menu: About, the preferences window (and the
// sensor service window its Setup button opens), the support window, the
// website and mail to support.
#include "app/qt/App.h"

#include <QDir>
#include <QGroupBox>
#include <QToolButton>
#include <QUrl>

#include "app/qt/TrialWindows.h"
#include "control/qt/cControlWin.h"
#include "export/qt/QUILSetup.h"
#include "link/cMaster.h"
#include "link/qt/PlatformPorts.h"
#include "prefs/qt/prefWin.h"
#include "protocol/DeviceLink.h"
#include "service/qt/SupportWin.h"
#include "service/qt/sensorWin.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/Paths.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/Splash.h"
#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"

using Globals::linkstatus;

// The Help menu's commands, the preferences among them.
void App::bindHelpMenu(KavrenMenu::Bindings& m)
{
    using KavrenMenu::Command;
    // About needs only the static version, so it works whether or not initApp has made the shared
    // objects.
    m.on(Command::HelpAboutKavren, [] {
        Splash::showAbout(version());
        return true;
    });
    m.on(Command::PrefMenu, [this] {
        PrefMenu();
        return true;
    });
    m.on(Command::KavrenSupportWinMenu, [this] {
        showSupportWindow();
        return true;
    });
    // Both addresses go through options_.openUrl, so a test's own opener receives them instead of
    // the desktop.
    m.on(Command::helpwebsite, [this] {
        options_.openUrl(QUrl("https://kavren.example/"));
        return true;
    });
    m.on(Command::EmailHelp, [this] {
        options_.openUrl(QUrl("mailto:support@kavren.example"));
        return true;
    });
}

// --- Preferences ---

prefWin* App::PrefMenu()
{
    // Without the control panel or the device link the window would have nothing to pause or to
    // drive, so no window opens and the caller gets null.
    if (!controlWin_ || !device_)
        return nullptr;
    controlWin_->PauseData();
    // An open one closes unsaved, and is gone before the new one is made.
    if (QPointer<prefWin> old = myPrefWin_) {
        old->close();
        // Deleting through the copy also clears myPrefWin_, since a QPointer turns null when its
        // object is destroyed.
        delete old.data();
    }
    // The window gets callbacks rather than the device: it can ask whether data streams, stop the
    // stream with the laser left as the master unit reports it, restart it, check the sensor link,
    // set the sample rate, and touch the panel only while the panel still exists.
    prefWin::Parts parts{
        {*prefs_, *host_, Paths::toPath(Paths::makerShared()), platformPortNames},
        [this] { return device_->master.isStreaming(); },
        [this] { device_->master.stopData(master_->laserpowered, false); },
        [this] { device_->master.startData(true); },
        [this] { return device_->lamps.getSensorLink() == linkstatus::ready; },
        [this] { return device_->master.setSampleRate(); },
        [this](bool shown) {
            if (controlWin_)
                controlWin_->analyzebtn->setVisible(shown);
        },
        [this] {
            if (controlWin_)
                controlWin_->ResetSteps();
        },
        [this] { redrawOpenWindows(); },
        [this] { openSensorService(); },
        [this](QWidget* parent) {
            // Ends with Preferences, should they close under it; this
            // function, which they hold, then goes with them.
            App* const app = this;
            // The records export's settings window edits the application's quil settings, with the
            // preferences folder as their home, and runs modally over the preferences window.
            auto* setup = new QUILSetup(QUILSetup::Parts{quil, Paths::toPath(Paths::preferences()), *host_,
                                                         trialWindows_->chooser(), Paths::toPath(QDir::homePath()),
                                                         &clock_},
                                        parent);
            ModalRun(setup, parent).exec();
            app->refreshMenus();
        },
        {},
        &clock_};
    auto* w = new prefWin(std::move(parts));
    myPrefWin_ = w;
    w->pyramidoptions->setEnabled(true);
    w->show();
    return w;
}

// Trial windows redraw first, then the live view; either may be absent, and then it is skipped.
void App::redrawOpenWindows()
{
    if (trialWindows_)
        trialWindows_->refreshTrialWindows(false);
    if (liveWin_)
        liveWin_->Update();
}

// --- Service windows ---

sensorWin* App::openSensorService()
{
    if (!controlWin_ || !device_)
        return nullptr;
    // Also before each of the window's operations when a new connection
    // has started the stream again meanwhile.
    const auto pause = [this] {
        // Checked again here because the sensor window calls this pause later, before its own
        // operations, when the panel or link may have gone.
        if (!controlWin_ || !device_)
            return;
        controlWin_->UIPause();
        device_->lamps.setDataLink(linkstatus::busy, LocalizationStrings::DataPausedStr());
        // The laser keeps the state master_->laserpowered gives, so pausing for service does not
        // switch it.
        device_->master.stopData(master_->laserpowered, false);
        controlWin_->ResetSteps();
    };
    pause();
    // The same pause goes to the window, which calls it before each operation; instance hands back
    // the open window or makes one.
    sensorWin* w = sensorWin::instance(
        sensorWin::Parts{*device_, *sensor_, *master_, *live_, *prefs_, *host_, clock_, {}, pause});
    refreshMenus();
    return w;
}

SupportWin* App::showSupportWindow()
{
    if (!controlWin_ || !device_)
        return nullptr;
    controlWin_->PauseData();
    // The second argument prepares a newly made window: marked as a document, given the menu bar,
    // and bound so File > Close closes it.
    SupportWin* w = SupportWin::instance(SupportWin::Parts{*master_, *sensor_, *live_, *prefs_}, [this](SupportWin* w) {
        WindowTracker::markDocument(w, Globals::WindowKind::supportWindow);
        w->setMenuBar(menus_->createMenuBar(w));
        KavrenMenu::Bindings b;
        b.on(KavrenMenu::Command::FileClose, [w] { return w->close(); });
        menus_->bind(w, std::move(b));
    });
    // Brought forward both on screen and in the tracker's front-to-back order, which the menus and
    // quitMe read.
    WindowTracker::bringForward(w);
    tracker_->toFront(w);
    refreshMenus();
    return w;
}
