#include "app/qt/App.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <optional>

#include "app/qt/AppWiring.h"
#include "app/qt/ConnectWin.h"
#include "app/qt/TrialWindows.h"
#include "batch/qt/BatchWin.h"
#include "control/PanelLayout.h"
#include "control/RecordingControl.h"
#include "control/qt/cControlWin.h"
#include "control/qt/cFlasher.h"
#include "export/qt/QUILSetup.h"
#include "export/qt/QuilPictures.h"
#include "export/qt/TrialExport.h"
#include "prefs/qt/prefWin.h"
#include "graphs/qt/PrintModule.h"
#include "link/LinkObserver.h"
#include "link/SerialPort.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "protocol/DeviceConnectionSteps.h"
#include "protocol/DeviceLink.h"
#include "protocol/StoredTrials.h"
#include "link/qt/PlatformPorts.h"
#include "link/qt/QtSerialPort.h"
#include "link/qt/QtStreamTimer.h"
#include "link/qt/TransferObserver.h"
#include "live/LiveServices.h"
#include "live/qt/LivePictures.h"
#include "live/qt/cLiveWin.h"
#include "record/RecordObserver.h"
#include "record/cData.h"
#include "setup/SetupServices.h"
#include "setup/qt/setupWin.h"
#include "shell/AcquisitionStop.h"
#include "shell/LaunchPreferences.h"
#include "shell/RecordsCommandLine.h"
#include "shell/WindowMenu.h"
#include "shell/cPrefs.h"
#include "shell/qt/EntryDialogs.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Paths.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/Sounds.h"
#include "shell/qt/Splash.h"
#include "shell/qt/WindowFrame.h"
#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"
#include "service/qt/SupportWin.h"
#include "service/qt/sensorWin.h"
#include "trialview/TrialMenus.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/cWin.h"

using Globals::DAQmode;
using Globals::linkstatus;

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
    // The link's pauses sleep with the wait cursor shown.
    clock_.setPauseIndicator(showPauseCursor);
    tracker_ = std::make_unique<WindowTracker>();
    printing_ = std::make_unique<PrintModule>(*host_);
    // The menu bar, with the application's commands bound.
    menus_ = std::make_unique<KavrenMenus>(*tracker_);
    bindMenus();
}

App::~App()
{
    host_->setAcquisitionStop(nullptr);
    // The batch and preferences windows go first: they reach the trial
    // windows and the shared objects.
    for (const QPointer<BatchWin>& w : batchWindows_)
        delete w.data();
    delete myPrefWin_.data();
    // Then the trial windows: they reach the panel and the shared objects.
    if (controlWin_)
        controlWin_->setTrialTab(nullptr);
    trialWindows_.reset();
    // Nothing refreshes or reaches the windows while they go.
    menus_->bind(nullptr, {});
    QObject::disconnect(tracker_.get(), nullptr, menus_.get(), nullptr);
    if (liveWin_)
        delete liveWin_.data();
    if (mySetup_)
        delete mySetup_.data();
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

void App::liveWindowClosed()
{
    liveWin_.clear();
    refreshMenus();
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
    linkEvents_ = makeLinkEvents(*this);
    recordEvents_ = makeRecordEvents(*this);
    acquisition_ = makeAcquisition(*this);
    alertStop_ = makeAlertStop(*this);
    liveWiring_ = makeLiveWiring(*this);
    setupWiring_ = makeSetupWiring(*this);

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
        [this] { quitMe(); },
        [this] { showsetup(); }});
    controlWin_ = controlWinOwner_.get();
    // Process and the panel's trial page act on the trial windows.
    trialWindows_ = std::make_unique<TrialWindows>(TrialWindowParts{
        RecordContext{*sensor_, *master_, *prefs_, datamode, *host_, clock_, noZeroSource_, nullptr},
        *live_,
        *host_,
        *menus_,
        *tracker_,
        controlWin_,
        liveWin_,
        trialID,
        lastDir,
        *storage_,
        commands_->directory,
        [this](TrialMenus::Facts& f) {
            f.masterLink = device_->lamps.getMasterLink();
            f.sensorLink = device_->lamps.getSensorLink();
            f.QUILEnabled = quil.QUILEnabled;
        },
        [this](cWin& w) -> std::function<TrialSaving::Status(cData&)> {
            // Offered only once every picture of the export can be drawn.
            if (!QUIL::allPicturesDrawable(w))
                return {};
            return [this, win = QPointer<cWin>(&w)](cData&) {
                if (!win || !trialWindows_)
                    return TrialSaving::Status::failed;
                FileShared shared{trialID, lastDir};
                QUIL::TrialExportParts parts{trialWindows_->chooser(), *host_, shared, *prefs_, QUIL::askToReplace, {}};
                const TrialSaving::Status status = QUIL::exportTrial(*win, quil, parts);
                refreshMenus();
                return status;
            };
        },
        printing_.get()});
    if (options_.askToSave)
        trialWindows_->setSaveQuestion(options_.askToSave);
    controlWin_->setTrialTab(trialWindows_.get());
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
    // With the export on, the command line of this launch is taken over.
    QUIL::QuilCheckAtStart(Paths::toPath(Paths::preferences()), quil, QUILSetupStr, *host_);
    refreshMenus();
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
                    trialWindows_->OpenBinary(file);
                else
                    trialWindows_->OpenText(file);
            }
        }
        return;
    }
    if (quil.QUILEnabled) {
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
    std::vector<Globals::RefusedField> refused;
    if (!Globals::takeOverCommandLine(commandLine, QUILSetupStr, f, &refused))
        return;
    live_->prescriptionID = f.prescriptionID;
    live_->id = f.id;
    live_->amplevel = f.amplevel;
    live_->ampside = f.ampside;
    live_->bodywt = f.bodywt;
    live_->Porientation = f.Porientation;
    live_->sensorHt = f.sensorHt;
    // A plain box: it leaves a running stream as it is.
    if (!refused.empty())
        host_->messageBox(Globals::refusedFieldsText(refused));
}

// --- Shut-down ---

void App::quitMe()
{
    // Every unsaved trial is asked about first, the backmost first, and
    // nothing closes until all have answered: a Cancel (or a save that did
    // not happen) leaves every window open, and a trial answered Discard
    // asks again when it is closed later.
    std::vector<QPointer<cWin>> trials;
    if (trialWindows_) {
        const std::vector<cWin*> frontToBack = trialWindows_->openTrialWindows();
        for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it)
            if ((*it)->isVisible())
                trials.emplace_back(*it);
    }
    for (const QPointer<cWin>& w : trials)
        if (w && !w->mayCloseForQuit())
            return;
    for (const QPointer<cWin>& w : trials)
        if (w)
            w->setSettledForQuit(true);
    const auto unsettle = [&trials] {
        for (const QPointer<cWin>& w : trials)
            if (w)
                w->setSettledForQuit(false);
    };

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
        // A window that stays open stops the quit; the trials still open
        // ask again when they are closed.
        if (!open[*next]->close()) {
            unsettle();
            return;
        }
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

// --- Prosthesis set-up ---

setupWin* App::mySetup() const
{
    return mySetup_.data();
}

void App::showsetup()
{
    if (!live_ || !prefs_ || !setupWiring_)
        return;
    if (!mySetup_) {
        auto* w = new setupWin(setupWin::Parts{*live_, *prefs_, *setupWiring_});
        WindowTracker::markDocument(w, Globals::WindowKind::setupWindow);
        w->setMenuBar(menus_->createMenuBar(w));
        menus_->bind(w, w->menuBindings());
        mySetup_ = w;
    }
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
    ConnectWin dialog(ConnectWin::Parts{{*prefs_, *host_, Paths::toPath(Paths::makerShared()), platformPortNames},
                                        [panel](bool ok) {
                                            if (panel)
                                                panel->dialogresult = ok;
                                        },
                                        [this] { showControlPanel(); }},
                      controlWin_);
    dialog.exec();
    return controlWin_ && controlWin_->dialogresult;
}

// --- Service windows ---

sensorWin* App::openSensorService()
{
    if (!controlWin_ || !device_)
        return nullptr;
    // Also before each of the window's operations when a new connection
    // has started the stream again meanwhile.
    const auto pause = [this] {
        if (!controlWin_ || !device_)
            return;
        controlWin_->UIPause();
        device_->lamps.setDataLink(linkstatus::busy, LocalizationStrings::DataPausedStr());
        device_->master.stopData(master_->laserpowered, false);
        controlWin_->ResetSteps();
    };
    pause();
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
    SupportWin* w = SupportWin::instance(SupportWin::Parts{*master_, *sensor_, *live_, *prefs_}, [this](SupportWin* w) {
        WindowTracker::markDocument(w, Globals::WindowKind::supportWindow);
        w->setMenuBar(menus_->createMenuBar(w));
        KavrenMenu::Bindings b;
        b.on(KavrenMenu::Command::FileClose, [w] { return w->close(); });
        menus_->bind(w, std::move(b));
    });
    w->show();
    w->raise();
    w->activateWindow();
    tracker_->toFront(w);
    refreshMenus();
    return w;
}

// --- Window tiling ---

void App::organizewindows()
{
    std::vector<QWidget*> tiles;
    for (QWidget* w : tracker_->frontToBack()) {
        const Globals::WindowInfo info{WindowTracker::kindOf(w), w->isVisible(), {}};
        if (!Globals::qualifies(info))
            continue;
        w->showNormal();
        tiles.push_back(w);
    }
    const Globals::Rect available = availableArea();
    if (available.width <= 0 || available.height <= 0)
        return;
    // The tiles stand beside the panel's frame as the window manager drew it,
    // so that neither hides the other's edge.
    std::optional<int> panelRight;
    if (controlWin_ && controlWin_->isVisible())
        panelRight = controlWin_->frameGeometry().right();
    std::vector<Globals::Size> readable;
    for (const QWidget* w : tiles)
        readable.push_back(readableFrame(*w));
    const auto frames = Globals::tileFrames(readable, available, Globals::tileLeftFree(available, panelRight));
    for (size_t k = 0; k < tiles.size(); ++k)
        setFrame(*tiles[k], frames[k]);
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
    m.on(Command::prosthesisMenu, [this] {
        if (controlWin_)
            controlWin_->PauseData();
        showLiveTab();
        showsetup();
        return true;
    });
    m.on(Command::NewTrial, [this] {
        showLiveTab();
        controlWin_->StartNewTrial();
        return true;
    });
    m.on(Command::FileOpenRecord,
         [this] { return trialWindows_ && trialWindows_->OpenBinary({}).outcome != TrialWindows::Outcome::cancelled; });
    m.on(Command::fileimport, [this] {
        if (controlWin_)
            controlWin_->PauseData();
        if (trialWindows_)
            trialWindows_->OpenText({});
        return true;
    });
    m.on(Command::fileRetrieveData, [this] {
        if (trialWindows_)
            trialWindows_->RetrieveDataFromDV();
        return true;
    });
    m.on(Command::FileStrBatchAnalysis, [this] {
        FileStrBatchAnalysis();
        return false;
    });
    m.on(Command::PrefMenu, [this] {
        PrefMenu();
        return true;
    });
    m.on(Command::FilePageSetup, [this] {
        printing_->PageSetup();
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
    m.on(Command::KavrenSupportWinMenu, [this] {
        showSupportWindow();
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

// --- Batch analysis ---

BatchWin* App::FileStrBatchAnalysis()
{
    if (!trialWindows_)
        return nullptr;
    BatchWin::Parts parts{
        *host_,
        trialWindows_->chooser(),
        RecordContext{*sensor_, *master_, *prefs_, datamode, *host_, clock_, noZeroSource_, nullptr},
        FileShared{trialID, lastDir},
        [this] { return trialWindows_ ? trialWindows_->newTrialWindow() : nullptr; },
        [this](cWin& w) {
            tracker_->toFront(&w);
            refreshMenus();
        },
        [this] { return trialWindows_->localTime().localNow(); }};
    // Beside the control panel.
    const int left = (controlWin_ ? controlWin_->width() : 0) + 10;
    BatchWin* w = openBatchFolder(std::move(parts), left);
    std::erase_if(batchWindows_, [](const QPointer<BatchWin>& b) { return b.isNull(); });
    if (w)
        batchWindows_.emplace_back(w);
    return w;
}

// --- Preferences ---

prefWin* App::PrefMenu()
{
    if (!controlWin_ || !device_)
        return nullptr;
    controlWin_->PauseData();
    // An open one closes unsaved, and is gone before the new one is made.
    if (QPointer<prefWin> old = myPrefWin_) {
        old->close();
        delete old.data();
    }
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
            QUILSetup setup(QUILSetup::Parts{quil, Paths::toPath(Paths::preferences()), *host_,
                                             trialWindows_->chooser(), Paths::toPath(QDir::homePath())},
                            parent);
            setup.exec();
            refreshMenus();
        },
        {}};
    auto* w = new prefWin(std::move(parts));
    myPrefWin_ = w;
    w->pyramidoptions->setEnabled(true);
    w->show();
    return w;
}

void App::redrawOpenWindows()
{
    if (trialWindows_)
        trialWindows_->refreshTrialWindows(false);
    if (liveWin_)
        liveWin_->Update();
}
