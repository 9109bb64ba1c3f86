// The trial window's Control > Analyze Gait: the alignment advice of the
// trial in a window of its own, and the advice in the windows still open
// worked out again when the trial's set-up changes.
#include <QLabel>

#include <algorithm>

#include "analysis/AlignmentAnalysis.h"
#include "analysis/qt/alignWin.h"
#include "shell/Host.h"
#include "trialview/TrialAnalysis.h"
#include "trialview/TrialPanel.h"
#include "trialview/qt/cWin.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

bool cWin::_controlanalyzegait_Action()
{
    if (panel_)
        panel_->setControlTab(1);
    analyzedata();
    return true;
}

alignWin* cWin::analyzedata()
{
    // A new window for every analysis; it is nobody's child, so it outlives
    // this trial window, and it deletes itself when closed.
    auto* win = new alignWin();
    std::erase_if(adviceWindows_, [](const QPointer<alignWin>& w) { return w.isNull(); });
    adviceWindows_.emplace_back(win);
    showAdvice(*win);
    trialData.context().host.beep();
    win->show();
    return win;
}

void cWin::showAdvice(alignWin& win)
{
    const Analysis::AlignmentAnalysis analysis = Analysis::analyzeAlignment(trialData, trialData.context().host);
    const TrialAnalysis::AlignmentContents c = TrialAnalysis::contents(analysis, decimalPoint(), trialData.notZeroed);
    if (c.debug)
        win.debug->setText(q(*c.debug));
    if (c.heading)
        win.statusfld->setText(q(*c.heading));
    win.statusfld->setAccessibleName(win.statusfld->text());
    for (int n = 1; n <= 3; ++n)
        win.setResultText(n, q(c.rows[static_cast<std::size_t>(n - 1)].text));
    for (int n = 1; n <= 3; ++n)
        win.setResultIcon(n, c.rows[static_cast<std::size_t>(n - 1)].symbol);
    win.setGaitMovies(Analysis::gaitMovies(analysis));
    win.update();
}

void cWin::refreshAdvice()
{
    // Advice already on screen was worked out from the old set-up.
    std::erase_if(adviceWindows_, [](const QPointer<alignWin>& w) { return w.isNull(); });
    for (const QPointer<alignWin>& w : adviceWindows_)
        showAdvice(*w);
}
