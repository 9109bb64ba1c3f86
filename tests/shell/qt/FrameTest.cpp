// What every window shares: the front-to-back list of windows, the menus
// with their handlers and enabling, the application's cursor and folders.
#include <QtTest>

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <memory>

#include "shell/qt/AppCursor.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Paths.h"
#include "shell/qt/WindowTracker.h"

using Globals::WindowKind;
using KavrenMenu::Command;

namespace {

// Makes a shown 300x200 main window marked as a document of the given kind. It can optionally get
// a menu bar from menus and be put in front in tracker. Tests drop a window from the tracker by
// resetting the returned pointer, which deletes it.
std::unique_ptr<QMainWindow> window(const QString& title, WindowKind kind, WindowTracker* tracker = nullptr,
                                    KavrenMenus* menus = nullptr)
{
    auto w = std::make_unique<QMainWindow>();
    w->setWindowTitle(title);
    WindowTracker::markDocument(w.get(), kind);
    if (menus)
        w->setMenuBar(menus->createMenuBar(w.get()));
    w->resize(300, 200);
    w->show();
    if (tracker)
        tracker->toFront(w.get());
    return w;
}

// A document window that says when its destruction has begun.
class GoingWindow : public QMainWindow {
    Q_OBJECT
public:
    // going_ refers to the test's flag, so the flag must outlive the window. The destructor body
    // sets it before the base classes are destroyed, so anything their destruction triggers sees
    // it as true.
    explicit GoingWindow(bool& going) : going_(going) {}
    ~GoingWindow() override { going_ = true; }

private:
    bool& going_;
};

// Flattens the Window menu into texts, with "-" for each separator, so the whole menu can be
// compared in one QCOMPARE.
QStringList windowMenuTexts(KavrenMenus& menus)
{
    QStringList out;
    for (QAction* a : menus.menu("WindowsMenu")->actions())
        out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}

} // namespace

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void theTrackerKeepsWindowsFrontToBackWithThePanelInFront()
    {
        WindowTracker tracker;
        auto panel = window("Control Panel", WindowKind::other);
        // The panel is only registered as the main window, not put to front, yet frontToBack must
        // still list it first.
        tracker.setMainWindow(panel.get());
        auto a = window("A", WindowKind::trialWindow, &tracker);
        auto live = window("Live", WindowKind::liveView, &tracker);
        auto b = window("B", WindowKind::trialWindow, &tracker);

        auto order = tracker.frontToBack();
        // The panel plus the three windows put to front.
        QCOMPARE(order.size(), size_t(4));
        QCOMPARE(order[0], panel.get()); // raised over our own windows
        QCOMPARE(order[1], static_cast<QWidget*>(b.get()));
        QCOMPARE(order[2], static_cast<QWidget*>(live.get()));
        QCOMPARE(order[3], static_cast<QWidget*>(a.get()));
        // The active window is the one put to front last.
        QCOMPARE(tracker.activeWindow(), static_cast<QWidget*>(b.get()));

        // The live view in front of the trial windows.
        tracker.toFront(live.get());
        QCOMPARE(tracker.getfrontwindow(), static_cast<QWidget*>(live.get()));
        // The live view now counts as the front window, but the document window is still the trial
        // window B.
        QCOMPARE(tracker.getdocumentWindow(), static_cast<QWidget*>(b.get()));

        // A hidden window stays in the list but no longer counts; a deleted one goes.
        live->hide();
        QCOMPARE(tracker.frontToBack().size(), size_t(4));
        QCOMPARE(tracker.getfrontwindow(), static_cast<QWidget*>(b.get()));
        // Deleting B takes it out of the list without any call to the tracker.
        b.reset();
        QCOMPARE(tracker.frontToBack().size(), size_t(3));
        // With B gone, the document window falls back to A, the next trial window.
        QCOMPARE(tracker.getdocumentWindow(), static_cast<QWidget*>(a.get()));
        a.reset();
        QCOMPARE(tracker.getdocumentWindow(), nullptr);
    }

    void activatingAWindowBringsItToTheFront()
    {
        WindowTracker tracker;
        auto a = window("A", WindowKind::trialWindow);
        auto b = window("B", WindowKind::trialWindow);
        // No toFront calls are made here, so the front window must follow activation alone.
        a->activateWindow();
        if (!QTest::qWaitForWindowActive(a.get()))
            QSKIP("this platform does not activate windows");
        QCOMPARE(tracker.getfrontwindow(), static_cast<QWidget*>(a.get()));
        b->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.get()));
        QCOMPARE(tracker.getfrontwindow(), static_cast<QWidget*>(b.get()));
    }

    // The list follows what the window manager does: a window only raised
    // stays where it was, one brought forward comes to the front once its
    // activation arrives, and a window brought forward while it is still the
    // active one asks for no activation that would overtake the user's next.
    void onlyAnActivationBringsAWindowToTheFront()
    {
        WindowTracker tracker;
        auto trial = window("Trial", WindowKind::trialWindow);
        auto live = window("Live", WindowKind::liveView);
        live->activateWindow();
        if (!QTest::qWaitForWindowActive(live.get()))
            QSKIP("this platform does not activate windows");
        QCOMPARE(tracker.getfrontwindow(), static_cast<QWidget*>(live.get()));

        trial->raise();
        // Gives any activation a raise might cause time to arrive; the front window must not
        // change.
        QTest::qWait(20);
        QCOMPARE(tracker.getfrontwindow(), static_cast<QWidget*>(live.get()));

        // bringForward is static; the tracker learns of it only through the activation that
        // follows.
        WindowTracker::bringForward(trial.get());
        QVERIFY(QTest::qWaitForWindowActive(trial.get()));
        QCOMPARE(tracker.getfrontwindow(), static_cast<QWidget*>(trial.get()));

        // The user activates the live view; before that arrives, code answering
        // the trial's activation brings the trial forward once more.
        live->activateWindow();
        WindowTracker::bringForward(trial.get());
        QVERIFY(QTest::qWaitForWindowActive(live.get()));
        // Gives a late activation from the second bringForward time to arrive; the live view must
        // still be in front and active.
        QTest::qWait(50);
        QCOMPARE(tracker.getfrontwindow(), static_cast<QWidget*>(live.get()));
        QVERIFY(live->isActiveWindow());
    }

    void everyItemIsAnActionNamedAfterIt()
    {
        WindowTracker tracker;
        KavrenMenus menus(tracker);
        // Walks the table of menu definitions: each item must have an action whose objectName
        // equals the item's name.
        for (const KavrenMenu::MenuDef& m : KavrenMenu::menus())
            for (const KavrenMenu::ItemDef& i : m.items) {
                QAction* a = menus.item(i.name);
                QVERIFY2(a, i.name.data());
                QCOMPARE(a->objectName().toStdString(), std::string(i.name));
            }
        // Lookup by name ignores case, and an unknown name gives null.
        QVERIFY(menus.item("fileclose") == menus.item("FileClose"));
        QVERIFY(menus.item("NoSuchItem") == nullptr);
        QCOMPARE(menus.item("ControlZeroValues")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        QCOMPARE(menus.item("FileQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(menus.item("PrefMenu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft));
        // The item's visible text can differ from its name.
        QCOMPARE(menus.item("FileOpenRecord")->text(), QString("Open"));
        QCOMPARE(menus.menu("ControlMenu")->title(), QString("Control"));

        // Every window's bar holds the same four menus.
        QMainWindow one, two;
        QMenuBar* barOne = menus.createMenuBar(&one);
        QMenuBar* barTwo = menus.createMenuBar(&two);
        QCOMPARE(barOne->actions().size(), 4);
        // Both bars hold the very same four action objects, so enabling an action shows in every
        // window's bar at once.
        QCOMPARE(barOne->actions(), barTwo->actions());
    }

    void theWindowMenuListsDocumentWindowsFromTheBack()
    {
        WindowTracker tracker;
        KavrenMenus menus(tracker);
        // Before anything is bound or any main window set, the list part already shows one
        // "Untitled" entry.
        QCOMPARE(windowMenuTexts(menus), (QStringList{"Tile Windows", "-", "Untitled"}));

        KavrenMenu::Bindings app;
        app.on(Command::WindowTileWindows, [] { return true; });
        // The application's enabling hook rebuilds the Window menu, so each refresh updates the
        // list.
        app.enabling = [&](KavrenMenu::MenuState& s) { menus.rebuildWindowMenu(s); };
        // A null window binds the application's handlers rather than a window's.
        menus.bind(nullptr, std::move(app));
        auto panel = window("Control Panel", WindowKind::other);
        tracker.setMainWindow(panel.get());
        menus.refresh();
        QCOMPARE(windowMenuTexts(menus), (QStringList{"Tile Windows", "-", "No Windows Open"}));
        // Only the panel is open, which is not a document window, so Tile is disabled even though
        // it has a handler.
        QVERIFY(!menus.item("WindowTileWindows")->isEnabled());

        auto c = window("C", WindowKind::trialWindow, &tracker);
        auto b = window("B", WindowKind::trialWindow, &tracker);
        // An empty title is listed as "Untitled".
        auto a = window("", WindowKind::trialWindow, &tracker);
        menus.refresh();
        menus.refresh(); // never duplicates
        // Entries run from back to front: C was put to front first and the untitled window last.
        QCOMPARE(windowMenuTexts(menus), (QStringList{"Tile Windows", "-", "C", "B", "Untitled"}));
        const auto actions = menus.menu("WindowsMenu")->actions();
        // The front window's entry is the checked one; C's is not.
        QVERIFY(actions.last()->isChecked());
        QVERIFY(!actions[2]->isChecked());
        QVERIFY(menus.item("WindowTileWindows")->isEnabled());

        // Choosing an entry brings its window to the front.
        actions[2]->trigger();
        // toFront stands in for the activation that choosing the entry leads to.
        tracker.toFront(c.get()); // as its activation does
        menus.refresh();
        // C, now in front, moves to the end of the list.
        QCOMPARE(windowMenuTexts(menus), (QStringList{"Tile Windows", "-", "B", "Untitled", "C"}));
    }

    void theFrontWindowsHandlerRunsElseTheApplications()
    {
        WindowTracker tracker;
        KavrenMenus menus(tracker);
        auto trial = window("T", WindowKind::trialWindow, &tracker, &menus);
        auto other = window("O", WindowKind::trialWindow, &tracker, &menus);
        QString ran;
        KavrenMenu::Bindings app;
        app.on(Command::FileOpenRecord, [&] { ran = "app open"; return false; });
        menus.bind(nullptr, app);
        // A binding is a list of command and handler pairs plus an enabling hook, empty here.
        menus.bind(trial.get(), {{{Command::FileClose, [&] { ran = "trial close"; return true; }}}, {}});

        tracker.toFront(trial.get());
        // run gives back the handler's result, here the true returned by the trial's close
        // handler.
        QVERIFY(menus.run(Command::FileClose));
        QCOMPARE(ran, QString("trial close"));

        ran.clear();
        tracker.toFront(other.get());
        QVERIFY(!menus.run(Command::FileClose)); // nothing bound there: nothing happens
        QCOMPARE(ran, QString());
        QVERIFY(!menus.item("FileClose")->isEnabled()); // and it is not offered
        // The application's handler still runs when chosen, even though it returns false.
        menus.item("FileOpenRecord")->trigger();
        QCOMPARE(ran, QString("app open"));

        // An item the application handles but has not bound stays disabled.
        QVERIFY(!menus.run(Command::PrefMenu));
        QVERIFY(!menus.item("PrefMenu")->isEnabled());

        // A disabled item runs nothing, even when chosen.
        ran.clear();
        app.on(Command::NewTrial, [&] { ran = "new trial"; return true; });
        menus.bind(nullptr, app);
        // NewTrial is expected to still be disabled here, so run must skip the new handler and
        // return false.
        QVERIFY(!menus.run(Command::NewTrial));
        QCOMPARE(ran, QString());
    }

    void aShortcutFiresOnlyWhileItsItemIsEnabled()
    {
        WindowTracker tracker;
        KavrenMenus menus(tracker);
        auto live = window("Live", WindowKind::liveView, &tracker, &menus);
        bool linksReady = false;
        int zeroes = 0;
        // The live window binds FileClose only; ControlZeroValues is the application's, and its
        // hook enables it just while linksReady is true.
        menus.bind(live.get(), {{{Command::FileClose, [] { return true; }}}, {}});
        menus.bind(nullptr, {{{Command::ControlZeroValues, [&] { ++zeroes; return true; }}},
                             [&](KavrenMenu::MenuState& s) { s.set(Command::ControlZeroValues, linksReady); }});
        live->activateWindow();
        if (!QTest::qWaitForWindowActive(live.get()))
            QSKIP("this platform does not activate windows");
        // The refresh after activation applies the hook, so Ctrl+0 is first pressed while the item
        // is disabled.
        menus.refresh();
        QTest::keyClick(live.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(zeroes, 0);
        linksReady = true;
        menus.refresh();
        QTest::keyClick(live.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(zeroes, 1);
    }

    void theFrontWindowsEnablingHoldsAndFollowsTheFront()
    {
        WindowTracker tracker;
        KavrenMenus menus(tracker);
        // The application enables Export; one window that runs it turns it
        // off, the other on.
        menus.bind(nullptr, {{}, [](KavrenMenu::MenuState& s) { s.enable(Command::FileExport); }});
        auto off = window("Off", WindowKind::trialWindow, &tracker, &menus);
        auto on = window("On", WindowKind::trialWindow, &tracker, &menus);
        const auto runs = [] {
            return std::vector<KavrenMenu::Bindings::Entry>{{Command::FileExport, [] { return true; }},
                                                {Command::FileSaveRecord, [] { return true; }}};
        };
        menus.bind(off.get(), {runs(), [](KavrenMenu::MenuState& s) { s.disable(Command::FileExport); }});
        menus.bind(on.get(), {runs(), [](KavrenMenu::MenuState& s) {
                                  s.enable(Command::FileExport);
                                  s.disable(Command::FileSaveRecord);
                              }});
        struct Case {
            QMainWindow* front;
            bool exportEnabled, saveEnabled;
        };
        // Going back to Off a second time shows the state follows the front window and does not
        // stay as the last one left it.
        for (const Case& c : {Case{off.get(), false, true}, Case{on.get(), true, false}, Case{off.get(), false, true}}) {
            c.front->activateWindow();
            if (!QTest::qWaitForWindowActive(c.front))
                QSKIP("this platform does not activate windows");
            QCOMPARE(menus.frontWindow(), static_cast<QWidget*>(c.front));
            menus.refresh();
            // The front window's hook wins over the application's: Off turns Export off although
            // the application enabled it, and On turns Save off.
            QCOMPARE(menus.item(Command::FileExport)->isEnabled(), c.exportEnabled);
            QCOMPARE(menus.item(Command::FileSaveRecord)->isEnabled(), c.saveEnabled);
        }
    }

    void aWindowOnItsWayOutIsNeitherAskedNorRun()
    {
        WindowTracker tracker;
        KavrenMenus menus(tracker);
        bool going = false;
        auto w = std::make_unique<GoingWindow>(going);
        WindowTracker::markDocument(w.get(), WindowKind::trialWindow);
        w->setMenuBar(menus.createMenuBar(w.get()));
        w->show();
        tracker.toFront(w.get());
        int askedWhileGoing = 0;
        int refreshesWhileGoing = 0;
        // Counts tracker changes that arrive once destruction has begun, proving the tracker
        // reacts while the window is going.
        connect(&tracker, &WindowTracker::changed, this, [&] { refreshesWhileGoing += going ? 1 : 0; });
        // The application runs Export too: with the window gone, Export is its.
        menus.bind(nullptr, {{{Command::FileExport, [] { return true; }}}, {}});
        menus.bind(w.get(), {{{Command::FileClose, [] { return true; }}, {Command::FileExport, [] { return true; }}},
                             [&](KavrenMenu::MenuState& s) {
                                 // Counts how often this window's hook is asked after its
                                 // destruction began; it must stay zero.
                                 askedWhileGoing += going ? 1 : 0;
                                 s.disable(Command::FileExport);
                             }});
        menus.refresh();
        QVERIFY(!menus.item(Command::FileExport)->isEnabled());

        // Its hiding on the way out refreshes the menus: the window is not asked.
        w.reset();
        QVERIFY(refreshesWhileGoing > 0);
        QCOMPARE(askedWhileGoing, 0);
        // With the window gone only the application's binding is left, and it enables Export.
        QVERIFY(menus.item(Command::FileExport)->isEnabled());
        // FileClose had only the window's handler, so there is nothing left to run.
        QVERIFY(!menus.run(Command::FileClose));
    }

    void theCursorKeepsAtMostOneOverride()
    {
        AppCursor::set(AppCursor::Kind::wait);
        QCOMPARE(AppCursor::current(), AppCursor::Kind::wait);
        // set replaces the override rather than stacking it, so one restoreOverrideCursor
        // afterwards leaves none.
        AppCursor::set(AppCursor::Kind::pointingFinger);
        QCOMPARE(AppCursor::current(), AppCursor::Kind::pointingFinger);
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
        AppCursor::set(AppCursor::Kind::wait);
        // The standard cursor removes the override entirely instead of pushing another one.
        AppCursor::set(AppCursor::Kind::standard);
        QVERIFY(!QGuiApplication::overrideCursor());
        // Setting standard again with no override leaves current reporting standard.
        AppCursor::set(AppCursor::Kind::standard);
        QCOMPARE(AppCursor::current(), AppCursor::Kind::standard);
    }

    void theFoldersAreCreatedForTheOwnerOnly()
    {
        QTemporaryDir home;
        const QByteArray old = qgetenv("XDG_CONFIG_HOME");
        // Points the config home at a path under the temporary folder that does not exist yet, so
        // the folders must be created along with their parents.
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit() + "/fresh/config");
        const QString shared = Paths::sharedDocuments();
        const QString maker = Paths::makerShared();
        QCOMPARE(shared, home.path() + "/fresh/config/Kavren");
        QCOMPARE(Paths::preferences(), shared);
        QCOMPARE(maker, home.path() + "/fresh/config/Velmora");
        QVERIFY(QFileInfo(shared).isDir());
        QVERIFY(QFileInfo(maker).isDir());
        // Neither group nor others may read the created folder.
        QCOMPARE(QFileInfo(shared).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        // A folder that cannot be made gives nothing.
        QFile plain(home.path() + "/plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // A plain file stands where the config folder would be, so no folder can be made under it
        // and sharedDocuments gives an empty string.
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit() + "/plain");
        QCOMPARE(Paths::sharedDocuments(), QString());
        // Puts back the variable's earlier value for any test run after this one.
        qputenv("XDG_CONFIG_HOME", old);
    }
};

QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
