#include "app/qt/TrialWindows.h"

#include <QDateTime>
#include <QDir>

#include "app/qt/App.h"
#include "control/qt/cControlWin.h"
#include "link/cSensor.h"
#include "link/protocol/DeviceLink.h"
#include "link/protocol/StoredTrials.h"
#include "link/qt/cDVDirectoryWin.h"
#include "live/qt/cLiveWin.h"
#include "record/cData.h"
#include "shell/Host.h"
#include "shell/qt/Paths.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"
#include "trialview/HandOver.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/QtFileChooser.h"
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

} // namespace

TrialWindows::TrialWindows(App& app)
    : app_(app), desktopChooser_(std::make_unique<QtFileChooser>()), chooser_(desktopChooser_.get()),
      desktopTime_(std::make_unique<DesktopTime>()), time_(desktopTime_.get())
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

void TrialWindows::remember(cWin* window)
{
    std::erase_if(made_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    made_.emplace_back(window);
}

// --- Opening record files ---

bool TrialWindows::OpenBinary(const fs::path& file) { return open(file, Kind::binary); }

bool TrialWindows::OpenText(const fs::path& file) { return open(file, Kind::text); }

bool TrialWindows::open(const fs::path& given, Kind kind)
{
    fs::path& lastDir = app_.lastDir;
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
        return false;

    const TrialOpening::Opener opener =
        kind == Kind::binary ? TrialOpening::Opener::openBinary : TrialOpening::Opener::openText;
    cWin* w = app_.newTrialWindow();
    if (!w)
        return true;
    if (!TrialOpening::readRecordFile(w->trialData, file, opener, lastDir)) {
        // The reader has said what was wrong; the window was never shown.
        delete w;
        app_.refreshMenus();
        return true;
    }
    w->present(opener, q(TrialOpening::displayName(file)));
    app_.refreshMenus();
    return true;
}

// --- A trial stored on the sensor unit ---

void TrialWindows::RetrieveDataFromDV()
{
    StoredTrials* storage = app_.storage();
    if (!storage)
        return;
    const auto chosen = storage->chooseStoredTrial([this](const std::vector<TrialDirectory::Row>& rows) {
        cDVDirectoryWin::choose(rows, app_.sensor()->selectedTrial,
                                [this] { app_.commands()->directory.EraseDirectory(); }, app_.ControlWin());
    });
    app_.refreshMenus();
    if (!chosen)
        return;
    cWin* w = app_.newTrialWindow();
    if (!w)
        return;
    if (!storage->RetrieveFromDv(w->trialData, chosen->start, chosen->length)) {
        // The window was never shown: it goes without a word to the panel.
        delete w;
        app_.host().alert(1, LocalizationStrings::retrieveDataFailStr());
        return;
    }
    w->present(TrialOpening::Opener::retrieved, q(w->trialData.trialname));
    app_.tracker().toFront(w);
    app_.refreshMenus();
}

// --- The hand-over of a recording ---

cWin* TrialWindows::handOver()
{
    const double now = Globals::macNow(*time_);
    cData* live = app_.LiveData();
    if (!live)
        return nullptr;
    const fs::path folder = Paths::toPath(Paths::preferences());
    if (folder.empty()) {
        app_.host().alert(1, LocalizationStrings::errstr7());
        return nullptr;
    }
    HandOver::completeLiveRecord(*live, now);
    if (!HandOver::writeTransferFile(*live, folder)) {
        app_.host().alert(1, LocalizationStrings::errstr7());
        return nullptr;
    }
    cWin* w = app_.newTrialWindow();
    if (!w)
        return nullptr;
    if (!HandOver::readTransferFile(w->trialData, folder)) {
        // The recording stays in the live record and Process stays on, so the
        // user can try again; no empty window is left on screen.
        delete w;
        return nullptr;
    }
    w->present(TrialOpening::Opener::processed, q(TrialOpening::processedTitle(w->trialData.id, app_.trialID)));
    if (cControlWin* panel = app_.ControlWin())
        panel->ResetSteps();
    app_.refreshMenus();
    return w;
}

// --- The control panel's trial page ---

cWin* TrialWindows::frontTrialWindow() const { return qobject_cast<cWin*>(app_.tracker().getfrontwindow()); }

std::vector<cWin*> TrialWindows::openTrialWindows() const
{
    std::vector<cWin*> out;
    for (QWidget* w : app_.tracker().frontToBack())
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
    if (cLiveWin* live = app_.KavrenLiveWin()) {
        live->show();
        live->raise();
    }
}

void TrialWindows::showFrontTrialWindow()
{
    if (QWidget* w = app_.tracker().getdocumentWindow()) {
        w->show();
        w->raise();
    }
}
