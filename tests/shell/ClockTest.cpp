// The pauses of the computer's clock: they end when their time has passed,
// sleep rather than spin meanwhile, and say so while they run (the
// application shows its wait cursor).
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

#include "shell/Clock.h"

namespace {

// The CPU time this process has used, in milliseconds.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

TEST(Pause, SleepsTheTimeLeftUntilTheCounterReachesTheEnd)
{
    // A counter that moves only by the sleeps, and a sleeper that wakes a
    // third early, as a sleep may.
    double counter = 100;
    int readings = 0;
    std::vector<double> asked;
    auto now = [&] {
        ++readings;
        return counter;
    };
    auto sleep = [&](double us) {
        asked.push_back(us);
        counter += std::ceil(us * 2 / 3);
    };

    pauseFor(1, now, sleep); // from 100 to 1100
    EXPECT_EQ(asked, (std::vector<double>{1000, 333, 111, 37, 12, 4, 1}));
    EXPECT_GE(counter, 1100);
    EXPECT_EQ(readings, static_cast<int>(asked.size()) + 1);

    for (double ms : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        readings = 0;
        asked.clear();
        pauseFor(ms, now, sleep);
        EXPECT_EQ(readings, 0) << ms;
        EXPECT_TRUE(asked.empty()) << ms;
    }
}

TEST(SteadyClock, APauseSleepsInsteadOfSpinningACore)
{
    // A behaviour check, not a measure: a pause that spun would use about
    // as much CPU time as it lasts.
    SteadyClock clock;
    const double cpuBefore = processCpuMs();
    const double start = clock.microseconds();
    clock.wait(300);
    const double lastedMs = (clock.microseconds() - start) / 1000.0;
    const double cpuMs = processCpuMs() - cpuBefore;
    EXPECT_GE(lastedMs, 300);
    EXPECT_LT(cpuMs, lastedMs / 2) << "the pause used " << cpuMs << " ms of CPU in " << lastedMs << " ms";
}

TEST(SteadyClock, SaysWhileAPauseRuns)
{
    SteadyClock clock;
    std::vector<std::pair<bool, double>> said;
    clock.setPauseIndicator([&](bool pausing) { said.emplace_back(pausing, clock.microseconds()); });
    clock.wait(20);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_TRUE(said[0].first);
    EXPECT_FALSE(said[1].first);
    EXPECT_GE(said[1].second - said[0].second, 20000);

    // A pause of nothing says nothing.
    said.clear();
    for (double ms : {0.0, -1.0, std::nan("")})
        clock.wait(ms);
    EXPECT_TRUE(said.empty());
}
