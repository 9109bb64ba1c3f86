/*
 * Tests the number helpers in Globals. `leadingNumber` and `Val` read a number at the start of a
 * text, while `leadingWholeNumber` reads a whole number from its digits up to a limit.
 * `truncToInt64`, `truncSaturate` and `truncToInt` turn doubles into integers, either exactly or
 * clamped. `Str` and `numberText` write decimals that read back to the same double. `typedNumber`
 * and `typedDecimal` read what a user types into a field, with the desktop's decimal separator and
 * an optional unit. `trimBlanks` drops the blanks around a text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "shell/Numbers.h"

using namespace Globals;

// Leading spaces and tabs count in consumed but not in the value, so "  12#" reads 12 with 4
// consumed. Any text that yields no number gives nullopt and 0 consumed.
TEST(LeadingNumber, ReadsTheNumberAtTheStartOfATextOnly)
{
    struct Case {
        const char* text;
        std::optional<double> value;
        std::size_t consumed;
    };
    const Case cases[] = {
        {"0.9", 0.9, 3},
        {"6.9xyz", 6.9, 3},
        {"-0.5", -0.5, 4},
        {"+2", 2.0, 2},
        {"  12#", 12.0, 4},
        {"\t7", 7.0, 2},
        {".5", 0.5, 2},
        {"5.", 5.0, 2},
        {"1e-07", 1e-07, 5},
        {"1E3", 1000.0, 3},
        {"2e", 2.0, 1},       // an "e" without digits is not an exponent
        {"2e+", 2.0, 1},
        {"3,5", 3.0, 1},      // a comma is never a decimal mark here
        {"1e30", 1e30, 4},
        {"1e-400", 0.0, 6},   // too small to hold: zero
        {"", std::nullopt, 0},
        {"abc", std::nullopt, 0},
        {"-", std::nullopt, 0},
        {".", std::nullopt, 0},
        {"yes", std::nullopt, 0},
        {"nan", std::nullopt, 0},
        {"inf", std::nullopt, 0},
        {"-infinity", std::nullopt, 0},
        {"1e999", std::nullopt, 0}, // not finite: refused, never infinity
        {"0x1A", 0.0, 1},
    };
    // "0x1A" reads only the 0, with 1 consumed, and "1e999" overflows, so it is refused with
    // nothing consumed.
    for (const auto& c : cases) {
        // Starts at 99, so a failed read must still write 0 to pass.
        std::size_t consumed = 99;
        const auto v = leadingNumber(c.text, &consumed);
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        EXPECT_EQ(consumed, c.consumed) << '"' << c.text << '"';
        // Val gives the same value as leadingNumber, or 0 where there is none.
        EXPECT_EQ(Val(c.text), c.value.value_or(0.0)) << '"' << c.text << '"';
    }
}

// truncToInt64 gives nullopt for anything outside int64. truncSaturate clamps to the nearest end
// instead and sends NaN to 0.
TEST(Truncation, TowardZeroAndNeverUndefined)
{
    constexpr auto max64 = std::numeric_limits<int64_t>::max();
    constexpr auto min64 = std::numeric_limits<int64_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        std::optional<int64_t> exact;
        int64_t saturated;
    };
    // 9223372036854775807.0 is stored as 2^63, one beyond int64's maximum, so only the saturating
    // form gives a value. -2^63 is exact and fits.
    const Case cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {-0.5, 0, 0},
        {6.9, 6, 6},
        {9223372036854775807.0, std::nullopt, max64}, // rounds up to 2^63
        {-9223372036854775808.0, min64, min64},
        {1e30, std::nullopt, max64},
        {-1e30, std::nullopt, min64},
        {inf, std::nullopt, max64},
        {-inf, std::nullopt, min64},
        {nan, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncToInt64(c.x), c.exact) << c.x;
        EXPECT_EQ(truncSaturate(c.x), c.saturated) << c.x;
    }
    // truncToInt works on 32-bit int: 2147483647.9 truncates to INT_MAX, while 2147483648.0
    // already lies outside it.
    EXPECT_EQ(truncToInt(2147483647.9), 2147483647);
    EXPECT_EQ(truncToInt(-2147483648.9), -2147483648);
    EXPECT_EQ(truncToInt(2147483648.0), std::nullopt);
    EXPECT_EQ(truncToInt(nan), std::nullopt);
    // ValInt gives 0 for text with no number and saturates a huge value to the int64 maximum.
    EXPECT_EQ(ValInt("SampleRate"), 0);
    EXPECT_EQ(ValInt("1e30"), max64);
}

// Whole numbers read from their digits: none is lost on the way through a
// double, and one beyond the limit is refused rather than rounded.
TEST(LeadingWholeNumber, TruncatesFromTheDigitsAndRefusesWhatLiesBeyondTheLimit)
{
    // Up to this limit every whole number is held exactly by a double, the limit the first twenty
    // rows use.
    constexpr int64_t exact = kLargestExactWhole; // 9007199254740991
    constexpr int64_t max64 = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* text;
        int64_t limit;
        std::optional<int64_t> value;
        bool beyond;
    };
    // beyond is set only when a number was read and exceeds the limit; text with no number gives
    // nullopt with beyond false. The fraction is dropped before the limit test, so
    // "9007199254740991.999" passes. With the int64 limit, 9007199254740993 comes back exactly,
    // which a double could not hold.
    const Case cases[] = {
        {"1234", exact, 1234, false},
        {"12.9", exact, 12, false},
        {"-12.9", exact, -12, false},
        {"  +77/ID", exact, 77, false},
        {"0.7", exact, 0, false},
        {"-0.5", exact, 0, false},
        {".5", exact, 0, false},
        {"1.5e3", exact, 1500, false},
        {"15e-1", exact, 1, false},
        {"0e99999", exact, 0, false},
        {"000000000000000000000000042", exact, 42, false},
        {"9007199254740991", exact, exact, false},
        {"-9007199254740991", exact, -exact, false},
        {"9007199254740991.999", exact, exact, false},
        {"9007199254740992", exact, std::nullopt, true},
        {"9007199254740993", exact, std::nullopt, true},
        {"-9007199254740993", exact, std::nullopt, true},
        {"9223372036854775807", exact, std::nullopt, true},
        {"99999999999999999999", exact, std::nullopt, true},
        {"1e300", exact, std::nullopt, true},
        {"9223372036854775807", max64, max64, false},
        {"9223372036854775808", max64, std::nullopt, true},
        {"18446744073709551616", max64, std::nullopt, true},
        {"9007199254740993", max64, 9007199254740993, false},
        {"", exact, std::nullopt, false},
        {"x1", exact, std::nullopt, false},
        {"-", exact, std::nullopt, false},
        {"nan", exact, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // beyond starts as the opposite of the expected value, so the check proves the call wrote
        // it.
        bool beyond = !c.beyond;
        EXPECT_EQ(leadingWholeNumber(c.text, c.limit, &beyond), c.value) << '"' << c.text << '"';
        EXPECT_EQ(beyond, c.beyond) << '"' << c.text << '"';
    }
}

// Negative zero is written as "0", and tiny values in exponent form as "1e-07".
TEST(Str, WritesDecimalsThatReadBackExactly)
{
    EXPECT_EQ(Str(int64_t{-42}), "-42");
    EXPECT_EQ(Str(0.9), "0.9");
    EXPECT_EQ(Str(0.0), "0");
    EXPECT_EQ(Str(-0.0), "0");
    EXPECT_EQ(Str(1e-07), "1e-07");
    EXPECT_EQ(Str(-1.25), "-1.25");
    // Each value, the smallest negative subnormal included, reads back through Val as the
    // identical double.
    for (double x : {0.87, -1.25, 1e-7, 123456.789, 1.0 / 3.0, 6.02214076e23, -5e-324})
        EXPECT_EQ(Val(Str(x)), x) << Str(x);
}

// Whole numbers stay in plain digits up to at least 2^53; 1e20 switches to exponent form. Infinity
// and NaN are written as "inf" and "nan", with the NaN's sign dropped.
TEST(Str, NumbersForDataFilesKeepWholeNumbersInPlainDigits)
{
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {3600000000.0, "3600000000"}, // not "3.6e+09"
        {-42.0, "-42"},
        {-0.0, "0"},
        {9007199254740991.0, "9007199254740991"},
        {0.5, "0.5"},
        {1e20, "1e+20"},
        {1e-07, "1e-07"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.x), c.text) << c.x;
    for (double x : {3600000000.0, 0.7692307692307693, -7.5, 1e20, 9007199254740992.0, 123456789.125})
        EXPECT_EQ(Val(numberText(x)), x) << numberText(x);
}

// Blanks around the number are trimmed, but none may lie inside it. Either the given separator or
// a point is accepted, only once, and the separator may be several bytes long. No exponent, hex,
// nan or inf is accepted.
TEST(TypedNumber, ReadsANumberAsSomeoneTypesItIntoAField)
{
    struct Case {
        const char* text;
        const char* decimalPoint;
        std::optional<double> value;
    };
    const Case cases[] = {
        // Blanks around the number are no part of it; blanks inside are.
        {" 2.5 ", ".", 2.5},
        {"\t-1,25\t", ",", -1.25},
        {"+ 2", ".", std::nullopt},
        {"1 000", ".", std::nullopt},
        // The desktop's separator or a point, once.
        {"2,5", ",", 2.5},
        {"2.5", ",", 2.5},
        {"2,5", ".", std::nullopt},
        {"1,2,3", ",", std::nullopt},
        {"1.2,3", ",", std::nullopt},
        {".5", ".", 0.5},
        {"5.", ".", 5.0},
        {"-0", ".", 0.0},
        {"+0,0500", ",", 0.05},
        {"3\u066B5", "\u066B", 3.5}, // a separator of more than one byte
        // Numbers are typed in full: no exponent.
        {"1e3", ".", std::nullopt},
        {"1E-2", ".", std::nullopt},
        {"2,5e1", ",", std::nullopt},
        // Nothing typed, or no number.
        {"", ".", std::nullopt},
        {"   ", ".", std::nullopt},
        {"+", ".", std::nullopt},
        {".", ".", std::nullopt},
        {"abc", ".", std::nullopt},
        {"12a", ".", std::nullopt},
        {"nan", ".", std::nullopt},
        {"inf", ".", std::nullopt},
        {"0x1A", ".", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typedNumber(c.text, c.decimalPoint), c.value) << c.text << " with " << c.decimalPoint;

    // A number too large for a double is refused, never taken as infinity;
    // one too small to hold reads as 0.
    EXPECT_EQ(typedNumber(std::string(400, '9'), "."), std::nullopt);
    EXPECT_EQ(typedNumber("0." + std::string(400, '0') + "1", "."), 0.0);
    EXPECT_EQ(typedNumber(std::string(300, '9'), "."), 1e300);

    // The digits stay as typed, for whoever must keep them exactly.
    const std::optional<TypedDecimal> d = typedDecimal(" -00,0500 ", ",");
    ASSERT_TRUE(d);
    // For " -00,0500 " the sign, the two leading zeros and the trailing zero all survive; only the
    // blanks and the separator are gone.
    EXPECT_TRUE(d->negative);
    EXPECT_EQ(d->whole, "00");
    EXPECT_EQ(d->fraction, "0500");
}

// The unit may follow the number with or without blanks, at most once, and must come from the
// field's own list. Several spellings such as "lb." and "lb" may be listed.
TEST(TypedNumber, AFieldsUnitMayFollowTheNumberAndNothingElse)
{
    const std::vector<std::string> inches{"in"};
    const std::vector<std::string> pounds{"lb.", "lb"};
    // The degree sign, given as its UTF-8 bytes.
    const std::vector<std::string> degrees{"\xC2\xB0"};
    struct Case {
        const char* text;
        const char* decimalPoint;
        // A reference to one of the vectors above, which outlive the cases array.
        const std::vector<std::string>& units;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12.5 in", ".", inches, 12.5},
        {"12,5in", ",", inches, 12.5},
        {" 12,5 \tin ", ",", inches, 12.5},
        {"12.5", ".", inches, 12.5},
        {"154 lb.", ".", pounds, 154},
        {"154 lb", ".", pounds, 154},
        {"+12,5\xC2\xB0", ",", degrees, 12.5},
        {"-3.5 \xC2\xB0", ",", degrees, -3.5},
        // The rule of typedNumber holds for the number itself.
        {"12,5 in", ".", inches, std::nullopt},
        {"1e1 in", ".", inches, std::nullopt},
        // Only the field's own unit, once, after the number.
        {"12.5 cm", ".", inches, std::nullopt},
        {"12.5 inin", ".", inches, std::nullopt},
        {"in 12.5", ".", inches, std::nullopt},
        {"in", ".", inches, std::nullopt},
        {"12abc", ".", inches, std::nullopt},
        {"12.5 \xC2\xB0", ".", inches, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typedNumber(c.text, c.decimalPoint, c.units), c.value) << c.text << " with " << c.decimalPoint;
}

// Only spaces and tabs at either end are dropped; the blank inside is kept, and an all-blank text
// becomes empty.
TEST(TrimBlanks, DropsSpacesAndTabsAroundATextOnly)
{
    EXPECT_EQ(trimBlanks(" \t/home/a b\t "), "/home/a b");
    EXPECT_EQ(trimBlanks("   "), "");
    EXPECT_EQ(trimBlanks(""), "");
}
