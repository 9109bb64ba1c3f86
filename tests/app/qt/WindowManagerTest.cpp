// The application's windows under a real window manager: openbox on a
// virtual X server of the test's own, the application on the xcb platform and
// the user's clicks coming through the X server. The window the control panel
// and the menus act on is the one the window manager shows in front and
// activated, the control panel stays in front of our own windows, and tiled
// windows stand beside the panel's frame.
//
// Needs Xvfb, openbox, xprop and xdotool (test.sh installs them); without
// them the program says so and is counted as skipped. KAVREN_SHOTS=<folder>
// keeps a picture of the screen after each test.
#include <QtTest>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "AppFixture.h"
#include "SyntheticRecording.h"
#include "WindowManagerSession.h"
#include "analysis/qt/alignWin.h"
#include "app/qt/TrialWindows.h"
#include "control/qt/cControlWin.h"
#include "live/qt/cLiveWin.h"
#include "shell/WindowMenu.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/TabPanel.h"
#include "shell/qt/WindowTracker.h"
#include "trialview/qt/cWin.h"

namespace {

constexpr int kSettleMs = 8000;

QList<QWidget*> visibleAdvice()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<alignWin*>(w) && w->isVisible())
            out << w;
    return out;
}

QPoint centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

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

// The middle of a tab of the panel's tab row, on the screen.
QPoint tabOf(const cControlWin& panel, int tab)
{
    QTabBar* bar = panel.controltabs->tabBar();
    return bar->mapToGlobal(bar->tabRect(tab).center());
}

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<LaunchedApp> launched_;

    App& app() const { return *launched_->fixture->app; }
    cControlWin& panel() const { return *app().ControlWin(); }
    TrialWindows& trials() { return *app().trialWindows(); }

    // Our shown windows as the window manager stacks them, top first.
    QList<QWidget*> ourStackTopFirst() const
    {
        QList<QWidget*> out;
        const QList<quint64> ids = WindowManagerSession::stacking();
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->internalWinId() == *it)
                    out << w;
        return out;
    }
    // The document window the window manager shows in front of the others.
    QWidget* documentOnTop() const
    {
        for (QWidget* w : ourStackTopFirst())
            if (WindowTracker::kindOf(w) != Globals::WindowKind::other)
                return w;
        return nullptr;
    }
    bool panelOnTopOfOurs() const
    {
        const QList<QWidget*> stack = ourStackTopFirst();
        return !stack.isEmpty() && stack.front() == &panel();
    }
    bool activeIs(const QWidget* w) const { return WindowManagerSession::activeWindow() == w->internalWinId(); }

    // The live view and three processed trials, all shown.
    void openLiveViewAndThreeTrials()
    {
        app().initKavrenLiveWin();
        cLiveWin* live = app().KavrenLiveWin();
        QVERIFY(live);
        QVERIFY(QTest::qWaitForWindowExposed(live));
        // The live view places itself once more when it has settled on the screen.
        QVERIFY(settle([&] { return !live->maxsizetimer->isActive(); }));
        for (int i = 0; i < 3; ++i) {
            recordSyntheticSteps(app(), 6);
            cWin* w = trials().handOver().window;
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
    }

    void keepShot(const char* name)
    {
        const QString folder = qEnvironmentVariable("KAVREN_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QString file = folder + "/wm-" + name + ".png";
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        qInfo("%s", qPrintable(file));
    }

private slots:
    void init()
    {
        launched_ = std::make_unique<LaunchedApp>();
        QVERIFY(launched_->launched);
        QVERIFY(QTest::qWaitForWindowExposed(&panel()));
    }
    void cleanup() { launched_.reset(); }

    // Clicking between the live view and the trials: what the panel's trial
    // page acts on is always the window shown in front, and a trial brought
    // in front of the live view by the Trials tab is analysed at once.
    void thePanelActsOnTheWindowTheWindowManagerShowsInFront()
    {
        openLiveViewAndThreeTrials();
        cLiveWin* live = app().KavrenLiveWin();

        // The panel's Live tab, then a click into the live view.
        WindowManagerSession::click(tabOf(panel(), 0));
        QVERIFY(settle([&] { return documentOnTop() == static_cast<QWidget*>(live); }));
        WindowManagerSession::click(centreOf(live));
        QVERIFY(settle([&] { return activeIs(live); }));
        QVERIFY(settle([&] { return app().tracker().getfrontwindow() == static_cast<QWidget*>(live); }));

        // The Trials tab brings the front trial in front of the live view;
        // Analyze then analyses it.
        WindowManagerSession::click(tabOf(panel(), 1));
        QVERIFY(settle([&] { return qobject_cast<cWin*>(documentOnTop()); }));
        QWidget* shown = documentOnTop();
        QVERIFY(settle([&] { return activeIs(shown); }));
        QVERIFY(settle([&] { return app().tracker().getfrontwindow() == shown; }));
        QVERIFY(settle([&] { return panelOnTopOfOurs(); }));
        WindowManagerSession::click(centreOf(panel().analyzebtn));
        QVERIFY(settle([&] { return visibleAdvice().size() == 1; }));
        keepShot("analyzed");
        for (QWidget* w : visibleAdvice())
            w->close();

        // The Live tab again: the live view in front, and it is the front window.
        WindowManagerSession::click(tabOf(panel(), 0));
        QVERIFY(settle([&] { return documentOnTop() == static_cast<QWidget*>(live); }));
        QVERIFY(settle([&] { return app().tracker().getfrontwindow() == static_cast<QWidget*>(live); }));
        QVERIFY(settle([&] { return panelOnTopOfOurs(); }));
    }

    // After Tile Windows each tile's frame stands beside the panel's, and
    // whichever window the user then activates, the panel stays in front of it.
    void thePanelStaysInFrontOfTiledWindowsBesideIt()
    {
        openLiveViewAndThreeTrials();
        QVERIFY(app().menus().run(KavrenMenu::Command::WindowTileWindows));
        const QRect panelFrame = panel().frameGeometry();
        std::vector<QWidget*> tiles;
        for (QWidget* w : app().tracker().frontToBack())
            if (w->isVisible() && WindowTracker::kindOf(w) != Globals::WindowKind::other)
                tiles.push_back(w);
        QCOMPARE(tiles.size(), size_t(4));
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        const Globals::Rect available{a.left(), a.top(), a.width(), a.height()};
        const int border = tiles.front()->geometry().left() - tiles.front()->frameGeometry().left();
        const auto rects = Globals::tileRects(4, available, Globals::tileLeftFree(available, panelFrame.right(), border));
        for (size_t k = 0; k < tiles.size(); ++k) {
            QWidget* w = tiles[k];
            const QRect wanted(rects[k]->left, rects[k]->top, rects[k]->width, rects[k]->height);
            QVERIFY2(settle([&] { return w->geometry() == wanted; }), qPrintable(w->windowTitle()));
            QVERIFY2(!w->frameGeometry().intersects(panelFrame), qPrintable(w->windowTitle()));
        }

        // A click into each tile's content, near its left edge where "File"
        // is; the live view first, so that the Window menu can bring it back.
        QWidget* live = app().KavrenLiveWin();
        std::stable_partition(tiles.begin(), tiles.end(), [&](QWidget* w) { return w == live; });
        for (QWidget* w : tiles) {
            WindowManagerSession::click(w->mapToGlobal(QPoint(12, w->height() / 2)));
            QVERIFY2(settle([&] { return activeIs(w); }), qPrintable(w->windowTitle()));
            QVERIFY2(settle([&] { return panelOnTopOfOurs(); }), qPrintable(w->windowTitle()));
            QVERIFY(settle([&] { return app().tracker().getfrontwindow() == w; }));
        }
        // A window chosen in the Window menu comes in front, under the panel.
        app().menus().refresh();
        QAction* entry = nullptr;
        for (QAction* a : app().menus().menu(KavrenMenu::Command::WindowsMenu)->actions())
            if (a->text() == live->windowTitle())
                entry = a;
        QVERIFY(entry);
        entry->trigger();
        QVERIFY(settle([&] { return activeIs(live); }));
        QVERIFY(settle([&] { return documentOnTop() == live; }));
        QVERIFY(settle([&] { return panelOnTopOfOurs(); }));
        keepShot("tiled");
    }
};

int main(int argc, char** argv)
{
    WindowManagerSession desktop;
    if (!desktop.ready()) {
        std::printf("SKIP: no window manager to test under (%s)\n", desktop.why().c_str());
        return 77;
    }
    desktop.useForThisProcess();
    QApplication app(argc, argv);
    WindowManagerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowManagerTest.moc"
