#pragma once
// What a record being fed by the stream tells the windows, as frames arrive.
// Every call has an empty default, so a record without windows (a test, a tool)
// needs no observer at all.

#include <cstdint>

class RecordObserver {
public:
    virtual ~RecordObserver() = default;
    // The live view redraws from the current frame (only for a stream with
    // display updates on, from its third frame).
    virtual void liveRefresh() {}
    // The control panel refreshes the trial's progress from StanceComplete.
    virtual void RTUpdate() {}
    // The Check button of the master unit, pressed or not, on every frame.
    virtual void checkButton(bool /*pressed*/) {}
    // The battery level changed: the gauge repaints.
    virtual void batteryChanged() {}
    // A battery warning stage was newly reached (1 low, 2 very low,
    // 3 exhausted: the application powers the master unit off, then says so).
    virtual void batteryStage(int64_t /*stage*/) {}
    // A zero of the sensor unit was taken, or a new connection forgot the
    // last one: whatever says whether the figures are zeroed follows.
    virtual void zeroChanged() {}
};
