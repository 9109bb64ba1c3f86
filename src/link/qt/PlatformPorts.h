#pragma once
// The serial ports the computer offers by system name ("/dev/ttyUSB0"),
// followed by the existing device paths named in KAVREN_PORTS
// (colon-separated), which the platform's list does not show
// (pseudo-terminals such as the device emulator's).

#include <string>
#include <vector>

std::vector<std::string> platformPortNames();
