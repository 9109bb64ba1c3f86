#pragma once
// The stream reader: while the master unit streams, each tick of its 100 ms
// timer cuts the bytes waiting on the port into frames (FrameReader), hands
// each good frame to the live record and keeps the data lamp and status
// current.
//
// A tick does nothing while the link is busy with an exchange, and stops at
// once when what it called stopped the stream (an alert, or exhausted
// batteries powering the master unit off): it then leaves the port alone.
//
// A stream that falls silent (no good frame for four frames' time, and a
// second more for the first frame after a start) turns the data lamp to
// "No Data", busy, so that the figures left standing are not taken for
// current ones; the first good frame after it puts back what the lamp
// showed before, and the frames then keep it current as usual. A port that
// goes away takes the loss's path as before.

#include <cstdint>
#include <string>

#include "shell/GlobalsEnums.h"

class Clock;
class LinkLamps;
class StreamTimer;
class cCom;
class cData;

class cStreamer {
public:
    static constexpr int kPeriodMs = 100;
    // How many frames' time without a good frame makes the stream silent.
    static constexpr double kSilentFrames = 4;
    static constexpr const char* kNoDataText = "No Data";

    cStreamer(cCom& com, cData& live, LinkLamps& lamps, const Globals::DAQmode& datamode, Clock& clock,
              StreamTimer& timer);

    // Refresh the displays from the stream (the live view, the data lamp and
    // status). Frames are decoded either way.
    bool update = true;
    // Ticks (1/60 s) when the last frame was handed to the record; 0 after a stop.
    int64_t lastsampletime = 0;

    // The timer on (a tick every 100 ms) and off. Stopping leaves no lamp
    // showing the stream as live: a data lamp green with the steps counted,
    // or "No Data", turns to "Data Stopped" (and starting again, to "Data
    // Starting"). The observer is told each time the reader starts or stops.
    void start();
    void stop();
    bool isActive() const;

    // One tick of the reader.
    void Event_Action();

private:
    // The time a stream may go without a good frame before it is silent, in
    // microseconds: four frames at the master unit's sample rate (ten
    // samples a frame), and never less than three ticks of the reader.
    double silenceLimitUs() const;
    void noteSilence();
    void endSilence();

    cCom& com_;
    cData& live_;
    LinkLamps& lamps_;
    const Globals::DAQmode& datamode_;
    Clock& clock_;
    StreamTimer& timer_;
    uint64_t generation_ = 0; // changes with every start and stop
    bool inTick_ = false;
    // Microseconds of the last good frame, or of the start when none came since.
    double lastFrameUs_ = 0;
    bool framed_ = false; // a good frame came since the start
    bool silent_ = false;
    // What the data lamp showed before the stream fell silent.
    Globals::linkstatus beforeSilence_ = Globals::linkstatus::off;
    std::string textBeforeSilence_;
};
