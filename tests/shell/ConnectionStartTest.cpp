#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/ConnectionStart.h"

using namespace Globals;

namespace {

// Records every step in order and answers what the test sets.
class ScriptedSteps final : public ConnectionSteps {
public:
    void showLiveTab() override { log.push_back("live tab"); }
    bool readydialog() override
    {
        log.push_back("dialog");
        // Reads the flag through the pointer only when a test has set one; with no pointer it
        // records false.
        lockoutSeenByDialog = lockout ? *lockout : false;
        return confirm;
    }
    void setMasterLink(linkstatus state, const std::string& text) override
    {
        // Logs the lamp state as its number, so "master 1 Connecting..." means state 1 with that
        // text.
        log.push_back("master " + std::to_string(static_cast<int>(state)) + " " + text);
    }
    void waitCursor(bool on) override { log.push_back(on ? "wait cursor" : "pointer"); }
    bool initPort() override
    {
        log.push_back("initPort");
        return portOk;
    }
    bool connect() override
    {
        log.push_back("connect");
        return connectOk;
    }
    bool powerON() override
    {
        log.push_back("powerON");
        lockoutSeenByPowerOn = lockout ? *lockout : false;
        if (throwInPowerOn)
            throw std::runtime_error("port gone");
        return powerOk;
    }
    void StartNewTrial() override { log.push_back("new trial"); }

    // Every step defaults to success, so each case turns off only the step it wants to fail.
    bool confirm = true, portOk = true, connectOk = true, powerOk = true, throwInPowerOn = false;
    bool* lockout = nullptr;
    // These start opposite to what a passing test expects, so the assertions also prove that the
    // dialog and power-on actually ran and wrote them.
    bool lockoutSeenByDialog = true, lockoutSeenByPowerOn = false;
    std::vector<std::string> log;
};

} // namespace

TEST(ConnectionStart, EachEndingShowsItsLampAndAlwaysReleasesTheLockout)
{
    struct Case {
        const char* name;
        bool confirm, portOk, connectOk, powerOk;
        std::vector<std::string> log;
    };
    // In every ending the last entry is "pointer". A failed port adds a Bluetooth Error lamp, a
    // failed connect adds no further lamp after Connecting, and powerON runs only after the
    // connected lamp is set.
    const std::vector<Case> cases{
        {"declined", false, true, true, true, {"live tab", "dialog", "master 0 Disconnected", "pointer"}},
        {"port not prepared", true, false, true, true,
         {"live tab", "dialog", "master 1 Connecting...", "wait cursor", "initPort", "master 4 Bluetooth Error",
          "pointer"}},
        {"master silent", true, true, false, true,
         {"live tab", "dialog", "master 1 Connecting...", "wait cursor", "initPort", "connect", "pointer"}},
        {"power-on failed", true, true, true, false,
         {"live tab", "dialog", "master 1 Connecting...", "wait cursor", "initPort", "connect",
          "master 2 Kavren Connected", "powerON", "pointer"}},
        {"connected", true, true, true, true,
         {"live tab", "dialog", "master 1 Connecting...", "wait cursor", "initPort", "connect",
          "master 2 Kavren Connected", "powerON", "new trial", "pointer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSteps steps;
        steps.confirm = c.confirm;
        steps.portOk = c.portOk;
        steps.connectOk = c.connectOk;
        steps.powerOk = c.powerOk;
        bool lockout = false;
        steps.lockout = &lockout;
        initconnection(connectmode::ask, lockout, steps);
        EXPECT_EQ(steps.log, c.log);
        EXPECT_FALSE(lockout);
        EXPECT_FALSE(steps.lockoutSeenByDialog) << "the dialog runs before the lockout";
    }
}

TEST(ConnectionStart, HoldsTheLockoutWhileConnecting)
{
    ScriptedSteps steps;
    bool lockout = false;
    steps.lockout = &lockout;
    initconnection(connectmode::ask, lockout, steps);
    // Seen true during power-on yet false after the call, so the lockout spans power-on and is
    // cleared on return.
    EXPECT_TRUE(steps.lockoutSeenByPowerOn);
    EXPECT_FALSE(lockout);
}

TEST(ConnectionStart, AFailureMidwayStillReleasesTheLockoutAndThePointer)
{
    ScriptedSteps steps;
    steps.throwInPowerOn = true;
    bool lockout = false;
    steps.lockout = &lockout;
    // The exception still reaches the caller, but only after the lockout and the pointer are
    // restored.
    EXPECT_THROW(initconnection(connectmode::ask, lockout, steps), std::runtime_error);
    EXPECT_FALSE(lockout);
    EXPECT_EQ(steps.log.back(), "pointer");
}

TEST(ConnectionStart, WithoutAskingNoDialogIsShown)
{
    ScriptedSteps steps;
    bool lockout = false;
    // steps.lockout stays null here, so the dialog count of zero below covers both
    // readyconfirmation and initconnection in no-ask mode.
    EXPECT_TRUE(readyconfirmation(connectmode::noask, steps));
    initconnection(connectmode::noask, lockout, steps);
    EXPECT_EQ(std::count(steps.log.begin(), steps.log.end(), "dialog"), 0);
    EXPECT_EQ(steps.log.back(), "pointer");
    steps.confirm = false;
    // In ask mode, readyconfirmation passes on the dialog's answer.
    EXPECT_FALSE(readyconfirmation(connectmode::ask, steps));
}
