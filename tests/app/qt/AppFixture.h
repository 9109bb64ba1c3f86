#pragma once
// The whole application in the test's own process: its quit and its URL
// opener are the test's, its splash is off unless asked for, and a watcher
// answers the modal windows it shows (message boxes with OK, the connect
// dialog as the test says).

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

#include "app/qt/App.h"
#include "app/qt/ConnectWin.h"
#include "trialview/TrialChanges.h"

// Answers each modal window as it appears, and keeps what the boxes said.
class ModalWatcher : public QObject {
public:
    ModalWatcher()
    {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start();
    }
    // What the connect dialog answers: true confirms, false cancels.
    bool confirmConnect = false;
    // Called with the connect dialog before it is answered (to choose a port).
    std::function<void(ConnectWin&)> onConnectDialog;
    // The file a save dialog is answered with; empty cancels it.
    QString saveAs;
    // False leaves every modal window to the test, to answer as a person would.
    bool answering = true;
    QStringList boxes;
    int connectDialogs = 0;
    QStringList order; // "box" or "connect", as they came

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!answering || !modal || !modal->isVisible())
            return;
        for (const QPointer<QWidget>& done : answered_)
            if (done == modal)
                return;
        answered_.push_back(modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            order << "box";
            // Answered from the event loop, so that this watcher is free to
            // answer what the answer itself shows.
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            order << "file";
            if (saveAs.isEmpty()) {
                QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
            } else {
                files->selectFile(saveAs);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
        } else if (auto* dialog = qobject_cast<ConnectWin*>(modal)) {
            ++connectDialogs;
            order << "connect";
            if (onConnectDialog)
                onConnectDialog(*dialog);
            QMetaObject::invokeMethod(confirmConnect ? dialog->PushButton1 : dialog->PushButton2, "click",
                                      Qt::QueuedConnection);
        }
    }
    QTimer timer_;
    std::vector<QPointer<QWidget>> answered_;
};

struct AppFixture {
    // `arguments`, when given, is the process's command line as the
    // application reads it (the program first).
    explicit AppFixture(bool splash = false, const QStringList& arguments = {})
    {
        App::Options o;
        if (!arguments.isEmpty())
            o.arguments = [arguments] { return arguments; };
        o.quit = [this] { ++quits; };
        o.openUrl = [this](const QUrl& u) {
            urls << u.toString();
            return true;
        };
        o.splash = splash;
        o.askToSave = [this](QWidget& window) {
            unsavedAsked << window.windowTitle();
            if (unsavedAnswers.empty())
                return TrialChanges::Answer::discard;
            const TrialChanges::Answer a = unsavedAnswers.front();
            unsavedAnswers.erase(unsavedAnswers.begin());
            return a;
        };
        app = std::make_unique<App>(o);
    }
    int quits = 0;
    QStringList urls;
    // The answers to the question an unsaved trial asks before its window
    // closes, in turn (Discard once they run out), and the windows that asked.
    std::vector<TrialChanges::Answer> unsavedAnswers;
    QStringList unsavedAsked;
    ModalWatcher watcher;
    std::unique_ptr<App> app;
};

// The application launched as a user starts it, on a fresh account whose
// configuration folder goes with it. Every window still open is closed when
// it goes, so that nothing reaches the next test.
struct LaunchedApp {
    LaunchedApp()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        fixture = std::make_unique<AppFixture>();
        fixture->app->Event_Open();
        launched = fixture->app->startApp(false);
    }
    ~LaunchedApp()
    {
        fixture.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QTemporaryDir config;
    std::unique_ptr<AppFixture> fixture;
    bool launched = false;
};
