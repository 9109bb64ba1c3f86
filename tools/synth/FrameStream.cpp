#include "synth/FrameStream.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
constexpr double kMaxBattery = 127;
} // namespace

FrameStream::FrameStream(const Gait& gait, const Calibration& calibration, PyramidOrientation orientation)
    : client_(gait), calibration_(calibration), orientation_(orientation)
{
}

void FrameStream::setBatteryReading(double reading)
{
    battery_ = std::isnan(reading) ? 0.0 : std::clamp(reading, 0.0, kMaxBattery);
}

void FrameStream::setBatteryDrain(double readingsPerHour)
{
    drainPerHour_ = std::isfinite(readingsPerHour) ? std::max(0.0, readingsPerHour) : 0.0;
}

int FrameStream::batteryReading() const { return static_cast<int>(std::ceil(battery_)); }

std::string FrameStream::nextFrame()
{
    double seconds = 0;
    double rateSum = 0;
    bool clipped = false;
    for (std::size_t k = 0; k < kSamplesPerFrame; ++k) {
        const Loads l = client_.next();
        seconds += client_.sampleSeconds(); // of the gait that made this sample
        const Encoded e = encodeLoads(l, calibration_, orientation_);
        lastLoads_[k] = l;
        lastCounts_[k] = e.counts;
        clipped = clipped || e.clipped;
        rateSum += l.gyroDegPerSec;
    }
    lastClipped_ = clipped;

    // One gyroscope reading stands for the whole frame: the mean rate, which a
    // decoder integrating it over the ten samples turns into the heading the
    // client reached.
    const int word = gyroWord(rateSum / static_cast<double>(kSamplesPerFrame), gyroRest_, orientation_);
    const std::string frame =
        packFrame(lastCounts_, statusByte(batteryReading(), checkButton_), temperatureByte(temperature_), word);

    battery_ = std::max(0.0, battery_ - drainPerHour_ * seconds / 3600.0);
    streamSeconds_ += seconds;
    ++frames_;
    return frame;
}

} // namespace synth
