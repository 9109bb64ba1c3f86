#include "shell/ConnectionStart.h"

#include "texts/LocalizationStrings.h"

namespace Globals {

bool readyconfirmation(connectmode mode, ConnectionSteps& steps)
{
    if (mode == connectmode::noask)
        return true;
    return steps.readydialog();
}

namespace {

// Releases the lockout and restores the pointer on every way out, so that a
// failure part-way can never leave Connect locked for the rest of the run.
class ConnectionEnd {
public:
    ConnectionEnd(bool& lockout, ConnectionSteps& steps) : lockout_(lockout), steps_(steps) {}
    ~ConnectionEnd()
    {
        lockout_ = false;
        steps_.waitCursor(false);
    }
    ConnectionEnd(const ConnectionEnd&) = delete;
    ConnectionEnd& operator=(const ConnectionEnd&) = delete;

private:
    bool& lockout_;
    ConnectionSteps& steps_;
};

} // namespace

void initconnection(connectmode mode, bool& connectlockout, ConnectionSteps& steps)
{
    steps.showLiveTab();
    if (!readyconfirmation(mode, steps)) {
        steps.setMasterLink(linkstatus::off, LocalizationStrings::DisconnectStr());
        ConnectionEnd end(connectlockout, steps);
        return;
    }
    connectlockout = true;
    ConnectionEnd end(connectlockout, steps);
    steps.setMasterLink(linkstatus::busy, LocalizationStrings::ConnectingStr());
    steps.waitCursor(true);
    if (!steps.initPort()) {
        steps.setMasterLink(linkstatus::error, LocalizationStrings::BTErr6());
        return;
    }
    if (!steps.connect())
        return;
    steps.setMasterLink(linkstatus::ready, LocalizationStrings::BTConnectedStr());
    if (steps.powerON())
        steps.StartNewTrial();
}

} // namespace Globals
