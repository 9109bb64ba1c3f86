#pragma once
// Time, for the core: the core reads no clock of its own.

#include <cstdint>
#include <functional>

class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since an arbitrary start (the platform's counter since boot).
    virtual double microseconds() = 0;
    // Sixtieths of a second since the same start.
    virtual int64_t ticks() = 0;
    // Busy wait: returns when `ms` milliseconds have passed; handles no events.
    // Zero, negative and not-a-number waits return at once.
    virtual void wait(double ms) = 0;
};

// The busy wait itself, over any microsecond counter: reads the counter, and
// while the end is not reached gives `hook` a turn and reads again. Zero,
// negative and not-a-number waits return without reading twice or calling the hook.
void busyWait(double ms, const std::function<double()>& nowMicroseconds,
              const std::function<void()>& hook);

// The monotonic clock of the computer.
class SteadyClock final : public Clock {
public:
    double microseconds() override;
    int64_t ticks() override;
    void wait(double ms) override;
};

// A clock that never moves: for decoding recorded bytes, where time plays no part.
class StoppedClock final : public Clock {
public:
    double microseconds() override { return 0; }
    int64_t ticks() override { return 0; }
    void wait(double) override {}
};
