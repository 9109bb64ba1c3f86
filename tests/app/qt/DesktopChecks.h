#pragma once
// What tests under a real window manager (WindowManagerSession) look at and
// wait for: our windows as the manager stacks them, whether it activated a
// window, a wait that lets the application's requests reach the manager, a
// picture of the screen, and the program's main that skips without a desktop.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cstdio>

#include "app/qt/WindowManagerSession.h"

namespace DesktopChecks {

inline constexpr int kSettleMs = 8000;

// Waits as the application's own event loop does, which hands what it asked
// of the window system over before it blocks (a test's polling loop never
// blocks, so a raise asked from a timer could wait unsent), until `done`
// holds or the time is up.
template <typename Done>
bool settle(Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > kSettleMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Our shown windows as the window manager stacks them, top first.
inline QList<QWidget*> ourStackTopFirst()
{
    QList<QWidget*> out;
    const QList<quint64> ids = WindowManagerSession::stacking();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->internalWinId() == *it)
                out << w;
    return out;
}

inline bool activeIs(const QWidget* w) { return WindowManagerSession::activeWindow() == w->internalWinId(); }

inline QPoint centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// With KAVREN_SHOTS=<folder>, the screen as <folder>/wm-<name>.png.
inline void keepShot(const char* name)
{
    const QString folder = qEnvironmentVariable("KAVREN_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString file = folder + "/wm-" + name + ".png";
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    qInfo("%s", qPrintable(file));
}

// Runs the test object's functions on a desktop of their own, under openbox
// or with no window manager; without one says so and answers 77, which the
// test's registration counts as skipped.
template <typename Test>
int runOnDesktop(int argc, char** argv, WindowManagerSession::Manager manager = WindowManagerSession::Manager::openbox)
{
    WindowManagerSession desktop(manager);
    if (!desktop.ready()) {
        std::printf("SKIP: no window manager to test under (%s)\n", desktop.why().c_str());
        return 77;
    }
    desktop.useForThisProcess();
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace DesktopChecks
