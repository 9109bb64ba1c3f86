// Each alignment model on a trial of six recorded steps, from the record to
// the advice string.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "analysis/AlignmentAnalysis.h"
#include "shell/Clock.h"
#include "shell/GlobalsEnums.h"
#include "shell/Host.h"
#include "record/cData.h"
#include "record/ZeroSource.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

namespace {

// Six steps of a plausible walk: a heel-to-toe AP curve, a one-signed ML
// curve and a double-humped axial force, stance lengths varying a little.
class SixStepTrial {
public:
    // Fills six stances of growing length on the right side at the given amputation level.
    explicit SixStepTrial(Globals::amputationlevel level)
        : prefs("/nonexistent-bench-prefs", host),
          record(std::make_unique<cData>(RecordContext{sensor, master, prefs, datamode, host, clock, noZeroSource}))
    {
        constexpr double pi = std::numbers::pi;
        cData& r = *record;
        r.amplevel = level;
        r.ampside = Globals::amputationside::right;
        r.sensorHt = 30;
        r.StanceComplete = 6;
        for (std::size_t s = 1; s <= 6; ++s) {
            // Stance lengths grow by three samples a step: 87 for the first, 102 for the sixth.
            const int64_t stance = 84 + static_cast<int64_t>(s) * 3;
            r.STANCEindex[s] = stance;
            r.dataIndex[s] = {stance, 60};
            // Samples are indexed from 1, so p runs from 1/stance up to exactly 1 at the last
            // sample.
            for (int64_t n = 1; n <= stance; ++n) {
                const double p = static_cast<double>(n) / static_cast<double>(stance);
                const auto c = static_cast<std::size_t>(n);
                // Both pieces are zero at p = 0.37, so the AP curve is continuous: a dip to -14 at
                // p ≈ 0.185, then a rise to 63 at p = 0.685.
                r.APstepdata[s][c] = p < 0.37 ? -14 * std::sin(p / 0.37 * pi) : 63 * std::sin((p - 0.37) / 0.63 * pi);
                r.LRstepdata[s][c] = 6.9 * std::sin(p * pi);
                // The cosine factor is 0.5 at p = 0 and 0.5 and 1 at 0.25 and 0.75, so under the
                // sine envelope the force has two humps and dips to 35 at midstance.
                r.AXstepdata[s][c] = 70 * (0.75 + 0.25 * std::cos(p * 4 * pi - pi)) * std::sin(p * pi);
            }
            // 70 is the formula's amplitude; the curve itself peaks near 54.
            r.AXmax[s] = 70;
        }
        r.initincludelist();
    }

    SilentHost host;
    SteadyClock clock;
    NoZeroSource noZeroSource;
    cSensor sensor;
    cMaster master;
    cPrefs prefs;
    Globals::DAQmode datamode = Globals::DAQmode::idle;
    // Declared last, so it is built after every member its context names.
    std::unique_ptr<cData> record;
};

void runModel(benchmark::State& state, Globals::amputationlevel level)
{
    // The trial is built outside the loop, so only the analysis is timed.
    SixStepTrial trial(level);
    for (auto _ : state) {
        Analysis::AlignmentAnalysis a = Analysis::analyzeAlignment(*trial.record, trial.host);
        benchmark::DoNotOptimize(a.advice.data());
    }
}

void BM_TranstibialSixSteps(benchmark::State& state) { runModel(state, Globals::amputationlevel::transtibial); }
void BM_TransfemoralSixSteps(benchmark::State& state) { runModel(state, Globals::amputationlevel::transfemoral); }

void BM_ParseAdvice(benchmark::State& state)
{
    SixStepTrial trial(Globals::amputationlevel::transtibial);
    // The advice is produced once, untimed; each iteration parses the same string.
    const std::string advice = Analysis::analyzeTrial(*trial.record);
    for (auto _ : state) {
        Analysis::ParsedAdvice p = Analysis::parseAdvice(advice);
        benchmark::DoNotOptimize(p.third.text.data());
    }
}

BENCHMARK(BM_TranstibialSixSteps);
BENCHMARK(BM_TransfemoralSixSteps);
BENCHMARK(BM_ParseAdvice);

} // namespace
