#pragma once
// The stream reader's timer, fired by the test: fire() runs the tick once
// when the timer is on, and every start and stop is counted.

#include <functional>

#include "link/StreamTimer.h"

class FakeStreamTimer final : public StreamTimer {
public:
    void start(int ms, std::function<void()> tick) override
    {
        periodMs = ms;
        tick_ = std::move(tick);
        active_ = true;
        ++starts;
    }
    void stop() override
    {
        active_ = false;
        ++stops;
    }
    bool isActive() const override { return active_; }

    // One tick, as the event loop would run it; false when the timer is off.
    bool fire()
    {
        if (!active_ || !tick_)
            return false;
        const auto tick = tick_;
        tick();
        return true;
    }

    int periodMs = 0;
    int starts = 0;
    int stops = 0;

private:
    std::function<void()> tick_;
    bool active_ = false;
};
