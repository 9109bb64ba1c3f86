#pragma once
// What the set-up window and its two measurements ask of the rest of the
// application: the link states, the master unit's stream and laser, the data
// mode and the control panel's recording buttons and set-up lamp, the live
// view's restart of step collection and its angle indicator, and two sounds.
// The application answers with its shared objects; tests with a fake that
// records the calls.

#include <cstdint>
#include <string>

#include "shell/GlobalsEnums.h"

namespace Setup {

class SetupServices {
public:
    virtual ~SetupServices() = default;

    // --- The links ---
    virtual Globals::linkstatus masterLink() const = 0;
    virtual Globals::linkstatus sensorLink() const = 0;
    // The link's connection now (cCom::connection, counted up at every
    // connection), 0 while the link is down: what was measured on one
    // connection is told apart from the unit on the line after the next.
    virtual uint64_t connection() const = 0;

    // --- The master unit ---
    virtual bool isStreaming() const = 0;
    virtual bool laserpowered() const = 0;
    // Starts the stream; `update` lets it refresh the live view. False when
    // the link refused to start it (and said why, and shows the data stopped).
    virtual bool startData(bool update) = 0;
    // Stops the stream; `laser` is the state the laser is left in.
    virtual void stopData(bool laser, bool wait) = 0;
    virtual void switchLaserON() = 0;
    virtual void switchLaserOFF() = 0;

    // --- The recording ---
    virtual Globals::DAQmode datamode() const = 0;
    virtual void setdatamode(Globals::DAQmode mode) = 0;
    // The control panel's Process button.
    virtual bool processEnabled() const = 0;
    virtual void EnableProcess(bool on) = 0;
    // The data link's lamp and status line ("Usable Steps = 2").
    struct DataStatus {
        Globals::linkstatus state = Globals::linkstatus::off;
        std::string text;
    };
    virtual DataStatus dataStatus() const = 0;
    virtual void setDataStatus(const DataStatus& status) = 0;
    // Step collection starts again from the live side (the live view's
    // restart, or the control panel's while no live view is open), then the
    // control panel follows the record's progress.
    virtual void initSteps() = 0;
    virtual void RTUpdate() = 0;
    // The control panel's restart of step collection, after a saved set-up.
    virtual void ResetSteps() = 0;

    // --- The control panel's set-up ---
    // The set-up lamp green and steady, and "Prosthesis Defined" beside it.
    virtual void prosthesisDefined() = 0;
    // A level was chosen: the green zone of the trial graphs is offered
    // again, its box showing the panel's stored choice.
    virtual void levelChosen() = 0;

    // --- The live view ---
    // Its angle indicator shows the stored angle correction again.
    virtual void refreshLiveAngle() = 0;

    // --- Sounds ---
    virtual void playChimes() = 0;
    virtual void beep() = 0;
};

} // namespace Setup
