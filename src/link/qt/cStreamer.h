#pragma once
// The stream reader: a 100 ms timer that, while the master unit streams,
// cuts the bytes waiting on the port into frames (FrameReader), hands each
// good frame to the live record and keeps the data lamp and status current.
//
// A tick does nothing while the link is busy with an exchange, and stops at
// once when what it called stopped the stream (an alert, or exhausted
// batteries powering the master unit off): it then leaves the port alone.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "shell/GlobalsEnums.h"

class Clock;
class LinkLamps;
class SerialPort;
class cCom;
class cData;

class cStreamer : public QObject {
    Q_OBJECT
public:
    cStreamer(cCom& com, cData& live, LinkLamps& lamps, const Globals::DAQmode& datamode, Clock& clock,
              QObject* parent = nullptr);

    // Refresh the displays from the stream (the live view, the data lamp and
    // status). Frames are decoded either way.
    bool update = true;
    // Ticks (1/60 s) when the last frame was handed to the record; 0 after a stop.
    int64_t lastsampletime = 0;

    // The timer on (repeating every 100 ms) and off.
    void start();
    void stop();
    bool isActive() const { return timer_.isActive(); }

    // Called when the tick finds that the port has gone away while streaming.
    std::function<void()> onPortLost;

public slots:
    // One tick of the reader.
    void Event_Action();

private:
    QTimer timer_;
    cCom& com_;
    cData& live_;
    LinkLamps& lamps_;
    const Globals::DAQmode& datamode_;
    Clock& clock_;
    uint64_t generation_ = 0; // changes with every start and stop
    bool inTick_ = false;
};
