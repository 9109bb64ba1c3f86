#pragma once
// The link's observer as the application gives it to the link: what the
// control panel shows (lamps, texts, buttons, sounds) goes on to the panel's
// observer, and the long transfers are shown here: the transfer progress
// window, and the cancel keystroke of a block read.
//
// While a block read waits, or the unit stores a trial's text, the user's
// keystrokes are let in so that Escape or Ctrl+period can cancel the wait
// (the transfer then fails with "User Cancelled."), and the progress window
// shows its Cancel button, which does the same; the window's own input (the
// click on Cancel, a screen reader's press of it) is let in too.
// Everything else is turned away meanwhile: every other keystroke, the
// mouse, a window's close, and every timer (which fires again later), so
// that nothing of the application runs in the middle of a transfer. Only
// painting goes on.

#include <QElapsedTimer>
#include <QObject>

#include <memory>

#include "link/LinkObserver.h"

class QWidget;
class comProgressWin;

class TransferObserver final : public QObject, public LinkObserver {
    Q_OBJECT
public:
    // `panel` receives every call of the control panel's; the progress
    // window is shown over `parent` (may be none).
    explicit TransferObserver(LinkObserver& panel, QWidget* parent = nullptr);
    ~TransferObserver() override;

    void setMasterLink(Globals::linkstatus state, const std::string& text) override;
    void setSensorLink(Globals::linkstatus state, const std::string& text) override;
    void setDataLink(Globals::linkstatus state, const std::string& text) override;
    void dataLampWarning() override;
    void laserButton(bool pressed) override;
    void batteryChanged() override;
    void playSound(const std::string& name) override;
    void waitCursor(bool on) override;
    void repaintPanel() override;
    void dataModeChanged(Globals::DAQmode mode) override;
    void ResetSteps() override;
    void UIPause() override;
    void StartNewTrial() override;
    void streamChanged(bool running) override;
    // A warning box with the question, the button that goes on and Cancel
    // (the default, and Escape's).
    bool confirm(const std::string& question, const std::string& goOn) override;

    void progressOpen() override;
    void progressText(const std::string& text) override;
    void progressBar(int value) override;
    void progressClose() override;
    void cancellableWait(bool waiting) override;
    bool cancelRequested() override;

    // The progress window while a transfer shows it, else none.
    comProgressWin* progressWindow() const { return window_.get(); }
    // Whether a key event is the cancel keystroke: Escape, or Ctrl and period.
    static bool isCancelKey(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lets the windows paint (and, during a block read, the keystrokes in),
    // with everything else turned away.
    void pumpEvents(bool keystrokes);
    // Whether an event goes to the progress window while its Cancel shows.
    bool forCancelWindow(QObject* watched) const;
    void cancel();

    // Whether the window was last painted long enough ago to paint it again:
    // a transfer reports every pass, and the eye needs no more than this.
    bool timeToPaint();

    LinkObserver& panel_;
    QWidget* parent_;
    QElapsedTimer sincePaint_;
    QElapsedTimer sincePump_;
    std::unique_ptr<comProgressWin> window_;
    bool waiting_ = false;
    bool cancelled_ = false;
    int guarding_ = 0;
};
