/*
 * Packs one synthetic frame into 52 bytes. packFrame clamps the status and temperature bytes, then
 * fills five nine-byte groups through packGroup. It writes the gyroscope word high byte first and
 * computes the checksum last, because the checksum covers every byte written before it. The
 * helpers clamp each input, so no value can overflow its field.
 */
#include "synth/FramePacking.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Clamping to 0..4095 keeps each count within 12 bits, so the shifts in packGroup never spill into
// a neighbouring field.
unsigned count12(int c) { return static_cast<unsigned>(std::clamp(c, 0, kMaxCount)); }

uint8_t byteOf(unsigned v) { return static_cast<uint8_t>(v & 0xFFu); }

// Rounds to the nearest integer within [lo, hi]; nothing outside the range, and
// no undefined conversion, whatever the value.
long roundClamped(double v, long lo, long hi)
{
    if (std::isnan(v))
        return lo;
    if (v <= static_cast<double>(lo))
        return lo;
    if (v >= static_cast<double>(hi))
        return hi;
    return std::lround(v);
}

} // namespace

// Each 12-bit count is split across byte boundaries. For example, lr0 = 0xABC and ap0 = 0x123 give
// the bytes 0xAB, 0xC1 and 0x23.
std::array<uint8_t, 9> packGroup(const RawCounts& a, const RawCounts& b)
{
    const unsigned lr0 = count12(a.lr), ap0 = count12(a.ap), ax0 = count12(a.ax);
    const unsigned lr1 = count12(b.lr), ap1 = count12(b.ap), ax1 = count12(b.ax);
    return {
        byteOf(lr0 >> 4),
        byteOf(((lr0 & 0xFu) << 4) | (ap0 >> 8)),
        byteOf(ap0),
        byteOf(ax0 >> 4),
        byteOf(((ax0 & 0xFu) << 4) | (lr1 >> 8)),
        byteOf(lr1),
        byteOf(ap1 >> 4),
        byteOf(((ap1 & 0xFu) << 4) | (ax1 >> 8)),
        byteOf(ax1),
    };
}

uint8_t checksum(std::string_view frame)
{
    unsigned sum = 0;
    // The i + 1 < kFrameBytes bound stops before index 51, so the checksum byte never sums itself.
    // A shorter view sums only the bytes it has.
    for (std::size_t i = 0; i + 1 < kFrameBytes && i < frame.size(); ++i)
        sum += static_cast<unsigned char>(frame[i]);
    return byteOf(sum);
}

std::string packFrame(const FrameCounts& samples, int status, int temperature, int word)
{
    std::string frame(kFrameBytes, '\0');
    frame[2] = static_cast<char>(std::clamp(status, 0, 255));
    frame[3] = static_cast<char>(std::clamp(temperature, 0, 255));
    for (std::size_t g = 0; g < kSamplesPerFrame / 2; ++g) {
        const auto group = packGroup(samples[2 * g], samples[2 * g + 1]);
        for (std::size_t i = 0; i < group.size(); ++i)
            frame[4 + 9 * g + i] = static_cast<char>(group[i]);
    }
    const unsigned w = static_cast<unsigned>(std::clamp(word, 0, 0xFFFF));
    frame[49] = static_cast<char>(byteOf(w >> 8));
    frame[50] = static_cast<char>(byteOf(w));
    frame[51] = static_cast<char>(checksum(frame));
    return frame;
}

int statusByte(int batteryReading, bool checkButton)
{
    return std::clamp(batteryReading, 0, 127) | (checkButton ? 0x80 : 0);
}

int temperatureByte(double celsius)
{
    if (std::isnan(celsius))
        return 100;
    return static_cast<int>(roundClamped(celsius * 4.0, 0, 255));
}

int gyroWord(double degPerSec, int restCounts, PyramidOrientation orientation)
{
    const double sign = orientation == PyramidOrientation::up ? 1.0 : -1.0;
    // For example, 2.4 deg/s gives 100 counts, or -100 when the pyramid is mounted down.
    const double counts = std::isnan(degPerSec) ? 0.0 : degPerSec / kGyroDegPerSecPerCount * sign;
    const long reading = roundClamped(static_cast<double>(restCounts) + counts, -32767, 32768);
    // Negative readings wrap to two's complement, so -1 becomes 65535, and +32768 stays 0x8000.
    return static_cast<int>(reading < 0 ? reading + 65536 : reading);
}

} // namespace synth
