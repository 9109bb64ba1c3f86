#pragma once
// The live window: the loads while the client stands or walks. A tab panel
// switches it between the standing page (weight balance bar, torque-balance
// target, snapshot, bias readouts) and the walking page (the two moment
// strips, the stance graph, the rotation indicator and its live-tracking box).
//
// There is at most one; initKavrenLiveWin() makes it when the stream first
// starts, and its closing lets the application forget it. It follows the
// stream through RTUpdate(), which the live record's observer calls for each
// refreshed frame; every paint reads the live record afresh.
//
// The controls keep the names by which the rest of the system reaches them.

#include <QMainWindow>
#include <QPointer>
#include <QTabWidget>

#include <memory>
#include <span>
#include <vector>

#include "live/LiveWindowRules.h"
#include "live/qt/LivePictures.h"
#include "shell/MenuBindings.h"
#include "shell/qt/Anchors.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QToolButton;
class LiveController;
class LiveServices;
class cAXGraphLIVE;
class cAngleGraphLIVE;
class cCOPGraphLIVE;
class cData;
class cMaster;
class cPrefs;
class cStanceGraphLIVE;
class StripPlot;

// What the live window works with: the live record, the master unit's state,
// the preferences, the rest of the application and the pictures.
struct LiveWinParts {
    cData& live;
    const cMaster& master;
    const cPrefs& prefs;
    LiveServices& services;
    LivePictures pictures;
};

// The tab panel of the two pages.
class ModePanel : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;
    // Where the pages lie in the panel, as its style lays them out.
    QRect pageRect() const;
};

class cLiveWin : public QMainWindow {
    Q_OBJECT
public:
    explicit cLiveWin(const LiveWinParts& parts, QWidget* parent = nullptr);
    ~cLiveWin() override;

    // The window's content below the menu bar, where the controls are placed:
    // white, 800 x 600 when the window is built.
    QWidget* content() const { return content_; }
    QWidget* standingPage() const { return standingPage_; }
    QWidget* walkingPage() const { return walkingPage_; }

    // The menu commands the window handles itself while it is in front:
    // Close and Record Continuously.
    static std::span<const KavrenMenu::Command> menuCommands();
    // Runs the window's handler of a menu item; false when it has none.
    bool menuCommand(KavrenMenu::Command command);
    // Which menu items are enabled while the window is in front, from the
    // steps recorded and the two links.
    std::vector<Live::MenuItemState> menuEnabling() const;
    // Its commands and their enabling, for the menus to bind.
    KavrenMenu::Bindings menuBindings();

    // The controls.
    ModePanel* modePanel = nullptr;
    QLabel* lrfld = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* anglefld = nullptr;
    QLabel* APfld1 = nullptr;
    QLabel* APfld11 = nullptr;
    QLabel* axfld = nullptr;
    cAXGraphLIVE* axgraph = nullptr;
    cAngleGraphLIVE* angleGraph = nullptr;
    QCheckBox* anglebox = nullptr;
    QLabel* StaticText10 = nullptr;
    QLabel* StaticText11 = nullptr;
    QLabel* StaticText12 = nullptr;
    QLabel* StaticText13 = nullptr;
    StripPlot* lrgraph = nullptr;
    QLabel* lrfld121 = nullptr;
    QComboBox* wtpop = nullptr;
    QLabel* antbiasdisplay = nullptr;
    QLabel* latbiasdisplay = nullptr;
    QLabel* APfld = nullptr;
    QComboBox* displayscalePop = nullptr;
    cStanceGraphLIVE* stanceGraph = nullptr;
    QLabel* lrfld12 = nullptr;
    QLabel* ProFld = nullptr;
    QToolButton* snapshotbtn = nullptr;
    StripPlot* apgraph = nullptr;
    QLabel* momentfld = nullptr;
    cCOPGraphLIVE* COPGraph = nullptr;
    QTimer* maxsizetimer = nullptr;
    // Beside the page tabs while no stream runs (the figures are not
    // current) or no zero was taken at this connection (they are not zeroed).
    QLabel* stoppedNotice = nullptr;

public slots:
    // The refresh for one decoded frame: on the standing page the weight bar
    // and the target, on the walking page the strips (which take the frame),
    // the stance graph, the share of body weight and, while tracking, the angle.
    void RTUpdate();
    // The stream started or stopped. While none runs the figures shown are
    // the last ones read: the title says the data is stopped and the
    // readouts turn grey, until frames come again.
    void followStream(bool running);
    // A zero was taken, or a connection forgot it: the title, the notice and
    // the readouts' description say whether the figures are zeroed.
    void followZero();
    // Whether the window shows its figures as current, and as zeroed.
    bool showsCurrent() const { return current_; }
    bool showsZeroed() const { return zeroedShown_; }
    // Redraws the page shown, with its readouts.
    void updateGraphs();
    void Update();
    // Restarts step collection from the live side (the angle measurement's).
    void initSteps();
    // Stores the middle sample of the current frame as the standing values.
    void standingsnapshot();

    // Menu commands.
    bool _fileclose_Action();
    bool _filecontinuousdata_Action();

    // Handlers of the controls.
    void modePanel_Change(int page);
    void anglebox_Action(bool ticked);
    void lrgraph_Open();
    void wtpop_Change(int row);
    void displayscalePop_Change(int row);
    void snapshotbtn_Action();
    void apgraph_Open();
    void maxsizetimer_Action();

    // Puts the window right of the control panel, from the top of the
    // screen's free area to its bottom.
    void placeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls(const LiveWinParts& parts);
    void connectHandlers();
    void resizeRule();
    // The prosthesis load above the weight bar, in the unit menu's unit.
    void showAxialLoad();
    // The readouts a frame writes: the moments, the load, the share and the angle.
    std::vector<QLabel*> readouts() const;
    // The notice fills the tab row right of the tabs.
    void placeStoppedNotice();

    cData& live_;
    const cMaster& master_;
    const cPrefs& prefs_;
    LiveServices& services_;
    std::unique_ptr<LiveController> controller_;
    QWidget* content_ = nullptr;
    QWidget* standingPage_ = nullptr;
    QWidget* walkingPage_ = nullptr;
    Anchors contentAnchors_;
    Anchors standingAnchors_;
    Anchors walkingAnchors_;
    // Shows the figures as current or not, and as zeroed or not.
    void showCurrency(bool running);
    bool current_ = true;
    bool zeroedShown_ = true;
    // Each readout's palette and description while current.
    struct CurrentLook {
        QPalette palette;
        QString description;
    };
    std::vector<CurrentLook> currentLooks_;
};

// Makes, stores and shows the live window when `KavrenLiveWin` holds none;
// does nothing when one exists. Answers the window.
cLiveWin* initKavrenLiveWin(QPointer<cLiveWin>& KavrenLiveWin, const LiveWinParts& parts);
