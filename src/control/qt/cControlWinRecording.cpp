// The control panel's recording controls: Setup, Reset Zero, Pause, Play,
// Record and Process on the live page, and what the recording control changes
// on the panel (the buttons' faces, the data status line, File > Save, sounds
// and the live view).
#include "control/qt/cControlWin.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include "control/PanelLamp.h"
#include "control/PanelLayout.h"
#include "control/qt/panelindicator.h"
#include "shell/ResourceTable.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Sounds.h"
#include "texts/LocalizationStrings.h"

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

void cControlWin::EnablePlayandRec(bool on)
{
    // They start the stream: only while the sensor unit is ready.
    const bool enabled = ControlPanel::playAndRecEnabled(on, SensorLink);
    playbtn->setEnabled(enabled);
    recbtn->setEnabled(enabled);
}

void cControlWin::EnableProcess(bool on)
{
    processbtn->setEnabled(on);
}

void cControlWin::UIPause()
{
    const QSignalBlocker quietPause(pausebtn), quietPlay(playbtn);
    pausebtn->setChecked(true);
    playbtn->setChecked(false);
}

void cControlWin::UIPlay()
{
    const QSignalBlocker quietPause(pausebtn), quietPlay(playbtn);
    pausebtn->setChecked(false);
    playbtn->setChecked(true);
}

void cControlWin::showDataStatus(const std::string& text) { writeDataLine(q(text)); }

void cControlWin::disableSaveItem()
{
    if (QAction* save = parts_.menus.item(KavrenMenu::Command::FileSaveRecord))
        save->setEnabled(false);
}

void cControlWin::playSound(const std::string& name)
{
    if (const auto id = Resources::findSound(name))
        if (Sound* s = Sounds::sound(*id))
            s->play();
}

void cControlWin::initKavrenLiveWin()
{
    if (parts_.showLiveView)
        parts_.showLiveView();
}

// --- The buttons ---

void cControlWin::zerobtn_Action()
{
    recording_->zero();
}

void cControlWin::recbtn_Action()
{
    playSound("button16");
    StartNewTrial();
}

void cControlWin::playbtn_Action()
{
    playSound("button16");
    StreamData();
}

void cControlWin::pausebtn_Action()
{
    playSound("button16");
    PauseData();
}

void cControlWin::processbtn_Action()
{
    processdata();
}

void cControlWin::processdata()
{
    playSound("button16");
    toTrialWindows(&ControlPanel::TrialTab::processdata);
}

// --- Prosthesis set-up ---

void cControlWin::setupbtn_Action()
{
    playSound("button16");
    showsetup();
}

void cControlWin::showsetup()
{
    if (parts_.showSetup)
        parts_.showSetup();
}

void cControlWin::prosthesisDefined()
{
    setupindicator->set(Lamp::indicatorcolor::green, Lamp::flashmode::steady);
    StatusSetup->setText(q(LocalizationStrings::ProsthesisDefStr()));
    StatusSetup->repaint();
}

void cControlWin::levelChosen()
{
    greenzoneenabled_ = true;
    showgreenbox->setChecked(showgreen_);
    showgreenbox->setEnabled(true);
}
