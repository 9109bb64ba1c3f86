// The sensor unit's memory image: where each value lies, how calibration texts
// read back, and how trials are placed in the directory.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "kavren-emulator/SensorMemory.h"

namespace emulator {
namespace {

// Reads count bytes from address as a string, so expected contents can be written as byte
// literals, high byte first.
std::string bytesAt(const SensorMemory& m, uint32_t address, uint32_t count) { return m.read(address, count); }

TEST(StandardImage, IdentityOffsetsAndTemperatureLieWhereTheApplicationReadsThem)
{
    SensorSetup s;
    s.serial = 300;
    s.lrOffset = 2000;
    s.apOffset = 65535;
    s.axOffset = 0x1234;
    s.referenceTemperature = 25.5;
    s.temperatureCoefficient = 0x24;
    const SensorMemory m = SensorMemory::standard(s);
    // lrOffset 2000 is 0x07D0, stored high byte first at 0x00. apOffset follows at 0x02 and
    // axOffset lies at 0x06, leaving 0x04 erased.
    EXPECT_EQ(bytesAt(m, 0x00, 2), "\x07\xD0");
    EXPECT_EQ(bytesAt(m, 0x02, 2), "\xFF\xFF");
    EXPECT_EQ(bytesAt(m, 0x06, 2), "\x12\x34");
    // 25.5 × 256 = 6528 = 0x1980.
    EXPECT_EQ(bytesAt(m, 0x08, 2), "\x19\x80"); // 25.5 degrees in 8.8
    EXPECT_EQ(m.at(0x0A), 0x24);
    EXPECT_EQ(m.at(0x0F), 2);
    EXPECT_EQ(m.at(0x10), 3);
    EXPECT_EQ(m.at(0x11), 7);
    // The serial 300 is 0x012C, stored at 0x12.
    EXPECT_EQ(bytesAt(m, 0x12, 2), std::string("\x01\x2C", 2));
    // Bytes that hold nothing read as erased memory.
    EXPECT_EQ(m.at(0x04), 0xFF);
    EXPECT_EQ(m.at(0x0B), 0xFF);
    EXPECT_EQ(m.at(kMemoryBytes - 1), 0xFF);
    EXPECT_EQ(m.image().size(), kMemoryBytes);
}

struct LayoutCase {
    int model;
    uint32_t lr, ap, ax, skew;
};

class CalibrationLayout : public ::testing::TestWithParam<LayoutCase> {};

// Each slope is written as a seven-byte text at the model's address and reads back through
// readCalibrationText to the same value.
TEST_P(CalibrationLayout, TextsOfEachModelLieAtItsAddressesAndReadBackAsTheSlopes)
{
    const LayoutCase& c = GetParam();
    SensorSetup s;
    s.model = c.model;
    s.lrSlope = 0.05;
    s.apSlope = -0.0021;
    s.axSlope = 0.1;
    s.skew = 0.01234;
    const SensorMemory m = SensorMemory::standard(s);
    EXPECT_EQ(m.at(0x0F), c.model);
    EXPECT_EQ(bytesAt(m, c.lr, 7), "0.05000");
    EXPECT_EQ(bytesAt(m, c.ap, 7), "-0.0021");
    EXPECT_EQ(bytesAt(m, c.ax, 7), "0.10000");
    EXPECT_EQ(bytesAt(m, c.skew, 7), "0.01234");
    EXPECT_DOUBLE_EQ(readCalibrationText(bytesAt(m, c.ap, 7)), -0.0021);
}

// Model 2 keeps its four texts ten bytes apart from 0x14. Models 1 and 3 share another layout,
// with the skew at 0x1C and the axial text at 0x50.
INSTANTIATE_TEST_SUITE_P(Models, CalibrationLayout,
                         ::testing::Values(LayoutCase{2, 0x14, 0x1E, 0x28, 0x32}, LayoutCase{1, 0x14, 0x32, 0x50, 0x1C},
                                           LayoutCase{3, 0x14, 0x32, 0x50, 0x1C}));

// A default setup is model 2 with a count of 0. With erasedDirectory the count byte is left at
// 0xFF and reads as 255, and a model-1 image also reads 255 there.
TEST(StandardImage, OnlyAModelTwoUnitKeepsADirectory)
{
    SensorSetup s;
    EXPECT_EQ(SensorMemory::standard(s).trialCount(), 0);
    s.erasedDirectory = true;
    EXPECT_EQ(SensorMemory::standard(s).trialCount(), 255);
    s.model = 1;
    s.erasedDirectory = false;
    // The model-1 axial text begins right after the count byte.
    const SensorMemory m = SensorMemory::standard(s);
    EXPECT_EQ(m.trialCount(), 255);
    EXPECT_EQ(bytesAt(m, 0x50, 7), "0.10000");
}

TEST(CalibrationText, WritesTheMostDecimalsThatFitInSevenBytes)
{
    EXPECT_EQ(calibrationText(0.05), "0.05000");
    EXPECT_EQ(calibrationText(-0.0021), "-0.0021");
    EXPECT_EQ(calibrationText(12.5), "12.5000");
    EXPECT_EQ(calibrationText(0), "0.00000");
    EXPECT_EQ(calibrationText(1234567), "1234567");
    EXPECT_EQ(calibrationText(-123456), "-123456");
    EXPECT_FALSE(calibrationText(12345678));
    EXPECT_FALSE(calibrationText(std::numeric_limits<double>::quiet_NaN()));
}

// Reading stops at the first byte that cannot continue the number. Trailing blanks are ignored,
// and text or erased bytes with no leading number give 0.
TEST(CalibrationText, ReadsTheLeadingNumberOrZero)
{
    EXPECT_DOUBLE_EQ(readCalibrationText("0.01234"), 0.01234);
    EXPECT_DOUBLE_EQ(readCalibrationText("12     "), 12);
    EXPECT_DOUBLE_EQ(readCalibrationText("abcdefg"), 0);
    EXPECT_DOUBLE_EQ(readCalibrationText("\xFF\xFF\xFF\xFF\xFF\xFF\xFF"), 0);
}

TEST(Directory, TrialsArePlacedAsTheApplicationPlacesThem)
{
    // The first trial starts at 1000. Each later one starts 255 bytes past the end of the one
    // before: 1000 + 5000 + 255 = 6255.
    SensorMemory m = SensorMemory::standard(SensorSetup{});
    const std::string first(5000, 'a');
    const std::string second = "Kavren\r\nSecond trial     1/2/25\r\n";
    ASSERT_TRUE(m.appendTrial(first));
    ASSERT_TRUE(m.appendTrial(second));
    EXPECT_EQ(m.trialCount(), 2);
    EXPECT_EQ(m.entry(0).start, 1000u);
    EXPECT_EQ(m.entry(0).length, 5000u);
    EXPECT_EQ(m.entry(1).start, 6255u);
    EXPECT_EQ(m.entry(1).length, second.size());
    // The entry bytes, high bytes first.
    EXPECT_EQ(bytesAt(m, 0x50, 5), std::string("\x00\x03\xE8\x13\x88", 5));
    EXPECT_EQ(m.trialText(1), second);
    // The gap after each text stays erased.
    EXPECT_EQ(m.at(6000), 0xFF);
}

TEST(Directory, AnErasedCountIsAnEmptyDirectory)
{
    SensorSetup s;
    s.erasedDirectory = true;
    SensorMemory m = SensorMemory::standard(s);
    ASSERT_TRUE(m.appendTrial("text"));
    EXPECT_EQ(m.trialCount(), 1);
    EXPECT_EQ(m.entry(0).start, 1000u);
}

// An empty text is refused, and so is a length over 65535, which does not fit the two-byte length.
// A first trial of 65535 bytes ends at 66534, so the second starts at 66535 + 255 = 66790 and may
// end exactly at kTrialLimit. A refused append leaves the count unchanged.
TEST(Directory, RefusesWhatDoesNotFit)
{
    std::string error;
    SensorMemory m = SensorMemory::standard(SensorSetup{});
    EXPECT_FALSE(m.appendTrial("", &error));
    EXPECT_FALSE(m.appendTrial(std::string(65536, 'x'), &error));
    // Exactly up to the last address is accepted, one byte more is not.
    SensorMemory full = m;
    ASSERT_TRUE(full.appendTrial(std::string(65535, 'x')));       // 1000 .. 66534
    ASSERT_TRUE(full.appendTrial(std::string(kTrialLimit - 66790, 'y'))); // starts at 66790
    EXPECT_EQ(full.entry(1).start + full.entry(1).length, kTrialLimit);
    SensorMemory over = m;
    ASSERT_TRUE(over.appendTrial(std::string(65535, 'x')));
    EXPECT_FALSE(over.appendTrial(std::string(kTrialLimit - 66790 + 1, 'y'), &error));
    EXPECT_EQ(over.trialCount(), 1);
    EXPECT_FALSE(error.empty());
}

// The directory takes at most kMaxDirectoryEntries trials. The refused append leaves the count at
// that limit.
TEST(Directory, RefusesBeyondTheRoomForEntries)
{
    SensorMemory m = SensorMemory::standard(SensorSetup{});
    for (int i = 0; i < kMaxDirectoryEntries; ++i)
        ASSERT_TRUE(m.appendTrial("t")) << i;
    EXPECT_EQ(m.trialCount(), kMaxDirectoryEntries);
    std::string error;
    EXPECT_FALSE(m.appendTrial("t", &error));
    EXPECT_EQ(m.trialCount(), kMaxDirectoryEntries);
}

// fromImage takes only a string of exactly kMemoryBytes bytes, and its error names that size.
// Bytes of a whole image are kept as given.
TEST(Image, OnlyAWholeImageIsTaken)
{
    std::string error;
    EXPECT_FALSE(SensorMemory::fromImage(std::string(100, '\0'), &error));
    EXPECT_NE(error.find("131072"), std::string::npos);
    std::string image(kMemoryBytes, '\x11');
    const auto m = SensorMemory::fromImage(image, &error);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->at(0x4F), 0x11);
}

// fits refuses any span that reaches past the end, even an empty one at kMemoryBytes. An
// out-of-range read gives an empty string, a write that does not fit changes no byte, and at()
// past the end reads 0xFF.
TEST(Image, ReadsAndWritesStayInside)
{
    SensorMemory m;
    EXPECT_TRUE(m.fits(kMemoryBytes - 2, 2));
    EXPECT_FALSE(m.fits(kMemoryBytes - 2, 3));
    EXPECT_FALSE(m.fits(kMemoryBytes, 0));
    EXPECT_EQ(m.read(kMemoryBytes - 1, 2), "");
    m.write(kMemoryBytes - 1, "ab"); // refused whole
    EXPECT_EQ(m.at(kMemoryBytes - 1), 0xFF);
    EXPECT_EQ(m.at(kMemoryBytes), 0xFF);
}

} // namespace
} // namespace emulator
