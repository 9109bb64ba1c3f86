/*
 * Ties an emulated device to a fake port as its peer for the object's lifetime, reads the port's
 * clock in whole microseconds, and arms faults given as console words or parsed values.
 */
#include "support/EmulatedMaster.h"

#include <cmath>
#include <stdexcept>

#include "kavren-emulator/Faults.h"

EmulatedMaster::EmulatedMaster(FakeSerialPort& port, const emulator::DeviceConfig& config)
    : device(config), port_(port)
{
    port_.peer = this;
}

EmulatedMaster::~EmulatedMaster()
{
    // Detaches only while still the port's peer, so a later peer is kept.
    if (port_.peer == this)
        port_.peer = nullptr;
}

emulator::Micros EmulatedMaster::now() const
{
    // Rounds down: 1.2345 ms becomes 1234 microseconds.
    return static_cast<emulator::Micros>(std::floor(port_.nowMs() * 1000.0));
}

void EmulatedMaster::fault(std::string_view words)
{
    std::string why;
    const auto f = emulator::parseFault(words, &why);
    if (!f)
        throw std::invalid_argument("fault \"" + std::string(words) + "\": " + why);
    fault(*f);
}

void EmulatedMaster::fault(const emulator::Fault& f) { device.arm(f, now()); }
