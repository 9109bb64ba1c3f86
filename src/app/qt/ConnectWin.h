#pragma once
// The connect dialog: press the master unit's Start button, keep the
// prosthesis still and unloaded until calibration is done, and choose the
// master unit's serial port. Confirming saves the preferences (the port
// with them) and answers yes; cancelling answers no and saves nothing.
// Either way the control panel is shown.

#include <functional>

#include "link/qt/ConnectionListMenu.h"
#include "shell/qt/CentredDialog.h"

class BackdropCanvas;
class QLabel;
class Clock;
class QPushButton;

// Centred on the screen that holds the parent window.
class ConnectWin : public CentredDialog {
    Q_OBJECT
public:
    struct Parts {
        // The port list's, whose preferences confirming saves.
        ConnectionListMenu::Parts portList;
        // Where the answer goes (the control panel's dialogresult).
        std::function<void(bool)> answer;
        // Shows the control panel.
        std::function<void()> showPanel;
        // Paces the wait for the alias file's lock (none: not waited for).
        Clock* clock = nullptr;
    };

    explicit ConnectWin(Parts parts, QWidget* parent = nullptr);

    // Created in this order (the tab order).
    BackdropCanvas* alerticon = nullptr;
    QPushButton* PushButton1 = nullptr;
    QLabel* alertfld = nullptr;
    QPushButton* PushButton2 = nullptr;
    QLabel* portfld = nullptr;
    ConnectionListMenu* LiveConnectionPop = nullptr;

public slots:
    void PushButton1_Action();
    void PushButton2_Action();
    // Escape and a close request cancel.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Answers, shows the control panel and ends the dialog.
    void answer(bool yes);

    Parts parts_;
    bool answered_ = false;
};
