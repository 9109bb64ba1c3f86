#pragma once
// The control panel: the narrow main window at the left edge of the screen
// from which the user connects, records, pauses and zeroes, with the master,
// prosthesis definition, sensor and data lamps and the battery gauge on its
// live page, and its trial page for the front trial window.
//
// It shows the link states the device link gives it, runs the recording
// control, follows the live record's progress, and is the trial window's
// TrialPanel. It takes everything it works with when it is built.
//
// The window itself (building, placing, laying out, its events) is in
// cControlWin.cpp; each part of the panel has its own file, named in the
// sections below.

#include <QFont>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "control/RecordingControl.h"
#include "control/TrialTab.h"
#include "shell/GlobalsEnums.h"
#include "shell/qt/Anchors.h"
#include "trialview/TrialPanel.h"

class BackdropCanvas;
class BatteryGauge;
class KavrenMenus;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TabPanel;
class cData;
class cFlasher;
class cPrefs;
class Host;
class panelindicator;

class cControlWin : public QMainWindow, public ControlPanel::RecordingPanel, public TrialPanel {
    Q_OBJECT
public:
    // What the panel works with.
    struct Parts {
        cFlasher& flasher;
        KavrenMenus& menus;
        cPrefs& prefs;
        cData& live;
        Host& host;
        // The master unit's stream and the data mode.
        ControlPanel::Acquisition& acquisition;
        // The master unit's battery level, 0 to 1.
        std::function<double()> batteryLevel;
        // The Connect button's connection (the application's connection start).
        std::function<void()> connect;
        // Creates, keeps and shows the live view when none is open.
        std::function<void()> showLiveView;
        // The laser button: the laser switches to its other state.
        std::function<void()> toggleLaser;
        // File > Quit, which a close request from the window manager stands for.
        std::function<void()> quit;
        // Opens the prosthesis set-up window (the application keeps the one window).
        std::function<void()> showSetup = {};
    };

    explicit cControlWin(Parts parts, QWidget* parent = nullptr);
    ~cControlWin() override;

    // What Process and the trial page act on (the application's trial windows).
    void setTrialTab(ControlPanel::TrialTab* tab) { trialTab_ = tab; }

    // --- Properties ---
    bool analysisenabled = false;
    bool dialogresult = false;
    bool greenzoneenabled_ = true;
    bool showgreen_ = true;
    bool correctOffsets_ = true;

    // --- The links (cControlWinLinks.cpp) ---
    // Each setter stores, shows at once and touches what hangs on it.
    void setMasterLink(Globals::linkstatus state, const std::string& text);
    void setSensorLink(Globals::linkstatus state, const std::string& text);
    void setDataLink(Globals::linkstatus state, const std::string& text) override;
    // While another copy of Kavren holds the lock of the sensor notes that a
    // connection or a write must change first, the sensor's status line
    // says that this copy waits (at once: nothing else is painted while it
    // waits); once the wait ends it shows what it showed before.
    void showNotesWait(bool waiting);
    Globals::linkstatus getMasterLink() const { return MasterLink; }
    Globals::linkstatus getSensorLink() const { return SensorLink; }
    Globals::linkstatus getDataLink() const { return DataLink; }
    // A dropped frame turns the data lamp yellow; the state and text stay.
    void dataLampWarning();
    // The laser button shows the laser on (down) or off.
    void laserButton(bool down);
    // The battery reading changed: the gauge repaints at once.
    void repaintBattery();
    // The master unit's Check button, shown by the hidden marker.
    void checkButton(bool pressed);

    // --- Recording control (cControlWinRecording.cpp) ---
    void StartNewTrial() { recording_->StartNewTrial(); }
    void StreamData() { recording_->StreamData(); }
    void PauseData() { recording_->PauseData(); }
    void ResetSteps() { recording_->ResetSteps(); }
    void initSteps() { recording_->initSteps(); }
    void RTUpdate() { recording_->RTUpdate(); }
    // The Control menu's zero: Reset Zero's, without restarting the steps.
    void zeroValues() { recording_->zero(ControlPanel::AfterZero::keepSteps); }
    // Play and Record as the data mode asks, while the sensor link is ready;
    // otherwise disabled.
    void EnablePlayandRec(bool on);
    void EnableProcess(bool on) override;
    // Hands the live recording over to a new trial window.
    void processdata();
    // RecordingPanel
    void UIPause() override;
    void UIPlay() override;
    void showDataStatus(const std::string& text) override;
    void disableSaveItem() override;
    void playSound(const std::string& name) override;
    void initKavrenLiveWin() override;

    // --- Prosthesis set-up (cControlWinRecording.cpp) ---
    // Opens the set-up window (the Setup button, Control > New Prosthesis Setup).
    void showsetup();
    // A set-up was saved: the set-up lamp green and steady, "Prosthesis Defined" beside it.
    void prosthesisDefined();
    // A level was chosen in the set-up: the green zone is offered again, its
    // box showing the stored choice.
    void levelChosen();

    // --- The trial page: TrialPanel (cControlWinTrialPage.cpp) ---
    bool isOpen() const override;
    bool magnify() const override;
    bool greenzoneenabled() const override { return greenzoneenabled_; }
    bool showgreen() const override { return showgreen_; }
    bool correctOffsets() const override { return correctOffsets_; }
    void setShowGreenBoxEnabled(bool on) override;
    void EnableAnalysis(bool on) override;
    void setSaveAsEnabled(bool on) override;
    void setPrintEnabled(bool on) override;
    void setFileLabel(const std::string& text) override;
    void setNotes(const std::string& text) override;
    void setControlTab(int tab) override;

    // Places the window at the left edge of the main screen, down to its bottom.
    void placeOnScreen();

    // --- Controls, by their names ---
    TabPanel* controltabs = nullptr;
    QToolButton* connectbtn = nullptr;
    QToolButton* zerobtn = nullptr;
    panelindicator* masterindicator = nullptr;
    panelindicator* dataindicator = nullptr;
    panelindicator* sensorindicator = nullptr;
    BatteryGauge* batteryimg = nullptr;
    QToolButton* recbtn = nullptr;
    QLabel* statuspyramid = nullptr;
    QLabel* StatusMaster = nullptr;
    QToolButton* analyzebtn = nullptr;
    QToolButton* Saveasbtn = nullptr;
    QToolButton* Printbtn = nullptr;
    BackdropCanvas* BTINDICATOR = nullptr;
    QPlainTextEdit* notefld = nullptr;
    QLabel* filefld = nullptr;
    QLabel* statusdata = nullptr;
    QLabel* StaticText1 = nullptr;
    QCheckBox* correctoffsetsbox = nullptr;
    QToolButton* laserbtn = nullptr;
    QToolButton* playbtn = nullptr;
    QToolButton* pausebtn = nullptr;
    QToolButton* processbtn = nullptr;
    QCheckBox* magnifybox = nullptr;
    QToolButton* setupbtn = nullptr;
    QLabel* StatusSetup = nullptr;
    panelindicator* setupindicator = nullptr;
    QLabel* btnstatus = nullptr;
    QCheckBox* showgreenbox = nullptr;
    BackdropCanvas* header = nullptr;
    QLabel* debug = nullptr;

public slots:
    // The links.
    void connectbtn_Action();
    void laserbtn_Action();
    // Recording control and set-up.
    void zerobtn_Action();
    void recbtn_Action();
    void playbtn_Action();
    void pausebtn_Action();
    void processbtn_Action();
    void setupbtn_Action();
    // The trial page.
    void controltabs_Change();
    void analyzebtn_Action();
    void Saveasbtn_Action();
    void Printbtn_Action();
    void notefld_TextChange();
    void correctoffsetsbox_Action();
    void showgreenbox_Action();
    void magnifybox_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void layoutContent();
    void showLinkIcon(bool on);
    // Writes the data line, set smaller than the panel's own size (down to
    // 7 points, or 9 pixels) where the text would otherwise be cut at the
    // panel's edge.
    void writeDataLine(const QString& line);
    void connectHandlers();
    // Hands a command to the trial windows; a panel without them (a test of
    // the panel alone) does nothing.
    template <class Command, class... Args>
    void toTrialWindows(Command command, Args&&... args)
    {
        if (trialTab_)
            std::invoke(command, *trialTab_, std::forward<Args>(args)...);
    }

    Parts parts_;
    ControlPanel::TrialTab* trialTab_ = nullptr;
    std::unique_ptr<ControlPanel::RecordingControl> recording_;
    Anchors anchors_;
    QWidget* content_ = nullptr;
    Globals::linkstatus MasterLink = Globals::linkstatus::off;
    Globals::linkstatus SensorLink = Globals::linkstatus::off;
    Globals::linkstatus DataLink = Globals::linkstatus::off;
    // The sensor's status line before a wait for the notes' lock; none while none is shown.
    std::optional<QString> beforeNotesWait_;
    // The data line's own font, as the layout gives it.
    QFont dataLineFont_;
};
