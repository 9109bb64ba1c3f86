#pragma once
// A synthetic client (tools/synth) streamed into a live record through the
// application's frame reader, as the master unit and the stream timer deliver
// it: every 100 ms the frames due arrive on the port, the reader takes what it
// can and the record decodes the good frames. Tests that use it link
// kavren_synth.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "link/FrameReader.h"
#include "support/RecordFixture.h"
#include "synth/FrameStream.h"

class SynthStreaming : public RecordFixture {
public:
    // The client's gait on a sensor unit of that calibration, mounted that
    // way, sampled at `rate`; the live record is set up for the client (its
    // side, level, weight, orientation) and the cadence setting is the gait's
    // stance time.
    SynthStreaming(const synth::Gait& gait, const synth::Calibration& calibration,
                   synth::PyramidOrientation orientation, Globals::rate rate)
        : stream(gait, calibration, orientation)
    {
        prefs.pCadence = gait.stanceSeconds;
        master.setSampleRate(rate);
        master.streaming = true;
        sensor.LRMCal1 = calibration.lrSlope;
        sensor.APMCal1 = calibration.apSlope;
        sensor.AXCal1 = calibration.axSlope;
        sensor.skew = calibration.skew;
        live = &record();
        live->Porientation = orientation == synth::PyramidOrientation::up ? Globals::pyramidorientation::up
                                                                           : Globals::pyramidorientation::down;
        live->ampside = gait.side == synth::Side::left ? Globals::amputationside::left
                                                       : Globals::amputationside::right;
        live->amplevel = gait.level == synth::AmputationLevel::transfemoral ? Globals::amputationlevel::transfemoral
                                                                            : Globals::amputationlevel::transtibial;
        live->bodywt = gait.bodyWeightKg;
    }

    // Streams `ticks` ticks of the stream timer.
    void runTicks(int ticks)
    {
        for (int t = 0; t < ticks; ++t) {
            clock.advanceMs(100);
            elapsed += 0.1;
            while (streamed + stream.frameSeconds() <= elapsed + 1e-9) {
                port += stream.nextFrame();
                streamed += stream.frameSeconds();
                sent.insert(sent.end(), stream.lastLoads().begin(), stream.lastLoads().end());
            }
            const FrameReader::Tick tick = FrameReader::tick(port);
            for (const FrameReader::Event& e : tick.events) {
                if (e.kind == FrameReader::Event::Kind::goodFrame) {
                    live->parseStream(std::string_view(port).substr(e.offset, 52), true);
                    ++decoded;
                } else {
                    ++dropped;
                }
            }
            port.erase(0, tick.consume);
        }
    }
    // Streams for `seconds`, to the nearest tick.
    void run(double seconds) { runTicks(static_cast<int>(std::lround(seconds / 0.1))); }

    synth::FrameStream stream;
    cData* live = nullptr;

    std::string port;               // bytes waiting on the port
    std::vector<synth::Loads> sent; // every sample streamed, in order
    double elapsed = 0, streamed = 0;
    int decoded = 0, dropped = 0;
};
