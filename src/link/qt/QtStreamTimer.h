#pragma once
// The stream reader's timer on the event loop: a QTimer that calls the tick
// it was started with.

#include <QTimer>

#include <functional>

#include "link/StreamTimer.h"

class QtStreamTimer final : public StreamTimer {
public:
    QtStreamTimer();

    void start(int periodMs, std::function<void()> tick) override;
    void stop() override;
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> tick_;
};
