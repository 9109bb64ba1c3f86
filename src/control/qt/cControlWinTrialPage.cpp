// The control panel's trial page: the tabs between the live view and the
// front trial window, Analyze, Save and Print for the front trial, its notes,
// and the check boxes the trial graphs read; and what the trial windows ask
// of the panel.
#include "control/qt/cControlWin.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "shell/cPrefs.h"
#include "shell/qt/TabPanel.h"

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

void cControlWin::controltabs_Change()
{
    if (controltabs->value() == 0)
        toTrialWindows(&ControlPanel::TrialTab::showLiveView);
    else if (controltabs->value() == 1)
        toTrialWindows(&ControlPanel::TrialTab::showFrontTrialWindow);
}

void cControlWin::analyzebtn_Action()
{
    toTrialWindows(&ControlPanel::TrialTab::analyzeFrontTrial);
}

void cControlWin::Saveasbtn_Action()
{
    toTrialWindows(&ControlPanel::TrialTab::saveFrontTrial);
}

void cControlWin::Printbtn_Action()
{
    toTrialWindows(&ControlPanel::TrialTab::printFrontTrial);
}

void cControlWin::notefld_TextChange()
{
    toTrialWindows(&ControlPanel::TrialTab::notesChanged, notefld->toPlainText().toStdString());
}

// The boxes the trial graphs read: every open trial window is drawn again,
// only its graphs for the auto-scale box.

void cControlWin::correctoffsetsbox_Action()
{
    correctOffsets_ = correctoffsetsbox->isChecked();
    toTrialWindows(&ControlPanel::TrialTab::refreshTrialWindows, false);
}

void cControlWin::showgreenbox_Action()
{
    showgreen_ = showgreenbox->isChecked();
    toTrialWindows(&ControlPanel::TrialTab::refreshTrialWindows, false);
}

void cControlWin::magnifybox_Action()
{
    toTrialWindows(&ControlPanel::TrialTab::refreshTrialWindows, true);
}

// --- TrialPanel ---

bool cControlWin::isOpen() const
{
    return isVisible();
}

bool cControlWin::magnify() const
{
    return magnifybox->isChecked();
}

void cControlWin::setShowGreenBoxEnabled(bool on)
{
    showgreenbox->setEnabled(on);
}

void cControlWin::EnableAnalysis(bool on)
{
    analyzebtn->setEnabled(on);
    analysisenabled = on;
    // Shown only while the preferences offer analysis, whatever `on` is.
    analyzebtn->setVisible(parts_.prefs.pEnableAnalyze);
}

void cControlWin::setSaveAsEnabled(bool on)
{
    Saveasbtn->setEnabled(on);
}

void cControlWin::setPrintEnabled(bool on)
{
    Printbtn->setEnabled(on);
}

void cControlWin::setFileLabel(const std::string& text)
{
    filefld->setText(q(text));
}

void cControlWin::setNotes(const std::string& text)
{
    // Showing a trial's notes writes nothing back to any trial.
    const QSignalBlocker quiet(notefld);
    notefld->setPlainText(q(text));
}

void cControlWin::setControlTab(int tab)
{
    controltabs->setValue(tab);
}
