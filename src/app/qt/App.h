#pragma once
// The application: it creates the shared objects in the order of start-up,
// wires them to each other (the device link to the control panel, the live
// record to the panel and the live view, the message windows to what an
// alert stops), binds the menu commands it handles, and runs the launch and
// the shut-down.
//
//   App app(qtApp);                 // the message windows, the menus
//   app.Event_Open();               // the shared objects (initApp)
//   app.Event_NewDocument();        // splash, preferences, control panel
//
// Tests run it in their own process, with a quit and a URL opener of their own.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/qt/BatchWin.h"
#include "control/qt/cControlWin.h"
#include "export/QuilExport.h"
#include "export/QuilSettings.h"
#include "prefs/qt/prefWin.h"
#include "live/qt/cLiveWin.h"
#include "record/ZeroSource.h"
#include "shell/AboutText.h"
#include "shell/Clock.h"
#include "shell/ConnectionStart.h"
#include "shell/GlobalsEnums.h"
#include "shell/MenuModel.h"
#include "trialview/TrialChanges.h"

class AcquisitionStop;
class CommandLink;
class DeviceLink;
class KavrenMenus;
class LinkObserver;
class LiveServices;
class PrintModule;
class QtHost;
class RecordObserver;
class SerialPort;
class QtStreamTimer;
class StoredTrials;
class SystemBeeper;
class TransferObserver;
class TrialWindows;
class WindowTracker;
class cData;
class cFlasher;
class cMaster;
class cPrefs;
class cSensor;
class sensorWin;
class SupportWin;
class setupWin;
namespace Setup {
class SetupServices;
}

class App : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Ends the application (the platform's quit by default).
        std::function<void()> quit;
        // Opens a web or mail address (the desktop's opener by default).
        std::function<bool(const QUrl&)> openUrl;
        // The process's command line, program first (the platform's by default).
        std::function<QStringList()> arguments;
        // Whether a plain launch shows the splash and waits for it.
        bool splash = true;
        // The serial port to the master unit (the computer's by default; a
        // device test may count what crosses it).
        std::function<std::unique_ptr<SerialPort>()> serialPort;
        // Asks whether a trial window's unsaved trial is saved before the
        // window closes (a message box by default).
        std::function<TrialChanges::Answer(QWidget& trialWindow)> askToSave;
    };

    App();
    explicit App(Options options);
    ~App() override;

    // --- Start-up and shut-down ---
    void Event_Open();
    void Event_NewDocument();
    // A document handed to the application: a path or, from the records
    // product, a command line that names no file.
    void Event_OpenDocument(const QString& item);
    void initApp();
    // False when the launch could not go on and the application quits.
    bool startApp(bool showSplash);
    // Closes every window, the backmost first, and ends the application; a
    // window that stays open (an unsaved trial the user kept) stops it.
    void quitMe();

    // --- The shared objects (null before initApp) ---
    cMaster* master() const { return master_.get(); }
    cPrefs* prefs() const { return prefs_.get(); }
    cSensor* sensor() const { return sensor_.get(); }
    cData* LiveData() const { return live_.get(); }
    cFlasher* flasher() const { return flasher_.get(); }
    cControlWin* ControlWin() const { return controlWin_; }
    cLiveWin* KavrenLiveWin() const;
    DeviceLink* link() const { return device_.get(); }
    KavrenMenus& menus() const { return *menus_; }
    WindowTracker& tracker() const { return *tracker_; }
    QtHost& host() const { return *host_; }
    // The trial windows' openers and the control panel's trial page (null before initApp).
    TrialWindows* trialWindows() const { return trialWindows_.get(); }
    // The printed report and the printer set-up kept for the run.
    PrintModule& printing() const { return *printing_; }

    // --- Shared state ---
    Globals::DAQmode datamode = Globals::DAQmode::idle;
    bool connectlockout = false;
    int64_t trialID = 0;
    std::filesystem::path lastDir;
    // The records export's settings, read at every launch; the records
    // product's command line being taken over.
    QUIL::Settings quil;
    std::string QUILSetupStr;
    // The client each prescription number was handed over with, kept in the
    // preferences folder for the next run and every other copy: Save to QUIL
    // asks before it files another client's trial under it.
    QUIL::ClientHandovers quilClients;

    // The only writer of the data mode; the panel's buttons follow it.
    void setdatamode(Globals::DAQmode mode);
    // The connection from Connect (the menu item and the panel's button).
    void initconnection(Globals::connectmode mode);
    // The control panel's ready dialog: a word first when no port was saved,
    // then the connect dialog; true when the user confirmed it.
    bool readydialog();
    // Creates, keeps and shows the live view when none is open.
    void initKavrenLiveWin();
    // The live view has closed: the next start of the stream builds a new one.
    void liveWindowClosed();
    // The control panel's live page, and the panel shown and raised.
    void showLiveTab();
    void showControlPanel();
    // Restores every visible document window and places them on the main screen.
    void organizewindows();
    // Recomputes the menus' enabled states now.
    void refreshMenus();
    // The prosthesis set-up window, made on first use and kept until its
    // close box ends it: the stream stops and the window loads the live record.
    // When it goes, the window it was opened from (`from`, else the window in
    // front now) comes to the front again.
    void showsetup(QWidget* from = nullptr);
    setupWin* mySetup() const;
    // A link changed: an open set-up window's Measure buttons follow.
    void setupLinkChanged();

    // --- Service windows ---
    // The sensor service window, as the preferences window's sensor button
    // opens it: acquisition paused ("Data Paused"), the stream stopped with
    // the laser as it is, steps collected afresh, then the one sensor
    // service window, made when none is open, in front. It is a window of
    // its own: closing the preferences leaves it open.
    sensorWin* openSensorService();
    // Help > Technical Support Information...: acquisition paused, then the
    // one support window, made and filled when none is open, in front.
    SupportWin* showSupportWindow();
    // File > Batch Analysis...: a new batch window over a folder the user
    // chooses (null when none was opened).
    BatchWin* FileStrBatchAnalysis();
    // The preferences command: acquisition paused, an open preferences
    // window closed unsaved, a new one loaded from the preferences in memory.
    prefWin* PrefMenu();
    // The preferences window while one is open.
    prefWin* myPrefWin() const { return myPrefWin_.data(); }
    // Every open window shows its values again (new units, a new bias).
    void redrawOpenWindows();

    static const AppVersion& version();

private:
    // The menu bar's handlers, a menu each (App*Menu.cpp), and the enabling.
    void bindMenus();
    void bindFileMenu(KavrenMenu::Bindings& m);
    void bindControlMenu(KavrenMenu::Bindings& m);
    void bindWindowsMenu(KavrenMenu::Bindings& m);
    void bindHelpMenu(KavrenMenu::Bindings& m);
    // The application's share of the menu enabling.
    void Event_EnableMenuItems(KavrenMenu::MenuState& state);
    void takeOverCommandLine(const std::string& commandLine);

    Options options_;
    // What a launch said of preferences that cannot be saved, said once a run.
    std::string prefsUnsavableTold_;
    std::unique_ptr<SystemBeeper> beeper_;
    std::unique_ptr<QtHost> host_;
    SteadyClock clock_;
    std::unique_ptr<WindowTracker> tracker_;
    std::unique_ptr<KavrenMenus> menus_;
    std::unique_ptr<PrintModule> printing_;

    // The application's side of the seams (app/qt/AppWiring.h).
    std::unique_ptr<LinkObserver> linkEvents_;
    std::unique_ptr<RecordObserver> recordEvents_;
    std::unique_ptr<ControlPanel::Acquisition> acquisition_;
    std::unique_ptr<AcquisitionStop> alertStop_;
    std::unique_ptr<LiveServices> liveWiring_;
    std::unique_ptr<Setup::SetupServices> setupWiring_;

    std::unique_ptr<cMaster> master_;
    std::unique_ptr<cPrefs> prefs_;
    std::unique_ptr<cSensor> sensor_;
    std::unique_ptr<SerialPort> port_;
    // The link's observer: the panel's calls go on to linkEvents_, and long
    // transfers show their progress window and take the cancel keystroke.
    std::unique_ptr<TransferObserver> transfers_;
    std::unique_ptr<CommandLink> commands_;
    std::unique_ptr<cData> live_;
    std::unique_ptr<QtStreamTimer> streamTimer_;
    std::unique_ptr<DeviceLink> device_;
    std::unique_ptr<StoredTrials> storage_;
    // A trial window's record is fed by no device.
    NoZeroSource noZeroSource_;
    std::unique_ptr<cFlasher> flasher_;
    QPointer<cControlWin> controlWin_;
    std::unique_ptr<cControlWin> controlWinOwner_;
    QPointer<cLiveWin> liveWin_;
    QPointer<setupWin> mySetup_;
    std::unique_ptr<TrialWindows> trialWindows_;
    QPointer<prefWin> myPrefWin_;
    // The batch windows open, so that they go before what they use.
    std::vector<QPointer<BatchWin>> batchWindows_;
};
