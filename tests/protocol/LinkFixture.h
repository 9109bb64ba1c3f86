#pragma once
// The device link on fakes: the emulated master and sensor units behind an
// in-memory port on a stepped clock, the shared objects the link works with,
// a recording observer and a stream timer the test fires. Each test makes
// its own, so nothing leaks from one to the next.
//
//   LinkFixture f;
//   ASSERT_TRUE(f.connect());   // the connection start, as the application runs it
//   f.port.commands   // every command the link sent
//   f.observer.calls  // every lamp, sound and button change
//   f.device.fault("noreply T");

#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "BatteryForwarder.h"
#include "HeadlessConnection.h"
#include "kavren-emulator/Faults.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "protocol/DeviceLink.h"
#include "record/cData.h"
#include "shell/cPrefs.h"
#include "support/EmulatedMaster.h"
#include "support/FakeClock.h"
#include "support/FakeHost.h"
#include "support/FakeSerialPort.h"
#include "support/FakeStreamTimer.h"
#include "support/RecordingLinkObserver.h"

using Strings = std::vector<std::string>;

// A fault aimed at one whole command, such as "K28 6" (whose blank the
// console's words cannot carry).
inline emulator::Fault aimedAt(emulator::FaultKind kind, std::string_view command, int times = 1)
{
    emulator::Fault f;
    f.kind = kind;
    f.command = emulator::parseCommand(command).kind;
    f.commandText = std::string(command);
    f.remaining = times;
    return f;
}

// The unit answers `command` (every command of that kind) with `value` as
// its value, `times` times (negative: always): valueFor("T", "31.25", -1).
inline emulator::Fault valueFor(std::string_view command, std::string value, int times = 1)
{
    emulator::Fault f = aimedAt(emulator::FaultKind::value, command, times);
    f.commandText.clear();
    f.value = std::move(value);
    return f;
}

class LinkFixture {
public:
    static constexpr const char* kPort = "/dev/ttyKVR0";

    // `notesFolder`: where the notes of the sensor units' cells in doubt are
    // kept (a second fixture on the same folder is the application run again).
    explicit LinkFixture(const emulator::DeviceConfig& config = {}, const std::filesystem::path& notesFolder = {})
        : device(port, config),
          commands(CommandParts{port, clock, host, observer, prefs, master, sensor, [this] { return platformPorts; },
                                notesFolder}),
          live(RecordContext{sensor, master, prefs, datamode, host, clock, commands.sensor, &recordObserver}),
          link(commands, StreamParts{live, timer, datamode, [this](cData& record) {
                                                      ++spoolReopens;
                                                      return reopenSpool ? reopenSpool(record) : std::string();
                                                  }})
    {
        prefs.pPortname = kPort;
        recordObserver.master = &link.master;
    }

    // The connection start over the link, as the application runs it: true
    // when the master and the sensor unit came up and a trial would start.
    bool connect() { return HeadlessConnection::run(link); }
    // Connects and powers on; the calls and commands of the connection are
    // then forgotten, so a test sees only what follows.
    bool connected()
    {
        const bool up = connect();
        forget();
        return up;
    }
    void forget()
    {
        port.commands.clear();
        port.commandTimesMs.clear();
        observer.calls.clear();
        host.messages.clear();
        clock.waits.clear();
    }
    // From now on only what the test scripts arrives: the emulated units
    // are taken off the line.
    void scriptOnly() { port.peer = nullptr; }
    // The stream reader's ticks for `ms` of stepped time (the clock moves
    // 100 ms before each), while its timer runs.
    void stream(double ms)
    {
        for (double t = 0; t < ms && timer.isActive(); t += cStreamer::kPeriodMs) {
            clock.advanceMs(cStreamer::kPeriodMs);
            timer.fire();
        }
    }

    Strings sent() const { return port.commands; }
    double waited() const { return std::accumulate(clock.waits.begin(), clock.waits.end(), 0.0); }
    Strings boxes() const
    {
        Strings out;
        for (const auto& m : host.messages)
            if (m.kind == "box")
                out.push_back(m.text);
        return out;
    }

    FakeClock clock;
    FakeHost host;
    FakeSerialPort port{clock};
    EmulatedMaster device;
    RecordingLinkObserver observer;
    cPrefs prefs{"/nonexistent-prefs-folder", host};
    cMaster master;
    cSensor sensor;
    Globals::DAQmode datamode = Globals::DAQmode::idle;
    BatteryForwarder recordObserver;
    std::vector<std::string> platformPorts{kPort};
    int spoolReopens = 0;
    // What a start of the stream does with the spool file (none: nothing).
    std::function<std::string(cData&)> reopenSpool;
    FakeStreamTimer timer;
    CommandLink commands;
    cData live;
    DeviceLink link;
};
