// Frame packing from the device's side, against frames written out by hand
// from the frame's layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include "DecoderFormulas.h"
#include "synth/FramePacking.h"

namespace {

using synth::FrameCounts;
using synth::RawCounts;

// Each int becomes one char, so values 0 to 255 give that byte.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

std::string repeat(const std::string& part, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += part;
    return s;
}

// 2048, the count calibrate() treats as zero, on every channel; each group of these packs to 80 08
// 00 80 08 00 80 08 00.
FrameCounts allMidScale()
{
    FrameCounts c;
    c.fill(RawCounts{2048, 2048, 2048});
    return c;
}

TEST(FramePacking, GroupOfTheLayoutExample)
{
    // Two samples' six 12-bit counts are laid out nibble after nibble: lr, ap, ax of the first
    // sample, then of the second.
    const auto group = synth::packGroup({0x123, 0x456, 0x789}, {0xABC, 0xDEF, 0x012});
    const std::array<uint8_t, 9> expected{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x12};
    EXPECT_EQ(group, expected);
}

TEST(FramePacking, ExampleGroupLandsAtItsBytesWithTheRightChecksum)
{
    FrameCounts c = allMidScale();
    // Samples 4 and 5 make up group 2.
    c[4] = {0x123, 0x456, 0x789};
    c[5] = {0xABC, 0xDEF, 0x012};
    const std::string mid = bytes({0x80, 0x08, 0x00, 0x80, 0x08, 0x00, 0x80, 0x08, 0x00});
    // Group 2 starts at byte 23. Checksum: four mid-scale groups (4 x 408) and
    // the example group (1098) make 2730, which is 0xAA modulo 256.
    const std::string expected = bytes({0x00, 0x00, 0x00, 0x00}) + mid + mid +
                                 bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x12}) + mid + mid +
                                 bytes({0x00, 0x00, 0xAA});
    // The last three arguments are the status byte, the temperature byte and the gyroscope word.
    EXPECT_EQ(synth::packFrame(c, 0, 0, 0), expected);
}

TEST(FramePacking, FrameOfAllOnesCarriesChecksum0x31)
{
    // Bytes 3 to 51 all 0x01: the groups' bytes 01 01 01 ... hold the counts
    // 0x010, 0x101, 0x010 and 0x101, 0x010, 0x101.
    FrameCounts c;
    // Pairs of samples alternate between the two counts that put 01 01 01 into a group's bytes.
    for (std::size_t i = 0; i < c.size(); i += 2) {
        c[i] = {0x010, 0x101, 0x010};
        c[i + 1] = {0x101, 0x010, 0x101};
    }
    const std::string expected = bytes({0x00, 0x00}) + std::string(49, '\x01') + bytes({0x31});
    // The status byte, the temperature byte and both gyroscope bytes are also 0x01, so bytes 3 to
    // 51 sum to 49, which is 0x31.
    EXPECT_EQ(synth::packFrame(c, 0x01, 0x01, 0x0101), expected);
}

TEST(FramePacking, MidScaleFrameAtTwentyFiveDegrees)
{
    const std::string expected = bytes({0x00, 0x00, 0x64, 0x64}) +
                                 repeat(bytes({0x80, 0x08, 0x00, 0x80, 0x08, 0x00, 0x80, 0x08, 0x00}), 5) +
                                 bytes({0x00, 0x00, 0xC0});
    // 25 °C is 100 quarter degrees; 100 + 100 + 5 × 408 = 2240, which is 0xC0 modulo 256.
    EXPECT_EQ(synth::packFrame(allMidScale(), 0x64, synth::temperatureByte(25.0), 0), expected);
}

TEST(FramePacking, GyroWordIsHighByteFirst)
{
    // The gyroscope word occupies bytes 50 and 51, at indices 49 and 50.
    const std::string frame = synth::packFrame(allMidScale(), 0, 0, 0x8001);
    EXPECT_EQ(static_cast<unsigned char>(frame[49]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(frame[50]), 0x01);
}

TEST(FramePacking, CountsSurviveTheLayoutTable)
{
    // A spread of counts, every nibble boundary and both ends of the scale.
    uint32_t x = 12345;
    // A linear congruential generator with a fixed seed, so each run packs the same counts; bits 8
    // and up are taken modulo 4096.
    auto nextCount = [&x] {
        x = x * 1103515245u + 12345u;
        return static_cast<int>((x >> 8) % 4096);
    };
    for (int round = 0; round < 50; ++round) {
        FrameCounts c;
        for (auto& s : c)
            s = {nextCount(), nextCount(), nextCount()};
        // Puts both ends of the scale in the first and last samples.
        c[0] = {0, 4095, 0};
        c[9] = {4095, 0, 4095};
        const std::string frame = synth::packFrame(c, 0, 0, 0);
        ASSERT_EQ(frame.size(), 52u);
        EXPECT_EQ(decoder::unpack(frame), c);
        EXPECT_EQ(frame[0], '\0');
        EXPECT_EQ(frame[1], '\0');
        EXPECT_EQ(static_cast<uint8_t>(frame[51]), synth::checksum(frame));
    }
}

TEST(FramePacking, OutOfRangeFieldsAreClampedNotWrapped)
{
    FrameCounts c = allMidScale();
    // -5 clamps to 0, while 5000 and 4096 clamp to 4095; the int extremes below clamp the same
    // way.
    c[0] = {-5, 5000, 4096};
    c[1] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0};
    // Status 300 clamps to 255, temperature -1 to 0, and gyroscope 70000 to 0xFFFF.
    const std::string frame = synth::packFrame(c, 300, -1, 70000);
    const FrameCounts back = decoder::unpack(frame);
    EXPECT_EQ(back[0], (RawCounts{0, 4095, 4095}));
    EXPECT_EQ(back[1], (RawCounts{0, 4095, 0}));
    EXPECT_EQ(static_cast<unsigned char>(frame[2]), 255);
    EXPECT_EQ(static_cast<unsigned char>(frame[3]), 0);
    EXPECT_EQ(static_cast<unsigned char>(frame[49]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(frame[50]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(frame[51]), synth::checksum(frame));
}

TEST(FramePacking, StatusByteCarriesBatteryAndButton)
{
    struct Case {
        int battery;
        bool button;
        int expected;
    };
    // The battery fills the low 7 bits, clamped to 0 to 127, and the button sets bit 7; 50 with
    // the button gives 0x32 + 0x80 = 0xB2.
    const Case cases[] = {
        {0, false, 0x00},   {127, false, 0x7F}, {0, true, 0x80},  {127, true, 0xFF},
        {50, true, 0xB2},   {85, false, 0x55},  {200, false, 0x7F}, // a reading beyond 7 bits never sets the button bit
        {-5, true, 0x80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(synth::statusByte(c.battery, c.button), c.expected) << c.battery << " " << c.button;
}

TEST(FramePacking, TemperatureInQuarterDegrees)
{
    struct Case {
        double celsius;
        int expected;
    };
    // Degrees × 4 is rounded to the nearest integer (25.1 gives 100.4, so 100; 25.2 gives 100.8,
    // so 101) and clamped to 0 to 255; NaN gives 100, the value for 25 °C.
    const Case cases[] = {
        {25.0, 100}, {0.0, 0},   {63.75, 255}, {25.1, 100}, {25.2, 101},
        {70.0, 255}, {-3.0, 0},  {std::numeric_limits<double>::quiet_NaN(), 100},
        {std::numeric_limits<double>::infinity(), 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(synth::temperatureByte(c.celsius), c.expected) << c.celsius;
}

// The application reads the word w as r = w - 65536 when w is above 32768, and
// the rate as 0.024 x (r - rest) x Upness (+1 up, -1 down).
TEST(FramePacking, GyroWordForARate)
{
    using synth::PyramidOrientation;
    struct Case {
        double degPerSec;
        int rest;
        PyramidOrientation orientation;
        int expected;
    };
    // The word is rate / 0.024, negated for a downward pyramid, plus the rest reading; for 24 °/s
    // with rest -20 that is 1000 - 20 = 980, and a NaN rate leaves just the rest.
    const Case cases[] = {
        {2.4, 0, PyramidOrientation::up, 100},
        {2.4, 0, PyramidOrientation::down, 0xFF9C},   // -100
        {-0.024, 0, PyramidOrientation::up, 0xFFFF},  // -1
        {0, 500, PyramidOrientation::up, 500},
        {0, -500, PyramidOrientation::down, 0xFE0C},  // the rest reading is the unit's own
        {24, -20, PyramidOrientation::up, 980},
        {1e9, 0, PyramidOrientation::up, 0x8000},     // +32768, the top the word can carry
        {-1e9, 0, PyramidOrientation::up, 0x8001},    // -32767: 0x8000 would read +32768
        {std::numeric_limits<double>::quiet_NaN(), 7, PyramidOrientation::up, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(synth::gyroWord(c.degPerSec, c.rest, c.orientation), c.expected) << c.degPerSec;
}

} // namespace
