// The window in front after a dialog or a message closes, on a real X server:
// under openbox and with no window manager at all. Whatever closed it (the
// page set-up's Cancel, a message's OK), the window that was in front when
// it opened is in front again, and the menus act on it at once: the trial
// window's Print, Save to QUIL... and Close stay offered without a click.
// And the windows that open without a dialog's help (the control panel at
// launch, Preferences, the batch window) take the keyboard as they show.
//
// The program runs itself once under each desktop (KAVREN_DESKTOP names the
// one of a run). Needs Xvfb, openbox, xprop and xdotool; without them it
// says so and is counted as skipped.
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "AppFixture.h"
#include "DesktopChecks.h"
#include "SyntheticRecording.h"
#include "WindowManagerSession.h"
#include "app/qt/TrialWindows.h"
#include "batch/BatchChecks.h"
#include "batch/qt/BatchWin.h"
#include "prefs/qt/prefWin.h"
#include "setup/qt/setupWin.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/WindowTracker.h"
#include "shell/qt/alertWin.h"
#include "support/TempDir.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/qt/cWin.h"

using namespace DesktopChecks;
using KavrenMenu::Command;

namespace {

// A click of a button where it shows on the screen, as a person's.
void clickOn(const QAbstractButton* b) { WindowManagerSession::click(b->mapToGlobal(b->rect().center())); }

// The dialog's Cancel (or Close) button; null for none.
QAbstractButton* cancelOf(QWidget* dialog)
{
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisible() && (b->text().remove('&') == "Cancel" || b->text().remove('&') == "Close"))
            return b;
    return nullptr;
}

QList<alertWin*> openMessages()
{
    QList<alertWin*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<alertWin*>(w); a && a->isVisible())
            out << a;
    return out;
}

} // namespace

class FrontWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<LaunchedApp> launched_;
    App& app() const { return *launched_->fixture->app; }

    // A processed trial, clicked into so that it is the active window.
    cWin* activeTrial()
    {
        recordSyntheticSteps(app(), 6);
        cWin* w = app().trialWindows()->handOver().window;
        if (!w || !QTest::qWaitForWindowExposed(w))
            return nullptr;
        WindowManagerSession::click(w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2)));
        if (!settle([&] { return QApplication::activeWindow() == w; }))
            return nullptr;
        return w;
    }

    // The trial window is active, the menus act on it, and its commands are offered.
    bool trialInFront(cWin* w)
    {
        return settle([&] {
            app().menus().refresh();
            return QApplication::activeWindow() == w && app().menus().frontWindow() == w &&
                   app().menus().item(Command::FilePrint)->isEnabled() &&
                   app().menus().item(Command::FileClose)->isEnabled() &&
                   app().menus().item(Command::FileSaveRecord)->isEnabled();
        });
    }

    // File > Batch Analysis... over `folder`, with one record added to it,
    // chosen in the folder dialog.
    BatchWin* openBatchOver(TempDir& folder)
    {
        RecordFixture records;
        folder.write("a.KVB", BatchChecks::sixStepBytes(records, "A", 3'600'000'000.0));
        FakeFileChooser chooser;
        chooser.answers.push_back(folder.path());
        app().trialWindows()->setFileChooser(&chooser);
        BatchWin* batch = app().FileStrBatchAnalysis();
        app().trialWindows()->setFileChooser(nullptr);
        return batch;
    }

private slots:
    void init()
    {
        launched_ = std::make_unique<LaunchedApp>();
        QVERIFY(launched_->launched);
        QVERIFY(QTest::qWaitForWindowExposed(app().ControlWin()));
    }
    void cleanup()
    {
        for (alertWin* w : openMessages())
            w->close();
        launched_.reset();
    }

    // A first launch says that it wrote the preferences before the control
    // panel shows: once that message is answered, the panel takes the
    // keyboard, so its menus' keys work without a click also with no window
    // manager to give it the focus.
    void theControlPanelHasTheKeyboardAfterTheLaunchsMessage()
    {
        QVERIFY(launched_->fixture->watcher.boxes.contains("Preferences updated."));
        QVERIFY(settle([&] { return QApplication::activeWindow() == app().ControlWin(); }));
    }

    // Preferences, chosen from the menu, take the keyboard as they show, so
    // Escape closes them and leaves the panel in front, with or without a
    // window manager.
    void thePreferencesTakeTheKeyboardAndEscapeClosesThem()
    {
        QVERIFY(settle([&] { return QApplication::activeWindow() == app().ControlWin(); }));
        app().menus().run(Command::PrefMenu);
        QPointer<QWidget> prefs = app().myPrefWin();
        QVERIFY(prefs);
        QVERIFY(settle([&] { return QApplication::activeWindow() == prefs; }));
        QCOMPARE(std::system("xdotool key Escape"), 0);
        QVERIFY(settle([&] { return !prefs || !prefs->isVisible(); }));
        QVERIFY(settle([&] { return QApplication::activeWindow() == app().ControlWin(); }));
    }

    // The batch window, opened over a folder chosen in the folder dialog,
    // takes the keyboard as it shows, so its keys work without a click.
    void theBatchWindowTakesTheKeyboardAsItOpens()
    {
        TempDir folder;
        QPointer<BatchWin> batch = openBatchOver(folder);
        QVERIFY(batch);
        QVERIFY(settle([&] { return QApplication::activeWindow() == batch; }));
        batch->close();
    }

    // The list of the items a batch leaves out, closed with Escape, gives
    // the keyboard back to its batch window, not to the control panel.
    void theListOfItemsLeftOutGivesTheKeyboardBackToItsBatchWindow()
    {
        TempDir folder;
        std::filesystem::create_symlink(folder / "nowhere", folder / "gone.KVB");
        QPointer<BatchWin> batch = openBatchOver(folder);
        QVERIFY(batch);
        QPointer<QWidget> list;
        QVERIFY(settle([&] {
            QWidget* active = QApplication::activeWindow();
            if (active && active->windowTitle().startsWith("Items Not Listed"))
                list = active;
            return !list.isNull();
        }));
        QCOMPARE(std::system("xdotool key Escape"), 0);
        QVERIFY(settle([&] { return !list || !list->isVisible(); }));
        QVERIFY(settle([&] { return QApplication::activeWindow() == batch; }));
        // And it stays there once everything has arrived.
        QTest::qWait(300);
        QCOMPARE(QApplication::activeWindow(), batch.data());
        batch->close();
    }

    // A window brought forward just after another was shown keeps the
    // keyboard: the shown window's own claim to it, made as it comes on the
    // screen, does not take it back afterwards.
    // (A window manager gives the keyboard to a window it maps, whenever the
    // map comes: under one, the window shown last may have it, as the user
    // asked it to show.)
    void aWindowBroughtForwardJustAfterAnotherShowsKeepsTheKeyboard()
    {
        if (std::string(std::getenv("KAVREN_DESKTOP")) != "none")
            QSKIP("a window manager gives the keyboard to the window it maps last");
        TempDir folder;
        RecordFixture records;
        const auto first = folder.write("first.KVB", BatchChecks::sixStepBytes(records, "F", 3'600'000'000.0));
        const auto second = folder.write("second.KVB", BatchChecks::sixStepBytes(records, "S", 3'700'000'000.0));
        QPointer<cWin> front = app().trialWindows()->OpenBinary(first).window;
        QVERIFY(front);
        QVERIFY(settle([&] { return QApplication::activeWindow() == front; }));
        QPointer<cWin> shown = app().trialWindows()->OpenBinary(second).window;
        QVERIFY(shown);
        WindowTracker::bringForward(front);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QVERIFY(settle([&] { return QApplication::activeWindow() == front; }));
        // And it stays with it once everything has arrived.
        QTest::qWait(500);
        QCOMPARE(QApplication::activeWindow(), front.data());
    }

    void afterPageSetupTheTrialWindowIsInFrontAgain()
    {
        cWin* trial = activeTrial();
        QVERIFY(trial);
        QVERIFY(trialInFront(trial));
        // The page set-up's Cancel, clicked as a person clicks it.
        bool cancelled = false;
        QTimer poll;
        poll.setInterval(100);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (cancelled || !dialog || !dialog->isVisible())
                return;
            if (QAbstractButton* cancel = cancelOf(dialog)) {
                cancelled = true;
                clickOn(cancel);
            }
        });
        poll.start();
        app().menus().run(Command::FilePageSetup);
        poll.stop();
        QVERIFY(cancelled);
        QVERIFY(trialInFront(trial));
        keepShot(qPrintable(QString("after-page-setup-") + qgetenv("KAVREN_DESKTOP")));
    }

    void afterAMessageTheTrialWindowIsInFrontAgain()
    {
        cWin* trial = activeTrial();
        QVERIFY(trial);
        app().host().alert(1, "Unable to read sensor memory.");
        QCOMPARE(openMessages().size(), 1);
        alertWin* message = openMessages().front();
        QVERIFY(QTest::qWaitForWindowExposed(message));
        // The message takes the keyboard as it shows.
        QVERIFY(settle([&] { return QApplication::activeWindow() == message; }));
        clickOn(message->PushButton1);
        QVERIFY(settle([&] { return openMessages().isEmpty(); }));
        QVERIFY(trialInFront(trial));
    }

    // The set-up window, opened from a trial window with the menu's command
    // (which brings the live view forward behind it), gives the front back to
    // that trial window when it goes, whichever key closes it: Escape cancels
    // it, Return saves it. The live view stays behind the trial window.
    void theSetupWindowGivesTheFrontBackToTheTrialWindowItWasOpenedFrom()
    {
        // The live view is open, as it is once the unit is connected.
        app().initKavrenLiveWin();
        QVERIFY(app().KavrenLiveWin());
        QVERIFY(QTest::qWaitForWindowExposed(app().KavrenLiveWin()));
        cWin* trial = activeTrial();
        QVERIFY(trial);
        QVERIFY(trialInFront(trial));
        for (const char* key : {"Escape", "Return"}) {
            app().menus().run(Command::prosthesisMenu);
            QPointer<setupWin> setup = app().mySetup();
            QVERIFY(setup);
            QVERIFY2(settle([&] { return QApplication::activeWindow() == setup; }), key);
            if (std::string(key) == "Escape")
                keepShot(qPrintable(QString("setup-in-front-") + qgetenv("KAVREN_DESKTOP")));
            QCOMPARE(std::system((std::string("xdotool key ") + key).c_str()), 0);
            QVERIFY2(settle([&] { return !setup || !setup->isVisible(); }), key);
            QVERIFY(openMessages().isEmpty());
            QVERIFY2(trialInFront(trial), key);
            // And it stays there once everything has arrived.
            QTest::qWait(500);
            QVERIFY2(trialInFront(trial), key);
            const auto order = app().tracker().frontToBack();
            const auto live = std::find(order.begin(), order.end(), static_cast<QWidget*>(app().KavrenLiveWin()));
            QVERIFY2(live == order.end() || live > std::find(order.begin(), order.end(), trial), key);
        }
        keepShot(qPrintable(QString("after-setup-") + qgetenv("KAVREN_DESKTOP")));
    }

    // The message closed from the keyboard, after the user went on working
    // in another window: the window last in front before it is in front again.
    void aMessageClosedWithReturnGivesTheFrontBackToTheWindowBeforeIt()
    {
        cWin* first = activeTrial();
        QVERIFY(first);
        app().host().popupmessage(1, "Batteries low.");
        alertWin* message = openMessages().front();
        QVERIFY(settle([&] { return QApplication::activeWindow() == message; }));
        cWin* second = activeTrial();
        QVERIFY(second);
        QVERIFY(second != first);
        // Back to the message, then Return.
        WindowTracker::bringForward(message);
        QVERIFY(settle([&] { return QApplication::activeWindow() == message; }));
        const int status = std::system("xdotool key Return");
        QCOMPARE(status, 0);
        QVERIFY(settle([&] { return openMessages().isEmpty(); }));
        QVERIFY(trialInFront(second));
    }
};

int main(int argc, char** argv)
{
    const char* desktop = std::getenv("KAVREN_DESKTOP");
    if (desktop)
        return runOnDesktop<FrontWindowTest>(argc, argv,
                                             std::string(desktop) == "none" ? WindowManagerSession::Manager::none
                                                                           : WindowManagerSession::Manager::openbox);
    // Once under each desktop, each run in a process of its own.
    int worst = 77;
    for (const char* d : {"openbox", "none"}) {
        std::printf("--- %s\n", d);
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("KAVREN_DESKTOP", d, 1);
            ::execv("/proc/self/exe", argv);
            ::_exit(127);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return 1;
        const int code = WEXITSTATUS(status);
        if (code != 77)
            worst = worst == 77 ? code : std::max(worst, code);
    }
    return worst;
}

#include "FrontWindowTest.moc"
