/*
 * Checks the frame codec against hand-built bytes. A nine-byte group splits into two triples of
 * 12-bit counts, and the checksum is the byte sum of the first 51 bytes. A 52-byte frame unpacks
 * into status, temperature, ten samples, gyro word and checksum, and the status byte holds a
 * button bit and a battery reading.
 */
#include <gtest/gtest.h>

#include "FrameBytes.h"
#include "link/FrameCodec.h"

using FrameCodec::RawSample;

TEST(FrameCodec, UnpacksAGroupMostSignificantBitsFirst)
{
    RawSample a, b;
    // Counts are read nibble by nibble in order: 12 34 56 gives 0x123 and 0x456, so nine bytes
    // yield six counts.
    FrameCodec::unpackGroup(bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x12}), a, b);
    EXPECT_EQ(a, (RawSample{0x123, 0x456, 0x789}));
    EXPECT_EQ(b, (RawSample{0xABC, 0xDEF, 0x012}));
    FrameCodec::unpackGroup(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), a, b);
    EXPECT_EQ(a, (RawSample{4095, 4095, 4095}));
    EXPECT_EQ(b, (RawSample{4095, 4095, 4095}));
}

TEST(FrameCodec, ChecksumIsTheSumOfTheFirst51BytesModulo256)
{
    // Two zero bytes and 49 ones make 51 bytes summing to 49, that is 0x31, which the 52nd byte
    // then carries.
    std::string ones = bytes({0, 0});
    ones += std::string(49, '\x01');
    ones += '\x31';
    EXPECT_EQ(FrameCodec::checksum(ones), 0x31);
    EXPECT_TRUE(FrameCodec::checksumOk(ones));
    ones.back() = '\x32';
    EXPECT_FALSE(FrameCodec::checksumOk(ones));
    EXPECT_TRUE(FrameCodec::checksumOk(midScaleFrame()));
    EXPECT_FALSE(FrameCodec::checksumOk(midScaleFrame().substr(0, 51))) << "a short frame is never good";
}

TEST(FrameCodec, UnpacksEveryFieldOfAFrame)
{
    const auto f = FrameCodec::unpack(midScaleFrame());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->status, 0x64);
    EXPECT_EQ(FrameCodec::temperatureC(f->temperature), 25.0);
    for (const auto& s : f->samples)
        EXPECT_EQ(s, (RawSample{2048, 2048, 2048}));
    EXPECT_EQ(f->gyroWord, 0);
    EXPECT_EQ(f->checksum, 0xC0);

    // Button pressed with battery 50, groups alternating two samples, gyro 0xFFFF.
    std::string g = bytes({0x00, 0x00, 0xB2, 0x64});
    for (int i = 0; i < 5; ++i)
        g += bytes({0xBE, 0x88, 0x00, 0x86, 0x4B, 0xE8, 0x80, 0x07, 0x9C});
    g += bytes({0xFF, 0xFF, 0x00});
    // The last byte is 0x00 while the first 51 bytes sum to 0xBE modulo 256, yet unpack still
    // returns a frame, so it does not test the checksum.
    const auto h = FrameCodec::unpack(g);
    ASSERT_TRUE(h);
    EXPECT_TRUE(FrameCodec::checkButton(h->status));
    EXPECT_EQ(FrameCodec::batteryReading(h->status), 50);
    EXPECT_EQ(h->samples[0], (RawSample{3048, 2048, 2148}));
    EXPECT_EQ(h->samples[1], (RawSample{3048, 2048, 1948}));
    EXPECT_EQ(h->samples[9], (RawSample{3048, 2048, 1948}));
    EXPECT_EQ(h->gyroWord, 0xFFFF);

    EXPECT_FALSE(FrameCodec::unpack(midScaleFrame() + "x"));
    EXPECT_FALSE(FrameCodec::unpack(""));
}

TEST(FrameCodec, StatusByteCarriesButtonAndBattery)
{
    // The top bit is the button and the low seven bits are the battery reading: 0xB2 above is 0x80
    // plus 50.
    EXPECT_TRUE(FrameCodec::checkButton(0x80));
    EXPECT_EQ(FrameCodec::batteryReading(0x80), 0);
    EXPECT_FALSE(FrameCodec::checkButton(0x7F));
    EXPECT_EQ(FrameCodec::batteryReading(0x7F), 127);
    EXPECT_EQ(FrameCodec::FramePairStringPosition(0), 5u);
    EXPECT_EQ(FrameCodec::FramePairStringPosition(4), 41u);
}
