#pragma once
// The master and sensor units of the device emulator (its protocol engine,
// tools/kavren-emulator) at the far end of a FakeSerialPort, on the port's
// stepped clock: the one model of the units that link tests talk to.
//
//   FakeClock clock;
//   FakeSerialPort port{clock};
//   EmulatedMaster device{port};
//   device.fault("noreply E9");     // as on the emulator's console
//   device.device.setBatteryLevel(0);

#include <string>
#include <string_view>

#include "kavren-emulator/Device.h"
#include "support/FakeSerialPort.h"

class EmulatedMaster final : public PortPeer {
public:
    explicit EmulatedMaster(FakeSerialPort& port, const emulator::DeviceConfig& config = {});
    ~EmulatedMaster() override;
    EmulatedMaster(const EmulatedMaster&) = delete;
    EmulatedMaster& operator=(const EmulatedMaster&) = delete;

    // Arms a named fault, written as after "fault" on the emulator's console
    // ("noreply E9", "late 500ms SD0", "value 0 B always"); a fault that does
    // not read throws std::invalid_argument with the reason.
    void fault(std::string_view words);
    void fault(const emulator::Fault& fault);
    // Writes bytes into the sensor unit's memory.
    void poke(uint32_t address, std::string_view bytes) { device.writeMemory(address, bytes); }
    // The port's clock, as the engine counts it.
    emulator::Micros now() const;

    emulator::Device device;

    // --- PortPeer ---
    void opened(int64_t nowUs) override { device.open(nowUs); }
    void closed(int64_t nowUs) override { device.close(nowUs); }
    void received(std::string_view bytes, int64_t nowUs) override { device.receive(bytes, nowUs); }
    std::string transmit(int64_t nowUs) override { return device.transmit(nowUs); }
    std::optional<int64_t> nextActivityUs() const override { return device.nextActivity(); }

private:
    FakeSerialPort& port_;
};
