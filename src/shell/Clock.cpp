/*
 * Runs pauses over a microsecond counter. pauseFor reads the counter and sleeps until the end time
 * is reached. SteadyClock feeds it the steady clock and a thread sleep, and tells its pause
 * indicator when the wait begins and ends.
 */
#include "shell/Clock.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {
// False for zero, negative and NaN, because every comparison with NaN is false, and for infinity,
// so neither pauseFor nor wait starts such a pause.
bool pauses(double ms) { return ms > 0 && !std::isinf(ms); }

int64_t steadyMicros()
{
    using std::chrono::duration_cast;
    using std::chrono::steady_clock;
    return duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

void pauseFor(double ms, const std::function<double()>& nowMicroseconds,
              const std::function<void(double)>& sleepMicroseconds)
{
    // Zero, negative and NaN waits return at once; an endless one is refused.
    if (!pauses(ms))
        return;
    const double start = nowMicroseconds();
    // The end is fixed once, so the loop below sleeps only the time still left: a 2.5 ms pause
    // starting at 1000 µs ends at 3500 µs.
    const double end = start + ms * 1000.0;
    for (double left = end - start; left > 0; left = end - nowMicroseconds())
        sleepMicroseconds(left);
}

double SteadyClock::microseconds() { return static_cast<double>(steadyMicros()); }

// Sixtieths from microseconds, multiplied before dividing so no precision is lost: 1,000,000 µs
// gives 60 ticks.
int64_t SteadyClock::ticks() { return steadyMicros() * 60 / 1000000; }

void SteadyClock::wait(double ms)
{
    if (!pauses(ms))
        return;
    if (indicator_)
        indicator_(true);
    pauseFor(ms, [this] { return microseconds(); }, [](double us) {
        // Rounded up so that a fraction of a microsecond left still sleeps, rather than sleeping
        // zero and looping without rest.
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(std::ceil(us))));
    });
    if (indicator_)
        indicator_(false);
}
