#pragma once
// The prosthesis set-up window: the client, the amputation level and side,
// how the sensor unit sits in the prosthesis (pyramid up or down, its angle
// to the line of progression, its height and offsets) and the prosthesis
// components, all of the live record, from which every later recording takes
// its set-up.
//
// The control panel keeps one window and opens it with showsetup(): the
// stream stops (the laser keeps its state) and the window loads the live
// record afresh, so it never shows, nor saves back, values older than the
// record's. Save stores the controls and hides the window; Cancel and the
// close box put back what the window wrote that the moments and the models
// read (SetupSession). The close box also ends the window: the next opening
// makes a new one.
//
// The two Measure buttons (the angle to the line of progression, and the
// body weight) follow the links while the window is open: the application
// calls linkChanged() whenever a link state changes.

#include <QMainWindow>

#include <memory>
#include <string>

#include "drawing/qt/Painter.h"
#include "setup/ComponentDetails.h"
#include "setup/SetupForm.h"
#include "setup/SetupSession.h"
#include "setup/qt/SetupControls.h"
#include "shell/MenuBindings.h"
#include "shell/qt/Anchors.h"

class BackdropCanvas;
class PictureCanvas;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class cData;
class cPrefs;

namespace Setup {
class SetupServices;
}

class setupWin : public QMainWindow {
    Q_OBJECT
public:
    struct Parts {
        cData& live;
        const cPrefs& prefs;
        Setup::SetupServices& services;
        // The pictures (the application's when none is given).
        Drawing::PictureLookup pictures = {};
    };

    explicit setupWin(Parts parts, QWidget* parent = nullptr);
    ~setupWin() override;

    // The control panel opens the window: it notes whether the master unit
    // was streaming, stops the stream, loads the live record and shows the
    // window in front. Opened again while it is open, it only comes to the front.
    void showsetup();
    // Loads the live record into the controls, in the units of the preferences.
    void updateprosthesis();
    // A link changed: the Measure buttons follow.
    void linkChanged();
    // The window's commands for the menus (File > Close closes it).
    KavrenMenu::Bindings menuBindings();

    bool wasstreaming() const { return session_.wasstreaming(); }
    // What the window showed when it last loaded the record.
    const Setup::SetupDisplay& shown() const { return shown_; }

    // The measurement windows, modal; each returns when its window has closed.
    void measureangle();
    void measureweight();

    // --- Controls, by their names ---
    QPushButton* acceptbtn = nullptr;
    QPushButton* cancelbtn = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* StaticText9 = nullptr;
    QLineEdit* idfld = nullptr;
    QLabel* wtunits = nullptr;
    QLineEdit* ClientWtFld = nullptr;
    QLabel* StaticText8 = nullptr;
    QToolButton* weighbtn = nullptr;
    QLabel* StaticText6 = nullptr;
    QComboBox* levelpop = nullptr;
    QLabel* StaticText5 = nullptr;
    QComboBox* sidepop = nullptr;
    QLabel* StaticText1 = nullptr;
    PictureCanvas* pyramidupdn = nullptr;
    QRadioButton* cDirBtnUp = nullptr;
    QRadioButton* cDirBtnDn = nullptr;
    QToolButton* anglebtn = nullptr;
    QLabel* htunits1 = nullptr;
    QLineEdit* canglefld = nullptr;
    QLabel* StaticText7 = nullptr;
    BackdropCanvas* cSensorAngleGraph = nullptr;
    QLabel* StaticText4 = nullptr;
    BackdropCanvas* htdiagram = nullptr;
    QLineEdit* cHtFld = nullptr;
    QLabel* htunits = nullptr;
    QLineEdit* cAPFld = nullptr;
    QLabel* APunits = nullptr;
    QLabel* StaticText41 = nullptr;
    QLineEdit* cLRFld = nullptr;
    QLabel* StaticText411 = nullptr;
    QLabel* LRUnits = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* StaticText10 = nullptr;
    QCheckBox* boxVerticalShock = nullptr;
    QComboBox* suspensionpop = nullptr;
    QComboBox* footpop = nullptr;
    QLabel* StaticText12 = nullptr;
    QLabel* StaticText13 = nullptr;
    QLabel* StaticText14 = nullptr;
    QCheckBox* boxDynamicPylon = nullptr;
    QComboBox* kneepop = nullptr;
    QCheckBox* boxStanceFlexion = nullptr;
    QCheckBox* boxTorsionAdapter = nullptr;
    QCheckBox* boxElectronicControlKnee = nullptr;
    QCheckBox* boxElectronicControlFoot = nullptr;
    QCheckBox* boxManualLock = nullptr;
    QCheckBox* boxSwingAndStance = nullptr;
    QComboBox* functionpop = nullptr;
    QLineEdit* footnote = nullptr;
    QLabel* StaticText15 = nullptr;
    QLabel* kneenotehead = nullptr;
    QLineEdit* kneenote = nullptr;
    QLabel* StaticText17 = nullptr;
    QLineEdit* suspensionNote = nullptr;
    QCheckBox* includebox = nullptr;

public slots:
    void acceptbtn_Action();
    void cancelbtn_Action();
    void idfld_TextChange();
    void levelpop_Change();
    void cDirBtnUp_Action();
    void cDirBtnDn_Action();
    void anglebtn_Action();
    void weighbtn_Action();
    void canglefld_TextChange();
    void includebox_Action();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void connectHandlers();
    void placeOnScreen();
    void orientationChosen(bool down);
    void setKneeEnabled(bool on);
    void paintAngle(QPainter& p);
    std::string decimalPoint() const;

    cData& live_;
    const cPrefs& prefs_;
    Setup::SetupServices& services_;
    Drawing::PictureLookup pictures_;
    Setup::SetupSession session_;
    Setup::SetupDisplay shown_;
    SetupControls::Entry controls_;
    QWidget* content_ = nullptr;
    Anchors anchors_;
    // While the window loads the record, its handlers write nothing back.
    bool loading_ = false;
    bool placed_ = false;
};
