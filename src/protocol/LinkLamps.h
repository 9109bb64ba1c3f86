#pragma once
// The master, sensor and data link states: 0 off, 1 busy, 2 ready, 4 error.
// The link stores them here, so that what it decides (power-on succeeds only
// when the master and the sensor unit are both ready) never depends on a
// window; every change is passed on to the control panel through the observer.

#include <string>

#include "shell/GlobalsEnums.h"

class LinkObserver;
class cMaster;

class LinkLamps {
public:
    LinkLamps(LinkObserver& observer, cMaster& master);

    // Stores the state and shows the text. Master 0 and 4 (off, error) clear
    // the battery level, whose gauge then repaints empty.
    void setMasterLink(Globals::linkstatus state, const std::string& text);
    void setSensorLink(Globals::linkstatus state, const std::string& text);
    void setDataLink(Globals::linkstatus state, const std::string& text);
    // The data lamp goes yellow without a change of the data link's state.
    void dataLampWarning();

    Globals::linkstatus getMasterLink() const { return master_; }
    Globals::linkstatus getSensorLink() const { return sensor_; }
    Globals::linkstatus getDataLink() const { return data_; }
    const std::string& masterText() const { return masterText_; }
    const std::string& sensorText() const { return sensorText_; }
    const std::string& dataText() const { return dataText_; }

    LinkObserver& observer() { return observer_; }

private:
    LinkObserver& observer_;
    cMaster& masterUnit_;
    Globals::linkstatus master_ = Globals::linkstatus::off;
    Globals::linkstatus sensor_ = Globals::linkstatus::off;
    Globals::linkstatus data_ = Globals::linkstatus::off;
    std::string masterText_, sensorText_, dataText_;
};
