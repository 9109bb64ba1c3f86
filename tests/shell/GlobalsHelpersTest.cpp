/*
 * Checks the small shared helpers by their results alone. They read bytes from a reply string
 * counting from one, pack flags into 64-bit masks and test them, write the low byte as two hex
 * digits, give quarter-inch fractions, cut a name at its first point, fold case for ASCII only,
 * and convert between degrees and radians. Each group mixes ordinary inputs with edge ones: past
 * the end, bit numbers out of range, negative, non-finite and empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/GlobalsHelpers.h"

using namespace Globals;

TEST(Bytes, AreUnsignedAndCountedFromOne)
{
    // 0xFF and 0x80 are negative as plain char on many platforms, so the expected 255 and 128 show
    // that each byte is read as unsigned.
    const std::string reply("\x12\xFF\x80", 3);
    EXPECT_EQ(byte1(reply), 0x12);
    EXPECT_EQ(byte2(reply), 255);
    EXPECT_EQ(byte3(reply), 128);
    EXPECT_EQ(byte4(reply), 0) << "past the end";
    EXPECT_EQ(byte5(""), 0);
    const std::string five("\x01\x02\x03\x04\x05", 5);
    // Big-endian assembly of three bytes: 1 * 65536 + 2 * 256 + 3 = 0x010203, which shows byte1 is
    // the first character and not the second.
    EXPECT_EQ(byte1(five) * 65536 + byte2(five) * 256 + byte3(five), 0x010203);
    EXPECT_EQ(byte4(five) * 256 + byte5(five), 0x0405);
}

TEST(Bits, PackAndReadBackFlags)
{
    EXPECT_EQ(bitaddend(true, 3), 8);
    EXPECT_EQ(bitaddend(false, 3), 0);
    // Bits 0, 2 and 3 are set: 1 + 0 + 4 + 8 = 13.
    EXPECT_EQ(bitaddend(true, 0) + bitaddend(false, 1) + bitaddend(true, 2) + bitaddend(true, 3), 13);
    // A bit number outside 0 to 63 adds nothing and tests false, rather than shifting out of
    // range.
    EXPECT_EQ(bitaddend(true, 64), 0);
    EXPECT_EQ(bitaddend(true, -1), 0);
    // 10 is binary 1010, so bit 1 is set and bit 2 is clear.
    EXPECT_TRUE(bittest(10, 1));
    EXPECT_FALSE(bittest(10, 2));
    EXPECT_TRUE(bittest(uint64_t{1} << 63, 63));
    EXPECT_FALSE(bittest(5, 64));
    EXPECT_FALSE(bittest(5, -1));
}

TEST(FormatHex, TwoUpperCaseDigitsOfTheLowByte)
{
    // Only the low byte counts: 256 gives 00, 300 (0x12C) gives 2C, and -1 gives FF.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00"}, {10, "0A"}, {15, "0F"}, {79, "4F"}, {255, "FF"}, {256, "00"}, {300, "2C"}, {-1, "FF"},
    };
    for (const auto& [n, hex] : cases)
        EXPECT_EQ(formatHex(n), hex) << n;
}

TEST(FormatFraction, WholeInchesAndQuartersEndingInABlank)
{
    // Any fraction above zero gives at least 1/4 and never rounds up to the next inch (0.99 stays
    // 3/4). Whole numbers end in two blanks and zero in one. -0.5 gives 1/2, as for its magnitude.
    const std::pair<double, const char*> cases[] = {
        {0, " "},         {0.01, "1/4 "},    {0.3, "1/4 "},   {0.375, "1/2 "}, {0.5, "1/2 "},
        {0.625, "3/4 "},  {0.75, "3/4 "},    {0.99, "3/4 "},  {1, "1  "},      {1.25, "1 1/4 "},
        {1.9, "1 3/4 "},  {2, "2  "},        {-0.5, "1/2 "},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(formatFraction(x), text) << x;
    // NaN, infinity and values far too large give an empty string rather than text.
    EXPECT_EQ(formatFraction(std::nan("")), "");
    EXPECT_EQ(formatFraction(HUGE_VAL), "");
    EXPECT_EQ(formatFraction(1e300), "");
}

TEST(RemoveExtension, CutsAtTheFirstPoint)
{
    // The cut is at the first point, so "walk.2010.KVB" loses both endings, and a name that starts
    // with a point leaves nothing.
    EXPECT_EQ(removeextension("trial.KVB"), "trial");
    EXPECT_EQ(removeextension("a.b.c"), "a");
    EXPECT_EQ(removeextension("walk.2010.KVB"), "walk");
    EXPECT_EQ(removeextension(".KVB"), "");
    EXPECT_EQ(removeextension("abc"), "abc");
}

TEST(IgnoringCase, FoldsOnlyTheAsciiLetters)
{
    // Only A to Z change case; the two UTF-8 bytes of a non-ASCII letter pass through unchanged.
    EXPECT_EQ(asciiLower("Metric#1 \xC3\x9C"), "metric#1 \xC3\x9C");
    EXPECT_EQ(asciiUpper("a.kvb [z]"), "A.KVB [Z]");
    struct Case {
        const char* a;
        const char* b;
        bool equal, endsWith;
    };
    // "KVB" does not end with ".KVB" because the suffix is longer, and two empty strings are
    // equal. '[' and '{' are 0x20 apart, as an upper and a lower letter are, so they show that
    // folding is limited to letters.
    const Case cases[] = {
        {"SampleRate", "samplerate", true, true},
        {"trial.kvb", ".KVB", false, true},
        {"trial.kvb.bak", ".KVB", false, false},
        {"KVB", ".KVB", false, false},
        {"", "", true, true},
        {"\xC3\x9C", "\xC3\xBC", false, false}, // only A to Z fold
        {"[", "{", false, false},                  // neighbours of the letters stay apart
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(endsWithIgnoringCase(c.a, c.b), c.endsWith) << c.a << " / " << c.b;
    }
}

TEST(Angles, AreOneMultiplicationByTheFixedConstant)
{
    // Exact equality: each conversion must be a single multiplication by the fixed constant, so
    // 180 degrees gives exactly the double nearest pi.
    EXPECT_EQ(DegToRad(180), 3.141592653589793);
    EXPECT_EQ(RadToDeg(1), 57.29577951308232);
    EXPECT_EQ(DegToRad(1), 0.017453292519943295);
}
