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
    // A pause: returns when `ms` milliseconds have passed, having handled no
    // events (no timer can fire in the middle of an exchange with the unit).
    // Zero, negative and not-a-number waits return at once.
    virtual void wait(double ms) = 0;
};

// The pause itself, over any microsecond counter: reads the counter, and
// while the end is not reached asks `sleepMicroseconds` to sleep the time
// left and reads again (a sleep that wakes early just sleeps once more).
// Zero, negative, not-a-number and endless waits return without reading
// twice or sleeping.
void pauseFor(double ms, const std::function<double()>& nowMicroseconds,
              const std::function<void(double)>& sleepMicroseconds);

// The monotonic clock of the computer. Its pauses sleep: a connection's
// pauses between commands must not keep a core busy.
class SteadyClock final : public Clock {
public:
    double microseconds() override;
    int64_t ticks() override;
    void wait(double ms) override;

    // Told true as a pause begins and false as it ends (the application
    // shows its wait cursor meanwhile). A pause of nothing tells nothing.
    void setPauseIndicator(std::function<void(bool)> indicator) { indicator_ = std::move(indicator); }

private:
    std::function<void(bool)> indicator_;
};

// A clock that never moves: for decoding recorded bytes, where time plays no part.
class StoppedClock final : public Clock {
public:
    double microseconds() override { return 0; }
    int64_t ticks() override { return 0; }
    void wait(double) override {}
};
