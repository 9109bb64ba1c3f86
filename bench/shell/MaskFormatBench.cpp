// The mask formatter, which writes every number of every text record and
// spool line: the cost of one number under the masks the files use, and of
// the rare number whose digits run long (the largest double, 309 integer
// digits).
#include <benchmark/benchmark.h>

#include <array>
#include <cfloat>
#include <cstddef>

#include "shell/MaskFormat.h"

namespace {

// Moments and forces of a walking trial, as a sample row holds them.
constexpr std::array<double, 8> kSamples = {12.34, -45.6, 0.04, 789.25, -0.04, 101.5, -3.21, 55.55};

void formatSamples(benchmark::State& state, const char* mask)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Globals::USformat(kSamples[i], mask));
        i = (i + 1) % kSamples.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void formatOne(benchmark::State& state, double value, const char* mask)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Globals::USformat(value, mask));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(formatSamples, sample_field, "+0.0");
BENCHMARK_CAPTURE(formatSamples, time_field, "0.00");
BENCHMARK_CAPTURE(formatOne, calibration, 0.0123456, "+0.0000");
BENCHMARK_CAPTURE(formatOne, percent, 0.4567, "0%");
BENCHMARK_CAPTURE(formatOne, largest_double, DBL_MAX, "0");
BENCHMARK_CAPTURE(formatOne, largest_double_two_decimals, -DBL_MAX, "+0.00");
