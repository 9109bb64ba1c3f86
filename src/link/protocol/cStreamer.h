#pragma once
// The stream reader: while the master unit streams, each tick of its 100 ms
// timer cuts the bytes waiting on the port into frames (FrameReader), hands
// each good frame to the live record and keeps the data lamp and status
// current.
//
// A tick does nothing while the link is busy with an exchange, and stops at
// once when what it called stopped the stream (an alert, or exhausted
// batteries powering the master unit off): it then leaves the port alone.

#include <cstdint>

#include "shell/GlobalsEnums.h"

class Clock;
class LinkLamps;
class StreamTimer;
class cCom;
class cData;

class cStreamer {
public:
    static constexpr int kPeriodMs = 100;

    cStreamer(cCom& com, cData& live, LinkLamps& lamps, const Globals::DAQmode& datamode, Clock& clock,
              StreamTimer& timer);

    // Refresh the displays from the stream (the live view, the data lamp and
    // status). Frames are decoded either way.
    bool update = true;
    // Ticks (1/60 s) when the last frame was handed to the record; 0 after a stop.
    int64_t lastsampletime = 0;

    // The timer on (a tick every 100 ms) and off.
    void start();
    void stop();
    bool isActive() const;

    // One tick of the reader.
    void Event_Action();

private:
    cCom& com_;
    cData& live_;
    LinkLamps& lamps_;
    const Globals::DAQmode& datamode_;
    Clock& clock_;
    StreamTimer& timer_;
    uint64_t generation_ = 0; // changes with every start and stop
    bool inTick_ = false;
};
