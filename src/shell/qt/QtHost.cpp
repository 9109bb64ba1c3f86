#include "shell/qt/QtHost.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QPointer>

#include <functional>

#include "shell/AcquisitionStop.h"
#include "shell/ExceptionReport.h"
#include "shell/MessageLevels.h"
#include "shell/qt/AccessibleText.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/WindowTracker.h"
#include "shell/qt/alertWin.h"
#include "texts/LocalizationStrings.h"

void SystemBeeper::beep() { QApplication::beep(); }

void showPauseCursor(bool pausing)
{
    // Pushed on the application's stack of cursors and taken off again, so
    // that the cursor of the connection (or of a pointing finger) is back after.
    if (pausing)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

QtHost::QtHost(Beeper& beeper) : beeper_(beeper)
{
    AccessibleText::speakMessageBoxesWithoutLineEnds();
}

std::string QtHost::stopAcquisition()
{
    std::string failure;
    auto step = [&](const std::function<void()>& run) {
        std::string what;
        try {
            run();
        } catch (...) {
            // Other failures than the known kinds are dropped without a message.
            what = Globals::knownFailure(std::current_exception()).value_or("");
        }
        if (failure.empty())
            failure = what;
    };
    stopping_ = true;
    step([this] { stop_->pauseControlPanel(); });
    step([this] { stop_->stopStream(); });
    step([this] { stop_->stopSpooling(); });
    stopping_ = false;
    return failure;
}

alertWin* QtHost::makeWindow(int level, const std::string& text, bool isAlert)
{
    auto* win = new alertWin();
    win->setPicture(messagePicture(level, isAlert));
    win->setMessage(QString::fromStdString(text));
    return win;
}

void QtHost::showAtOnce(alertWin* win)
{
    // It takes the keyboard, so that Return answers it, also where no
    // window manager activates the windows shown.
    WindowTracker::bringForward(win);
    // The caller goes on working without returning to the event loop:
    // the message must be on screen now.
    win->repaint();
}

void QtHost::showOnce(int level, const std::string& text, bool isAlert)
{
    std::erase_if(shown_, [](const QPointer<alertWin>& w) { return !w || !w->isVisible(); });
    const QString message = QString::fromStdString(text);
    for (const QPointer<alertWin>& w : shown_) {
        if (w->alertfld->text() == message) {
            WindowTracker::bringForward(w);
            w->repaint();
            return;
        }
    }
    alertWin* win = makeWindow(level, text, isAlert);
    shown_.emplace_back(win);
    showAtOnce(win);
}

void QtHost::alert(int level, const std::string& text)
{
    // An alert raised while stopping (a stream that cannot be stopped says
    // so) or by the report below shows its window and stops nothing again.
    if (stop_ && !stopping_ && !reporting_) {
        const std::string failure = stopAcquisition();
        if (!failure.empty()) {
            reporting_ = true;
            alert(2, failure);
            reporting_ = false;
        }
    }
    beeper_.beep();
    showOnce(level, text, true);
}

void QtHost::modalalert(int level, const std::string& text)
{
    alertWin* win = makeWindow(level, text, false);
    beeper_.beep();
    win->setWindowModality(Qt::ApplicationModal);
    ModalRun(win).exec();
}

void QtHost::popupmessage(int level, const std::string& text)
{
    beeper_.beep();
    showOnce(level, text, false);
}

void QtHost::messageBox(const std::string& text)
{
    auto* box = new QMessageBox;
    box->setWindowTitle(alertWin::title());
    box->setText(QString::fromStdString(text));
    box->setTextFormat(Qt::PlainText);
    box->setStandardButtons(QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setText(QString::fromStdString(LocalizationStrings::OKStr()));
    box->setAccessibleName(box->windowTitle());
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(AccessibleText::spoken(label->text()));
    ModalRun(box).exec();
}

void QtHost::beep() { beeper_.beep(); }
