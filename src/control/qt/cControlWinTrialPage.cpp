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
    if (!trialTab_)
        return;
    if (controltabs->value() == 0)
        trialTab_->showLiveView();
    else if (controltabs->value() == 1)
        trialTab_->showFrontTrialWindow();
}

void cControlWin::analyzebtn_Action()
{
    if (trialTab_)
        trialTab_->analyzeFrontTrial();
}

void cControlWin::Saveasbtn_Action()
{
    if (trialTab_)
        trialTab_->saveFrontTrial();
}

void cControlWin::Printbtn_Action()
{
    if (trialTab_)
        trialTab_->printFrontTrial();
}

void cControlWin::notefld_TextChange()
{
    if (trialTab_)
        trialTab_->notesChanged(notefld->toPlainText().toStdString());
}

void cControlWin::correctoffsetsbox_Action()
{
    correctOffsets_ = correctoffsetsbox->isChecked();
    if (trialTab_)
        trialTab_->refreshTrialWindows(false);
}

void cControlWin::showgreenbox_Action()
{
    showgreen_ = showgreenbox->isChecked();
    if (trialTab_)
        trialTab_->refreshTrialWindows(false);
}

void cControlWin::magnifybox_Action()
{
    if (trialTab_)
        trialTab_->refreshTrialWindows(true);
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
