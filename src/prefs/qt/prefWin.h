#pragma once
// The preferences window: units, sample rate, stance time, the automatic
// zero and the angle correction, the analysis switch, the master unit's port
// and its alias, the battery type and the standing-balance bias; and the
// buttons that open the sensor service window and the records-export setup.
//
// It stops the stream when it opens, reads the preferences file again (so it
// shows what another copy of Kavren saved meanwhile) and loads the
// preferences into its controls. Save stores them (all of them, or none when
// a field is refused: the window then says why and stays open), saves what
// it changed over what the file holds now (asking first where another copy
// changed the same setting since the window opened, cPrefs.h), shows or
// hides the control panel's Analyze button, has every open window redraw
// when the units or the bias changed (its own or another copy's), sends a
// changed sample rate to a connected master unit (it applies from the next
// stream), restarts step collection, and closes. Cancel, Escape and the
// close box store nothing: the port the window opened with is the chosen one
// again. What the form decides is prefs/PrefsForm.h's.

#include <functional>
#include <string>

#include "link/qt/ConnectionListMenu.h"
#include "shell/qt/CentredDialog.h"
#include "shell/GlobalsEnums.h"
#include "shell/PrefsSettings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class Clock;
class cPrefs;

namespace PrefsForm {
struct Form;
}

// Centred on the screen of the window in front of it.
class prefWin : public CentredDialog {
    Q_OBJECT
public:
    struct Parts {
        // The port list's, whose preferences the window shows and saves.
        ConnectionListMenu::Parts portList;
        // The master unit's stream: whether it runs, stop it (the laser as
        // it is), start it again (through the link's gate, which says itself
        // why when it refuses and leaves the panel showing the data stopped).
        std::function<bool()> isStreaming;
        std::function<void()> stopStream;
        std::function<void()> startStream;
        // Whether the sensor link is connected, and sending the preferences'
        // sample rate to the master unit (whether it took it).
        std::function<bool()> sensorLinkReady;
        std::function<bool()> sendSampleRate;
        // The control panel: its Analyze button shown or hidden, and step
        // collection started afresh.
        std::function<void(bool)> showAnalyzeButton;
        std::function<void()> resetSteps;
        // Every open window redraws in the new units or with the new bias.
        std::function<void()> redrawOpenWindows;
        // "Setup" in the Dorvan group: pauses acquisition and opens the sensor
        // service window, a window of its own that stays open when this one
        // closes. Without it the button is disabled.
        std::function<void()> openSensorService;
        // "QUIL": the records-export setup window, modal within this one.
        std::function<void(QWidget* parent)> openQuilSetup;
        // The decimal separator of the bias fields and the stance time (the desktop's by default).
        std::string decimalPoint;
        // Paces the wait for the alias file's lock (none: not waited for).
        Clock* clock = nullptr;
        // Asks whether this window's values replace those another copy of
        // Kavren saved meanwhile (OtherCopyQuestion by default); true: they do.
        std::function<bool(const std::string& question, QWidget* over)> askToReplace = {};
    };

    explicit prefWin(Parts parts, QWidget* parent = nullptr);
    ~prefWin() override;

    // The sample rate and the stream as they were when the window opened.
    Globals::rate oldrate = Globals::rate::r100Hz;
    bool wasstreaming = false;

    // --- Controls, by their names (made in this order) ---
    QGroupBox* GroupBox2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QComboBox* unitpop = nullptr;
    QLabel* StaticText2 = nullptr;
    QComboBox* ratepop = nullptr;
    QCheckBox* autoRotBox = nullptr;
    QSlider* cadenceslider = nullptr;
    QLabel* StaticText5 = nullptr;
    QLabel* StaticText6 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLabel* cadencefld = nullptr;
    QCheckBox* autoZeroBox = nullptr;
    QCheckBox* analysischeck = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* StaticText3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    ConnectionListMenu* ConnectionPop = nullptr;
    QPushButton* savebtn = nullptr;
    QPushButton* cancelbtn = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* antbiasfld = nullptr;
    QLineEdit* LatBiasFld = nullptr;
    QLabel* StaticText8 = nullptr;
    QLabel* StaticText9 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QLabel* StaticText4 = nullptr;
    QComboBox* battPop = nullptr;
    QGroupBox* pyramidoptions = nullptr;
    QPushButton* PushButton3 = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QLabel* StaticText10 = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;

    // The form the controls show now.
    PrefsForm::Form form() const;
    // Stores the controls, writes the file and applies the changes. False
    // when a field was refused (the window has said why) and nothing was stored.
    // The window may be gone when it returns: its messages wait for an
    // answer, and meanwhile it can be closed or deleted.
    bool SavePrefs();

public slots:
    void cadenceslider_ValueChanged();
    void PushButton4_Action();
    void savebtn_Action();
    void cancelbtn_Action();
    void PushButton3_Action();
    void PushButton1_Action();
    // Escape cancels.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load(const PrefsForm::Form& f);
    void editPortName();
    // The port the window opened with is the chosen one again.
    void restorePort();
    void connectHandlers();

    Parts parts_;
    // The chosen port before the port list was built (building it selects a row).
    std::string portAtOpen_;
    // The preferences as the window showed them when it opened.
    PrefsSettings opened_;
    // Save or Cancel has answered the window.
    bool answered_ = false;
};
