#pragma once
// A serial port in memory, on a clock that moves only when told to.
//
// What arrives comes from a script (bytes due some milliseconds from now)
// or from a device attached at the far end (a PortPeer, such as the
// emulated master unit). A wait for bytes moves the clock to the next
// arrival (or by the whole wait when nothing comes), so a 1.5 s time-out
// costs no real time. Every byte written is kept, and each command (the text
// before a carriage return) is handed to `onCommand` as well as to the device.
//
// Faults: refuse to open (with a link code), stall the output, or vanish
// (the device goes away: the port reports "not found" and delivers nothing
// until it reappears and is opened again).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/SerialPort.h"
#include "support/FakeClock.h"

// The device at the other end of the line, driven by the port's clock
// (microseconds).
class PortPeer {
public:
    virtual ~PortPeer() = default;
    virtual void opened(int64_t nowUs) = 0;
    virtual void closed(int64_t nowUs) = 0;
    virtual void received(std::string_view bytes, int64_t nowUs) = 0;
    // The bytes that have reached the port by now.
    virtual std::string transmit(int64_t nowUs) = 0;
    // When transmit() may next have something (or the device has something
    // to do); nothing while it waits only for input.
    virtual std::optional<int64_t> nextActivityUs() const = 0;
};

class FakeSerialPort final : public SerialPort {
public:
    explicit FakeSerialPort(FakeClock& clock) : clock_(clock) {}

    // --- The device side ---
    // Bytes that arrive `afterMs` milliseconds from now, after any scheduled earlier.
    void arrive(std::string_view bytes, double afterMs = 0);
    // Each command written, without its carriage return.
    std::function<void(const std::string& command)> onCommand;
    // Called when the port opens (a scripted device sends its banner).
    std::function<void()> onOpen;
    // The device at the far end, when one is attached (not owned).
    PortPeer* peer = nullptr;
    // The device goes away: nothing more arrives and an open port reports 101.
    void vanish();
    // The device is there again: the next open works.
    void reappear();
    // Scripted bytes still to arrive.
    int pendingArrivals() const { return static_cast<int>(pending_.size()); }

    // --- Faults ---
    std::vector<std::string> devices; // when not empty, only these names open (others are not found)
    int openError = 0;                // open() fails with this link code
    bool stallOutput = false;         // written bytes never leave the port (they wait to be sent)

    // --- What happened ---
    std::string written;                // every byte written, in order
    std::vector<std::string> commands;  // every command, without its carriage return
    std::vector<double> commandTimesMs; // the clock when each command was written
    int opens = 0;
    int clears = 0;

    // --- SerialPort ---
    void setPortName(const std::string& name) override { name_ = name; }
    std::string portName() const override { return name_; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    void clear() override;
    std::string peekAll() override;
    std::string read(std::size_t count) override;
    std::string readAll() override;
    bool write(std::string_view bytes) override;
    bool waitForReadyRead(int ms) override;
    bool waitForBytesWritten(int ms) override;
    std::size_t bytesToWrite() const override { return unsent_; }
    int errorCode() const override { return error_; }
    void clearError() override;

    double nowMs() const { return clock_.now / 1000.0; }

private:
    struct Arrival {
        double atUs;
        std::string bytes;
    };
    int64_t nowUs() const;
    // Moves what has arrived by now into the received bytes; true when any did.
    bool deliverDue();
    // When something may next arrive.
    std::optional<double> nextArrivalUs() const;

    FakeClock& clock_;
    std::string name_;
    bool open_ = false;
    bool vanished_ = false;
    int error_ = 0;
    std::string received_;
    std::string partialLine_;
    std::vector<Arrival> pending_;
    std::size_t unsent_ = 0; // written while the output stalls
};
