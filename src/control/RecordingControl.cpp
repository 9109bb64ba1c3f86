#include "control/RecordingControl.h"

#include <utility>

#include "record/cData.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"

namespace ControlPanel {

using Globals::DAQmode;
using Globals::linkstatus;

Progress progressFor(DAQmode mode, int64_t stanceComplete)
{
    Progress p;
    switch (mode) {
    case DAQmode::complete:
    case DAQmode::spooling:
        p.process = Progress::Process::disable;
        break;
    case DAQmode::collecting:
        p.process = stanceComplete > 3 ? Progress::Process::enable : Progress::Process::disable;
        p.complete = stanceComplete == 6;
        break;
    default:
        break;
    }
    return p;
}

RecordingControl::RecordingControl(RecordingPanel& panel, Acquisition& acquisition, cData& live, Host& host)
    : panel_(panel), acq_(acquisition), live_(live), host_(host)
{
}

void RecordingControl::StartNewTrial()
{
    // No new trial without its stream: the steps collected so far are kept.
    if (!StreamData())
        return;
    ResetSteps();
    acq_.setdatamode(DAQmode::collecting);
}

bool RecordingControl::StreamData()
{
    restartAfterZero_ = false;
    panel_.UIPlay();
    if (acq_.isStreaming())
        return true;
    panel_.setDataLink(linkstatus::busy, LocalizationStrings::DataStartStr());
    panel_.initKavrenLiveWin();
    if (acq_.startData(true))
        return true;
    // Refused, and said why: nothing runs, and the panel shows so.
    panel_.UIPause();
    panel_.setDataLink(linkstatus::off, LocalizationStrings::DataStopStr());
    return false;
}

void RecordingControl::PauseData()
{
    restartAfterZero_ = false;
    panel_.UIPause();
    acq_.stopData(acq_.laserpowered(), false);
    if (acq_.datamode() != DAQmode::spooling) {
        panel_.setDataLink(linkstatus::busy, LocalizationStrings::DataPausedStr());
    } else {
        acq_.stopspooling();
        panel_.setDataLink(linkstatus::busy, LocalizationStrings::RecStopStr());
    }
}

void RecordingControl::ResetSteps()
{
    initSteps();
    RTUpdate();
}

void RecordingControl::initSteps()
{
    panel_.disableSaveItem();
    if (acq_.datamode() != DAQmode::idle)
        acq_.setdatamode(DAQmode::collecting);
    live_.init();
}

void RecordingControl::RTUpdate()
{
    const Progress p = progressFor(acq_.datamode(), live_.StanceComplete);
    if (p.process != Progress::Process::unchanged)
        panel_.EnableProcess(p.process == Progress::Process::enable);
    if (p.complete) {
        panel_.showDataStatus(live_.StepsStr());
        panel_.playSound("chimes");
        acq_.setdatamode(DAQmode::complete);
    }
}

void RecordingControl::zero(AfterZero after)
{
    // The present loads, read afresh when no stream runs (the samples of a
    // stream that stopped tell nothing of the limb now), through the one
    // gate of every zero.
    const cData::ZeroOutcome outcome = live_.zeroCorrections();
    // The poll that failed has said so, and nothing was zeroed.
    if (outcome == cData::ZeroOutcome::unread)
        return;
    if (outcome == cData::ZeroOutcome::taken) {
        panel_.playSound("Arrow");
        if (after == AfterZero::restartSteps)
            ResetSteps();
        // The refusal said the data stopped until the zero is taken: now it
        // runs again as before, through the stream's own gate.
        if (std::exchange(restartAfterZero_, false) && !acq_.isStreaming())
            StreamData();
        return;
    }
    restartAfterZero_ = restartAfterZero_ || acq_.isStreaming();
    acq_.stopData(acq_.laserpowered(), false);
    acq_.stopspooling();
    panel_.UIPause();
    panel_.setDataLink(linkstatus::off, LocalizationStrings::DataStopStr());
    host_.alert(1, kZeroRefused);
}

} // namespace ControlPanel
