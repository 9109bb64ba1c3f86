#include "shell/qt/ModalRun.h"

#include "shell/qt/WindowTracker.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The innermost command running; each one knows the one around it.
ModalRun::Command* innermost = nullptr;

// Ends the dialog's loop when one of the windows it belongs to is closed
// (hidden by the program, not minimised) or destroyed.
class Watch final : public QObject {
public:
    Watch(QDialog* dialog, const std::vector<QWidget*>& windows) : dialog_(dialog)
    {
        for (QWidget* w : windows) {
            watched_.emplace_back(w);
            w->installEventFilter(this);
            // Emitted before the window's children go: a dialog that lies in
            // it is deleted with it (which ends its loop), and is left alone.
            connect(w, &QObject::destroyed, this, [this, w] { end(!liesIn(w)); });
        }
    }
    ~Watch() override
    {
        for (const QPointer<QWidget>& w : watched_)
            if (w)
                w->removeEventFilter(this);
    }

    bool ended() const { return ended_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            end(true);
        return QObject::eventFilter(watched, event);
    }

private:
    bool liesIn(const QWidget* window) const
    {
        for (const QWidget* w = dialog_; w; w = w->parentWidget())
            if (w == window)
                return true;
        return false;
    }

    void end(bool reject)
    {
        if (ended_)
            return;
        ended_ = true;
        if (!reject)
            return;
        // As Escape would; a dialog whose own rejection keeps it open is
        // ended all the same.
        if (dialog_ && dialog_->isVisible())
            dialog_->reject();
        if (dialog_ && dialog_->isVisible())
            dialog_->done(QDialog::Rejected);
    }

    QPointer<QDialog> dialog_;
    std::vector<QPointer<QWidget>> watched_;
    bool ended_ = false;
};

// `w`'s window, and the windows that one lies in, in turn.
void addWindows(QWidget* w, std::vector<QWidget*>& windows)
{
    for (; w; w = w->parentWidget()) {
        w = w->window();
        if (std::find(windows.begin(), windows.end(), w) == windows.end())
            windows.push_back(w);
    }
}

} // namespace

ModalRun::ModalRun(QDialog* dialog, QWidget* owner) : dialog_(dialog), owner_(owner), hadOwner_(owner != nullptr) {}

ModalRun::ModalRun(QDialog* dialog, OfCommand)
    : dialog_(dialog), owner_(innermost ? innermost->window_ : nullptr), hadOwner_(innermost != nullptr),
      command_(innermost)
{
}

ModalRun::~ModalRun() { delete dialog_.data(); }

bool ModalRun::exec()
{
    result_ = QDialog::Rejected;
    if (!dialog_ || (hadOwner_ && !owner_) || (command_ && command_->windowWent_))
        return false;
    // The run deletes the dialog itself: one that deletes itself on closing
    // would be gone before it could be read.
    dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
    std::vector<QWidget*> windows;
    addWindows(owner_, windows);
    addWindows(dialog_->parentWidget(), windows);
    const Watch watch(dialog_, windows);
    const int answer = dialog_->exec();
    if (watch.ended() || !dialog_ || (hadOwner_ && !owner_)) {
        if (command_)
            command_->windowWent_ = true;
        return false;
    }
    result_ = answer;
    return true;
}

ModalRun::Command::Command(QWidget* window) : window_(window), outer_(innermost) { innermost = this; }

ModalRun::Command::Command(QWidget* window, const char* what) : Command(window)
{
    what_ = what;
    for (Command* c = outer_; c && window; c = c->outer_) {
        if (c->window_ != window || !c->what_ || std::strcmp(c->what_, what) != 0)
            continue;
        again_ = true;
        // The dialog to answer first: the command's own, or one another
        // command has put over it.
        WindowTracker::bringForward(QApplication::activeModalWidget());
        return;
    }
}

ModalRun::Command::~Command() { innermost = outer_; }
