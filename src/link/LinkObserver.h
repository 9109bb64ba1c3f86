#pragma once
// What the device link tells the control panel. Every call has an empty
// default, so the link runs without a control panel (tests, tools, start-up).
//
// The three link states themselves are kept by the link (LinkLamps), which
// calls the setters here after storing them; the panel shows them.

#include <string>

#include "shell/GlobalsEnums.h"

class LinkObserver {
public:
    virtual ~LinkObserver() = default;

    // A link state and its status text changed: the lamp, the status line and
    // what hangs on them are shown at once (repainted, not left to the event
    // loop, since the link blocks it while it works).
    virtual void setMasterLink(Globals::linkstatus /*state*/, const std::string& /*text*/) {}
    virtual void setSensorLink(Globals::linkstatus /*state*/, const std::string& /*text*/) {}
    virtual void setDataLink(Globals::linkstatus /*state*/, const std::string& /*text*/) {}

    // The data lamp turns yellow and steady (a frame was dropped); the data
    // link state and text stay as they are.
    virtual void dataLampWarning() {}
    // The laser button shows the laser on (pressed) or off.
    virtual void laserButton(bool /*pressed*/) {}
    // The battery level changed: the gauge repaints at once.
    virtual void batteryChanged() {}
    // One of the link's sounds: "laseronsnd" or "laseroffsnd".
    virtual void playSound(const std::string& /*name*/) {}
    // The wait cursor while the link works, and the standard pointer after.
    virtual void waitCursor(bool /*on*/) {}
    // The whole control panel repaints at once (after powering off).
    virtual void repaintPanel() {}
    // The data mode changed (the link has stored it): the panel's record,
    // play and process buttons follow it.
    virtual void dataModeChanged(Globals::DAQmode /*mode*/) {}
    // Step collection starts again (the panel's ResetSteps).
    virtual void ResetSteps() {}
    // The panel's play and pause buttons show acquisition paused (UIPause).
    virtual void UIPause() {}
    // A new trial starts after a re-initialised master unit came up again.
    virtual void StartNewTrial() {}
    // The stream reader started or stopped: the live readouts are current
    // only while it runs, and say so when it stops.
    virtual void streamChanged(bool /*running*/) {}
    // A question before an operation goes on: `goOn` names the button that
    // lets it go on, Cancel stops it; true to go on. With no one to ask, it
    // goes on.
    virtual bool confirm(const std::string& /*question*/, const std::string& /*goOn*/) { return true; }

    // --- Long transfers ---
    // The transfer progress window opens before a long transfer's first byte
    // goes out, is given its byte count and its bar (0 to 100) as the
    // transfer goes on, and closes when the transfer ends, before any
    // message of its failure. What is given is shown at once.
    virtual void progressOpen() {}
    virtual void progressText(const std::string& /*text*/) {}
    virtual void progressBar(int /*value*/) {}
    virtual void progressClose() {}

    // --- The cancel keystroke ---
    // A block read waits for its block, and a stored trial's text for the
    // unit to say it is stored: cancellableWait(true) as the wait begins,
    // cancelRequested() on every pass of it, cancellableWait(false) when it
    // ends. The application lets the user's keystrokes in while the wait
    // runs (and turns everything else away) and answers whether the cancel
    // keystroke was given since the wait began.
    virtual void cancellableWait(bool /*waiting*/) {}
    virtual bool cancelRequested() { return false; }
};
