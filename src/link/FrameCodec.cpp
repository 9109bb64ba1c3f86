/*
 * Checks and unpacks the master unit's 52-byte frames by fixed byte positions. The checksum counts
 * any byte past the end as zero, and unpack splits the five nine-byte groups into ten samples.
 */
#include "link/FrameCodec.h"

namespace FrameCodec {

namespace {
// A short view reads as zero bytes instead of going past its end.
unsigned byteAt(std::string_view s, std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; }
} // namespace

uint8_t checksum(std::string_view frame)
{
    unsigned sum = 0;
    // Sums indices 0 to 50 and keeps the low byte at each step: bytes totalling 300 give 44.
    for (std::size_t i = 0; i < kFrameSize - 1; ++i)
        sum = (sum + byteAt(frame, i)) & 0xFFu;
    return static_cast<uint8_t>(sum);
}

bool checksumOk(std::string_view frame)
{
    // The size is tested first, so a short view never passes on its zero padding.
    return frame.size() == kFrameSize && checksum(frame) == byteAt(frame, kFrameSize - 1);
}

void unpackGroup(std::string_view g, RawSample& first, RawSample& second)
{
    const unsigned b1 = byteAt(g, 0), b2 = byteAt(g, 1), b3 = byteAt(g, 2), b4 = byteAt(g, 3), b5 = byteAt(g, 4),
                   b6 = byteAt(g, 5), b7 = byteAt(g, 6), b8 = byteAt(g, 7), b9 = byteAt(g, 8);
    // Each 12-bit count takes a byte and a half: b1=0x12, b2=0x34, b3=0x56 give lr=0x123 and
    // ap=0x456.
    first.lr = static_cast<int>(b1 * 16 + b2 / 16);
    first.ap = static_cast<int>((b2 % 16) * 256 + b3);
    first.ax = static_cast<int>(b4 * 16 + b5 / 16);
    second.lr = static_cast<int>((b5 % 16) * 256 + b6);
    second.ap = static_cast<int>(b7 * 16 + b8 / 16);
    second.ax = static_cast<int>((b8 % 16) * 256 + b9);
}

std::optional<Frame> unpack(std::string_view bytes)
{
    if (bytes.size() != kFrameSize)
        return std::nullopt;
    Frame f;
    f.status = static_cast<uint8_t>(byteAt(bytes, 2));
    f.temperature = static_cast<uint8_t>(byteAt(bytes, 3));
    for (std::size_t g = 0; g < kGroups; ++g)
        unpackGroup(bytes.substr(FramePairStringPosition(g) - 1, kGroupSize), f.samples[2 * g], f.samples[2 * g + 1]);
    // Bytes 49 and 50 give the gyroscope word, high byte first.
    f.gyroWord = static_cast<uint16_t>(byteAt(bytes, 49) * 256 + byteAt(bytes, 50));
    f.checksum = static_cast<uint8_t>(byteAt(bytes, 51));
    return f;
}

} // namespace FrameCodec
