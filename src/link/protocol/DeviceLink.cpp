/*
 * Builds the link objects from shared parts and runs the first connection. CommandLink makes the
 * lamps, the serial link, the sensor operations and the directory operations, each handed those
 * made before it. DeviceLink reuses a CommandLink's lamps, serial link and sensor, and adds the
 * stream reader and the master link.
 */
#include "link/protocol/DeviceLink.h"

#include "link/LinkObserver.h"
#include "texts/LocalizationStrings.h"

CommandLink::CommandLink(const CommandParts& p)
    : parts(p),
      lamps(p.observer, p.master),
      Bluetooth(p.port, p.clock, p.host, lamps, p.prefs, p.master, p.ports),
      sensor(Bluetooth, lamps, p.clock, p.host, p.sensor),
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
}

bool DeviceLink::connectAndPowerOn()
{
    lamps.setMasterLink(Globals::linkstatus::busy, LocalizationStrings::ConnectingStr());
    lamps.observer().waitCursor(true);
    Bluetooth.initPort();
    bool up = Bluetooth.connect();
    if (up) {
        lamps.setMasterLink(Globals::linkstatus::ready, LocalizationStrings::BTConnectedStr());
        // The result becomes powerON's, so true needs both the connection and the power-on. A
        // failed connection skips both the ready lamp and the power-on, and the wait cursor is
        // cleared either way.
        up = master.powerON();
    }
    lamps.observer().waitCursor(false);
    return up;
}
