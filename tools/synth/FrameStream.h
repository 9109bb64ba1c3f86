#pragma once
// The master unit's stream of a synthetic client: every call gives the next
// 52-byte frame, made of the client's next ten samples encoded through the
// sensor unit's calibration, the battery reading, the Check button, the
// temperature and one gyroscope reading.
//
// A device emulator streams in real time by sending one frame every
// frameSeconds(); the client inside can be told to stand, walk or lift its
// foot between frames, and the battery drains with stream time.

#include <array>
#include <cstdint>
#include <string>

#include "synth/Client.h"
#include "synth/FramePacking.h"
#include "synth/InverseCalibration.h"
#include "synth/Types.h"

namespace synth {

class FrameStream {
public:
    FrameStream(const Gait& gait, const Calibration& calibration, PyramidOrientation orientation);

    Client& client() { return client_; }
    const Client& client() const { return client_; }

    const Calibration& calibration() const { return calibration_; }
    void setCalibration(const Calibration& calibration) { calibration_ = calibration; }
    PyramidOrientation orientation() const { return orientation_; }
    void setOrientation(PyramidOrientation orientation) { orientation_ = orientation; }

    // The next frame: ten samples of the client.
    std::string nextFrame();

    // Seconds of stream one frame covers at the client's present sample rate.
    double frameSeconds() const { return static_cast<double>(kSamplesPerFrame) * client_.sampleSeconds(); }

    // The battery reading the status byte carries (0 to 127; clamped), 100 at
    // first, which every master unit reads as full or nearly so. It falls by
    // `readingsPerHour` for every hour of stream time, down to 0; the frame
    // carries the reading rounded up, so it shows 0 only when the battery is
    // flat. See Battery.h for the readings of a charge level.
    void setBatteryReading(double reading);
    void setBatteryDrain(double readingsPerHour);
    int batteryReading() const;

    // The Check button, held down until released.
    void setCheckButton(bool pressed) { checkButton_ = pressed; }
    bool checkButton() const { return checkButton_; }

    // The sensor unit's temperature, degrees Celsius (0 to 63.75 in the frame).
    void setTemperature(double celsius) { temperature_ = celsius; }
    double temperature() const { return temperature_; }

    // The gyroscope's reading at rest, counts: what the application's gyroscope
    // zeroing must learn. 0 by default.
    void setGyroRest(int counts) { gyroRest_ = counts; }

    // The loads of the last frame's ten samples, as a correct decoder must
    // read them; the gyroscope rate of each sample is the client's, while the
    // frame carries their mean.
    const std::array<Loads, kSamplesPerFrame>& lastLoads() const { return lastLoads_; }
    // The counts of the last frame.
    const FrameCounts& lastCounts() const { return lastCounts_; }
    // Whether a count of the last frame had to be clamped (the calibration
    // cannot carry the load).
    bool lastFrameClipped() const { return lastClipped_; }

    uint64_t framesSent() const { return frames_; }
    double streamSeconds() const { return streamSeconds_; }

private:
    Client client_;
    Calibration calibration_;
    PyramidOrientation orientation_;
    double battery_ = 100;
    double drainPerHour_ = 0;
    bool checkButton_ = false;
    double temperature_ = 25;
    int gyroRest_ = 0;
    std::array<Loads, kSamplesPerFrame> lastLoads_{};
    FrameCounts lastCounts_{};
    bool lastClipped_ = false;
    uint64_t frames_ = 0;
    double streamSeconds_ = 0;
};

} // namespace synth
