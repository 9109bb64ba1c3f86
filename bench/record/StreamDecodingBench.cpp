// Decoding and step detection of a walk, through the frame reader, in frames
// per second. The master unit sends at most 15 frames a second (150 samples a
// second); the counter "x_real_time" says how many times faster that is.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shell/Clock.h"
#include "link/FrameReader.h"
#include "shell/Host.h"
#include "record/cData.h"
#include "record/ZeroSource.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"
#include "synth/FrameStream.h"
#include "synth/InverseCalibration.h"

namespace {

constexpr double kFastestFramesPerSecond = 15.0;

void BM_DecodeAndDetectWalk(benchmark::State& state)
{
    // One minute of walking at 150 samples a second, as the port would hold it.
    synth::Gait gait;
    gait.sampleSeconds = 1.0 / 150;
    const synth::Calibration cal = synth::typicalCalibration();
    synth::FrameStream stream(gait, cal, synth::PyramidOrientation::down);
    stream.client().walk();
    std::string port;
    const int frames = 60 * 15;
    for (int i = 0; i < frames; ++i)
        port += stream.nextFrame();

    SilentHost host;
    StoppedClock clock;
    NoZeroSource noZeroSource;
    cSensor sensor;
    sensor.LRMCal1 = cal.lrSlope;
    sensor.APMCal1 = cal.apSlope;
    sensor.AXCal1 = cal.axSlope;
    cMaster master;
    master.sampleTime = gait.sampleSeconds;
    master.streaming = true;
    cPrefs prefs("/nonexistent", host);
    Globals::DAQmode mode = Globals::DAQmode::collecting;
    cData live(RecordContext{sensor, master, prefs, mode, host, clock, noZeroSource});

    int64_t decoded = 0;
    for (auto _ : state) {
        // Ticks that each find four frames and a part of the next waiting.
        std::string_view rest(port);
        while (rest.size() >= FrameReader::kMinimumWaiting) {
            const std::string_view waiting = rest.substr(0, std::min<std::size_t>(rest.size(), 4 * 52 + 30));
            const auto tick = FrameReader::tick(waiting);
            for (const auto& e : tick.events) {
                if (e.kind == FrameReader::Event::Kind::goodFrame) {
                    live.parseStream(waiting.substr(e.offset, 52), true);
                    ++decoded;
                }
            }
            if (live.StanceComplete == 6)
                live.init();
            rest.remove_prefix(tick.consume);
        }
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(decoded) / kFastestFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeAndDetectWalk)->Unit(benchmark::kMillisecond);

} // namespace
