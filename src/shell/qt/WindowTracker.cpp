#include "shell/qt/WindowTracker.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

#include "shell/qt/WindowFrame.h"

#include <algorithm>

namespace {
constexpr const char* kKindProperty = "kavrenWindowKind";
constexpr const char* kOpenerProperty = "kavrenOpener";
// How long after an activation the control panel is raised once more: by
// then the window manager has restacked what it activated or mapped, and a
// window brought forward in answer to the activation has been raised.
constexpr int kRestackMs = 150;
// How many times a window shown is looked at for its frame before it is kept
// on the screen as it stands.
constexpr int kFramingTries = 10;
} // namespace

unsigned WindowTracker::broughtForward_ = 0;

WindowTracker::WindowTracker(QObject* parent) : QObject(parent)
{
    raiseAgain_ = new QTimer(this);
    raiseAgain_->setSingleShot(true);
    raiseAgain_->setInterval(kRestackMs);
    connect(raiseAgain_, &QTimer::timeout, this, [this] {
        // Not over a message or dialog that has come up meanwhile, which no
        // activation raises the panel over either: it is answered first.
        const QWidget* active = QApplication::activeWindow();
        if (main_ && main_->isVisible() && (!active || active->windowType() == Qt::Window))
            main_->raise();
    });
    qApp->installEventFilter(this);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (tracked(w))
            add(w, false);
}

WindowTracker::~WindowTracker()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void WindowTracker::markDocument(QWidget* window, Globals::WindowKind kind)
{
    if (window)
        window->setProperty(kKindProperty, static_cast<int>(kind));
}

Globals::WindowKind WindowTracker::kindOf(const QWidget* window)
{
    if (!window)
        return Globals::WindowKind::other;
    bool ok = false;
    const int k = window->property(kKindProperty).toInt(&ok);
    if (!ok || k < 0 || k > static_cast<int>(Globals::WindowKind::supportWindow))
        return Globals::WindowKind::other;
    return static_cast<Globals::WindowKind>(k);
}

void WindowTracker::setMainWindow(QWidget* window)
{
    main_ = window;
    if (window && std::none_of(order_.begin(), order_.end(), [&](const QPointer<QWidget>& p) { return p == window; }))
        add(window, false);
}

bool WindowTracker::tracked(const QWidget* w)
{
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen;
}

void WindowTracker::prune() const
{
    order_.erase(std::remove_if(order_.begin(), order_.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }),
                 order_.end());
}

void WindowTracker::add(QWidget* window, bool front)
{
    const auto it = std::find(order_.begin(), order_.end(), window);
    if (it != order_.end()) {
        if (!front)
            return;
        order_.erase(it);
    }
    if (front)
        order_.insert(order_.begin(), window);
    else
        order_.push_back(window);
    connect(window, &QObject::destroyed, this, &WindowTracker::forget, Qt::UniqueConnection);
}

void WindowTracker::forget(QObject* window)
{
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [&](const QPointer<QWidget>& p) { return p.isNull() || p.data() == window; }),
                 order_.end());
    emit changed();
}

void WindowTracker::toFront(QWidget* window)
{
    if (!tracked(window))
        return;
    prune();
    add(window, true);
    active_ = window;
    // The control panel stays in front of our own windows.
    if (window != main_ && main_ && main_->isVisible() && window->windowType() == Qt::Window) {
        raiseMain();
        add(main_, true);
    }
    emit changed();
}

void WindowTracker::raiseMain()
{
    main_->raise();
    // The window manager restacks the window it activates or maps after it
    // told us, and code answering the activation may raise a window too:
    // either would cover the panel raised just now.
    raiseAgain_->start();
}

void WindowTracker::bringForward(QWidget* window)
{
    if (!window)
        return;
    ++broughtForward_;
    window->show();
    window->raise();
    // Asked again while it is active (a window that switches the panel's page
    // when it is activated), the activation would arrive after one the user
    // has made since.
    if (!window->isActiveWindow())
        window->activateWindow();
}

void WindowTracker::setOpener(QWidget* window, QWidget* opener)
{
    if (window)
        window->setProperty(kOpenerProperty,
                            QVariant::fromValue(QPointer<QWidget>(opener != window ? opener : nullptr)));
}

void WindowTracker::keepOnScreenWhenFramed(QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return;
    // By then the window manager has framed and placed the window; whatever
    // the window asked for, all of its frame ends on the screen.
    keepOnScreenLater(window, kFramingTries);
}

void WindowTracker::keepOnScreenLater(QWidget* window, int tries)
{
    QTimer::singleShot(kRestackMs, window, [window, tries] {
        if (!window->isVisible())
            return;
        if (!framedAsAsked(*window) && tries > 1)
            keepOnScreenLater(window, tries - 1);
        else
            keepOnScreen(*window);
    });
}

bool WindowTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
        break;
    case QEvent::Expose:
        exposed(watched);
        return false;
    default:
        return false;
    }
    QWidget* w = qobject_cast<QWidget*>(watched);
    if (!tracked(w))
        return false;
    switch (event->type()) {
    case QEvent::Show:
        keepOnScreenWhenFramed(w);
        toFront(w);
        // A window shown takes the keyboard, as a window manager gives it to
        // a window it maps; with none, nothing else would, and the menus
        // would act on a window the keys never reach. It is asked for once
        // the window is on the screen: asked before, the window system would
        // carry it out then, after any window brought forward meanwhile.
        if (!w->testAttribute(Qt::WA_ShowWithoutActivating)) {
            std::erase_if(shown_, [w](const Shown& s) { return s.window.isNull() || s.window == w; });
            shown_.push_back(Shown{w, broughtForward_});
        }
        break;
    case QEvent::WindowActivate:
        std::erase_if(activations_, [w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
        activations_.insert(activations_.begin(), w);
        // A window shown comes to the front, as it does on the screen.
        toFront(w);
        break;
    case QEvent::Hide: {
        prune();
        add(w, false);
        // The window in front, as the application knows it or as Qt does
        // (Qt may still name the window a modal dialog was opened from).
        if (active_ == w || QApplication::activeWindow() == w)
            giveFrontBack(w);
        emit changed();
        break;
    }
    default:
        prune();
        add(w, false);
        emit changed();
        break;
    }
    return false;
}

void WindowTracker::exposed(const QObject* window)
{
    const auto* handle = qobject_cast<const QWindow*>(window);
    if (!handle || !handle->isExposed())
        return;
    const auto it = std::find_if(shown_.begin(), shown_.end(),
                                 [handle](const Shown& s) { return s.window && s.window->windowHandle() == handle; });
    if (it == shown_.end())
        return;
    const Shown s = *it;
    shown_.erase(it);
    if (s.broughtForward == broughtForward_ && s.window->isVisible() && !s.window->isActiveWindow())
        s.window->activateWindow();
}

QWidget* WindowTracker::openerOf(const QWidget* gone) const
{
    const auto usable = [gone](const QWidget* w) {
        return w && w != gone && w->isVisible() && tracked(w) && w->windowType() != Qt::ToolTip;
    };
    if (const auto opener = gone->property(kOpenerProperty).value<QPointer<QWidget>>(); usable(opener))
        return opener;
    if (QWidget* parent = gone->parentWidget(); parent && usable(parent->window()))
        return parent->window();
    if (QWidget* active = QApplication::activeWindow(); usable(active))
        return active;
    for (const QPointer<QWidget>& w : activations_)
        if (usable(w))
            return w;
    return usable(main_) ? main_.data() : nullptr;
}

void WindowTracker::giveFrontBack(QWidget* gone)
{
    QWidget* opener = openerOf(gone);
    if (!opener)
        return;
    // The menus and the panel act on the opener from now on. It is asked for
    // now, after the hidden window has left the screen and before anything
    // the code does next, so that a window the code brings forward after the
    // close is the one in front.
    active_ = opener;
    ++broughtForward_;
    opener->raise();
    // Asked even when Qt still counts it active: the window system has
    // moved the keyboard away from it with the window that went.
    opener->activateWindow();
}

std::vector<QWidget*> WindowTracker::frontToBack() const
{
    prune();
    std::vector<QWidget*> out;
    for (const QPointer<QWidget>& p : order_)
        out.push_back(p.data());
    return out;
}

std::vector<Globals::WindowInfo> WindowTracker::windowInfos() const
{
    std::vector<Globals::WindowInfo> out;
    for (QWidget* w : frontToBack())
        out.push_back(Globals::WindowInfo{kindOf(w), w->isVisible(), w->windowTitle().toStdString()});
    return out;
}

QWidget* WindowTracker::activeWindow() const
{
    return active_;
}

QWidget* WindowTracker::getfrontwindow() const
{
    const auto list = frontToBack();
    const auto i = Globals::getfrontwindow(windowInfos());
    return i && *i < list.size() ? list[*i] : nullptr;
}

QWidget* WindowTracker::getdocumentWindow() const
{
    const auto list = frontToBack();
    const auto i = Globals::getdocumentWindow(windowInfos());
    return i && *i < list.size() ? list[*i] : nullptr;
}
