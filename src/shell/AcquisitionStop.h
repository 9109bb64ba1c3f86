#pragma once
// What an alert stops before it shows its message: the control panel is
// paused, the master unit's stream stopped and any continuous recording
// ended. The control panel implements it and hands it to the application's
// Host; until then an alert shows its message and stops nothing.

#include <stdexcept>

class AcquisitionStop {
public:
    virtual ~AcquisitionStop() = default;
    // The control panel's pause button shows pressed and its play button released.
    virtual void pauseControlPanel() = 0;
    // The stream timer stops and the master unit is told to stop streaming,
    // keeping its laser as it is.
    virtual void stopStream() = 0;
    // Step collection starts afresh, the data mode becomes collecting steps,
    // and an open continuous-recording file is closed.
    virtual void stopSpooling() = 0;
};

// Thrown by an AcquisitionStop when an object it must act on is missing; the
// alert reports it as "Error: Object not defined." and still shows its message.
struct ObjectNotDefined : std::runtime_error {
    ObjectNotDefined() : std::runtime_error("Object not defined") {}
};
