// Arbitrary bytes arriving on the serial port, read tick by tick through the
// frame reader into the live record, with a calibrated sensor and every
// display and spool path switched on.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/Clock.h"
#include "link/FrameReader.h"
#include "shell/Host.h"
#include "record/RecordObserver.h"
#include "record/SpoolStream.h"
#include "record/ZeroSource.h"
#include "record/cData.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

namespace {
class StepClock final : public Clock {
public:
    double microseconds() override { return now += 1000; }
    int64_t ticks() override { return static_cast<int64_t>(now * 60 / 1e6); }
    void wait(double) override {}
    double now = 0;
};
class NullSpool final : public SpoolStream {
public:
    void writeLine(const std::string& line) override { bytes += line.size(); }
    std::size_t bytes = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilentHost host;
    StepClock clock;
    NoZeroSource noZeroSource;
    cSensor sensor;
    sensor.LRMCal1 = 0.05;
    sensor.APMCal1 = 0.07;
    sensor.AXCal1 = 0.08;
    cMaster master;
    master.sampleTime = size % 2 ? 0.01 : 1.0;
    master.streaming = true;
    cPrefs prefs("/nonexistent", host);
    Globals::DAQmode mode = size % 3 ? Globals::DAQmode::collecting : Globals::DAQmode::spooling;
    RecordObserver observer;
    cData live(RecordContext{sensor, master, prefs, mode, host, clock, noZeroSource, &observer});
    live.trackgyro = true;
    live.doFirstCorrection = true;
    live.spoolTOS = std::make_shared<NullSpool>();

    // The input arrives in slices; each tick sees what has arrived and not yet been taken.
    std::string port;
    std::size_t fed = 0;
    while (fed < size || port.size() >= FrameReader::kMinimumWaiting) {
        const std::size_t slice = std::min<std::size_t>(size - fed, 97);
        port.append(reinterpret_cast<const char*>(data) + fed, slice);
        fed += slice;
        const auto tick = FrameReader::tick(port);
        for (const auto& e : tick.events)
            if (e.kind == FrameReader::Event::Kind::goodFrame)
                live.parseStream(std::string_view(port).substr(e.offset, 52), true);
        if (tick.consume == 0 && fed >= size)
            break;
        port.erase(0, tick.consume);
        if (live.StanceComplete == 6)
            live.init();
    }
    live.initincludelist();
    live.logsymmetry();
    live.CalcStepStats();
    return 0;
}
