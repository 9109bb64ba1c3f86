/*
 * Defines the adapters behind the factories below. There are seven classes, each deriving from one
 * interface and from Reach, which holds the App reference and looks up the control panel or the
 * link afresh on every call. Most methods forward to the control panel, the live window or the
 * master link and skip the call when that target is absent. AlertStop instead throws
 * ObjectNotDefined, and Connection takes App's link when it is constructed. Each factory builds
 * one adapter on the heap and hands it to the caller, while the adapter keeps only a reference to
 * App, so App must outlive it.
 */
#include "app/qt/AppWiring.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include <utility>

#include "app/qt/App.h"
#include "app/qt/TrialWindows.h"
#include "control/RecordingControl.h"
#include "control/qt/cControlWin.h"
#include "link/LinkObserver.h"
#include "link/cMaster.h"
#include "protocol/DeviceConnectionSteps.h"
#include "protocol/DeviceLink.h"
#include "live/LiveServices.h"
#include "live/qt/cAngleGraphLIVE.h"
#include "live/qt/cLiveWin.h"
#include "record/cData.h"
#include "record/RecordObserver.h"
#include "setup/SetupServices.h"
#include "shell/AcquisitionStop.h"
#include "shell/Host.h"
#include "shell/KavrenFiles.h"
#include "shell/qt/AppCursor.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Sounds.h"
#include "texts/LocalizationStrings.h"
#include "trialview/FileChooser.h"

using Globals::DAQmode;
using Globals::linkstatus;

namespace {

// What every adapter reaches the application through: its control panel and
// its link may each be absent, and a call to an absent one does nothing.
class Reach {
protected:
    // Only a reference is kept, so the App must outlive every adapter built on it.
    explicit Reach(App& app) : app_(app) {}

    // Calls a method of the control panel, when there is one.
    template <class R, class... Params, class... Args>
    void panel(R (cControlWin::*method)(Params...), Args&&... args) const
    {
        // The panel is fetched on each call, not at construction, so a panel made or destroyed
        // later is followed. Whatever the method returns is dropped.
        if (cControlWin* p = app_.ControlWin())
            (p->*method)(std::forward<Args>(args)...);
    }
    // Calls an operation of the master unit over the link, when there is one.
    template <class R, class... Params, class... Args>
    void master(R (MasterLink::*method)(Params...), Args&&... args) const
    {
        // The link is looked up at each call and the method is run on its master member. With no
        // link nothing happens, and since this helper returns nothing, calls that need a result
        // check the link inline instead.
        if (DeviceLink* link = app_.link())
            (link->master.*method)(std::forward<Args>(args)...);
    }

    App& app_;
};

// Shared by LinkEvents and Connection: true shows the wait cursor, false restores the standard
// one.
void waitCursor(bool on)
{
    AppCursor::set(on ? AppCursor::Kind::wait : AppCursor::Kind::standard);
}

// --- What the device link tells the control panel ---
class LinkEvents final : public LinkObserver, Reach {
public:
    explicit LinkEvents(App& app) : Reach(app) {}
    void setMasterLink(linkstatus state, const std::string& text) override
    {
        panel(&cControlWin::setMasterLink, state, text);
        // The menus and the set-up are told even when there is no panel, since panel() skips only
        // the lamp update.
        app_.refreshMenus();
        app_.setupLinkChanged();
    }
    void setSensorLink(linkstatus state, const std::string& text) override
    {
        panel(&cControlWin::setSensorLink, state, text);
        app_.refreshMenus();
        app_.setupLinkChanged();
    }
    // Unlike the master and sensor links, a data-link change updates only the panel's lamp: menus
    // and set-up are not told.
    void setDataLink(linkstatus state, const std::string& text) override
    {
        panel(&cControlWin::setDataLink, state, text);
    }
    void dataLampWarning() override { panel(&cControlWin::dataLampWarning); }
    void laserButton(bool pressed) override { panel(&cControlWin::laserButton, pressed); }
    void batteryChanged() override { panel(&cControlWin::repaintBattery); }
    void playSound(const std::string& name) override { panel(&cControlWin::playSound, name); }
    // The global qualifier is needed because, unqualified, the name would find this member and
    // call itself without end.
    void waitCursor(bool on) override { ::waitCursor(on); }
    void repaintPanel() override
    {
        if (cControlWin* p = app_.ControlWin())
            p->repaint();
    }
    // The link has stored the mode in the application's `datamode` already.
    void dataModeChanged(DAQmode mode) override
    {
        // Each field is optional: an empty one leaves that button as it is, so a mode can change
        // one button and not the other. The menus are refreshed either way.
        const Globals::DataModeButtons b = Globals::buttonsForDataMode(mode);
        if (b.playAndRec)
            panel(&cControlWin::EnablePlayandRec, *b.playAndRec);
        if (b.process)
            panel(&cControlWin::EnableProcess, *b.process);
        app_.refreshMenus();
    }
    void ResetSteps() override { panel(&cControlWin::ResetSteps); }
    void UIPause() override { panel(&cControlWin::UIPause); }
    void StartNewTrial() override { panel(&cControlWin::StartNewTrial); }
    void streamChanged(bool running) override
    {
        // With no live window open, the stream change is dropped.
        if (cLiveWin* w = app_.KavrenLiveWin())
            w->followStream(running);
    }
};

// --- What the live record tells the windows as frames arrive ---
class RecordEvents final : public RecordObserver, Reach {
public:
    explicit RecordEvents(App& app) : Reach(app) {}
    void liveRefresh() override
    {
        // Frames refresh the live window here, while RTUpdate below goes to the control panel
        // instead.
        if (cLiveWin* w = app_.KavrenLiveWin())
            w->RTUpdate();
    }
    void RTUpdate() override { panel(&cControlWin::RTUpdate); }
    void checkButton(bool pressed) override { panel(&cControlWin::checkButton, pressed); }
    void batteryChanged() override { panel(&cControlWin::repaintBattery); }
    // Unlike the other record events, the battery stage goes out to the master unit over the link
    // rather than to a window.
    void batteryStage(int64_t stage) override { master(&MasterLink::batteryStage, stage); }
    void zeroChanged() override
    {
        if (cLiveWin* w = app_.KavrenLiveWin())
            w->followZero();
    }
};

// --- The master unit's stream and the data mode, for the recording control ---
class Acquisition final : public ControlPanel::Acquisition, Reach {
public:
    explicit Acquisition(App& app) : Reach(app) {}
    // Answers false when there is no link, since a call needing a result cannot go through
    // master().
    bool isStreaming() override { return app_.link() && app_.link()->master.isStreaming(); }
    // Read from App's master object, not from the link. With none, the laser counts as unpowered.
    bool laserpowered() override { return app_.master() && app_.master()->laserpowered; }
    bool startData(bool update) override { return app_.link() && app_.link()->master.startData(update); }
    void stopData(bool laser, bool wait) override { master(&MasterLink::stopData, laser, wait); }
    void stopspooling() override { master(&MasterLink::stopspooling); }
    DAQmode datamode() override { return app_.datamode; }
    void setdatamode(DAQmode mode) override { app_.setdatamode(mode); }
};

// --- What an alert stops before it shows its message ---
class AlertStop final : public AcquisitionStop, Reach {
public:
    explicit AlertStop(App& app) : Reach(app) {}
    // Unlike the other adapters, each step here throws ObjectNotDefined when its target is missing
    // rather than doing nothing, so the caller cannot take a skipped stop for a done one.
    void pauseControlPanel() override
    {
        cControlWin* p = app_.ControlWin();
        if (!p)
            throw ObjectNotDefined();
        p->UIPause();
    }
    void stopStream() override
    {
        if (!app_.link() || !app_.master())
            throw ObjectNotDefined();
        // The laser flag passed on is the master's current laserpowered state, and false is passed
        // as the second argument.
        app_.link()->master.stopData(app_.master()->laserpowered, false);
    }
    void stopSpooling() override
    {
        if (!app_.link())
            throw ObjectNotDefined();
        app_.link()->master.stopspooling();
    }
};

// --- What the live window asks of the application ---
class LiveWiring final : public LiveServices, Reach {
public:
    explicit LiveWiring(App& app) : Reach(app) {}
    void stopData(bool laser, bool wait) override { master(&MasterLink::stopData, laser, wait); }
    void stopspooling() override { master(&MasterLink::stopspooling); }
    void nullGyro() override { master(&MasterLink::nullGyro); }
    void UIPause() override { panel(&cControlWin::UIPause); }
    void setDataLink(linkstatus state, const std::string& text) override
    {
        // The status goes through the link's lamps. With no link it is dropped, not written to the
        // panel.
        if (app_.link())
            app_.link()->lamps.setDataLink(state, text);
    }
    void ResetSteps() override { panel(&cControlWin::ResetSteps); }
    linkstatus getMasterLink() const override
    {
        // With no link, both lamps read as off.
        return app_.link() ? app_.link()->lamps.getMasterLink() : linkstatus::off;
    }
    linkstatus getSensorLink() const override
    {
        return app_.link() ? app_.link()->lamps.getSensorLink() : linkstatus::off;
    }
    void showControlPanel() override { app_.showControlPanel(); }
    void selectControlLivePage() override { app_.showLiveTab(); }
    void enableAnalyzeButton(bool enabled) override { panel(&cControlWin::EnableAnalysis, enabled); }
    void enableProcessButton(bool enabled) override { panel(&cControlWin::EnableProcess, enabled); }
    void setDebugText(const std::string& text) override
    {
        if (cControlWin* p = app_.ControlWin())
            p->debug->setText(QString::fromStdString(text));
    }
    void setdatamode(DAQmode mode) override { app_.setdatamode(mode); }
    void setMenuItemEnabled(KavrenMenu::Command item, bool enabled) override
    {
        // A command with no menu action gives null and the request is ignored.
        if (QAction* a = app_.menus().item(item))
            a->setEnabled(enabled);
    }
    std::filesystem::path chooseSpoolFile(const std::string& defaultName) override
    {
        // The same save dialog as every record's, offering the text record kind.
        if (!app_.trialWindows())
            return {};
        FileDialogRequest r;
        r.title = LocalizationStrings::RecordStr();
        r.folder = app_.lastDir;
        r.suggestedName = defaultName;
        r.filter = &KavrenFiles::textdatafile();
        return app_.trialWindows()->chooser().chooseSaveFile(r);
    }
    FileShared fileShared() override { return FileShared{app_.trialID, app_.lastDir}; }
    // The clock that stamps a hand-over also dates a spool file.
    Globals::LocalTimeSource& localTime() override { return app_.trialWindows()->localTime(); }
    void playCameraShutter() override
    {
        // When Sounds gives no sound, nothing plays.
        if (Sound* s = Sounds::CameraShutter())
            s->play();
    }
    void liveWindowClosed() override { app_.liveWindowClosed(); }
};

// --- What the prosthesis set-up and its measurements ask of the application ---
class SetupWiring final : public Setup::SetupServices, Reach {
public:
    explicit SetupWiring(App& app) : Reach(app) {}
    linkstatus masterLink() const override { return app_.link() ? app_.link()->lamps.getMasterLink() : linkstatus::off; }
    linkstatus sensorLink() const override { return app_.link() ? app_.link()->lamps.getSensorLink() : linkstatus::off; }
    uint64_t connection() const override
    {
        const DeviceLink* link = app_.link();
        // Zero stands for no connection: it is returned when there is no link or its Bluetooth
        // side is not connected.
        return link && link->Bluetooth.connected ? link->Bluetooth.connection() : 0;
    }
    bool isStreaming() const override { return app_.link() && app_.link()->master.isStreaming(); }
    bool laserpowered() const override { return app_.master() && app_.master()->laserpowered; }
    bool startData(bool update) override { return app_.link() && app_.link()->master.startData(update); }
    void stopData(bool laser, bool wait) override { master(&MasterLink::stopData, laser, wait); }
    void switchLaserON() override { master(&MasterLink::switchLaserON); }
    void switchLaserOFF() override { master(&MasterLink::switchLaserOFF); }
    DAQmode datamode() const override { return app_.datamode; }
    void setdatamode(DAQmode mode) override { app_.setdatamode(mode); }
    bool processEnabled() const override
    {
        const cControlWin* p = app_.ControlWin();
        // With no panel, Process counts as disabled.
        return p && p->processbtn->isEnabled();
    }
    void EnableProcess(bool on) override { panel(&cControlWin::EnableProcess, on); }
    // What the control panel shows: the recording control writes the line
    // itself as well as through the link's lamps.
    DataStatus dataStatus() const override
    {
        const cControlWin* p = app_.ControlWin();
        if (!p)
            return {};
        // With no panel, an empty DataStatus is returned. Otherwise the lamp state and the status
        // text are read back from the panel's widgets.
        return {p->getDataLink(), p->statusdata->text().toStdString()};
    }
    void setDataStatus(const DataStatus& status) override
    {
        // With a link, the status goes through its lamps. Only without a link is the panel written
        // directly.
        if (app_.link())
            app_.link()->lamps.setDataLink(status.state, status.text);
        else
            panel(&cControlWin::setDataLink, status.state, status.text);
    }
    void initSteps() override
    {
        // The live view's restart when it is open, else the control panel's.
        if (cLiveWin* w = app_.KavrenLiveWin())
            w->initSteps();
        else
            panel(&cControlWin::initSteps);
    }
    void RTUpdate() override { panel(&cControlWin::RTUpdate); }
    void ResetSteps() override { panel(&cControlWin::ResetSteps); }
    void prosthesisDefined() override { panel(&cControlWin::prosthesisDefined); }
    void levelChosen() override { panel(&cControlWin::levelChosen); }
    void refreshLiveAngle() override
    {
        // The angle is refreshed only while the live window is open.
        if (cLiveWin* w = app_.KavrenLiveWin())
            w->angleGraph->refreshAngle();
    }
    void playChimes() override
    {
        if (Sound* s = Sounds::chimes())
            s->play();
    }
    void beep() override
    {
        // The beep goes through the live record's host. With no live record nothing sounds.
        if (app_.LiveData())
            app_.LiveData()->context().host.beep();
    }
};

// --- The connection start over the control panel and the device link ---
class Connection final : public DeviceConnectionSteps, Reach {
public:
    // The base is built on App's link, dereferenced here, so this must be constructed only once
    // the link exists.
    explicit Connection(App& app) : DeviceConnectionSteps(*app.link()), Reach(app) {}
    void showLiveTab() override { app_.showLiveTab(); }
    bool readydialog() override { return app_.readydialog(); }
    void waitCursor(bool on) override { ::waitCursor(on); }
    bool initPort() override
    {
        // The base's port start runs first, and the wait cursor is then set whatever it returned.
        const bool ok = DeviceConnectionSteps::initPort();
        // The wait cursor stays until the connection has ended.
        AppCursor::set(AppCursor::Kind::wait);
        return ok;
    }
    void StartNewTrial() override { panel(&cControlWin::StartNewTrial); }
};

} // namespace

// Each factory returns a new adapter owned by the caller. Adapters share nothing but the App
// reference.
std::unique_ptr<LinkObserver> makeLinkEvents(App& app)
{
    return std::make_unique<LinkEvents>(app);
}

std::unique_ptr<RecordObserver> makeRecordEvents(App& app)
{
    return std::make_unique<RecordEvents>(app);
}

std::unique_ptr<ControlPanel::Acquisition> makeAcquisition(App& app)
{
    return std::make_unique<Acquisition>(app);
}

std::unique_ptr<AcquisitionStop> makeAlertStop(App& app)
{
    return std::make_unique<AlertStop>(app);
}

std::unique_ptr<LiveServices> makeLiveWiring(App& app)
{
    return std::make_unique<LiveWiring>(app);
}

std::unique_ptr<Setup::SetupServices> makeSetupWiring(App& app)
{
    return std::make_unique<SetupWiring>(app);
}

std::unique_ptr<DeviceConnectionSteps> makeConnection(App& app)
{
    return std::make_unique<Connection>(app);
}
