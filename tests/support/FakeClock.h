#pragma once
// A clock that moves only when told to. wait() moves it by the time asked,
// and tells `onWait` (when set) of each pause, so that a test can act at a
// chosen one.

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/Clock.h"

class FakeClock final : public Clock {
public:
    double microseconds() override { return now; }
    int64_t ticks() override { return static_cast<int64_t>(now * 60.0 / 1e6); }
    void wait(double ms) override
    {
        waits.push_back(ms);
        if (ms > 0 && std::isfinite(ms))
            now += ms * 1000.0;
        if (onWait)
            onWait(ms);
    }
    void advanceMs(double ms) { now += ms * 1000.0; }

    double now = 0;
    std::vector<double> waits;
    std::function<void(double ms)> onWait;
};
