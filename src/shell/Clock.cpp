#include "shell/Clock.h"

#include <chrono>
#include <cmath>
#include <thread>

void busyWait(double ms, const std::function<double()>& nowMicroseconds,
              const std::function<void()>& hook)
{
    // Zero, negative and NaN waits return at once; an endless one is refused.
    if (!(ms > 0) || std::isinf(ms))
        return;
    const double end = nowMicroseconds() + ms * 1000.0;
    while (end > nowMicroseconds()) {
        if (hook)
            hook();
    }
}

namespace {
int64_t steadyMicros()
{
    using std::chrono::duration_cast;
    using std::chrono::steady_clock;
    return duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

double SteadyClock::microseconds() { return static_cast<double>(steadyMicros()); }

int64_t SteadyClock::ticks() { return steadyMicros() * 60 / 1000000; }

void SteadyClock::wait(double ms)
{
    // The pause between serial commands: keeps the caller (and so the event
    // loop) busy, but lets other processes run.
    busyWait(ms, [this] { return microseconds(); }, [] { std::this_thread::yield(); });
}
