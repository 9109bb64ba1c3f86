#include "batch/qt/BatchWin.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include "batch/BatchLayout.h"
#include "batch/BatchTable.h"
#include "batch/qt/BatchListWin.h"
#include "shell/Host.h"
#include "shell/KavrenFiles.h"
#include "shell/qt/Anchors.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/WindowFrame.h"
#include "shell/qt/WindowTracker.h"
#include "shell/qt/WindowBuilder.h"
#include "trialview/FileChooser.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/cWin.h"

namespace fs = std::filesystem;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// How long the window manager takes to restack a window it activates.
constexpr int kRestackMs = 150;

// What the table is called in its save dialog: it is a table, not a record,
// and cannot be opened as one.
constexpr const char* kTableFilterName = "Tab-separated tables";

// A plain widget is a filler to a screen reader; the batch window is a window.
QAccessibleInterface* batchWindowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("BatchWin") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

BatchWin::BatchWin(Parts parts, QWidget* parent) : QWidget(parent), parts_(std::move(parts))
{
    static const bool accessibleAsWindow = [] {
        QAccessible::installFactory(batchWindowAccessible);
        return true;
    }();
    (void)accessibleAsWindow;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowTitle(BatchLayout::kTitle);
    setAccessibleName(windowTitle());
    setFixedSize(BatchLayout::kWidth, BatchLayout::kHeight);

    Anchors fixed; // the window keeps its size
    WindowBuilder b(this, fixed);
    b.make("ProgressBar1", [this](const ControlTable::Row&, QWidget* parent) {
        ProgressBar1 = new QProgressBar(parent);
        ProgressBar1->setRange(0, 100);
        ProgressBar1->reset(); // below its range: an empty bar
        ProgressBar1->setTextVisible(false);
        return ProgressBar1;
    });
    b.make("Separator2", [this](const ControlTable::Row&, QWidget* parent) {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return Separator2 = line;
    });
    b.build(BatchLayout::controls());
    runbtn = b.get<QPushButton>("runbtn");
    cancelbtn = b.get<QPushButton>("cancelbtn");
    folderpathfld = b.get<QPlainTextEdit>("folderpathfld");
    StaticText1 = b.get<QLabel>("StaticText1");
    statusfld = b.get<QLabel>("statusfld");
    reviewbtn = b.get<QPushButton>("reviewbtn");
    prevbtn = b.get<QToolButton>("prevbtn");
    nextbtn = b.get<QToolButton>("nextbtn");
    // A white field with black text, whatever the desktop's colours.
    QPalette field = folderpathfld->palette();
    field.setColor(QPalette::Base, Qt::white);
    field.setColor(QPalette::Text, Qt::black);
    folderpathfld->setPalette(field);
    folderpathfld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The path shows the folder chosen and is never read back: it takes no
    // typing (a Return there would only break the path shown), but can be
    // selected and read with the keyboard. Tab goes on to the next control.
    folderpathfld->setReadOnly(true);
    folderpathfld->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    folderpathfld->setTabChangesFocus(true);
    // No button is the default: Return presses the focused button, as in a
    // dialog, and nothing elsewhere; Escape is Cancel's (keyPressEvent).
    for (QPushButton* button : {runbtn, cancelbtn, reviewbtn}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    WindowBuilder::returnPressesFocusedButton(this);
    // The review button reads as its caption says, whichever it shows.
    reviewbtn->setAccessibleName(QString());

    // A floating window, like the control panel: a trial window brought to
    // the front (the review's among them) does not cover it; it is raised
    // without taking the focus, and never over other applications. The
    // window manager restacks the window it activates after it told us, so
    // it is raised once more shortly after.
    raiseAgain_.setSingleShot(true);
    raiseAgain_.setInterval(kRestackMs);
    connect(&raiseAgain_, &QTimer::timeout, this, [this] {
        // Only while a trial window is still the active one: not over a
        // message or question that has come up meanwhile.
        if (isVisible() && !isMinimized() && qobject_cast<cWin*>(QApplication::activeWindow()))
            raise();
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow*) {
        if (isVisible() && !isMinimized() && qobject_cast<cWin*>(QApplication::activeWindow())) {
            raise();
            raiseAgain_.start();
        }
    });

    runTimer_.setSingleShot(true);
    connect(&runTimer_, &QTimer::timeout, this, &BatchWin::runSlice);
    connect(runbtn, &QPushButton::clicked, this, &BatchWin::runbtn_Action);
    connect(cancelbtn, &QPushButton::clicked, this, &BatchWin::cancelbtn_Action);
    connect(reviewbtn, &QPushButton::clicked, this, &BatchWin::reviewbtn_Action);
    connect(prevbtn, &QToolButton::clicked, this, &BatchWin::prevbtn_Action);
    connect(nextbtn, &QToolButton::clicked, this, &BatchWin::nextbtn_Action);
}

BatchWin::~BatchWin()
{
    runTimer_.stop();
    if (run_)
        run_->cancel();
    // The trial window under review stays open and goes when it is closed.
    if (cWin* w = reviewWin_.data()) {
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        if (!w->isVisible())
            w->deleteLater();
    }
}

void BatchWin::setFolder(const fs::path& folder, const Batch::FolderScan& scan)
{
    folder_ = folder;
    files_ = scan.files;
    review_ = Batch::Review(files_);
    folderpathfld->setPlainText(q(folder.string()));
    folderpathfld->repaint();
    setStatus(Batch::readyStatus(files_.size()));
    reviewbtn->setEnabled(true);
    runbtn->setEnabled(true);
    if (!scan.unexamined.empty()) {
        parts_.host.beep();
        showList(Batch::unexaminedTitle(folder), Batch::unexaminedHeading(folder, scan.unexamined.size()),
                 scan.unexamined);
    }
}

void BatchWin::showList(const std::string& title, const std::string& heading,
                        const std::vector<Batch::LeftOut>& leftOut)
{
    auto* list = new BatchListWin(q(title), q(heading), q(Batch::leftOutLines(leftOut)));
    // Right of this window, its top level with this window's, and all of it
    // on the screen. (Beside rather than below: a window just shown has no
    // frame yet, and the height of the title bar the window manager will give
    // it is only guessed; its width is not.)
    const Globals::Rect mine = frameOf(*this);
    const Globals::Rect own = frameOf(*list);
    placeFrameOnScreen(*list, Globals::Rect{mine.right() + BatchLayout::kReviewGap, mine.top, own.width, own.height});
    // Closed, it gives the keyboard back to this window, also where no
    // window manager chooses the next active window.
    WindowTracker::setOpener(list, this);
    // Activated, so its OK takes Return and Escape closes it also where no
    // window manager activates a window that appears.
    WindowTracker::bringForward(list);
}

void BatchWin::setStatus(const std::string& text)
{
    statusfld->setText(q(text));
    statusfld->setAccessibleName(statusfld->text());
    statusfld->repaint();
}

void BatchWin::showProgress(std::size_t maximum, std::size_t value)
{
    progressMaximum_ = static_cast<int>(maximum);
    if (maximum == 0) {
        // A bar whose range is empty would turn into a busy indicator: it is
        // shown empty instead.
        ProgressBar1->setRange(0, 1);
        ProgressBar1->reset();
    } else {
        ProgressBar1->setRange(0, static_cast<int>(maximum));
        ProgressBar1->setValue(static_cast<int>(value));
    }
    ProgressBar1->repaint();
}

// --- The analysis table ---

void BatchWin::runbtn_Action() { WriteAnalysis(); }

void BatchWin::WriteAnalysis()
{
    if (running() || review_.reviewing())
        return;
    // Asked again while its save dialog is up, it opens no second one.
    const ModalRun::Command command(this, "Export Analysis");
    if (command.again())
        return;
    const std::size_t n = files_.size();
    showProgress(n + 1, 0);
    reviewbtn->setEnabled(false);
    showProgress(n + 1, 1);

    FileDialogRequest r;
    r.folder = folder_;
    r.suggestedName = Batch::kDefaultTableName;
    r.filter = &KavrenFiles::textdatafile();
    r.filterName = kTableFilterName;
    // The dialog ends, choosing nothing, should this window go meanwhile;
    // a message may see it go too.
    const QPointer<BatchWin> self(this);
    const fs::path table = parts_.chooser.chooseSaveFile(r);
    if (!self)
        return;
    if (table.empty()) {
        // Nothing ran: the review is still there to be had.
        idleButtons();
        return;
    }
    const Globals::DateTime today = parts_.today ? parts_.today() : Globals::DateTime{};
    run_ = std::make_unique<Batch::Run>(files_, table, parts_.record, today);
    runEndShown_ = false;
    if (!run_->start()) {
        parts_.host.messageBox(run_->message());
        if (self)
            idleButtons();
        return;
    }
    runbtn->setEnabled(false);
    reviewbtn->setEnabled(false);
    setStatus(Batch::runStatus(run_->done(), run_->total()));
    if (run_->running())
        runTimer_.start(0);
    else
        endRun();
}

void BatchWin::runSlice()
{
    if (!running())
        return;
    // Nothing is said while the run goes: what it skips is named at its
    // end, so Cancel is always there to be pressed.
    QElapsedTimer slice;
    slice.start();
    do
        run_->step();
    while (running() && slice.elapsed() < sliceMilliseconds);
    showRunProgress();
    if (running())
        runTimer_.start(0);
    else
        endRun();
}

void BatchWin::showRunProgress()
{
    // Drawn when the window next takes its events, right after this slice:
    // once a frame, not once a record.
    progressMaximum_ = static_cast<int>(run_->total() + 1);
    ProgressBar1->setRange(0, progressMaximum_);
    ProgressBar1->setValue(static_cast<int>(run_->done() + 1));
    const QString status = q(Batch::runStatus(run_->done(), run_->total()));
    if (statusfld->text() != status) {
        statusfld->setText(status);
        statusfld->setAccessibleName(status);
    }
}

void BatchWin::endRun()
{
    runTimer_.stop();
    // Once for each run.
    if (!run_ || runEndShown_ || run_->running())
        return;
    runEndShown_ = true;
    switch (run_->state()) {
    case Batch::Run::State::finished: {
        const std::string message = run_->message();
        setStatus(message);
        emit runEnded();
        parts_.host.alert(4, message);
        if (!run_->skipped().empty())
            showList(Batch::skippedTitle(folder_), Batch::skippedHeading(run_->skipped().size()), run_->skipped());
        close();
        return;
    }
    case Batch::Run::State::failed:
        // No table was saved: the bar says nothing was done.
        showProgress(0, 0);
        setStatus(run_->message());
        idleButtons();
        emit runEnded();
        parts_.host.alert(1, run_->message());
        return;
    case Batch::Run::State::cancelled:
        showProgress(0, 0);
        setStatus(Batch::kCancelledStatus);
        idleButtons();
        emit runEnded();
        return;
    case Batch::Run::State::ready:
    case Batch::Run::State::running:
        return;
    }
}

void BatchWin::idleButtons()
{
    runbtn->setEnabled(review_.exportEnabled());
    reviewbtn->setEnabled(true);
    reviewbtn->setText(review_.reviewCaption());
    prevbtn->setEnabled(review_.previousNextEnabled());
    nextbtn->setEnabled(review_.previousNextEnabled());
}

void BatchWin::cancelbtn_Action()
{
    if (running()) {
        run_->cancel();
        endRun();
        return;
    }
    close();
}

void BatchWin::keyPressEvent(QKeyEvent* event)
{
    // Escape is Cancel, as in a dialog: it stops a run, else closes the
    // window (a review's trial window stays open).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelbtn->isEnabled())
            cancelbtn->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BatchWin::closeEvent(QCloseEvent* event)
{
    if (running()) {
        run_->cancel();
        runTimer_.stop();
    }
    QWidget::closeEvent(event);
}

// --- The review ---

void BatchWin::reviewbtn_Action()
{
    if (running())
        return;
    const Batch::Review::Position before = review_.position();
    carryOut(review_.reviewPressed(), before);
}

void BatchWin::prevbtn_Action()
{
    if (running())
        return;
    const Batch::Review::Position before = review_.position();
    carryOut(review_.previousPressed(), before);
}

void BatchWin::nextbtn_Action()
{
    if (running())
        return;
    const Batch::Review::Position before = review_.position();
    carryOut(review_.nextPressed(), before);
}

void BatchWin::carryOut(const Batch::Review::Action& a, const Batch::Review::Position& before)
{
    QPointer<BatchWin> self(this);
    if (a.beep)
        parts_.host.beep();
    if (a.writeBack && !writeBackReviewed()) {
        // The user chose to write nothing now: the review stays on the
        // record, its window open.
        if (self)
            review_.restore(before);
        return;
    }
    if (!self)
        return;
    if (a.closeUnwritten)
        closeReviewWindow();
    if (!a.message.empty())
        parts_.host.messageBox(a.message);
    if (!self)
        return;
    if (a.status)
        setStatus(*a.status);
    showProgress(review_.progressMaximum(), review_.progressValue());
    reviewbtn->setText(review_.reviewCaption());
    prevbtn->setEnabled(review_.previousNextEnabled());
    nextbtn->setEnabled(review_.previousNextEnabled());
    runbtn->setEnabled(review_.exportEnabled());
    if (a.load)
        load(*a.load);
    else if (a.writeBack)
        // The review has ended and its trial window gone: this window is in front.
        WindowTracker::bringForward(this);
}

bool BatchWin::writeBackReviewed()
{
    // Written only from the record read from that file, only into it, once,
    // and only where the file would then hold something else; a changed
    // record that cannot be written is said (the file keeps what it held);
    // an unchanged one is left, and the review says so once. A file that no
    // longer holds what was loaded is not written unasked: a record only
    // looked at is left as it is, a changed one asks (Save Elsewhere...,
    // Replace, Cancel).
    // A failure is said in a message that waits, and the question waits:
    // this window, or the trial window, may go under them.
    const QPointer<BatchWin> self(this);
    if (QPointer<cWin> w = reviewWin_.data(); w && reviewed_) {
        // Kept here, not in this window: both may go under the question.
        const std::shared_ptr<Batch::Reviewed> reviewed = reviewed_;
        FileShared shared = parts_.shared;
        const Batch::WriteBack done = Batch::writeBack(
            w->trialData, *reviewed, shared, w->unsaved(), [w, self](const std::string& question) {
                // Cancel, and nothing written, once either window went.
                if (!w || !self)
                    return OverReadAnswer::cancel;
                const OverReadAnswer answer = w->askOverRead(question, self.data());
                return w && self ? answer : OverReadAnswer::cancel;
            });
        if (!self)
            return false;
        switch (done) {
        case Batch::WriteBack::leftAsItIs:
            if (const std::string said = review_.leftAsItIs(reviewed->file); !said.empty()) {
                parts_.host.modalalert(1, said);
                if (!self)
                    return false;
            }
            break;
        case Batch::WriteBack::cancelled:
            // Also where the trial window went under the question: the
            // review stays, and nothing was written.
            if (!w)
                break;
            WindowTracker::bringForward(w);
            return false;
        case Batch::WriteBack::saveElsewhere:
            // The trial window's own Save: its dialog asks for another file,
            // and the record's own file is left as it is. A save cancelled
            // keeps the review on the record.
            if (!w || !w->SaveAs()) {
                if (self && w)
                    WindowTracker::bringForward(w);
                return false;
            }
            if (!self)
                return false;
            reviewed->settled = true;
            break;
        default:
            break;
        }
    }
    closeReviewWindow();
    return true;
}

void BatchWin::closeReviewWindow()
{
    reviewed_.reset();
    if (cWin* w = reviewWin_.data()) {
        closingReview_ = true;
        reviewWin_.clear();
        reviewWatched_.clear();
        // Also a window the user has closed goes now.
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        if (w->isVisible())
            w->close();
        else
            w->deleteLater();
        closingReview_ = false;
    }
}

void BatchWin::askBeforeClosing(cWin& w, std::shared_ptr<Batch::Reviewed> reviewed)
{
    // The trial has its file: Save in the window's question writes it back
    // there, and nothing more is asked once it is settled. The question
    // stays the application's; without one the window asks nothing.
    TrialServices services = w.services();
    if (!services.askToSave)
        return;
    services.askToSave = [ask = services.askToSave, reviewed = std::move(reviewed),
                          shared = parts_.shared](cWin& window) mutable {
        return Batch::closingAnswer([&] { return ask(window); }, window.trialData, *reviewed, shared,
                                    [&window](const std::string& question) { return window.askOverRead(question); });
    };
    w.setServices(std::move(services));
}

bool BatchWin::eventFilter(QObject* watched, QEvent* event)
{
    // The review's trial window closed by the user: this window comes back
    // in front, where the review goes on (a window the review closes itself
    // is followed by the next file's, or by the end of the review).
    // (Compared as an object: a window being deleted is no trial window any more.)
    if (event->type() == QEvent::Hide && !event->spontaneous() && !closingReview_ && watched == reviewWatched_.data())
        WindowTracker::bringForward(this);
    return QWidget::eventFilter(watched, event);
}

void BatchWin::load(std::size_t k)
{
    if (!parts_.newTrialWindow)
        return;
    QPointer<BatchWin> self(this);
    QPointer<cWin> w = parts_.newTrialWindow();
    if (!w)
        return;
    // Kept after the user closes it: its record is written back when the review moves on.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    const fs::path& file = review_.file(k);
    const std::string name = TrialOpening::displayName(file);
    auto reviewed =
        std::make_shared<Batch::Reviewed>(Batch::loadForReview(w->trialData, file, parts_.shared.lastDir));
    if (!self || !w) {
        delete w.data();
        return;
    }
    if (!reviewed->read) {
        // Nothing half read is shown, and the file is never written. One
        // warning names it and says why.
        delete w.data();
        parts_.host.modalalert(Batch::kUnreadableLevel, reviewed->message);
        return;
    }
    reviewWin_ = w;
    reviewWatched_ = w.data();
    reviewed_ = reviewed;
    askBeforeClosing(*w, std::move(reviewed));
    w->installEventFilter(this);
    placeBeside(*w);
    w->present(TrialOpening::Opener::batchReview, q(name));
    if (parts_.shown)
        parts_.shown(*w);
}

void BatchWin::placeBeside(cWin& w) const
{
    const Globals::Rect area = availableArea();
    if (area.width <= 0 || area.height <= 0 || !isVisible())
        return;
    placeFrameOnScreen(w, BatchLayout::reviewFrame(area, frameOf(*this), readableFrame(w), smallestFrame(w)));
}

// --- The opener ---

BatchWin* openBatchFolder(BatchWin::Parts parts, int left)
{
    FileDialogRequest r;
    r.title = Batch::kFolderDialogTitle;
    const fs::path folder = parts.chooser.chooseFolder(r);
    if (folder.empty())
        return nullptr;
    const Batch::FolderScan scan = Batch::scanFolder(folder);
    if (scan.outcome != Batch::FolderScan::Outcome::listed) {
        parts.host.messageBox(scan.message);
        return nullptr;
    }
    auto* w = new BatchWin(std::move(parts));
    w->move(left, w->y());
    w->show();
    w->setFolder(folder, scan);
    return w;
}
