// The application's Control menu: the prosthesis set-up, the connection
// (with the connect dialog), a new trial, the laser, the zero, resetting and
// shutting down the master unit.
#include "app/qt/App.h"

#include <QToolButton>

#include "app/qt/AppWiring.h"
#include "app/qt/ConnectWin.h"
#include "control/PanelLayout.h"
#include "control/qt/cControlWin.h"
#include "link/cMaster.h"
#include "link/qt/PlatformPorts.h"
#include "live/LiveServices.h"
#include "protocol/DeviceConnectionSteps.h"
#include "protocol/DeviceLink.h"
#include "setup/qt/setupWin.h"
#include "shell/cPrefs.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/Paths.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"

// The Control menu's commands.
void App::bindControlMenu(KavrenMenu::Bindings& m)
{
    using KavrenMenu::Command;
    m.on(Command::prosthesisMenu, [this] {
        // The window the command was chosen in, before the live view comes
        // forward behind the set-up window: the front goes back to it after.
        QWidget* from = tracker_->activeWindow();
        if (controlWin_)
            controlWin_->PauseData();
        showLiveTab();
        showsetup(from);
        return true;
    });
    m.on(Command::KavrenConnect, [this] {
        if (!connectlockout)
            initconnection(Globals::connectmode::ask);
        return false;
    });
    m.on(Command::NewTrial, [this] {
        showLiveTab();
        controlWin_->StartNewTrial();
        return true;
    });
    m.on(Command::ControlToggleLaser, [this] {
        showLiveTab();
        return device_->master.toggleLaser();
    });
    m.on(Command::ControlZeroValues, [this] {
        showLiveTab();
        // The panel's Reset Zero and its guard, the steps kept: a load taken
        // as the new zero would shift every figure that follows.
        controlWin_->zeroValues();
        return true;
    });
    m.on(Command::KavrenReset, [this] {
        showLiveTab();
        device_->master.stopData(false, false);
        device_->master.stopspooling();
        device_->master.reset();
        return true;
    });
    m.on(Command::KavrenShutDown, [this] {
        controlWin_->PauseData();
        device_->master.powerOFF();
        controlWin_->connectbtn->setEnabled(true);
        refreshMenus();
        return true;
    });
}

// --- Prosthesis set-up ---

setupWin* App::mySetup() const
{
    return mySetup_.data();
}

void App::showsetup(QWidget* from)
{
    if (!live_ || !prefs_ || !setupWiring_)
        return;
    if (!from)
        from = tracker_->activeWindow();
    if (!mySetup_) {
        auto* w = new setupWin(setupWin::Parts{*live_, *prefs_, *setupWiring_});
        WindowTracker::markDocument(w, Globals::WindowKind::setupWindow);
        w->setMenuBar(menus_->createMenuBar(w));
        menus_->bind(w, w->menuBindings());
        mySetup_ = w;
    }
    // Asked again from the set-up window itself, it keeps its opener.
    if (from != mySetup_)
        tracker_->setOpener(mySetup_, from);
    mySetup_->showsetup();
    tracker_->toFront(mySetup_);
    refreshMenus();
}

void App::setupLinkChanged()
{
    if (mySetup_)
        mySetup_->linkChanged();
}

// --- Connection ---

void App::initconnection(Globals::connectmode mode)
{
    if (!device_)
        return;
    const std::unique_ptr<DeviceConnectionSteps> steps = makeConnection(*this);
    Globals::initconnection(mode, connectlockout, *steps);
    refreshMenus();
}

bool App::readydialog()
{
    if (!controlWin_)
        return false;
    if (prefs_->pPortname.empty())
        host_->messageBox(LocalizationStrings::noPrevBluetoothStr());
    QPointer<cControlWin> panel = controlWin_;
    auto* dialog = new ConnectWin(
        ConnectWin::Parts{{*prefs_, *host_, Paths::toPath(Paths::makerShared()), platformPortNames},
                          [panel](bool ok) {
                              if (panel)
                                  panel->dialogresult = ok;
                          },
                          [this] { showControlPanel(); }, &clock_},
        controlWin_);
    // Not confirmed when the panel went meanwhile.
    const bool answered = ModalRun(dialog, controlWin_).exec();
    return answered && controlWin_ && controlWin_->dialogresult;
}
