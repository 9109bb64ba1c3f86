#pragma once
// A recording in the application's live record without a device: the
// synthetic client's steps, the data mode they reach and Process on, as the
// stream leaves them.
#include "app/qt/App.h"
#include "control/qt/cControlWin.h"
#include "record/cData.h"
#include "trialview/SyntheticTrial.h"

inline void recordSyntheticSteps(App& app, int steps)
{
    cData& live = *app.LiveData();
    live.id = "AB12";
    fillSyntheticWalk(live, steps);
    app.setdatamode(steps >= 6 ? Globals::DAQmode::complete : Globals::DAQmode::collecting);
    app.ControlWin()->EnableProcess(true);
}
