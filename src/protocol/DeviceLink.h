#pragma once
// The device link as the application builds it, in two parts so that every
// object gets all it works with when it is made:
//
// - CommandLink: the lamps' states, the serial link, the sensor unit's
//   readings and its directory of stored trials, made on the shared objects. It needs no record, and its
//   sensor link is the live record's zero source.
// - DeviceLink: the stream reader and the master unit's operations, made on
//   a CommandLink and the live record (which was made with that zero source).
//
//   CommandLink commands({port, clock, host, observer, prefs, master, sensor, ports});
//   cData live(RecordContext{sensor, master, prefs, datamode, host, clock, commands.sensor, &recordObserver});
//   DeviceLink link(commands, {live, streamTimer, datamode, reopenSpool});
//   Globals::initconnection(mode, lockout, steps);  // steps: a DeviceConnectionSteps on `link`
//   StoredTrials storage(commands, link, prefsFolder, askTrialName);

#include <filesystem>

#include "protocol/LinkLamps.h"
#include "protocol/MasterLink.h"
#include "protocol/SensorDirectory.h"
#include "protocol/SensorLink.h"
#include "protocol/SensorNotes.h"
#include "protocol/cCom.h"
#include "protocol/cStreamer.h"
#include "shell/GlobalsEnums.h"

class Clock;
class Host;
class LinkObserver;
class SerialPort;
class StreamTimer;
class cData;
class cMaster;
class cPrefs;
class cSensor;

// The shared objects the link works with. The port list may be left empty:
// the link then offers only the saved port when it is an existing device.
struct CommandParts {
    SerialPort& port;
    Clock& clock;
    Host& host;
    LinkObserver& observer;
    cPrefs& prefs;
    cMaster& master;
    cSensor& sensor;
    cCom::PortSource ports = {};
    // Where the notes of the sensor units' cells in doubt are kept
    // (SensorNotes); empty: in memory only.
    std::filesystem::path notesFolder = {};
};

class CommandLink {
public:
    explicit CommandLink(const CommandParts& parts);
    CommandLink(const CommandLink&) = delete;
    CommandLink& operator=(const CommandLink&) = delete;

    const CommandParts parts;
    LinkLamps lamps;
    cCom Bluetooth;
    SensorNotes notes;
    SensorLink sensor;
    SensorDirectory directory;
};

// What the stream adds: the live record it feeds, its timer, the data mode,
// and the reopening of a spool file (may be left empty: no spool file is
// reopened).
struct StreamParts {
    cData& live;
    StreamTimer& timer;
    Globals::DAQmode& datamode;
    MasterLink::SpoolReopener reopenSpool = {};
};

class DeviceLink {
public:
    DeviceLink(CommandLink& commands, const StreamParts& parts);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    LinkLamps& lamps;
    cCom& Bluetooth;
    SensorLink& sensor;
    cStreamer streamer;
    MasterLink master;
};
