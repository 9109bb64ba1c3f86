/*
 * Collects Qt's serial ports by system location and hands them, with KAVREN_PORTS (empty when
 * unset), to PortList::gather, with PortList::deviceExists as the check.
 */
#include "link/qt/PlatformPorts.h"

#include <QSerialPortInfo>

#include <cstdlib>

#include "link/PortAliases.h"

std::vector<std::string> platformPortNames()
{
    std::vector<std::string> platform;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        platform.push_back(info.systemLocation().toStdString());
    const char* extra = std::getenv("KAVREN_PORTS");
    return PortList::gather(platform, extra ? extra : "", "", PortList::deviceExists);
}
