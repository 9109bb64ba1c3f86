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
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

#include "app/qt/App.h"
#include "app/qt/ConnectWin.h"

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
    QStringList boxes;
    int connectDialogs = 0;
    QStringList order; // "box" or "connect", as they came

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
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
    explicit AppFixture(bool splash = false)
    {
        App::Options o;
        o.quit = [this] { ++quits; };
        o.openUrl = [this](const QUrl& u) {
            urls << u.toString();
            return true;
        };
        o.splash = splash;
        app = std::make_unique<App>(o);
    }
    int quits = 0;
    QStringList urls;
    ModalWatcher watcher;
    std::unique_ptr<App> app;
};
