#pragma once
// The one road from the user's Connect to a master unit that is powered on
// and streaming: confirmation, the lockout against a second Connect, each
// stage on the master lamp, the port, the master unit, and a new trial.
//
// The steps it takes are the control panel's and the device link's; they
// come in through ConnectionSteps, so the order and the texts are checked
// without a window or a port.

#include <string>

#include "shell/GlobalsEnums.h"

namespace Globals {

class ConnectionSteps {
public:
    virtual ~ConnectionSteps() = default;
    // The control panel shows its live page.
    virtual void showLiveTab() = 0;
    // The control panel's ready dialog: true when the user confirmed it.
    virtual bool readydialog() = 0;
    virtual void setMasterLink(linkstatus state, const std::string& text) = 0;
    // The wait cursor over the whole application, or the standard pointer.
    virtual void waitCursor(bool on) = 0;
    // Chooses the saved serial port and sets its line: false when it cannot be used.
    virtual bool initPort() = 0;
    // Opens the port, reads the banner and checks that the unit answers; it
    // shows its own failures on the master lamp.
    virtual bool connect() = 0;
    // Powers the master unit on and reads the sensor unit; true when both are ready.
    virtual bool powerON() = 0;
    // The control panel starts a new trial (the stream, the steps, collecting).
    virtual void StartNewTrial() = 0;
};

// Mode `noask` answers true at once; any other asks the ready dialog.
bool readyconfirmation(connectmode mode, ConnectionSteps& steps);

// Makes the connection. Callers call it only while `connectlockout` is
// false; it holds it true while it works and always releases it, with the
// standard pointer back, however the connection ends.
void initconnection(connectmode mode, bool& connectlockout, ConnectionSteps& steps);

} // namespace Globals
