#include "app/qt/App.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

#include "app/qt/AppWiring.h"
#include "app/qt/TrialWindows.h"
#include "control/RecordingControl.h"
#include "control/qt/cControlWin.h"
#include "control/qt/cFlasher.h"
#include "export/qt/QuilPictures.h"
#include "files/SpoolFile.h"
#include "export/qt/TrialExport.h"
#include "graphs/qt/PrintModule.h"
#include "link/LinkObserver.h"
#include "link/SerialPort.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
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
#include "setup/LaunchLine.h"
#include "setup/SetupServices.h"
#include "setup/qt/setupWin.h"
#include "shell/AcquisitionStop.h"
#include "shell/LaunchPreferences.h"
#include "shell/RecordsCommandLine.h"
#include "shell/cPrefs.h"
#include "shell/qt/EntryDialogs.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Paths.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/Splash.h"
#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"
#include "trialview/TrialMenus.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/cWin.h"

using Globals::DAQmode;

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
    quilClients = QUIL::ClientHandovers(Paths::toPath(Paths::preferences()), &clock_);
    prefs_ = std::make_unique<cPrefs>(Paths::toPath(Paths::sharedDocuments()), *host_, &clock_);
    // Settings another copy of Kavren saved, taken as this copy reads or
    // saves the file, show at once: in every open window (units, bias) and
    // on the control panel (Analyze).
    prefs_->setTakenNotice([this](const std::vector<PrefsSetting>& taken) {
        const auto has = [&taken](PrefsSetting s) { return std::find(taken.begin(), taken.end(), s) != taken.end(); };
        if (has(PrefsSetting::enableAnalyze) && controlWin_)
            controlWin_->analyzebtn->setVisible(prefs_->pEnableAnalyze);
        if (has(PrefsSetting::units) || has(PrefsSetting::antBias) || has(PrefsSetting::latBias))
            redrawOpenWindows();
    });
    sensor_ = std::make_unique<cSensor>();
    port_ = options_.serialPort ? options_.serialPort() : nullptr;
    if (!port_)
        port_ = std::make_unique<QtSerialPort>();
    transfers_ = std::make_unique<TransferObserver>(*linkEvents_);
    commands_ = std::make_unique<CommandLink>(
        CommandParts{*port_, clock_, *host_, *transfers_, *prefs_, *master_, *sensor_, platformPortNames,
                     Paths::toPath(Paths::preferences())});
    commands_->notes.sharedFile().setWaitIndicator([this](bool waiting) { showNotesWait(waiting); });
    live_ = std::make_unique<cData>(
        RecordContext{*sensor_, *master_, *prefs_, datamode, *host_, clock_, commands_->sensor, recordEvents_.get()});
    streamTimer_ = std::make_unique<QtStreamTimer>();
    // A start of the stream goes on recording continuously only into the file
    // it began in.
    device_ = std::make_unique<DeviceLink>(*commands_, StreamParts{*live_, *streamTimer_, datamode, resumeSpoolFile});
    storage_ = std::make_unique<StoredTrials>(*commands_, *device_, Paths::toPath(Paths::preferences()),
                                              [this](const std::string& current) {
                                                  // The name dialog, its field holding the trial's name;
                                                  // no name when the trial's window went meanwhile.
                                                  auto* dialog = new EnterFileNameWin(menus_->frontWindow());
                                                  dialog->filenamefld->setText(QString::fromStdString(current));
                                                  return EntryDialog::ask(dialog, ModalRun::ofCommand)
                                                      .toStdString();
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
                // The window holds this function: should it go while a
                // dialog is up, so does the function.
                App* const app = this;
                FileShared shared{trialID, lastDir};
                QUIL::TrialExportParts parts{trialWindows_->chooser(),
                                             *host_,
                                             shared,
                                             *prefs_,
                                             QUIL::askToReplace,
                                             {},
                                             &quilClients,
                                             QUIL::askToFileForAnotherClient,
                                             &clock_};
                const TrialSaving::Status status = QUIL::exportTrial(*win, quil, parts);
                app->refreshMenus();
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
    if (!Globals::loadPreferencesAtLaunch(*prefs_, *host_, &prefsUnsavableTold_)) {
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
    // A record file opens in a trial window by its kind; any other file (a
    // folder, a pipe, a broken link, no record) is refused, saying why.
    const std::filesystem::path file = Paths::toPath(QFileInfo(item).absoluteFilePath());
    const TrialOpening::LaunchItem launched = TrialOpening::launchItem(file);
    switch (launched.action) {
    case TrialOpening::LaunchItem::Action::open:
        if (launched.opener == TrialOpening::Opener::openBinary)
            trialWindows_->OpenBinary(file);
        else
            trialWindows_->OpenText(file);
        return;
    case TrialOpening::LaunchItem::Action::refuse:
        TrialOpening::reportOpeningFailure(*host_, file, launched.refusal);
        return;
    case TrialOpening::LaunchItem::Action::commandLine:
        break;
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
    // The body weight and the sensor height may be written with the desktop's
    // decimal mark, as in any field of the application, and are taken only
    // as the prosthesis set-up would take them.
    const std::string decimalPoint = QLocale().decimalPoint().toStdString();
    const Globals::MeasureRules rules = Setup::launchLineRules(decimalPoint);
    if (!Globals::takeOverCommandLine(commandLine, QUILSetupStr, f, decimalPoint, &refused, rules))
        return;
    live_->prescriptionID = f.prescriptionID;
    live_->id = f.id;
    live_->amplevel = f.amplevel;
    live_->ampside = f.ampside;
    live_->bodywt = f.bodywt;
    live_->Porientation = f.Porientation;
    live_->sensorHt = f.sensorHt;
    if (Globals::isPrescriptionNumber(f.prescriptionID))
        quilClients.handedOver(f.prescriptionID, f.id, QDateTime::currentSecsSinceEpoch());
    // A plain box: it leaves a running stream as it is.
    if (!refused.empty())
        host_->messageBox(Globals::refusedFieldsText(refused, rules));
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
    KavrenMenu::Bindings m;
    bindFileMenu(m);
    bindControlMenu(m);
    bindWindowsMenu(m);
    bindHelpMenu(m);
    m.enabling = [this](KavrenMenu::MenuState& s) { Event_EnableMenuItems(s); };
    menus_->bind(nullptr, std::move(m));
}
