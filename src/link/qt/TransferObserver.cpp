#include "link/qt/TransferObserver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include "link/qt/comProgressWin.h"
#include "shell/qt/ModalRun.h"
#include "texts/LocalizationStrings.h"

namespace {
// The window is painted at most this often; the keystrokes are let in at
// most this often while a read waits.
constexpr qint64 kPaintIntervalMs = 30;
constexpr qint64 kPumpIntervalMs = 20;
// A new window is waited for until the desktop has exposed it, looking
// this often, and no longer than this.
constexpr unsigned long kExposePollMs = 5;
constexpr qint64 kExposeLimitMs = 1000;
} // namespace

TransferObserver::TransferObserver(LinkObserver& panel, QWidget* parent) : panel_(panel), parent_(parent) {}

TransferObserver::~TransferObserver() = default;

void TransferObserver::setMasterLink(Globals::linkstatus state, const std::string& text)
{
    panel_.setMasterLink(state, text);
}
void TransferObserver::setSensorLink(Globals::linkstatus state, const std::string& text)
{
    panel_.setSensorLink(state, text);
}
void TransferObserver::setDataLink(Globals::linkstatus state, const std::string& text)
{
    panel_.setDataLink(state, text);
}
void TransferObserver::dataLampWarning() { panel_.dataLampWarning(); }
void TransferObserver::laserButton(bool pressed) { panel_.laserButton(pressed); }
void TransferObserver::batteryChanged() { panel_.batteryChanged(); }
void TransferObserver::playSound(const std::string& name) { panel_.playSound(name); }
void TransferObserver::waitCursor(bool on) { panel_.waitCursor(on); }
void TransferObserver::repaintPanel() { panel_.repaintPanel(); }
void TransferObserver::dataModeChanged(Globals::DAQmode mode) { panel_.dataModeChanged(mode); }
void TransferObserver::ResetSteps() { panel_.ResetSteps(); }
void TransferObserver::UIPause() { panel_.UIPause(); }
void TransferObserver::StartNewTrial() { panel_.StartNewTrial(); }

void TransferObserver::streamChanged(bool running) { panel_.streamChanged(running); }

bool TransferObserver::confirm(const std::string& question, const std::string& goOn)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kavren"), QString::fromStdString(question),
                                QMessageBox::Ok | QMessageBox::Cancel,
                                parent_ ? parent_ : QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    box->button(QMessageBox::Ok)->setText(QString::fromStdString(goOn));
    box->button(QMessageBox::Cancel)->setText(QString::fromStdString(LocalizationStrings::Cancelstr()));
    for (QAbstractButton* b : box->buttons())
        b->setAccessibleName(b->text());
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setAccessibleName(box->text());
    // Not confirmed when the window it stands over, or the window whose
    // command asks (the trial to be stored), went meanwhile.
    ModalRun run(box, ModalRun::ofCommand);
    return run.exec() && box->clickedButton() == box->button(QMessageBox::Ok);
}

void TransferObserver::progressOpen()
{
    window_ = std::make_unique<comProgressWin>(parent_);
    connect(window_->cancelbtn, &QPushButton::clicked, this, &TransferObserver::cancel);
    window_->setCancellable(waiting_);
    sincePaint_.invalidate();
    window_->ensurePolished();
    window_->show();
    // The transfer starts once the window is on screen and painted: a
    // window is painted only once the desktop has exposed it, which may
    // take a while after it was shown (a window manager, a compositor).
    QElapsedTimer waited;
    waited.start();
    for (pumpEvents(false); !window_->testAttribute(Qt::WA_Mapped) && waited.elapsed() < kExposeLimitMs;
         pumpEvents(false))
        QThread::msleep(kExposePollMs);
    window_->repaint();
}

void TransferObserver::progressText(const std::string& text)
{
    if (window_)
        window_->setBytes(QString::fromStdString(text), false);
}

void TransferObserver::progressBar(int value)
{
    if (!window_)
        return;
    // The count and the bar are given together, the bar last; a full bar is
    // always shown.
    const bool paint = value >= 100 || timeToPaint();
    window_->setBar(value, false);
    if (paint) {
        window_->bytes->repaint();
        window_->ProgressBar1->repaint();
    }
}

bool TransferObserver::timeToPaint()
{
    if (sincePaint_.isValid() && sincePaint_.elapsed() < kPaintIntervalMs)
        return false;
    sincePaint_.start();
    return true;
}

void TransferObserver::progressClose()
{
    // Deleted, not closed: the window takes no close request.
    window_.reset();
}

void TransferObserver::cancellableWait(bool waiting)
{
    waiting_ = waiting;
    cancelled_ = false;
    sincePump_.invalidate();
    if (window_)
        window_->setCancellable(waiting);
}

void TransferObserver::cancel()
{
    // Cancel stands for the cancel keystroke, and only while a wait can be cancelled.
    if (waiting_)
        cancelled_ = true;
}

bool TransferObserver::forCancelWindow(QObject* watched) const
{
    if (!window_ || !waiting_)
        return false;
    if (watched == window_->windowHandle())
        return true;
    const auto* w = qobject_cast<const QWidget*>(watched);
    return w && (w == window_.get() || window_->isAncestorOf(w));
}

bool TransferObserver::cancelRequested()
{
    if (waiting_ && (!sincePump_.isValid() || sincePump_.elapsed() >= kPumpIntervalMs)) {
        sincePump_.start();
        pumpEvents(true);
    }
    return cancelled_;
}

void TransferObserver::pumpEvents(bool keystrokes)
{
    if (!qApp)
        return;
    ++guarding_;
    if (guarding_ == 1)
        qApp->installEventFilter(this);
    QCoreApplication::processEvents(keystrokes ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (--guarding_ == 0)
        qApp->removeEventFilter(this);
}

bool TransferObserver::isCancelKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape ||
           (key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier));
}

bool TransferObserver::eventFilter(QObject* watched, QEvent* event)
{
    if (guarding_ == 0)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        if (waiting_ && isCancelKey(event)) {
            cancelled_ = true;
            return true;
        }
        // The progress window's keys reach its Cancel (Space presses it).
        return !forCancelWindow(watched);
    case QEvent::Close:
        return true;
    default:
        break;
    }
    // The progress window takes its clicks and its own timers while Cancel shows.
    if (forCancelWindow(watched))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Timer:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
