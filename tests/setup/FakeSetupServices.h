#pragma once
// The application as the set-up window and its measurements see it: a master
// unit whose stream and laser keep their state as the real link does (both
// stop commands also set the laser), a data mode and a Process button, the
// restart of step collection on the live record, and a log of every call.

#include <string>
#include <vector>

#include "record/cData.h"
#include "setup/SetupServices.h"

class FakeSetupServices final : public Setup::SetupServices {
public:
    explicit FakeSetupServices(cData& live) : live_(live) {}

    Globals::linkstatus masterLink() const override { return master; }
    Globals::linkstatus sensorLink() const override { return sensor; }
    uint64_t connection() const override { return link; }
    bool isStreaming() const override { return streaming; }
    bool laserpowered() const override { return laser; }
    bool startData(bool update) override
    {
        log.push_back(update ? "startData true" : "startData false");
        // The link's gate: a unit that may not be used gets no stream.
        if (refuseStream)
            return false;
        streaming = true;
        return true;
    }
    void stopData(bool laserOn, bool wait) override
    {
        log.push_back(std::string("stopData ") + (laserOn ? "laser" : "dark") + (wait ? " wait" : ""));
        streaming = false;
        laser = laserOn;
    }
    void switchLaserON() override
    {
        if (laser)
            return;
        log.push_back("laser on");
        laser = true;
    }
    void switchLaserOFF() override
    {
        if (!laser)
            return;
        log.push_back("laser off");
        laser = false;
    }
    Globals::DAQmode datamode() const override { return mode; }
    void setdatamode(Globals::DAQmode m) override
    {
        log.push_back("mode " + std::to_string(static_cast<int>(m)));
        mode = m;
    }
    bool processEnabled() const override { return process; }
    void EnableProcess(bool on) override { process = on; }
    DataStatus dataStatus() const override { return data; }
    void setDataStatus(const DataStatus& status) override { data = status; }
    void initSteps() override
    {
        log.push_back("initSteps");
        process = false;
        if (mode != Globals::DAQmode::idle)
            mode = Globals::DAQmode::collecting;
        live_.init();
    }
    void RTUpdate() override { log.push_back("RTUpdate"); }
    void ResetSteps() override
    {
        log.push_back("ResetSteps");
        live_.init();
    }
    void prosthesisDefined() override { log.push_back("prosthesisDefined"); }
    void levelChosen() override { log.push_back("levelChosen"); }
    void refreshLiveAngle() override { log.push_back("refreshLiveAngle"); }
    void playChimes() override { log.push_back("chimes"); }
    void beep() override { log.push_back("beep"); }

    Globals::linkstatus master = Globals::linkstatus::ready;
    Globals::linkstatus sensor = Globals::linkstatus::ready;
    // The link's connection; 0: the link is down.
    uint64_t link = 1;
    bool streaming = false;
    // The link refuses every stream (a cell of the unit in doubt).
    bool refuseStream = false;
    bool laser = false;
    bool process = false;
    DataStatus data;
    Globals::DAQmode mode = Globals::DAQmode::collecting;
    std::vector<std::string> log;

private:
    cData& live_;
};
