// The application's File menu: opening, importing and retrieving trials,
// batch analysis, page setup, and quitting.
#include "app/qt/App.h"

#include <QPointer>

#include <vector>

#include "app/qt/TrialWindows.h"
#include "batch/qt/BatchWin.h"
#include "control/PanelLayout.h"
#include "control/qt/cControlWin.h"
#include "graphs/qt/PrintModule.h"
#include "live/qt/cLiveWin.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/WindowTracker.h"
#include "trialview/qt/cWin.h"

// The File menu's commands the application handles.
void App::bindFileMenu(KavrenMenu::Bindings& m)
{
    using KavrenMenu::Command;
    m.on(Command::FileOpenRecord,
         [this] { return trialWindows_ && trialWindows_->OpenBinary({}).outcome != TrialWindows::Outcome::cancelled; });
    m.on(Command::fileimport, [this] {
        if (controlWin_)
            controlWin_->PauseData();
        if (trialWindows_)
            trialWindows_->OpenText({});
        return true;
    });
    m.on(Command::fileRetrieveData, [this] {
        if (trialWindows_)
            trialWindows_->RetrieveDataFromDV();
        return true;
    });
    m.on(Command::FileStrBatchAnalysis, [this] {
        FileStrBatchAnalysis();
        return false;
    });
    m.on(Command::FilePageSetup, [this] {
        printing_->PageSetup();
        return true;
    });
    m.on(Command::FileQuit, [this] {
        quitMe();
        return false;
    });
}

// --- Batch analysis ---

BatchWin* App::FileStrBatchAnalysis()
{
    if (!trialWindows_)
        return nullptr;
    BatchWin::Parts parts{
        *host_,
        trialWindows_->chooser(),
        RecordContext{*sensor_, *master_, *prefs_, datamode, *host_, clock_, noZeroSource_, nullptr},
        FileShared{trialID, lastDir},
        [this] { return trialWindows_ ? trialWindows_->newTrialWindow() : nullptr; },
        [this](cWin& w) {
            tracker_->toFront(&w);
            refreshMenus();
        },
        [this] { return trialWindows_->localTime().localNow(); }};
    // Beside the control panel.
    const int left = (controlWin_ ? controlWin_->width() : 0) + 10;
    BatchWin* w = openBatchFolder(std::move(parts), left);
    std::erase_if(batchWindows_, [](const QPointer<BatchWin>& b) { return b.isNull(); });
    if (!w)
        return nullptr;
    batchWindows_.emplace_back(w);
    // The application's shortcuts work in it too; Close closes it.
    menus_->addShortcuts(w);
    KavrenMenu::Bindings b;
    b.on(KavrenMenu::Command::FileClose, [window = QPointer<BatchWin>(w)] { return window && window->close(); });
    menus_->bind(w, std::move(b));
    refreshMenus();
    return w;
}

// --- Shut-down ---

void App::quitMe()
{
    // Every unsaved trial is asked about first, the backmost first, and
    // nothing closes until all have answered: a Cancel (or a save that did
    // not happen) leaves every window open, and a trial answered Discard
    // asks again when it is closed later.
    std::vector<QPointer<cWin>> trials;
    if (trialWindows_) {
        const std::vector<cWin*> frontToBack = trialWindows_->openTrialWindows();
        for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it)
            if ((*it)->isVisible())
                trials.emplace_back(*it);
    }
    for (const QPointer<cWin>& w : trials)
        if (w && !w->mayCloseForQuit())
            return;
    for (const QPointer<cWin>& w : trials)
        if (w)
            w->setSettledForQuit(true);
    const auto unsettle = [&trials] {
        for (const QPointer<cWin>& w : trials)
            if (w)
                w->setSettledForQuit(false);
    };

    // Closing the control panel closes the live view, then every other
    // window, the backmost first; the panel itself stays until the end.
    if (liveWin_)
        liveWin_->close();
    for (int pass = 0; pass < 1000; ++pass) {
        std::vector<QWidget*> open;
        std::vector<bool> floating;
        for (QWidget* w : tracker_->frontToBack())
            if (w && w->isVisible()) {
                open.push_back(w);
                floating.push_back(w == controlWin_.data());
            }
        const auto next = ControlPanel::nextToClose(floating);
        if (!next)
            break;
        // A window that stays open stops the quit; the trials still open
        // ask again when they are closed.
        if (!open[*next]->close()) {
            unsettle();
            return;
        }
    }
    options_.quit();
}
