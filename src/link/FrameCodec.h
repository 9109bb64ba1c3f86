#pragma once
// The 52-byte frame the master unit streams: two zero sync bytes, a status
// byte (bit 7 the Check button, bits 0 to 6 the battery reading), the sensor
// unit's temperature in quarter degrees, five groups of nine bytes each holding
// two samples of three 12-bit counts, a 16-bit gyroscope word (high byte
// first), and a checksum: the sum of bytes 1 to 51 modulo 256.
//
// Frames are raw bytes: std::string_view over the port's bytes, never text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace FrameCodec {

constexpr std::size_t kFrameSize = 52;
constexpr std::size_t kSamplesPerFrame = 10;
constexpr std::size_t kGroups = 5;
constexpr std::size_t kGroupSize = 9;

// Raw 12-bit counts of one sample (0 to 4095, mid-scale 2048).
struct RawSample {
    int lr = 0; // medial-lateral moment channel
    int ap = 0; // anterior-posterior moment channel
    int ax = 0; // axial force channel
    bool operator==(const RawSample&) const = default;
};

struct Frame {
    uint8_t status = 0;
    uint8_t temperature = 0;
    std::array<RawSample, kSamplesPerFrame> samples{};
    uint16_t gyroWord = 0;
    uint8_t checksum = 0;
};

// 1-based byte number where sample group g (0 to 4) starts: 9 g + 5.
constexpr std::size_t FramePairStringPosition(std::size_t group) { return 9 * group + 5; }

// The sum of the first 51 bytes of a frame, modulo 256 (bytes past the end count as 0).
uint8_t checksum(std::string_view frame);
// Whether a 52-byte frame carries the checksum of its first 51 bytes.
bool checksumOk(std::string_view frame);

// Unpacks the two samples of one nine-byte group.
void unpackGroup(std::string_view group9, RawSample& first, RawSample& second);

// Unpacks every field of a 52-byte frame; nothing when it is not 52 bytes.
// The checksum is not tested here.
std::optional<Frame> unpack(std::string_view frame);

// Fields of the status byte.
constexpr bool checkButton(uint8_t status) { return status >= 128; }
constexpr int batteryReading(uint8_t status) { return status % 128; }
// The sensor unit's temperature in degrees Celsius.
constexpr double temperatureC(uint8_t raw) { return raw * 0.25; }

} // namespace FrameCodec
