#include "link/protocol/DeviceLink.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <cstdlib>

#include "link/LinkObserver.h"
#include "texts/LocalizationStrings.h"
#include "link/PortAliases.h"

DeviceLink::DeviceLink(const LinkParts& p)
    : lamps(p.observer, p.master, p.live),
      Bluetooth(p.port, p.clock, p.host, lamps, p.prefs, p.ports),
      sensor(Bluetooth, lamps, p.clock, p.host, p.sensor, p.live),
      streamer(Bluetooth, p.live, lamps, p.datamode, p.clock),
      master(Bluetooth, lamps, sensor, streamer, p.clock, p.host, p.prefs, p.master, p.live, p.datamode, p.reopenSpool),
      observer_(p.observer)
{
    streamer.onPortLost = [this] { master.portLost(); };
}

bool DeviceLink::connectAndPowerOn()
{
    lamps.setMasterLink(Globals::linkstatus::busy, LocalizationStrings::ConnectingStr());
    observer_.waitCursor(true);
    Bluetooth.initPort();
    bool up = Bluetooth.connect();
    if (up) {
        lamps.setMasterLink(Globals::linkstatus::ready, LocalizationStrings::BTConnectedStr());
        up = master.powerON();
    }
    observer_.waitCursor(false);
    return up;
}

std::vector<std::string> availablePortNames()
{
    std::vector<std::string> platform;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        platform.push_back(info.systemLocation().toStdString());
    const char* extra = std::getenv("KAVREN_PORTS");
    return PortList::gather(platform, extra ? extra : "", "",
                            [](const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); });
}
