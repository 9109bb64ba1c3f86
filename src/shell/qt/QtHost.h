#pragma once
// The application's Host: the message windows, the plain message box and the
// system beep.
//
// - alert: pauses the control panel, stops the stream and any continuous
//   recording (through AcquisitionStop, once the control panel has handed it
//   over), then shows its window and returns at once.
// - modalalert: shows its window and returns when the user has closed it.
// - popupmessage: shows its window and returns at once.
// The last two stop nothing. Each beeps once.
//
// The windows that wait (modalalert, messageBox) belong to no window: they
// stay until answered, whatever closes meanwhile. A window whose code goes on
// after one looks first whether it still stands (a screen reader's press may
// have closed it while the message was up).
//
// A message that returns at once is shown in one window: while a window of
// the same text is open, the same message (a failure that happens again)
// brings that window to the front rather than open another on top of it.
//
// A failure while stopping acquisition is reported by one further alert at
// level 2 ("Error: Object not defined.", "Object out of bounds." or "Data
// type mismatch."); the caller's own message is still shown, the remaining
// stop steps are still taken, and the report never stops acquisition again,
// so alerts never call each other without end.

#include <QPointer>

#include <string>
#include <vector>

#include "shell/Host.h"

class AcquisitionStop;

// The system beep; tests count beeps instead.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

class SystemBeeper final : public Beeper {
public:
    void beep() override;
};

class alertWin;

// The wait cursor for the length of one of the link's pauses, over whatever
// cursor the application shows: on with true, and the cursor before it back
// with false. For SteadyClock::setPauseIndicator.
void showPauseCursor(bool pausing);

class QtHost final : public Host {
public:
    explicit QtHost(Beeper& beeper);

    // What alerts stop; null (the default) stops nothing.
    void setAcquisitionStop(AcquisitionStop* stop) { stop_ = stop; }

    void alert(int level, const std::string& text) override;
    void modalalert(int level, const std::string& text) override;
    void popupmessage(int level, const std::string& text) override;
    void messageBox(const std::string& text) override;
    void beep() override;

private:
    // Pauses, stops and ends what is running; answers the text of the first
    // failure, or "" when every step went well.
    std::string stopAcquisition();
    alertWin* makeWindow(int level, const std::string& text, bool isAlert);
    static void showAtOnce(alertWin* win);
    // Shows the message in a new window that returns at once, unless a
    // window of the same text is open: that one comes to the front.
    void showOnce(int level, const std::string& text, bool isAlert);

    Beeper& beeper_;
    AcquisitionStop* stop_ = nullptr;
    bool stopping_ = false;  // inside stopAcquisition
    bool reporting_ = false; // inside the report of a failed stop
    std::vector<QPointer<alertWin>> shown_; // the windows that returned at once
};
