#include "app/qt/App.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "app/qt/AppGlobals.h"
#include "app/qt/ConnectWin.h"
#include "app/qt/TrialWindows.h"
#include "control/PanelLayout.h"
#include "control/RecordingControl.h"
#include "control/qt/cControlWin.h"
#include "control/qt/cFlasher.h"
#include "link/ConnectionList.h"
#include "link/LinkObserver.h"
#include "link/SerialPort.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "link/protocol/DeviceConnectionSteps.h"
#include "link/protocol/DeviceLink.h"
#include "link/protocol/StoredTrials.h"
#include "link/qt/ConnectionListMenu.h"
#include "link/qt/PlatformPorts.h"
#include "link/qt/QtSerialPort.h"
#include "link/qt/QtStreamTimer.h"
#include "link/qt/TransferObserver.h"
#include "live/LiveServices.h"
#include "live/LiveWindowRules.h"
#include "live/qt/LivePictures.h"
#include "live/qt/cLiveWin.h"
#include "record/RecordObserver.h"
#include "record/cData.h"
#include "shell/AcquisitionStop.h"
#include "shell/KavrenFiles.h"
#include "shell/LaunchPreferences.h"
#include "shell/RecordsCommandLine.h"
#include "shell/WindowMenu.h"
#include "shell/cPrefs.h"
#include "shell/qt/AppCursor.h"
#include "shell/qt/EntryDialogs.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Paths.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/Sounds.h"
#include "shell/qt/Splash.h"
#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"
#include "trialview/FileChooser.h"
#include "trialview/TrialMenus.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/cWin.h"

using Globals::DAQmode;
using Globals::linkstatus;

// --- What the device link tells the control panel ---
class App::LinkEvents final : public LinkObserver {
public:
    explicit LinkEvents(App& app) : app_(app) {}
    void setMasterLink(linkstatus state, const std::string& text) override
    {
        if (auto* p = app_.ControlWin())
            p->setMasterLink(state, text);
        app_.refreshMenus();
    }
    void setSensorLink(linkstatus state, const std::string& text) override
    {
        if (auto* p = app_.ControlWin())
            p->setSensorLink(state, text);
        app_.refreshMenus();
    }
    void setDataLink(linkstatus state, const std::string& text) override
    {
        if (auto* p = app_.ControlWin())
            p->setDataLink(state, text);
    }
    void dataLampWarning() override
    {
        if (auto* p = app_.ControlWin())
            p->dataLampWarning();
    }
    void laserButton(bool pressed) override
    {
        if (auto* p = app_.ControlWin())
            p->laserButton(pressed);
    }
    void batteryChanged() override
    {
        if (auto* p = app_.ControlWin())
            p->repaintBattery();
    }
    void playSound(const std::string& name) override
    {
        if (auto* p = app_.ControlWin())
            p->playSound(name);
    }
    void waitCursor(bool on) override { AppCursor::set(on ? AppCursor::Kind::wait : AppCursor::Kind::standard); }
    void repaintPanel() override
    {
        if (auto* p = app_.ControlWin())
            p->repaint();
    }
    // The link has stored the mode in the application's `datamode` already.
    void dataModeChanged(DAQmode mode) override
    {
        if (auto* p = app_.ControlWin()) {
            const Globals::DataModeButtons b = Globals::buttonsForDataMode(mode);
            if (b.playAndRec)
                p->EnablePlayandRec(*b.playAndRec);
            if (b.process)
                p->EnableProcess(*b.process);
        }
        app_.refreshMenus();
    }
    void ResetSteps() override
    {
        if (auto* p = app_.ControlWin())
            p->ResetSteps();
    }
    void UIPause() override
    {
        if (auto* p = app_.ControlWin())
            p->UIPause();
    }
    void StartNewTrial() override
    {
        if (auto* p = app_.ControlWin())
            p->StartNewTrial();
    }

private:
    App& app_;
};

// --- What the live record tells the windows as frames arrive ---
class App::RecordEvents final : public RecordObserver {
public:
    explicit RecordEvents(App& app) : app_(app) {}
    void liveRefresh() override
    {
        if (cLiveWin* w = app_.KavrenLiveWin())
            w->RTUpdate();
    }
    void RTUpdate() override
    {
        if (auto* p = app_.ControlWin())
            p->RTUpdate();
    }
    void checkButton(bool pressed) override
    {
        if (auto* p = app_.ControlWin())
            p->checkButton(pressed);
    }
    void batteryChanged() override
    {
        if (auto* p = app_.ControlWin())
            p->repaintBattery();
    }
    void batteryStage(int64_t stage) override
    {
        if (app_.link())
            app_.link()->master.batteryStage(stage);
    }

private:
    App& app_;
};

// --- The master unit's stream and the data mode, for the recording control ---
class App::Acquisition final : public ControlPanel::Acquisition {
public:
    explicit Acquisition(App& app) : app_(app) {}
    bool isStreaming() override { return app_.link() && app_.link()->master.isStreaming(); }
    bool laserpowered() override { return app_.master() && app_.master()->laserpowered; }
    void startData(bool update) override
    {
        if (app_.link())
            app_.link()->master.startData(update);
    }
    void stopData(bool laser, bool wait) override
    {
        if (app_.link())
            app_.link()->master.stopData(laser, wait);
    }
    void stopspooling() override
    {
        if (app_.link())
            app_.link()->master.stopspooling();
    }
    DAQmode datamode() override { return app_.datamode; }
    void setdatamode(DAQmode mode) override { app_.setdatamode(mode); }

private:
    App& app_;
};

// --- What an alert stops before it shows its message ---
class App::AlertStop final : public AcquisitionStop {
public:
    explicit AlertStop(App& app) : app_(app) {}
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
        app_.link()->master.stopData(app_.master()->laserpowered, false);
    }
    void stopSpooling() override
    {
        if (!app_.link())
            throw ObjectNotDefined();
        app_.link()->master.stopspooling();
    }

private:
    App& app_;
};

// --- What the live window asks of the application ---
class App::LiveWiring final : public LiveServices {
public:
    explicit LiveWiring(App& app) : app_(app) {}
    void stopData(bool laser, bool wait) override
    {
        if (app_.link())
            app_.link()->master.stopData(laser, wait);
    }
    void stopspooling() override
    {
        if (app_.link())
            app_.link()->master.stopspooling();
    }
    void nullGyro() override
    {
        if (app_.link())
            app_.link()->master.nullGyro();
    }
    void UIPause() override
    {
        if (auto* p = app_.ControlWin())
            p->UIPause();
    }
    void setDataLink(linkstatus state, const std::string& text) override
    {
        if (app_.link())
            app_.link()->lamps.setDataLink(state, text);
    }
    void ResetSteps() override
    {
        if (auto* p = app_.ControlWin())
            p->ResetSteps();
    }
    linkstatus getMasterLink() const override
    {
        return app_.link() ? app_.link()->lamps.getMasterLink() : linkstatus::off;
    }
    linkstatus getSensorLink() const override
    {
        return app_.link() ? app_.link()->lamps.getSensorLink() : linkstatus::off;
    }
    void showControlPanel() override { app_.showControlPanel(); }
    void selectControlLivePage() override { app_.showLiveTab(); }
    void enableAnalyzeButton(bool enabled) override
    {
        if (auto* p = app_.ControlWin())
            p->EnableAnalysis(enabled);
    }
    void enableProcessButton(bool enabled) override
    {
        if (auto* p = app_.ControlWin())
            p->EnableProcess(enabled);
    }
    void setDebugText(const std::string& text) override
    {
        if (auto* p = app_.ControlWin())
            p->debug->setText(QString::fromStdString(text));
    }
    void setdatamode(DAQmode mode) override { app_.setdatamode(mode); }
    void setMenuItemEnabled(KavrenMenu::Command item, bool enabled) override
    {
        if (QAction* a = app_.menus().item(item))
            a->setEnabled(enabled);
    }
    std::filesystem::path chooseSpoolFile(const std::string& defaultName) override
    {
        // The same save dialog as every record's, offering the text record kind.
        if (!app_.trialWindows_)
            return {};
        FileDialogRequest r;
        r.title = LocalizationStrings::RecordStr();
        r.folder = app_.lastDir;
        r.suggestedName = defaultName;
        r.filter = &KavrenFiles::textdatafile();
        return app_.trialWindows_->chooser().chooseSaveFile(r);
    }
    FileShared fileShared() override { return FileShared{app_.trialID, app_.lastDir}; }
    // The clock that stamps a hand-over also dates a spool file.
    Globals::LocalTimeSource& localTime() override { return app_.trialWindows_->localTime(); }
    void playCameraShutter() override
    {
        if (Sound* s = Sounds::CameraShutter())
            s->play();
    }
    void liveWindowClosed() override
    {
        app_.liveWin_.clear();
        app_.refreshMenus();
    }

private:
    App& app_;
};

// --- The connection start over the control panel and the device link ---
class App::Connection final : public DeviceConnectionSteps {
public:
    explicit Connection(App& app) : DeviceConnectionSteps(*app.link()), app_(app) {}
    void showLiveTab() override { app_.showLiveTab(); }
    bool readydialog() override { return app_.readydialog(); }
    void waitCursor(bool on) override { AppCursor::set(on ? AppCursor::Kind::wait : AppCursor::Kind::standard); }
    bool initPort() override
    {
        const bool ok = DeviceConnectionSteps::initPort();
        // The wait cursor stays until the connection has ended.
        AppCursor::set(AppCursor::Kind::wait);
        return ok;
    }
    void StartNewTrial() override
    {
        if (auto* p = app_.ControlWin())
            p->StartNewTrial();
    }

private:
    App& app_;
};

// ---------------------------------------------------------------------------

App::App() : App(Options{}) {}

App::App(Options options) : options_(std::move(options))
{
    if (!options_.quit)
        options_.quit = [] { QCoreApplication::exit(0); };
    if (!options_.arguments)
        options_.arguments = [] { return QCoreApplication::arguments(); };
    if (!options_.openUrl)
        options_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    QCoreApplication::setApplicationName("Kavren");
    QCoreApplication::setApplicationVersion("1.6.0");
    QGuiApplication::setQuitOnLastWindowClosed(false);

    beeper_ = std::make_unique<SystemBeeper>();
    host_ = std::make_unique<QtHost>(*beeper_);
    tracker_ = std::make_unique<WindowTracker>();
    // The menu bar, with the application's commands bound by name.
    menus_ = std::make_unique<KavrenMenus>(*tracker_);
    bindMenus();
}

App::~App()
{
    if (Globals::application == this) {
        Globals::application = nullptr;
        Globals::master = nullptr;
        Globals::prefs = nullptr;
        Globals::sensor = nullptr;
        Globals::LiveData = nullptr;
        Globals::link = nullptr;
        Globals::flasher = nullptr;
        Globals::ControlWin.clear();
    }
    host_->setAcquisitionStop(nullptr);
    // The trial windows go first: they reach the panel and the shared objects.
    if (controlWin_)
        controlWin_->setTrialTab(nullptr);
    trialWindows_.reset();
    // Nothing refreshes or reaches the windows while they go.
    menus_->bind(nullptr, {});
    QObject::disconnect(tracker_.get(), nullptr, menus_.get(), nullptr);
    if (liveWin_)
        delete liveWin_.data();
    controlWin_.clear();
    controlWinOwner_.reset();
    // The link stops its stream before the record and the port go.
    if (device_ && device_->master.isStreaming())
        device_->master.stopData(false, false);
    storage_.reset();
    device_.reset();
}

const AppVersion& App::version()
{
    static const AppVersion v{1, 6, 0, 3};
    return v;
}

cLiveWin* App::KavrenLiveWin() const
{
    return liveWin_.data();
}

// --- Start-up ---

void App::Event_Open()
{
    initApp();
}

void App::initApp()
{
    if (master_)
        return;
    linkEvents_ = std::make_unique<LinkEvents>(*this);
    recordEvents_ = std::make_unique<RecordEvents>(*this);
    acquisition_ = std::make_unique<Acquisition>(*this);
    alertStop_ = std::make_unique<AlertStop>(*this);
    liveWiring_ = std::make_unique<LiveWiring>(*this);

    master_ = std::make_unique<cMaster>();
    prefs_ = std::make_unique<cPrefs>(Paths::toPath(Paths::sharedDocuments()), *host_);
    sensor_ = std::make_unique<cSensor>();
    port_ = options_.serialPort ? options_.serialPort() : nullptr;
    if (!port_)
        port_ = std::make_unique<QtSerialPort>();
    transfers_ = std::make_unique<TransferObserver>(*linkEvents_);
    commands_ = std::make_unique<CommandLink>(
        CommandParts{*port_, clock_, *host_, *transfers_, *prefs_, *master_, *sensor_, platformPortNames});
    live_ = std::make_unique<cData>(
        RecordContext{*sensor_, *master_, *prefs_, datamode, *host_, clock_, commands_->sensor, recordEvents_.get()});
    streamTimer_ = std::make_unique<QtStreamTimer>();
    device_ = std::make_unique<DeviceLink>(*commands_, StreamParts{*live_, *streamTimer_, datamode});
    storage_ = std::make_unique<StoredTrials>(*commands_, *device_, Paths::toPath(Paths::preferences()),
                                              [this](const std::string& current) {
                                                  // The name dialog, its field holding the trial's name.
                                                  EnterFileNameWin dialog(menus_->frontWindow());
                                                  dialog.filenamefld->setText(QString::fromStdString(current));
                                                  dialog.exec();
                                                  return dialog.myName.toStdString();
                                              });
    flasher_ = std::make_unique<cFlasher>();

    controlWinOwner_ = std::make_unique<cControlWin>(cControlWin::Parts{
        *flasher_, *menus_, *prefs_, *live_, *host_, *acquisition_,
        [this] { return master_->getBatteryLevel(); },
        [this] {
            if (!connectlockout)
                initconnection(Globals::connectmode::ask);
        },
        [this] { initKavrenLiveWin(); },
        [this] {
            if (device_)
                device_->master.toggleLaser();
        },
        [this] { quitMe(); }});
    controlWin_ = controlWinOwner_.get();
    // Process and the panel's trial page act on the trial windows.
    trialWindows_ = std::make_unique<TrialWindows>(*this);
    controlWin_->setTrialTab(trialWindows_.get());
    Globals::application = this;
    Globals::master = master_.get();
    Globals::prefs = prefs_.get();
    Globals::sensor = sensor_.get();
    Globals::LiveData = live_.get();
    Globals::link = device_.get();
    Globals::flasher = flasher_.get();
    Globals::ControlWin = controlWin_;
    tracker_->setMainWindow(controlWin_);
    menus_->bind(controlWin_, KavrenMenu::Bindings{{}, KavrenMenu::controlPanelEnabling});
    // From now on an alert pauses the panel and stops the stream and any spooling.
    host_->setAcquisitionStop(alertStop_.get());
    refreshMenus();
}

void App::Event_NewDocument()
{
    startApp(options_.splash);
}

bool App::startApp(bool showSplash)
{
    if (!master_)
        initApp();
    if (showSplash)
        Splash::showModal(version());
    if (!Globals::loadPreferencesAtLaunch(*prefs_, *host_)) {
        quitMe();
        return false;
    }
    showControlPanel();
    // The records export's settings are read by the part that builds the
    // export; until then it is off and nothing is taken over.
    if (QUILEnabled)
        QUILSetupStr.clear();
    return true;
}

void App::Event_OpenDocument(const QString& item)
{
    if (!startApp(false))
        return;
    const QFileInfo info(item);
    if (info.exists()) {
        // A record file opens in a trial window by its kind; any other item
        // only brings the control panel forward.
        const std::filesystem::path file = Paths::toPath(info.absoluteFilePath());
        if (info.isFile()) {
            if (const auto opener = TrialOpening::openerForFile(file)) {
                if (*opener == TrialOpening::Opener::openBinary)
                    OpenBinary(file);
                else
                    OpenText(file);
            }
        }
        return;
    }
    if (QUILEnabled) {
        QStringList args = options_.arguments();
        const std::string program = args.isEmpty() ? std::string("kavren") : args.takeFirst().toStdString();
        std::vector<std::string> rest;
        for (const QString& a : args)
            rest.push_back(a.toStdString());
        takeOverCommandLine(Globals::commandLineText(program, rest));
    }
}

void App::takeOverCommandLine(const std::string& commandLine)
{
    if (!live_)
        return;
    Globals::ClientFields f{live_->prescriptionID, live_->id,     live_->amplevel, live_->ampside,
                            live_->bodywt,         live_->Porientation, live_->sensorHt};
    if (!Globals::takeOverCommandLine(commandLine, QUILSetupStr, f))
        return;
    live_->prescriptionID = f.prescriptionID;
    live_->id = f.id;
    live_->amplevel = f.amplevel;
    live_->ampside = f.ampside;
    live_->bodywt = f.bodywt;
    live_->Porientation = f.Porientation;
    live_->sensorHt = f.sensorHt;
}

// --- Opening trials ---

bool App::OpenBinary(const std::filesystem::path& file)
{
    return trialWindows_ && trialWindows_->OpenBinary(file);
}

bool App::OpenText(const std::filesystem::path& file)
{
    return trialWindows_ && trialWindows_->OpenText(file);
}

// --- Shut-down ---

void App::quitMe()
{
    // Closing the control panel closes the live view, then every other
    // window, the backmost first; the panel itself stays until the end.
    if (liveWin_)
        liveWin_->close();
    for (int pass = 0; pass < 1000; ++pass) {
        std::vector<QWidget*> open;
        std::vector<bool> floating;
        for (QWidget* w : tracker_->frontToBack())
            if (w && w->isVisible()) {
                open.push_back(w);
                floating.push_back(w == controlWin_.data());
            }
        const auto next = ControlPanel::nextToClose(floating);
        if (!next)
            break;
        // A window that refuses to close ends the loop.
        if (!open[*next]->close())
            break;
    }
    options_.quit();
}

// --- Data mode, panel and live view ---

void App::setdatamode(DAQmode mode)
{
    // The link stores it in `datamode`, which it holds, and tells the panel
    // through its observer.
    if (device_)
        device_->master.setdatamode(mode);
}

void App::showLiveTab()
{
    if (controlWin_)
        controlWin_->setControlTab(0);
}

void App::showControlPanel()
{
    if (!controlWin_)
        return;
    controlWin_->show();
    controlWin_->raise();
}

void App::initKavrenLiveWin()
{
    if (liveWin_ || !live_)
        return;
    cLiveWin* w = ::initKavrenLiveWin(liveWin_, LiveWinParts{*live_, *master_, *prefs_, *liveWiring_,
                                                             LivePictures::application()});
    if (!w)
        return;
    WindowTracker::markDocument(w, Globals::WindowKind::liveView);
    w->setMenuBar(menus_->createMenuBar(w));
    menus_->bind(w, w->menuBindings());
    tracker_->toFront(w);
    refreshMenus();
}

void App::refreshMenus()
{
    if (menus_)
        menus_->refresh();
}

// --- Trial windows and the trials stored on the sensor unit ---

cWin* App::newTrialWindow()
{
    if (!master_)
        return nullptr;
    auto* w = new cWin(RecordContext{*sensor_, *master_, *prefs_, datamode, *host_, clock_, noZeroSource_, nullptr},
                       controlWin_);
    WindowTracker::markDocument(w, Globals::WindowKind::trialWindow);
    w->setMenuBar(menus_->createMenuBar(w));

    // What the window's commands reach beyond it. Printing and the records
    // export are not in this application yet: their items stay disabled.
    TrialServices services;
    if (trialWindows_)
        services.chooser = &trialWindows_->chooser();
    services.trialID = &trialID;
    services.lastDir = &lastDir;
    if (storage_)
        services.storeOnDV = [this](cData& trial) {
            if (storage_)
                storage_->StoreOnDV(trial);
            refreshMenus();
        };
    w->setServices(std::move(services));

    // The trial window's commands, each on its own record.
    menus_->bind(w, w->menuBindings([this](TrialMenus::Facts& f) {
        f.masterLink = device_->lamps.getMasterLink();
        f.sensorLink = device_->lamps.getSensorLink();
        f.QUILEnabled = QUILEnabled;
    }));
    if (trialWindows_)
        trialWindows_->remember(w);
    return w;
}

// --- Connection ---

void App::initconnection(Globals::connectmode mode)
{
    if (!device_)
        return;
    Connection steps(*this);
    Globals::initconnection(mode, connectlockout, steps);
    refreshMenus();
}

bool App::readydialog()
{
    if (!controlWin_)
        return false;
    if (prefs_->pPortname.empty())
        host_->messageBox(LocalizationStrings::noPrevBluetoothStr());
    QPointer<cControlWin> panel = controlWin_;
    ConnectWin dialog(ConnectWin::Parts{*prefs_, *host_, Paths::toPath(Paths::makerShared()), platformPortNames,
                                        [panel](bool ok) {
                                            if (panel)
                                                panel->dialogresult = ok;
                                        },
                                        [this] { showControlPanel(); }},
                      controlWin_);
    dialog.exec();
    return controlWin_ && controlWin_->dialogresult;
}

// --- Window tiling ---

void App::organizewindows()
{
    const std::vector<QWidget*> list = tracker_->frontToBack();
    windowposlist.assign(std::max<size_t>(list.size(), 1), 0);
    std::vector<QWidget*> tiles;
    for (size_t j = 0; j < list.size(); ++j) {
        const Globals::WindowInfo info{WindowTracker::kindOf(list[j]), list[j]->isVisible(), {}};
        if (!Globals::qualifies(info))
            continue;
        list[j]->showNormal();
        tiles.push_back(list[j]);
        if (tiles.size() < windowposlist.size())
            windowposlist[tiles.size()] = static_cast<int>(j);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect a = screen->availableGeometry();
    const auto rects = Globals::tileRects(tiles.size(), Globals::Rect{a.left(), a.top(), a.width(), a.height()});
    for (size_t k = 0; k < tiles.size(); ++k)
        if (rects[k])
            tiles[k]->setGeometry(rects[k]->left, rects[k]->top, rects[k]->width, rects[k]->height);
}

// --- Menus ---

void App::Event_EnableMenuItems(KavrenMenu::MenuState& s)
{
    if (!controlWin_ || !device_)
        return;
    KavrenMenu::AppFacts facts;
    facts.panelExists = true;
    facts.portOpen = device_->Bluetooth.connected;
    facts.sensorLink = device_->lamps.getSensorLink();
    facts.sensorModel = sensor_->sversion;
    if (KavrenMenu::applicationEnabling(facts, s))
        controlWin_->connectbtn->setEnabled(true);
    // Printing and the records export are not in this application yet: their
    // items stay disabled whatever window is in front (a trial window does not
    // bind them, and no other window handles them).
    s.disable(KavrenMenu::Command::FilePrint);
    s.disable(KavrenMenu::Command::FileSavetoQUIL);
    menus_->rebuildWindowMenu(s);
}

void App::bindMenus()
{
    using KavrenMenu::Command;
    KavrenMenu::Bindings m;
    m.on(Command::KavrenConnect, [this] {
        if (!connectlockout)
            initconnection(Globals::connectmode::ask);
        return false;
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
    m.on(Command::ControlToggleLaser, [this] {
        showLiveTab();
        return device_->master.toggleLaser();
    });
    m.on(Command::ControlZeroValues, [this] {
        showLiveTab();
        // The same guard as the panel's Reset Zero: a load taken as the new
        // zero would shift every figure that follows.
        if (!ControlPanel::zeroAllowed(live_->LRval[0], live_->APval[0])) {
            controlWin_->zerobtn_Action();
            return true;
        }
        if (Sound* s = Sounds::Arrow())
            s->play();
        live_->zeroCorrections();
        return true;
    });
    m.on(Command::NewTrial, [this] {
        showLiveTab();
        controlWin_->StartNewTrial();
        return true;
    });
    m.on(Command::FileOpenRecord, [this] { return OpenBinary(); });
    m.on(Command::fileimport, [this] {
        if (controlWin_)
            controlWin_->PauseData();
        OpenText();
        return true;
    });
    m.on(Command::fileRetrieveData, [this] {
        if (trialWindows_)
            trialWindows_->RetrieveDataFromDV();
        return true;
    });
    m.on(Command::FileQuit, [this] {
        quitMe();
        return false;
    });
    m.on(Command::WindowTileWindows, [this] {
        organizewindows();
        return true;
    });
    m.on(Command::HelpAboutKavren, [] {
        Splash::showAbout(version());
        return true;
    });
    m.on(Command::helpwebsite, [this] {
        options_.openUrl(QUrl("https://kavren.example/"));
        return true;
    });
    m.on(Command::EmailHelp, [this] {
        options_.openUrl(QUrl("mailto:support@kavren.example"));
        return true;
    });
    m.enabling = [this](KavrenMenu::MenuState& s) { Event_EnableMenuItems(s); };
    menus_->bind(nullptr, std::move(m));
}
