#pragma once
// The records-export setup window ("QUIL Integration Setup"): whether the
// export to the clinic's records product is on, and the records product's
// database folder. It opens modal within the preferences window.
//
// It reads the settings file again when it opens, so it shows what another
// copy of Kavren saved meanwhile. Browse puts the chosen folder in the path
// field only; Save takes the check box and the field (a text that is no full
// path is refused, and the window stays open), saves what it changed over
// what the file holds now (asking first where another copy changed the same
// setting since the window opened) and closes. Cancel, Escape and the close
// box change nothing, also after a Browse. The rules are in
// export/QuilSettings.h.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>

#include "export/QuilSettings.h"

class BackdropCanvas;
class Clock;
class FileChooser;
class Host;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class QUILSetup : public QDialog {
    Q_OBJECT
public:
    struct Parts {
        // The application's settings, changed only by Save.
        QUIL::Settings& settings;
        // The user's preferences folder, which holds the settings file.
        std::filesystem::path prefsFolder;
        Host& host;
        // The folder dialog.
        FileChooser& chooser;
        // Where the folder dialog starts, and what the path field shows when
        // no database folder has been chosen (the user's home folder).
        std::filesystem::path startFolder;
        // Paces the wait for another copy's lock on the settings file.
        Clock* clock = nullptr;
        // Asks whether this window's settings replace those another copy of
        // Kavren saved meanwhile (OtherCopyQuestion by default); true: they do.
        std::function<bool(const std::string& question, QWidget* over)> askToReplace = {};
    };

    explicit QUILSetup(Parts parts, QWidget* parent = nullptr);

    // --- Controls, by their names ---
    BackdropCanvas* Canvas1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* PathFld = nullptr;
    QPushButton* PushButton1 = nullptr; // Browse
    QPushButton* PushButton2 = nullptr; // Cancel
    QPushButton* PushButton3 = nullptr; // Save
    QCheckBox* quilenablecheck = nullptr;

public slots:
    void PushButton1_Action();
    void PushButton3_Action();
    void PushButton2_Action();

private:
    Parts parts_;
    // The settings as the window showed them when it opened.
    QUIL::Settings opened_;
};
