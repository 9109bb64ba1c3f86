#pragma once
// Record files of the synthetic client (tools/synth): a walk streamed into a
// live record through the frame reader until it holds six steps, completed as
// the control panel's Process completes a recording, and written as a binary
// record of version 5. Every gait gives a record of its own, so a folder of
// them is a folder of different trials, not copies of one. Tests and
// benchmarks that use it link kavren_synth and kavren_trialview_core.

#include <cstdint>
#include <optional>
#include <string>

#include "files/RecordCodec.h"
#include "support/SynthStreaming.h"
#include "synth/InverseCalibration.h"
#include "trialview/HandOver.h"

namespace SynthRecords {

// A gait of its own for every n: body weight, stance and swing times, side,
// level and lean all vary.
inline synth::Gait variedGait(int64_t n)
{
    synth::Gait g;
    g.bodyWeightKg = 50.0 + static_cast<double>((n * 7) % 61);
    g.stanceSeconds = 0.70 + 0.05 * static_cast<double>(n % 5);
    g.swingSeconds = 0.50 + 0.05 * static_cast<double>((n / 5) % 3);
    g.side = n % 2 == 0 ? synth::Side::right : synth::Side::left;
    g.level = (n / 2) % 4 == 3 ? synth::AmputationLevel::transfemoral : synth::AmputationLevel::transtibial;
    g.alignment.sagittalCm = 0.5 * static_cast<double>((n % 9) - 4);
    g.alignment.coronalCm = 0.5 * static_cast<double>(((n / 3) % 7) - 3);
    return g;
}

// A client of `gait` walking until the live record holds six steps.
class SixStepWalk : public SynthStreaming {
public:
    explicit SixStepWalk(const synth::Gait& gait)
        : SynthStreaming(gait, synth::typicalCalibration(), synth::PyramidOrientation::down, Globals::rate::r100Hz)
    {
        stream.client().walk();
        for (int t = 0; t < 2000 && live->StanceComplete < 6; ++t)
            runTicks(1);
    }
};

// The binary record (version 5) of the walk of `gait`, recorded at `when`
// (seconds since 1904) for client `id`; nothing when the walk did not give six steps.
inline std::optional<std::string> sixStepRecord(const synth::Gait& gait, double when, const std::string& id)
{
    SixStepWalk w(gait);
    if (w.live->StanceComplete != 6)
        return std::nullopt;
    w.live->id = id;
    HandOver::completeLiveRecord(*w.live, when);
    int64_t rows = 0;
    return RecordCodec::encodeBinary5(*w.live, rows);
}

} // namespace SynthRecords
