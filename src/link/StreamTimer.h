#pragma once
// The stream reader's timer, as the link uses it: while it runs it calls the
// tick it was started with, every period, from the event loop (never in the
// middle of another operation). The application puts a QTimer behind it
// (link/qt/QtStreamTimer); link tests fire the ticks themselves.

#include <functional>

class StreamTimer {
public:
    virtual ~StreamTimer() = default;
    // Calls `tick` every `periodMs` milliseconds from now on; a running timer
    // starts over with the new tick.
    virtual void start(int periodMs, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};
