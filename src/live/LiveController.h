#pragma once
// What the live window does apart from drawing: closing, menu enabling and
// commands, the live-side restart of step collection, the standing snapshot
// and the live-angle switch. It acts on the live record and asks the rest of
// the application through LiveServices; the window calls it from its
// handlers and events.

#include <vector>

#include "live/LiveWindowRules.h"

class LiveServices;
class cData;
class cMaster;

class LiveController {
public:
    LiveController(cData& live, const cMaster& master, LiveServices& services);

    // The window closes, whatever closes it. A running stream is paused first
    // (panel paused, data lamp "Data Paused", stream stopped with the laser as
    // it was, continuous recording ended); then step collection restarts and
    // the application forgets the window.
    void Event_Close();

    // The window became the active one: the control panel comes to the front
    // on its live page. (The window redraws its page itself first.)
    void Event_Activate();

    // The menu items as the live window enables them while it is in front.
    std::vector<Live::MenuItemState> Event_EnableMenuItems() const;

    // Control > Record Continuously to Disk: asks for the spool file and,
    // when recording can start, enters the continuous data mode. A cancelled
    // dialog or a file that cannot be written leaves the mode as it was.
    // Always true: the command was handled.
    bool _filecontinuousdata_Action();

    // The live-side restart of step collection: Analyze, Save and Process
    // disabled, no complete stance, the record reset for a new recording. The
    // data mode does not change. (The window clears its share readout.)
    void initSteps();

    // The snapshot button: stores the middle sample of the current frame as
    // the standing values, then the shutter sounds.
    void snapshotbtn_Action();

    // The live-angle box was ticked or unticked: ticking starts the angle from
    // 0; either way a beep, and the record tracks the gyroscope while ticked.
    void anglebox_Action(bool ticked);

private:
    cData& live_;
    const cMaster& master_;
    LiveServices& services_;
};
