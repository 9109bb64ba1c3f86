#pragma once
// The device link as one piece: the serial link, the lamps' states, the
// sensor unit's and the master unit's operations and the stream reader,
// made on the objects the application shares and wired to each other.
//
//   DeviceLink link({port, clock, host, observer, prefs, master, sensor, live, datamode});
//   if (link.connectAndPowerOn()) ... start a trial

#include <functional>
#include <string>
#include <vector>

#include "shell/GlobalsEnums.h"
#include "link/protocol/LinkLamps.h"
#include "link/protocol/MasterLink.h"
#include "link/protocol/SensorLink.h"
#include "link/protocol/cCom.h"
#include "link/qt/cStreamer.h"

class Clock;
class Host;
class LinkObserver;
class SerialPort;
class cData;
class cMaster;
class cPrefs;
class cSensor;

// What the link works with. The port list and the spool reopener may be
// left empty: the link then offers only the saved port and reopens no spool file.
struct LinkParts {
    SerialPort& port;
    Clock& clock;
    Host& host;
    LinkObserver& observer;
    cPrefs& prefs;
    cMaster& master;
    cSensor& sensor;
    cData& live;
    Globals::DAQmode& datamode;
    cCom::PortSource ports = {};
    MasterLink::SpoolReopener reopenSpool = {};
};

class DeviceLink {
public:
    explicit DeviceLink(const LinkParts& parts);
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // The connection once the user is ready: "Connecting...", the port chosen
    // and opened, the master unit started, then powered on with the sensor
    // unit read. True when both are ready; the caller then starts a trial.
    bool connectAndPowerOn();

    LinkLamps lamps;
    cCom Bluetooth;
    SensorLink sensor;
    cStreamer streamer;
    MasterLink master;

private:
    LinkObserver& observer_;
};

// The serial ports the computer offers by system name ("/dev/ttyUSB0"),
// followed by the existing device paths named in KAVREN_PORTS
// (colon-separated), which the platform's list does not show (pseudo-terminals).
std::vector<std::string> availablePortNames();
