#pragma once
// The 52-byte frame the master unit streams, packed from the device's side.
//
//   byte  1, 2   sync, always 0x00 0x00
//   byte  3      status: bit 7 the Check button, bits 0 to 6 the battery reading
//   byte  4      the sensor unit's temperature in quarter degrees Celsius
//   bytes 5-49   five groups of nine bytes; group g holds samples 2g and 2g+1,
//                six 12-bit counts, most significant bits first, in the order
//                LR, AP, AX of the first sample, then LR, AP, AX of the second
//   bytes 50-51  the gyroscope word, high byte first
//   byte  52     checksum: the sum of bytes 1 to 51, modulo 256
//
// Frames are bytes in a std::string, never text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "synth/Types.h"

namespace synth {

constexpr std::size_t kFrameBytes = 52;
constexpr std::size_t kSamplesPerFrame = 10;
constexpr int kMidScale = 2048;
constexpr int kMaxCount = 4095;

// Degrees per second of one gyroscope count: the unit's scale.
constexpr double kGyroDegPerSecPerCount = 0.024;

// The ten samples of one frame.
using FrameCounts = std::array<RawCounts, kSamplesPerFrame>;

// Packs one frame. Counts are clamped to 0..4095, the status and temperature
// bytes to 0..255 and the gyroscope word to 0..65535, so whatever the caller
// passes, the frame is well formed and its checksum right.
std::string packFrame(const FrameCounts& samples, int status, int temperatureByte, int gyroWord);

// The nine bytes of one group: two samples.
std::array<uint8_t, 9> packGroup(const RawCounts& first, const RawCounts& second);

// The sum of the first 51 bytes, modulo 256 (missing bytes count as 0).
uint8_t checksum(std::string_view frame);

// The status byte: the battery reading clamped to 0..127, and bit 7 while the
// Check button is held.
int statusByte(int batteryReading, bool checkButton);

// The temperature byte for degrees Celsius, to the nearest quarter degree
// within 0 to 63.75; a temperature that is not a number reads 25 degrees.
int temperatureByte(double celsius);

// The gyroscope word for a rate in degrees per second, on top of the unit's
// reading at rest (counts). The unit's word is signed, but its top value
// 0x8000 is read as +32768, so the counts it can carry run from -32767 to
// +32768; a rate beyond that range is clamped to it. A pyramid mounted up
// counts positive for the rate a decoder reports positive; mounted down, the
// opposite.
int gyroWord(double degPerSec, int restCounts, PyramidOrientation orientation);

} // namespace synth
