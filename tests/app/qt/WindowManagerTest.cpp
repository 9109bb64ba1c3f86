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
#include "DesktopChecks.h"
#include "SyntheticRecording.h"
#include "WindowManagerSession.h"
#include "analysis/qt/alignWin.h"
#include "app/qt/TrialWindows.h"
#include "control/qt/cControlWin.h"
#include "live/qt/cLiveWin.h"
#include "service/qt/SupportWin.h"
#include "service/qt/sensorWin.h"
#include "shell/WindowMenu.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/TabPanel.h"
#include "shell/qt/WindowFrame.h"
#include "shell/qt/WindowTracker.h"
#include "trialview/qt/cWin.h"

using namespace DesktopChecks;

namespace {

QList<QWidget*> visibleAdvice()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<alignWin*>(w) && w->isVisible())
            out << w;
    return out;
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

    // A point of the screen in the window's content that no window above it
    // covers, from its left edge on along its middle; null when none is seen.
    QPoint uncoveredPoint(const QWidget* w) const
    {
        QList<QRect> above;
        for (QWidget* other : ourStackTopFirst()) {
            if (other == w)
                break;
            above << other->frameGeometry();
        }
        for (int x = 12; x < w->width(); x += 16) {
            const QPoint p = w->mapToGlobal(QPoint(x, w->height() / 2));
            if (std::none_of(above.begin(), above.end(), [&](const QRect& r) { return r.contains(p); }))
                return p;
        }
        return {};
    }
    // Our shown windows whose frames do not lie wholly on the screen's available area.
    static QStringList offTheScreen()
    {
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        QStringList out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup && !a.contains(w->frameGeometry()))
                out << QStringLiteral("%1 at %2,%3 %4x%5")
                           .arg(w->windowTitle())
                           .arg(w->frameGeometry().x())
                           .arg(w->frameGeometry().y())
                           .arg(w->frameGeometry().width())
                           .arg(w->frameGeometry().height());
        return out;
    }
    // Whether each window is framed by the window manager.
    static bool framed(const std::vector<QWidget*>& windows)
    {
        return std::all_of(windows.begin(), windows.end(),
                           [](QWidget* w) { return w->frameGeometry() != w->geometry(); });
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
        const Globals::Rect available = availableArea();
        std::vector<Globals::Size> readable;
        for (QWidget* w : tiles)
            readable.push_back(readableFrame(*w));
        const auto frames = Globals::tileFrames(readable, available, Globals::tileLeftFree(available, panelFrame.right()));
        for (size_t k = 0; k < tiles.size(); ++k) {
            QWidget* w = tiles[k];
            const QRect wanted(frames[k].left, frames[k].top, frames[k].width, frames[k].height);
            QVERIFY2(settle([&] { return w->frameGeometry() == wanted; }), qPrintable(w->windowTitle()));
            QVERIFY2(!w->frameGeometry().intersects(panelFrame), qPrintable(w->windowTitle()));
        }

        // A click into each tile's content where no other window covers it,
        // from its left edge where "File" is; the live view first, so that
        // the Window menu can bring it back.
        QWidget* live = app().KavrenLiveWin();
        std::stable_partition(tiles.begin(), tiles.end(), [&](QWidget* w) { return w == live; });
        for (QWidget* w : tiles) {
            const QPoint at = uncoveredPoint(w);
            QVERIFY2(!at.isNull(), qPrintable(w->windowTitle()));
            WindowManagerSession::click(at);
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
    // Every window opens wholly on the screen, frame and all; new trial
    // windows each stand a title bar's height on from the last one, and the
    // service windows open beside the control panel, not under it.
    void windowsOpenOnTheScreenBesideThePanelAndCascade()
    {
        openLiveViewAndThreeTrials();
        std::vector<QWidget*> trialsShown;
        for (QWidget* w : app().tracker().frontToBack())
            if (qobject_cast<cWin*>(w) && w->isVisible())
                trialsShown.insert(trialsShown.begin(), w); // oldest first
        QCOMPARE(trialsShown.size(), size_t(3));
        QVERIFY(settle([&] { return framed(trialsShown); }));
        QVERIFY2(settle([&] { return offTheScreen().isEmpty(); }), qPrintable(offTheScreen().join("; ")));
        for (size_t k = 1; k < trialsShown.size(); ++k) {
            const QRect before = trialsShown[k - 1]->frameGeometry();
            const QRect now = trialsShown[k]->frameGeometry();
            const int titleBar = trialsShown[k]->geometry().top() - now.top();
            QVERIFY(titleBar > 0);
            QCOMPARE(now.topLeft(), before.topLeft() + QPoint(titleBar, titleBar));
        }

        SupportWin* support = app().showSupportWindow();
        QVERIFY(support);
        sensorWin* sensor = app().openSensorService();
        QVERIFY(sensor);
        const std::vector<QWidget*> service{support, sensor};
        QVERIFY(QTest::qWaitForWindowExposed(sensor));
        QVERIFY(settle([&] { return framed(service); }));
        QVERIFY2(settle([&] { return offTheScreen().isEmpty(); }), qPrintable(offTheScreen().join("; ")));
        const QRect panelFrame = panel().frameGeometry();
        for (QWidget* w : service)
            QVERIFY2(w->frameGeometry().left() > panelFrame.right(), qPrintable(w->windowTitle()));
        keepShot("opened");
        sensor->close();
    }

    // Tiling more windows than fit in quarters: every one is moved, all of
    // them on the screen beside the panel, none exactly over another and none
    // smaller than it reads at.
    void tilingSixWindowsPutsEveryOneOnTheScreen()
    {
        openLiveViewAndThreeTrials();
        for (int i = 0; i < 2; ++i) {
            recordSyntheticSteps(app(), 6);
            cWin* w = trials().handOver().window;
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        std::vector<QWidget*> tiles;
        for (QWidget* w : app().tracker().frontToBack())
            if (w->isVisible() && WindowTracker::kindOf(w) != Globals::WindowKind::other)
                tiles.push_back(w);
        QCOMPARE(tiles.size(), size_t(6));
        QVERIFY(settle([&] { return framed(tiles); }));
        QVERIFY(app().menus().run(KavrenMenu::Command::WindowTileWindows));
        const Globals::Rect available = availableArea();
        const QRect panelFrame = panel().frameGeometry();
        std::vector<Globals::Size> readable;
        for (QWidget* w : tiles)
            readable.push_back(readableFrame(*w));
        const auto frames = Globals::tileFrames(readable, available, Globals::tileLeftFree(available, panelFrame.right()));
        for (size_t k = 0; k < tiles.size(); ++k) {
            QWidget* w = tiles[k];
            const QRect wanted(frames[k].left, frames[k].top, frames[k].width, frames[k].height);
            QVERIFY2(settle([&] { return w->frameGeometry() == wanted; }), qPrintable(w->windowTitle()));
            QVERIFY2(!w->frameGeometry().intersects(panelFrame), qPrintable(w->windowTitle()));
            for (size_t j = 0; j < k; ++j)
                QVERIFY(tiles[j]->frameGeometry().topLeft() != w->frameGeometry().topLeft());
        }
        QVERIFY2(offTheScreen().isEmpty(), qPrintable(offTheScreen().join("; ")));
        QTest::qWait(500);
        keepShot("tiled-six");
    }
};

int main(int argc, char** argv) { return runOnDesktop<WindowManagerTest>(argc, argv); }

#include "WindowManagerTest.moc"
