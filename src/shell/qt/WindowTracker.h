#pragma once
// The application's windows from front to back. Qt keeps no such list, so
// the tracker watches every top-level window being activated, shown, hidden,
// closed and destroyed. Hidden windows stay in the list until they are gone.
//
// A document window (the live view, a trial window, the set-up window, the
// support window) says what it is with markDocument(); every other window,
// the control panel included, counts as "other". The control panel is the
// main window: whenever another of our windows is activated it is raised
// without being activated, so it stays in front of our windows only.
//
// A window shown is kept wholly on the screen's available area, its frame
// included, once the window manager has framed it.
//
// The order follows what the window manager did, not what the code asked: a
// window comes to the front when it is shown or activated, never when it is
// only raised. A window shown is asked to take the keyboard once it is on
// the screen, as a window manager gives it to a window it maps, so that
// without one the keys reach the window in front; not when the code has
// brought another window forward since, which would otherwise lose the
// keyboard to a request older than its own. Code that brings a window forward does it with bringForward(),
// which has the window manager activate it; the front window the menus and
// the control panel act on is then the one the user sees in front.
//
// When the active window is hidden or closed (a dialog, a message, a
// window the user closed), the window that opened it (the opener set for it,
// else its parent, else the window active before it) is brought forward
// again: without a window manager nothing else would, and no window would be
// in front.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "shell/WindowMenu.h"

class WindowTracker : public QObject {
    Q_OBJECT
public:
    // Watches the application's windows from now on (an application event filter).
    explicit WindowTracker(QObject* parent = nullptr);
    ~WindowTracker() override;

    // Marks a window as a document window of a kind (a property of the window,
    // so a window needs nothing of the tracker to say what it is).
    static void markDocument(QWidget* window, Globals::WindowKind kind);
    static Globals::WindowKind kindOf(const QWidget* window);

    // The control panel, which is raised whenever another of our windows is activated.
    void setMainWindow(QWidget* window);
    QWidget* mainWindow() const { return main_; }

    // The windows front to back, hidden ones included.
    std::vector<QWidget*> frontToBack() const;
    // The same windows as the Window menu and the tiling see them.
    std::vector<Globals::WindowInfo> windowInfos() const;
    // The window the user last activated (not the raised control panel).
    QWidget* activeWindow() const;

    // The frontmost visible document window; null when none.
    QWidget* getfrontwindow() const;
    // The frontmost visible trial window, passing over others in front of it; null when none.
    QWidget* getdocumentWindow() const;

    // Takes a window to the front of the list, as activating it does.
    void toFront(QWidget* window);

    // Shows a window in front of the others and asks the window manager to
    // activate it; the list follows once the activation arrives.
    static void bringForward(QWidget* window);

    // `window`, a window of its own (no parent) that the user opened from
    // `opener` (the set-up window from a trial window), gives the front back
    // to `opener` when it is hidden or closed, as a dialog does to its
    // parent, even when other windows were brought forward meanwhile. Kept
    // with the window, as its kind is.
    static void setOpener(QWidget* window, QWidget* opener);

signals:
    // The order, the visibility or the set of windows changed.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void forget(QObject* window);

private:
    static bool tracked(const QWidget* w);
    // A window shown is on the screen: it takes the keyboard unless a window
    // has been brought forward since it was shown.
    void exposed(const QObject* window);
    void prune() const;
    void add(QWidget* window, bool front);
    static void keepOnScreenWhenFramed(QWidget* window);
    static void keepOnScreenLater(QWidget* window, int tries);
    // Raises the control panel over our other windows, now and once more
    // shortly after, when the window manager has restacked what it activated.
    void raiseMain();
    // The active window `gone` is being hidden: the window that opened it is
    // the active one from now on, and is asked to be activated.
    void giveFrontBack(QWidget* gone);
    // The window that opened `gone`: the opener set for it, else its parent's
    // window, else the window Qt counts active, else the window last
    // activated before it that is still shown, else the control panel; null
    // for none.
    QWidget* openerOf(const QWidget* gone) const;

    mutable std::vector<QPointer<QWidget>> order_;
    // The windows as they were activated, the last first.
    std::vector<QPointer<QWidget>> activations_;
    QPointer<QWidget> main_;
    QPointer<QWidget> active_;
    QTimer* raiseAgain_ = nullptr;
    // Windows shown and not yet on the screen, each with the count of
    // windows brought forward when it was shown.
    struct Shown {
        QPointer<QWidget> window;
        unsigned broughtForward;
    };
    std::vector<Shown> shown_;
    // How many times a window has been brought forward by the code.
    static unsigned broughtForward_;
};
