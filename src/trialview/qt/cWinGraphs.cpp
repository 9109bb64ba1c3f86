// The trial window's graphs and the labels beside them: the Standing tab's
// axial force and balance, the Walking tab's moments, angle and stance, the
// Setup tab's angle picture, and the pictures they draw.
#include <QComboBox>
#include <QLabel>
#include <QPainter>

#include <optional>
#include <utility>

#include "graphs/APCurves.h"
#include "graphs/cLRGraph.h"
#include "graphs/qt/TrialGraphs.h"
#include "graphs/qt/cAPGraphCanvas.h"
#include "graphs/qt/cLRGraphCanvas.h"
#include "setup/SetupRules.h"
#include "shell/cPrefs.h"
#include "shell/qt/TabPanel.h"
#include "trialview/TrialLabels.h"
#include "trialview/TrialPanel.h"
#include "trialview/qt/cWin.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

Graphs::GraphSettings cWin::graphSettings() const
{
    Graphs::GraphSettings s;
    if (panel_) {
        s.magnify = panel_->magnify();
        s.greenzoneenabled = panel_->greenzoneenabled();
        s.showgreen = panel_->showgreen();
        s.correctOffsets = panel_->correctOffsets();
    }
    s.units = prefs_.pUnits;
    s.antBias = prefs_.pAntBias;
    s.latBias = prefs_.pLatBias;
    return s;
}

std::array<RecordGraphCanvas*, 5> cWin::recordGraphs() const
{
    return {axgraph, COPGraph, stanceGraph, angleGraph, cSensorAngleGraph};
}

void cWin::updateGraphs()
{
    const Globals::myunits units = prefs_.pUnits;
    const std::string dp = decimalPoint();
    switch (modePanel->value()) {
    case kSetupTab:
        cSensorAngleGraph->update();
        break;
    case kStandingTab: {
        const int choice = wtpop->currentIndex();
        axgraph->displaymode = choice;
        axgraph->update(); // the bars follow the weight pop-up as the label does
        if (const auto text = TrialLabels::axial(trialData.MAXAXmax, trialData.bodywt, choice, units, dp))
            axfld->setText(q(*text));
        axfld->repaint();
        COPGraph->repaint();
        antbiasdisplay->setText(q(TrialLabels::bias(prefs_.pAntBias, dp)));
        latbiasdisplay->setText(q(TrialLabels::bias(prefs_.pLatBias, dp)));
        break;
    }
    case kWalkingTab: {
        if (const auto words = TrialLabels::apWords(trialData.amplevel)) {
            APfld1->setText(q(words->top));
            APfld2->setText(q(words->bottom));
        }
        const int phase = displayphasePop->currentIndex();
        if (panel_)
            panel_->setShowGreenBoxEnabled(phase == 0);
        apgraph->setDisplayphase(phase);
        lrgraph->setDisplayphase(phase);
        if (trialData.StepActive(0))
            calcAvgStep();
        // The extremes of the curves about to be drawn, for this window's own
        // phase: never those of a drawing made before a change, or onto paper.
        const bool correct = graphSettings().correctOffsets;
        const Graphs::Extremes ap = Graphs::apExtremes(trialData, phase != 0, correct);
        const Graphs::Extremes lr = Graphs::lrExtremes(trialData, phase != 0, correct);
        const std::pair<QLabel*, double> labels[] = {
            {APfld, ap.max}, {APMinFld, ap.min}, {lrfld, lr.max}, {lrMinfld, lr.min}};
        for (const auto& [label, value] : labels)
            if (const auto text = TrialLabels::moment(value, units, dp))
                label->setText(q(*text));
        // The angle the indicator beside it turns its picture by; nothing
        // while the window shows no trial.
        anglefld->setText(q(TrialLabels::angle(
            showsTrial_ ? std::optional<double>(trialData.gAngleCorrection) : std::nullopt, dp)));
        angleGraph->update();
        apgraph->update();
        lrgraph->update();
        stanceGraph->update();
        break;
    }
    default:
        break;
    }
}

void cWin::displayphasePop_Change() { updateGraphs(); }

void cWin::wtpop_Change() { updateGraphs(); }

void cWin::prosthCanvas_Paint(QPainter& g)
{
    const auto id = Setup::prosthesisPicture(trialData.amplevel);
    const QPixmap* picture = id ? pictures_(std::string(Resources::picture(*id).item)) : nullptr;
    if (picture && !picture->isNull())
        g.drawPixmap(0, 0, *picture);
}
