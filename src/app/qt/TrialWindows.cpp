#include "app/qt/TrialWindows.h"

#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include "control/qt/cControlWin.h"
#include "graphs/qt/PrintModule.h"
#include "link/cSensor.h"
#include "protocol/SensorDirectory.h"
#include "protocol/StoredTrials.h"
#include "link/qt/cDVDirectoryWin.h"
#include "live/qt/cLiveWin.h"
#include "record/cData.h"
#include "shell/Host.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/alertWin.h"
#include "shell/qt/Paths.h"
#include "shell/qt/WindowFrame.h"
#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"
#include "trialview/HandOver.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/QtFileChooser.h"
#include "trialview/qt/TrialDate.h"
#include "trialview/qt/cWin.h"

namespace fs = std::filesystem;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

struct DesktopTime final : Globals::LocalTimeSource {
    Globals::DateTime localNow() override
    {
        const QDateTime now = QDateTime::currentDateTime();
        return Globals::DateTime{now.date().year(), now.date().month(), now.date().day(),
                                 now.time().hour(), now.time().minute(), now.time().second()};
    }
};

// Where a file dialog starts when no record folder was used yet: the
// user's home folder (the application's own folder is no place for records).
fs::path fallbackFolder() { return Paths::toPath(QDir::homePath()); }

// The desktop's question before a recording that is not zeroed is processed:
// Cancel is the default, and Escape; nothing is processed when the question
// went unanswered.
bool askToProcessNotZeroed()
{
    auto* box = new QMessageBox(QMessageBox::Warning, alertWin::title(), q(HandOver::kNotZeroedQuestion),
                                QMessageBox::Cancel);
    QPushButton* process = box->addButton(q(HandOver::kProcessAnyway), QMessageBox::AcceptRole);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setAccessibleName(box->windowTitle());
    const QPointer<QPushButton> button(process);
    ModalRun run(box, ModalRun::ofCommand);
    return run.exec() && button && box->clickedButton() == button;
}

} // namespace

TrialWindows::TrialWindows(TrialWindowParts parts)
    : parts_(std::move(parts)), desktopChooser_(std::make_unique<QtFileChooser>()), chooser_(desktopChooser_.get()),
      desktopTime_(std::make_unique<DesktopTime>()), time_(desktopTime_.get()), ask_(&cWin::askOnDesktop),
      askNotZeroed_(&askToProcessNotZeroed)
{
}

TrialWindows::~TrialWindows()
{
    // Closing would tell the control panel; the application is going, so the
    // windows simply go.
    for (const QPointer<QWidget>& w : made_)
        delete w.data();
}

void TrialWindows::setFileChooser(FileChooser* chooser) { chooser_ = chooser ? chooser : desktopChooser_.get(); }

void TrialWindows::setLocalTime(Globals::LocalTimeSource* time) { time_ = time ? time : desktopTime_.get(); }

void TrialWindows::setSaveQuestion(std::function<TrialChanges::Answer(QWidget&)> ask)
{
    ask_ = ask ? std::move(ask) : &cWin::askOnDesktop;
}

void TrialWindows::setNotZeroedQuestion(std::function<bool()> ask)
{
    askNotZeroed_ = ask ? std::move(ask) : &askToProcessNotZeroed;
}

cWin* TrialWindows::newTrialWindow()
{
    auto* w = new cWin(parts_.record, parts_.panel);
    WindowTracker::markDocument(w, Globals::WindowKind::trialWindow);
    w->setMenuBar(parts_.menus.createMenuBar(w));

    // What the window's commands reach beyond it.
    TrialServices services;
    services.chooser = chooser_;
    services.trialID = &parts_.trialID;
    services.lastDir = &parts_.lastDir;
    services.live = &parts_.live;
    services.storeOnDV = [this](cData& trial) {
        // The window holds this function: should it go while a dialog is
        // up, so does the function.
        TrialWindows* const windows = this;
        windows->parts_.storage.StoreOnDV(trial);
        windows->parts_.menus.refresh();
    };
    if (parts_.quilExport)
        services.saveToQuil = parts_.quilExport(*w);
    if (parts_.printing)
        services.print = [this](cWin& window) { printTrial(window); };
    services.askToSave = [ask = ask_](cWin& window) { return ask(window); };
    w->setServices(std::move(services));
    // The window's commands, each on its own record.
    parts_.menus.bind(w, w->menuBindings(parts_.menuFacts));

    std::erase_if(made_, [](const QPointer<QWidget>& made) { return made.isNull(); });
    made_.emplace_back(w);
    return w;
}

void TrialWindows::cascade(QWidget& window) const
{
    // The trial window shown most lately, other than this one.
    QWidget* last = nullptr;
    for (auto it = made_.rbegin(); it != made_.rend() && !last; ++it)
        if (*it && it->data() != &window && (*it)->isVisible())
            last = it->data();
    const Globals::Rect area = availableArea();
    if (!last || area.width <= 0 || area.height <= 0)
        return;
    // A title bar's height on from it, so that each one's title can be read.
    // The new window is framed as the last one was.
    const Globals::Margins margins = frameMargins(*last);
    const int step = margins.top > 0 ? margins.top : 22;
    const Globals::Size readable = readableFrame(window);
    const Globals::Rect first = Globals::fitFrame(Globals::besideControlPanel(area), area, readable);
    setFrame(window, Globals::cascadeFrame(frameOf(*last), first, area, step, readable), margins);
}

TrialWindows::Opening TrialWindows::openWindow(const std::function<bool(cData&)>& fill, TrialOpening::Opener opener,
                                               const std::function<QString(const cData&)>& title)
{
    cWin* w = newTrialWindow();
    if (!fill(w->trialData)) {
        // The window was never shown: it goes without a word to the panel.
        delete w;
        parts_.menus.refresh();
        return Opening{Outcome::refused, nullptr};
    }
    cascade(*w);
    w->present(opener, title(w->trialData));
    parts_.tracker.toFront(w);
    parts_.menus.refresh();
    return Opening{Outcome::opened, w};
}

// --- Opening record files ---

TrialWindows::Opening TrialWindows::OpenBinary(const fs::path& file) { return open(file, Kind::binary); }

TrialWindows::Opening TrialWindows::OpenText(const fs::path& file) { return open(file, Kind::text); }

TrialWindows::Opening TrialWindows::open(const fs::path& given, Kind kind)
{
    fs::path& lastDir = parts_.lastDir;
    fs::path file = given;
    if (kind == Kind::text && lastDir.empty())
        lastDir = fallbackFolder();
    if (file.empty()) {
        FileDialogRequest r;
        r.folder = lastDir;
        if (kind == Kind::binary) {
            r.title = "Select a Kavren file";
        } else {
            r.title = LocalizationStrings::str3();
            r.position = FileDialogRequest::Point{250, 100};
        }
        file = chooser_->chooseOpenFile(r);
    }
    if (lastDir.empty())
        lastDir = fallbackFolder();
    if (file.empty())
        return Opening{};

    const TrialOpening::Opener opener =
        kind == Kind::binary ? TrialOpening::Opener::openBinary : TrialOpening::Opener::openText;
    // The reader says what was wrong with a file it refuses.
    return openWindow([&](cData& trial) { return TrialOpening::readRecordFile(trial, file, opener, lastDir); },
                      opener, [&](const cData&) { return q(TrialOpening::displayName(file)); });
}

// --- A trial stored on the sensor unit ---

TrialWindows::Opening TrialWindows::RetrieveDataFromDV()
{
    const auto chosen = parts_.storage.chooseStoredTrial([this](const std::vector<TrialDirectory::Row>& rows) {
        cDVDirectoryWin::choose(rows, parts_.record.sensor.selectedTrial,
                                [this] { return parts_.directory.EraseDirectory(); }, parts_.panel);
    });
    parts_.menus.refresh();
    if (!chosen)
        return Opening{};
    const Opening o = openWindow(
        [&](cData& trial) { return parts_.storage.RetrieveFromDv(trial, chosen->start, chosen->length); },
        TrialOpening::Opener::retrieved, [](const cData& trial) { return q(trial.trialname); });
    if (o.outcome == Outcome::refused)
        parts_.host.alert(1, LocalizationStrings::retrieveDataFailStr());
    return o;
}

// --- The hand-over of a recording ---

TrialWindows::Opening TrialWindows::handOver()
{
    const double now = Globals::macNow(*time_);
    const fs::path folder = Paths::toPath(Paths::preferences());
    const auto unwritten = [this] {
        parts_.host.alert(1, LocalizationStrings::errstr7());
        return Opening{Outcome::refused, nullptr};
    };
    if (folder.empty())
        return unwritten();
    // Figures that are not zeroed are processed only once the user says so,
    // and only while the recording asked about is still there: the stream
    // goes on under the question, and its steps may start again meanwhile.
    if (parts_.live.notZeroed) {
        const int64_t stances = parts_.live.StanceComplete;
        if (!askNotZeroed_() || parts_.live.StanceComplete < stances)
            return Opening{};
    }
    HandOver::completeLiveRecord(parts_.live, now);
    // Written and read back under the transfer file's lock: another copy's
    // hand-over waits meanwhile, and the window takes only this recording.
    HandOver::Transfer transfer(folder, &parts_.live.context().clock);
    if (!transfer.write(parts_.live))
        return unwritten();
    // A refused transfer file leaves the recording in the live record and
    // Process on, so the user can try again.
    const Opening o = openWindow([&](cData& trial) { return transfer.read(trial); },
                                 TrialOpening::Opener::processed, [this](const cData& trial) {
                                     return q(TrialOpening::processedTitle(trial.id, parts_.trialID));
                                 });
    if (o.outcome == Outcome::opened)
        if (cControlWin* panel = parts_.panel)
            panel->ResetSteps();
    return o;
}

// --- The control panel's trial page ---

cWin* TrialWindows::frontTrialWindow() const { return qobject_cast<cWin*>(parts_.tracker.getfrontwindow()); }

std::vector<cWin*> TrialWindows::openTrialWindows() const
{
    std::vector<cWin*> out;
    for (QWidget* w : parts_.tracker.frontToBack())
        if (auto* t = qobject_cast<cWin*>(w))
            out.push_back(t);
    return out;
}

void TrialWindows::analyzeFrontTrial()
{
    if (cWin* w = frontTrialWindow())
        w->analyzedata();
}

void TrialWindows::saveFrontTrial()
{
    if (cWin* w = frontTrialWindow())
        w->SaveAs();
}

void TrialWindows::printTrial(cWin& w)
{
    if (!parts_.printing)
        return;
    // The window is asked for its trial again once the print dialog has
    // closed: should it have gone meanwhile, nothing is printed.
    const QPointer<cWin> window(&w);
    parts_.printing->Print(parts_.tracker.getdocumentWindow(), [window]() -> std::optional<Graphs::TrialReport> {
        if (!window)
            return std::nullopt;
        const double when = window->trialData.trialident;
        return Graphs::TrialReport{&window->trialData, window->graphSettings(), TrialDate::date(when).toStdString(),
                                   TrialDate::time(when).toStdString()};
    });
}

void TrialWindows::printFrontTrial()
{
    if (cWin* w = frontTrialWindow())
        w->_FilePrint_Action();
}

void TrialWindows::notesChanged(const std::string& text)
{
    if (cWin* w = frontTrialWindow())
        w->trialData.notes = text;
}

void TrialWindows::refreshTrialWindows(bool graphsOnly)
{
    // A refresh may close nothing, but a window can go while another one
    // redraws: each is reached only while it is still there.
    std::vector<QPointer<QWidget>> all;
    for (cWin* t : openTrialWindows())
        all.emplace_back(t);
    for (const QPointer<QWidget>& w : all) {
        cWin* t = qobject_cast<cWin*>(w.data());
        if (!t)
            continue;
        if (graphsOnly)
            t->updateGraphs();
        else
            t->Update();
    }
}

void TrialWindows::showLiveView()
{
    if (cLiveWin* live = parts_.liveWindow)
        WindowTracker::bringForward(live);
}

void TrialWindows::showFrontTrialWindow()
{
    if (QWidget* w = parts_.tracker.getdocumentWindow())
        WindowTracker::bringForward(w);
}
