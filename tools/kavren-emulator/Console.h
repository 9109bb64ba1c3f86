#pragma once
// The commands a tester types on the emulator's standard input while it runs:
// what the client does, the buttons of the master unit, the battery, and the
// faults.

#include <string>
#include <string_view>

#include "kavren-emulator/Device.h"

namespace emulator {

struct ConsoleResult {
    std::string reply; // one line for standard output, without its line end
    bool quit = false;
    bool hangup = false; // the program closes the pseudo-terminal and opens a new one
};

ConsoleResult runConsoleCommand(Device& device, std::string_view line, Micros now);

} // namespace emulator
