/*
 * Reads a top-level window's frame from the gap between its frame geometry and its geometry, and
 * places windows by that frame on the primary screen's available area using the fitting rules of
 * Globals. Until the window manager has framed a window, its margins are estimated as the style's
 * title-bar height on top, and setFrame() stores the frame it was asked for in a window property.
 * keepOnScreen() reads and clears that property once the window is framed, so a window placed
 * before it is shown still ends at the frame it was given. readableFrame() turns another window
 * property, the readable content size, into a frame size.
 */
#include "shell/qt/WindowFrame.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {
// Holds a QSize set by setReadableSize(); an unset property reads as an invalid size, which
// readableFrame() treats as none given.
constexpr const char* kReadableProperty = "kavrenReadableSize";
// The frame a window was given before it was framed, which only an estimate
// of its margins could place; given again once the margins are known.
constexpr const char* kWantedFrameProperty = "kavrenWantedFrame";

// A shown window whose frame geometry still equals its geometry has not been framed yet, so real
// margins need it to be both visible and different.
bool framed(const QWidget& window) { return window.isVisible() && window.frameGeometry() != window.geometry(); }

Globals::Rect rectOf(const QRect& r) { return Globals::Rect{r.left(), r.top(), r.width(), r.height()}; }
} // namespace

int frameDecorationHeight(const QWidget& window)
{
    const int decoration = window.frameGeometry().height() - window.geometry().height();
    // Only a hidden window with no decoration falls back to the title-bar metric; a shown but
    // unframed window reports 0.
    if (decoration <= 0 && !window.isVisible())
        return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return std::max(0, decoration);
}

Globals::Margins frameMargins(const QWidget& window)
{
    if (!framed(window))
        return Globals::Margins{0, window.isVisible() ? 0 : frameDecorationHeight(window), 0, 0};
    // Each side is the gap between the two rectangles, clamped at 0; a frame at (100,70) 820×630
    // around a geometry at (104,100) 812×596 gives margins 4, 30, 4, 4 (right: 919 − 915).
    const QRect f = window.frameGeometry();
    const QRect g = window.geometry();
    return Globals::Margins{std::max(0, g.left() - f.left()), std::max(0, g.top() - f.top()),
                            std::max(0, f.right() - g.right()), std::max(0, f.bottom() - g.bottom())};
}

Globals::Rect availableArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? rectOf(screen->availableGeometry()) : Globals::Rect{};
}

Globals::Rect frameOf(const QWidget& window)
{
    return Globals::frameAround(rectOf(window.geometry()), frameMargins(window));
}

Globals::Size smallestFrame(const QWidget& window)
{
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
    const Globals::Margins m = frameMargins(window);
    return Globals::Size{least.width() + m.left + m.right, least.height() + m.top + m.bottom};
}

void setFrame(QWidget& window, const Globals::Rect& frame) { setFrame(window, frame, frameMargins(window)); }

void setFrame(QWidget& window, const Globals::Rect& frame, const Globals::Margins& like)
{
    // A framed window's own margins override `like`, so the estimate only matters before framing.
    const Globals::Rect g = Globals::geometryInside(frame, framed(window) ? frameMargins(window) : like);
    if (framed(window)) {
        window.setGeometry(g.left, g.top, g.width, g.height);
        // Clearing the property makes framedAsAsked() true and stops keepOnScreen() from moving
        // the window back to an older frame.
        window.setProperty(kWantedFrameProperty, QVariant());
    } else {
        // Not framed yet: the window manager puts the frame's corner where it
        // is moved to, near enough until keepOnScreen() places it again.
        window.move(frame.left, frame.top);
        window.resize(g.width, g.height);
        // Stored so that keepOnScreen() can give the same frame again once the real margins are
        // known.
        window.setProperty(kWantedFrameProperty, QRect(frame.left, frame.top, frame.width, frame.height));
    }
}

void placeFrameOnScreen(QWidget& window, const Globals::Rect& frame)
{
    const Globals::Rect area = availableArea();
    // Without a usable screen area the frame is given unfitted.
    if (area.width <= 0 || area.height <= 0) {
        setFrame(window, frame);
        return;
    }
    setFrame(window, Globals::fitFrame(frame, area, smallestFrame(window)));
}

void placeBesidePanel(QWidget& window)
{
    const Globals::Rect area = availableArea();
    if (area.width <= 0 || area.height <= 0)
        return;
    const Globals::Rect frame = frameOf(window);
    setFrame(window, Globals::besideControlPanel(area, Globals::Size{frame.width, frame.height}, smallestFrame(window)));
}

bool framedAsAsked(const QWidget& window)
{
    return framed(window) || !window.property(kWantedFrameProperty).isValid();
}

void keepOnScreen(QWidget& window)
{
    // A maximized, full-screen or minimized window keeps whatever the window system gave it.
    if (window.isMaximized() || window.isFullScreen() || window.isMinimized())
        return;
    const Globals::Rect area = availableArea();
    if (area.width <= 0 || area.height <= 0)
        return;
    const Globals::Rect now = frameOf(window);
    Globals::Rect wanted = now;
    if (framed(window)) {
        // A frame asked for before framing replaces the one estimated then, and is used only once,
        // since the property is cleared either way.
        if (const QRect asked = window.property(kWantedFrameProperty).toRect(); asked.isValid())
            wanted = rectOf(asked);
        window.setProperty(kWantedFrameProperty, QVariant());
    }
    const Globals::Rect fitted = Globals::fitFrame(wanted, area, smallestFrame(window));
    // setFrame() is called only on a change, so a window that already fits is not moved.
    if (fitted != now)
        setFrame(window, fitted);
}

void setReadableSize(QWidget& window, QSize content) { window.setProperty(kReadableProperty, content); }

Globals::Size readableFrame(const QWidget& window)
{
    const Globals::Size least = smallestFrame(window);
    QSize content = window.property(kReadableProperty).toSize();
    if (!content.isValid())
        return least;
    // A main window's menu bar lies outside the readable content, so its height is added; content
    // of 600×400 with a 24-pixel bar and margins 4, 30, 4, 4 gives a 608×458 frame unless
    // smallestFrame() is larger.
    if (const auto* main = qobject_cast<const QMainWindow*>(&window))
        if (const QWidget* bar = main->menuWidget(); bar && !bar->isHidden())
            content.rheight() += bar->sizeHint().height();
    const Globals::Margins m = frameMargins(window);
    return Globals::Size{std::max(least.width, content.width() + m.left + m.right),
                         std::max(least.height, content.height() + m.top + m.bottom)};
}
