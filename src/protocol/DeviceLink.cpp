/*
 * Builds the link's objects in declaration order, each from references to objects built before it,
 * and connects the serial link's loss handler to the master unit's operations.
 */
#include "protocol/DeviceLink.h"

CommandLink::CommandLink(const CommandParts& p)
    : parts(p),
      lamps(p.observer, p.master),
      Bluetooth(p.port, p.clock, p.host, lamps, p.prefs, p.master, p.ports),
      notes(p.notesFolder, &p.clock),
      sensor(Bluetooth, lamps, p.clock, p.host, p.sensor, notes),
      directory(Bluetooth, lamps, p.host, p.sensor)
{
}

DeviceLink::DeviceLink(CommandLink& c, const StreamParts& s)
    : lamps(c.lamps),
      Bluetooth(c.Bluetooth),
      sensor(c.sensor),
      streamer(c.Bluetooth, s.live, c.lamps, s.datamode, c.parts.clock, s.timer),
      master(c.Bluetooth, c.lamps, c.sensor, streamer, c.parts.clock, c.parts.host, c.parts.prefs, c.parts.master,
             s.live, s.datamode, s.reopenSpool)
{
    // A lost link ends continuous recording.
    Bluetooth.onLinkLost = [this] { return master.linkLost(); };
}

// The serial link belongs to the CommandLink and may outlive this object, while its handler
// captures this.
DeviceLink::~DeviceLink() { Bluetooth.onLinkLost = nullptr; }
