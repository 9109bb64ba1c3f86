/*
 * Forwards each device-side connection step to the link's lamps, serial link or master unit
 * operations, returning their results unchanged.
 */
#include "protocol/DeviceConnectionSteps.h"

#include "protocol/DeviceLink.h"

void DeviceConnectionSteps::setMasterLink(Globals::linkstatus state, const std::string& text)
{
    link_.lamps.setMasterLink(state, text);
}

bool DeviceConnectionSteps::initPort() { return link_.Bluetooth.initPort(); }

bool DeviceConnectionSteps::connect() { return link_.Bluetooth.connect(); }

bool DeviceConnectionSteps::powerON() { return link_.master.powerON(); }
