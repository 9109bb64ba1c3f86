#pragma once
// The trial window: one recorded trial with its Setup, Standing and Walking
// tabs, the step list and the average step, the anterior-posterior moment
// graph and the trial's other graphs. The window owns its trial record; every
// graph and label draws from it.
//
// Opening a trial (the Process button, File > Open and Import, retrieval from
// the sensor unit, batch review): make the window, fill `trialData` with a
// record reader, then present() it. A window whose reader failed is closed
// without being shown.
//
// Controls are made with the window at the design content size of 800 x 525
// and keep the names of the layout; their positions are in window (content)
// coordinates. Resizing follows each control's lock edges, then re-places the
// controls that follow other controls.

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "files/RecordFiles.h"
#include "graphs/GraphSettings.h"
#include "drawing/qt/Painter.h"
#include "record/cData.h"
#include "setup/SetupForm.h"
#include "setup/qt/SetupControls.h"
#include "shell/MenuBindings.h"
#include "shell/qt/Anchors.h"
#include "trialview/TrialChanges.h"
#include "trialview/TrialMenus.h"
#include "trialview/TrialOpening.h"
#include "trialview/TrialSaving.h"

class BackdropCanvas;
class FileChooser;
class alignWin;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StepListBox;
class TabPanel;
class cMaster;
class cPrefs;
class TrialPanel;
class cAPGraphCanvas;
class cAXGraph;
class cAngleGraph;
class cCOPGraph;
class cLRGraphCanvas;
class cStanceGraph;
class RecordGraphCanvas;

// What a trial window's commands reach beyond the window: the file dialogs,
// the application's running trial number and last-used folder, and the
// operations of other parts of the application. A command whose operation is
// absent does nothing (the application leaves its item unbound, so disabled);
// without the shared values the window keeps its own.
struct TrialServices {
    FileChooser* chooser = nullptr;
    int64_t* trialID = nullptr;
    std::filesystem::path* lastDir = nullptr;
    // File > Print: the one-page report of this window.
    std::function<void(class cWin&)> print;
    // File > Store: the trial into the sensor unit's memory.
    std::function<void(cData&)> storeOnDV;
    // The records export: saved, cancelled or failed (it says itself what went wrong).
    std::function<TrialSaving::Status(cData&)> saveToQuil;
    // The live record: an identifier typed and a level chosen on the Setup
    // tab become the set-up of the next recording.
    cData* live = nullptr;
    // Asks whether an unsaved trial is saved before its window closes
    // (cWin::askOnDesktop for the desktop's message box); without it the
    // window closes without asking.
    std::function<TrialChanges::Answer(class cWin&)> askToSave = nullptr;
    // Asks before the trial is written over a file that changed since it
    // was opened or saved here; without it, the desktop's question
    // (OverReadQuestion) over the window.
    std::function<OverReadAnswer(class cWin&, const std::string& question)> askOverRead = nullptr;
};

class cWin : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 800;
    static constexpr int kContentHeight = 525;

    // The record is made on `context`; the panel may be absent.
    explicit cWin(RecordContext context, TrialPanel* panel = nullptr, QWidget* parent = nullptr);
    ~cWin() override;

    // The trial shown. Made with the window and never replaced.
    cData trialData;

    // After a reader filled trialData: the step counts, the title, the date
    // label (unless the opener keeps its design text), the stance graph, the
    // whole refresh, show, and the control panel pointed at the window.
    void present(TrialOpening::Opener opener, const QString& title, bool showDate = true);

    // The whole refresh: step list, Setup tab, visible tab's graphs and labels.
    void Update();
    // The visible tab's graphs and labels.
    void updateGraphs();
    // The step list from the record's include flags.
    void updatesteplist();
    // The Setup tab from the record, in the units of the preferences. A
    // control the user has typed or chosen in since the tab was filled keeps
    // it until the tab is stored (Setup::showSetupAgain): a refresh (the
    // preferences' units changed, another tab chosen) never drops an edit.
    void updatesetup();
    // The Setup tab's Save: the tab stored into the record (nothing when a
    // typed value is refused: a message says why), open alignment advice of
    // this trial worked out again when what the models read changed, the
    // tab and graphs refreshed, then the save dialog for the record file.
    void saveSetup();
    // Step 0 of the record as the average of the included steps.
    void calcAvgStep();

    // Whether this window's trial may be analysed: decided when it was presented.
    bool analysisOffered() const { return analysisOffered_; }
    // What the window's commands use beyond the window.
    void setServices(TrialServices services) { services_ = std::move(services); }
    const TrialServices& services() const { return services_; }

    // Runs the alignment model of the trial's amputation level and shows its
    // advice in a new alignment window (answered; the window keeps no
    // reference to it, and it closes itself).
    alignWin* analyzedata();
    // The save dialog, then the trial as a binary record: the title and the
    // control panel's file label follow the file once it is written. Answers
    // whether it was written.
    bool SaveAs();
    // Whether closing the window would lose its trial: never saved, or its
    // notes, step inclusion or set-up edited since it was saved or opened.
    // Closing such a window asks first (Save, Discard, Cancel).
    bool unsaved() const { return changes_.unsaved(trialData); }
    // The question before the trial is written over a file that changed
    // since it was opened or saved here (TrialServices::askOverRead); it
    // ends as Cancel should this window, or `alsoFor`, go meanwhile.
    OverReadAnswer askOverRead(const std::string& question, QWidget* alsoFor = nullptr);
    // Before the application quits: asks about an unsaved trial as closing
    // the window would (saving it on Save), without closing anything yet.
    // Answers whether the window may close. Once every window has answered,
    // the quit settles them: a settled window closes without asking again;
    // an unsettled one (the quit was cancelled) asks again when it closes.
    bool mayCloseForQuit() { return mayClose(); }
    void setSettledForQuit(bool settled) { settledForQuit_ = settled; }
    // The desktop's question before `window` and its unsaved trial close: a
    // message box with Save (the default), Discard and Cancel (Escape).
    static TrialChanges::Answer askOnDesktop(QWidget& window);
    // The save dialog, then the trial as a text record; nothing else changes.
    void Export();

    // Runs one of the window's menu commands (TrialMenus::commands()); answers
    // whether it was handled, false for a command the window leaves to others.
    bool runMenuCommand(KavrenMenu::Command command);
    // Its commands and their enabling, for the menus to bind once the services
    // are set: the commands whose operation it has (Print, the records export
    // and Store need their service), enabled as TrialMenus says from this
    // trial and from what `applicationFacts` adds (the links, the export).
    KavrenMenu::Bindings menuBindings(std::function<void(TrialMenus::Facts&)> applicationFacts);

    // What the graphs read from the control panel and the preferences.
    Graphs::GraphSettings graphSettings() const;
    // The pictures the window and its graphs draw (the application's by default).
    void setPictures(Drawing::PictureLookup pictures);
    QWidget* content() const { return content_; }

    // --- Controls, by their names (made in this order) ---
    TabPanel* modePanel = nullptr;
    // Walking
    QLabel* lrfld = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* APfld1 = nullptr;
    QLabel* APfld2 = nullptr;
    QComboBox* displayphasePop = nullptr;
    // Standing
    QLabel* axfld = nullptr;
    cAXGraph* axgraph = nullptr;
    cCOPGraph* COPGraph = nullptr;
    QLabel* StaticText10 = nullptr;
    QLabel* StaticText11 = nullptr;
    QLabel* StaticText12 = nullptr;
    QLabel* StaticText13 = nullptr;
    cLRGraphCanvas* lrgraph = nullptr;
    cStanceGraph* stanceGraph = nullptr;
    QLabel* lrfld12 = nullptr;
    QComboBox* wtpop = nullptr;
    QLabel* antbiasdisplay = nullptr;
    QLabel* latbiasdisplay = nullptr;
    cAPGraphCanvas* apgraph = nullptr;
    cAngleGraph* angleGraph = nullptr;
    QLabel* lrfld121 = nullptr;
    QLabel* anglefld = nullptr;
    StepListBox* steplist = nullptr;
    QLabel* momentfld = nullptr;
    // Setup: prosthesis details
    QGroupBox* GroupBox2 = nullptr;
    QLabel* StaticText18 = nullptr;
    QComboBox* functionpop = nullptr;
    QLabel* StaticText22 = nullptr;
    QLineEdit* suspensionNote = nullptr;
    QComboBox* suspensionpop = nullptr;
    QLabel* StaticText21 = nullptr;
    QLineEdit* kneenote = nullptr;
    QCheckBox* boxStanceFlexion = nullptr;
    QCheckBox* boxElectronicControlKnee = nullptr;
    QCheckBox* boxManualLock = nullptr;
    QCheckBox* boxSwingAndStance = nullptr;
    QComboBox* kneepop = nullptr;
    QLabel* StaticText17 = nullptr;
    QLabel* StaticText20 = nullptr;
    QCheckBox* boxVerticalShock = nullptr;
    QCheckBox* boxTorsionAdapter = nullptr;
    QCheckBox* boxDynamicPylon = nullptr;
    QCheckBox* boxElectronicControlFoot = nullptr;
    QComboBox* footpop = nullptr;
    QLineEdit* footnote = nullptr;
    QLabel* StaticText19 = nullptr;
    QLabel* StaticText16 = nullptr;
    QCheckBox* includebox = nullptr;
    // Setup: required information
    QGroupBox* GroupBox1 = nullptr;
    QLabel* StaticText9 = nullptr;
    QLineEdit* idfld = nullptr;
    QLineEdit* ClientWtFld = nullptr;
    cAngleGraph* cSensorAngleGraph = nullptr;
    QLineEdit* canglefld = nullptr;
    BackdropCanvas* pyramidupdn = nullptr;
    QRadioButton* cDirBtnUp = nullptr;
    QRadioButton* cDirBtnDn = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* cHtFld = nullptr;
    QLabel* StaticText14 = nullptr;
    QComboBox* levelpop = nullptr;
    QComboBox* sidepop = nullptr;
    QLabel* StaticText15 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLabel* DateFld = nullptr;
    QPushButton* PushButton1 = nullptr;
    QLabel* StaticText5 = nullptr;
    BackdropCanvas* htdiagram = nullptr;
    QLineEdit* capfld = nullptr;
    QLabel* StaticText51 = nullptr;
    QLabel* StaticText511 = nullptr;
    QLineEdit* cLRFld = nullptr;
    QLabel* apunits = nullptr;
    QLabel* lrunits = nullptr;
    QLabel* htunits = nullptr;
    QLabel* wtunits = nullptr;
    // Walking, made last
    BackdropCanvas* prosthCanvas = nullptr;
    QLabel* APfld = nullptr;
    QLabel* APMinFld = nullptr;
    QLabel* lrMinfld = nullptr;

public slots:
    // The menu commands this window handles, by their menu items' names.
    bool _controlanalyzegait_Action();
    bool _fileclose_Action();
    bool _fileExport_Action();
    bool _FilePrint_Action();
    bool _filesaverecord_Action();
    bool _FileSavetoQUIL_Action();
    bool _FileStoreData_Action();

    // The Setup tab.
    void PushButton1_Action();
    void levelpop_Change();
    void sidepop_Change();
    void idfld_TextChange();
    void cDirBtnUp_Action();
    void cDirBtnDn_Action();
    void includebox_Action();

    void modePanel_Change();
    void displayphasePop_Change();
    void wtpop_Change();
    void steplist_CellAction(int row, int column);
    bool steplist_CellClick(int row, int column);

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The tab panel's tabs.
    static constexpr int kSetupTab = 0, kStandingTab = 1, kWalkingTab = 2;

    void CreateControls();
    void connectHandlers();
    void setTabOrders();
    void placeOnScreen();
    // The controls placed from other controls, after the locks moved the rest.
    void placeDependents();
    void contentResized();
    void readIncludeList();
    // The Setup tab.
    void connectSetupHandlers();
    void setKneeEnabled(bool on);
    // The advice shown in an alignment window, worked out from the trial as it
    // stands; and in every one this trial opened that is still open.
    void showAdvice(alignWin& win);
    void refreshAdvice();
    void prosthCanvas_Paint(QPainter& g);
    void setTitle(const QString& title);
    // Whether the window may close: asks first when its trial is unsaved.
    bool mayClose();
    std::string decimalPoint() const;
    // The graphs that draw the record through a canvas of their own.
    std::array<RecordGraphCanvas*, 5> recordGraphs() const;
    // The running trial number and the last-used folder, the application's
    // when it gave them.
    FileShared fileShared();

    TrialPanel* panel_ = nullptr;
    const cPrefs& prefs_;
    const cMaster& master_;
    QWidget* content_ = nullptr;
    Anchors panelAnchors_;   // the tab panel follows the window
    Anchors controlAnchors_; // the controls follow their pages
    Drawing::PictureLookup pictures_;
    bool analysisOffered_ = false;
    // Whether a trial has been presented: until then the angle field shows
    // nothing and the Setup tab keeps its design texts.
    bool showsTrial_ = false;
    TrialServices services_;
    TrialChanges changes_;
    bool settledForQuit_ = false;
    int64_t ownTrialID_ = 0;
    std::filesystem::path ownLastDir_;
    // The Setup tab as it was last filled, and whether it is being filled.
    Setup::SetupDisplay setupShown_;
    SetupControls::Entry setupControls_;
    bool fillingSetup_ = false;
    // Whether the tab shows the trial and what the user did since: false
    // before a trial is first shown and once the tab has been stored.
    bool setupFilled_ = false;
    // The alignment windows this trial opened that are still open.
    std::vector<QPointer<alignWin>> adviceWindows_;
};
