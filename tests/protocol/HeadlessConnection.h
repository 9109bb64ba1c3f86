#pragma once
// The connection start as the application runs it (Globals::initconnection
// over the device link's steps), with no windows: no ready dialog to ask,
// the pointer shown through the link's observer, and the new trial noted.
//
//   if (HeadlessConnection::run(link)) ... the units are up

#include "link/LinkObserver.h"
#include "protocol/DeviceConnectionSteps.h"
#include "protocol/DeviceLink.h"

class HeadlessConnection final : public DeviceConnectionSteps {
public:
    using DeviceConnectionSteps::DeviceConnectionSteps;

    // Connects and powers on; true when the connection reached its new trial.
    static bool run(DeviceLink& link)
    {
        HeadlessConnection steps(link);
        bool lockout = false;
        Globals::initconnection(Globals::connectmode::noask, lockout, steps);
        return steps.trialStarted;
    }

    void showLiveTab() override {}
    bool readydialog() override { return true; }
    void waitCursor(bool on) override { link_.lamps.observer().waitCursor(on); }
    void StartNewTrial() override { trialStarted = true; }

    bool trialStarted = false;
};
