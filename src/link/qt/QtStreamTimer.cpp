#include "link/qt/QtStreamTimer.h"

QtStreamTimer::QtStreamTimer()
{
    timer_.setSingleShot(false);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        // A copy: the tick may start the timer again with another tick.
        if (const auto tick = tick_)
            tick();
    });
}

void QtStreamTimer::start(int periodMs, std::function<void()> tick)
{
    tick_ = std::move(tick);
    timer_.start(periodMs);
}

void QtStreamTimer::stop() { timer_.stop(); }
