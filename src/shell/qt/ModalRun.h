#pragma once
// A dialog's own event loop (exec()) that stays safe when the window it
// belongs to goes while it runs. A modal dialog blocks the user's clicks and
// keys on the other windows, but not everything that can close them: a
// screen reader presses any button of any window (the Cancel of the window
// behind the dialog), a dialog modal within one window leaves the others free
// (Quit from the control panel), the link going or a review moving on closes
// windows of its own. A dialog on the stack whose parent is deleted meanwhile
// is deleted twice; code that goes on after the loop would touch a window
// that is gone.
//
// So a dialog is made on the heap and run here:
//
//   auto* box = new QMessageBox(..., &window);
//   ModalRun run(box, &window);
//   if (!run.exec())
//       return;   // the window went: nothing of it is touched
//   ... box->clickedButton() ...
//
// The run watches the dialog, its owner and the windows its parent lies in;
// when one of them is closed or destroyed before the dialog is answered, the
// dialog is rejected (as Escape would), the loop ends and exec() answers
// false. The dialog is deleted with the run, or before it with its parent.
// A caller whose own window may have gone meanwhile keeps a QPointer to
// itself and looks at it before going on.
//
// Code that knows no window (the file chooser, a question asked on behalf of
// a trial) runs its dialogs for the window whose command is running: a
// ModalRun::Command names that window while the command runs, and a run made
// with ModalRun::ofCommand belongs to it. Once one of the command's dialogs has ended
// because its window went, the command's later dialogs are not shown (a
// save dialog asked again after a refused replace, for a closed window).
//
// A command runs once at a time for its window: asked again while one of its
// dialogs is up (a screen reader presses the button behind the dialog, or
// picks the menu item again), it opens no second dialog over the first, but
// brings the one running to the front:
//
//   const ModalRun::Command command(this, "Save");
//   if (command.again())
//       return;   // the Save dialog already up was brought forward

#include <QDialog>
#include <QPointer>
#include <QWidget>

class ModalRun {
public:
    // Takes `dialog`, made on the heap; `owner` (none: only the windows its
    // parent lies in) is the window it belongs to.
    explicit ModalRun(QDialog* dialog, QWidget* owner = nullptr);
    // The owner is the window of the innermost command running (none when no
    // command runs); when that window has gone already, nothing is shown.
    struct OfCommand {};
    static constexpr OfCommand ofCommand{};
    ModalRun(QDialog* dialog, OfCommand);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // Runs the dialog's loop until it is answered. True when it was, with the
    // dialog and every window it belongs to still there: the dialog can then
    // be read. False when one of them was closed or deleted first.
    bool exec();
    // What the dialog was answered with (QDialog::Accepted, a message box's
    // button); QDialog::Rejected when exec() answered false.
    int result() const { return result_; }

    // While it stands, `window` is the window whose command runs.
    class Command {
    public:
        explicit Command(QWidget* window);
        // The command named `what` (a literal), which runs once at a time for
        // its window.
        Command(QWidget* window, const char* what);
        ~Command();
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

        // The same command of the same window runs already, from within one
        // of whose dialogs this one was asked: the dialog in front was
        // brought forward, and this one does nothing.
        bool again() const { return again_; }

    private:
        friend class ModalRun;
        QPointer<QWidget> window_;
        const char* what_ = nullptr;
        Command* outer_;
        bool windowWent_ = false;
        bool again_ = false;
    };

private:
    QPointer<QDialog> dialog_;
    QPointer<QWidget> owner_;
    bool hadOwner_;
    // The command whose window is the owner (runs nest within commands).
    Command* command_ = nullptr;
    int result_ = QDialog::Rejected;
};
