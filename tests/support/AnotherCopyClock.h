#pragma once
// A clock for a copy of Kavren that waits for a lock another copy holds: its
// first pause lets that other copy act (finish its own write, let the lock
// go), as the other copy would while this one waits. Time stands still; the
// pauses asked for are added up.
//
//   AnotherCopyClock clock;
//   clock.during = [&] { otherCopy.finish(); };
//   SharedFile shared(file, &clock);   // its wait runs `during` once

#include <cstdint>
#include <functional>
#include <utility>

#include "shell/Clock.h"

class AnotherCopyClock final : public Clock {
public:
    double microseconds() override { return 0; }
    int64_t ticks() override { return 0; }
    void wait(double ms) override
    {
        waited += ms;
        if (auto act = std::exchange(during, nullptr))
            act();
    }

    std::function<void()> during;
    double waited = 0;
};
