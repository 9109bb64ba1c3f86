#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "shell/MaskFormat.h"
#include "support/CommaLocale.h"

using namespace Globals;

namespace {

struct Case {
    double value;
    const char* mask;
    const char* expected;
};

// Masks as the system uses them, with their rules: rounding as printf does,
// no minus on a value that rounds to zero, "#" dropping what is not
// significant, integer digits never cut.
const Case kCases[] = {
    {1.5, "0.00", "1.50"},
    {-0.25, "+0.00", "-0.25"},
    {2, "+0.0", "+2.0"},
    {0.06, "0.0000", "0.0600"},
    {1234.5678, "0.0", "1234.6"},
    {-3.14159, "0.000", "-3.142"},
    {154.66, "0", "155"},
    {123, "00000", "00123"},
    {12, "+0000", "+0012"},
    {-12, "+0000", "-0012"},
    {0.06, "+#.0000", "+.0600"},
    {23.25, "#.000", "23.250"},
    {0.2, "#.00", ".20"},
    {1, "#.00", "1.00"},
    {2048, "####", "2048"},
    {0, "####", ""},
    {0, "#", ""},
    {0, "0", "0"},
    {0, "+0", "+0"},
    {5.4, "+0", "+5"},
    {-3.4, "+0", "-3"},
    {-0.4, "+0", "+0"},       // rounds to zero: no minus
    {-0.04, "0.0", "0.0"},
    {-0.0, "0.00", "0.00"},
    {-0.00001, "+0.0000", "+0.0000"},
    {-5, "-0", "-5"},
    {5, "-0", "5"},
    {-5, "0", "-5"},
    {0.75, "0%", "75%"},
    {0.5, "-0%", "50%"},
    {-0.125, "-0%", "-12%"},   // -12.5 lies exactly halfway: to even
    {1.25, "0.0", "1.2"},      // exactly halfway in binary: to even
    {1.35, "0.0", "1.4"},      // 1.35 is slightly above halfway in binary
    {0.125, "0.00", "0.12"},
    {2.5, "0", "2"},
    {3.5, "0", "4"},
    {1.5, "0.0#", "1.5"},
    {1.55, "0.0#", "1.55"},
    {7, "0.##", "7"},
    {1e20, "0", "100000000000000000000"},
    {9.87, "0.0 Nm", "9.9 Nm"},
    {-9.87, "+0.0 Nm", "-9.9 Nm"},
};

} // namespace

TEST(MaskFormat, FollowsTheMaskRules)
{
    for (const auto& c : kCases)
        EXPECT_EQ(USformat(c.value, c.mask), c.expected) << c.value << " with " << c.mask;
}

// Numbers whose digits run long: the largest double (309 integer digits),
// numbers on either side of 16 integer digits and of 64 written characters,
// and masks of many decimals. Every integer digit is written and every
// decimal is the exact binary value's, rounded as printf does.
TEST(MaskFormat, LongNumbersKeepEveryDigit)
{
    const std::string largest =
        "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817154045"
        "89535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758685084551339423"
        "04583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";
    ASSERT_EQ(largest.size(), 309u);
    const std::string manyZeros(70, '0');
    const std::string manyHashes(70, '#');
    const struct {
        double value;
        std::string mask;
        std::string expected;
    } cases[] = {
        {DBL_MAX, "0", largest},
        {-DBL_MAX, "+#,##0.00", "-" + largest + ".00"},
        {DBL_MAX, "0.0 Nm", largest + ".0 Nm"},
        {999999999999999.9, "0", "1000000000000000"},
        {1e15, "0.0", "1000000000000000.0"},
        {-999999999999999.9, "+0." + std::string(40, '0'), "-999999999999999.875" + std::string(37, '0')},
        {0.1, "0." + std::string(41, '0'), "0.10000000000000000555111512312578270211816"},
        {1e62, "0", "100000000000000003502199685943161173046080317798311825604870144"},
        {1e62, "0.0", "100000000000000003502199685943161173046080317798311825604870144.0"},
        {1e63, "0", "1000000000000000057857959942726969827393378689175040438172647424"},
        {-1e63, "+0.00", "-1000000000000000057857959942726969827393378689175040438172647424.00"},
        {2.5e-7, "0." + manyZeros, "0.0000002499999999999999886870279564715646714034846809227019548416137695"},
        {-123456789.125, "+0." + manyHashes, "-123456789.125"},
        {-1e-80, "+0." + manyZeros, "+0." + manyZeros}, // rounds to zero: no minus
        {0, "#." + manyHashes, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(USformat(c.value, c.mask), c.expected) << c.value << " with " << c.mask;
}

TEST(MaskFormat, HalfwayCasesRoundAsPrintfDoes)
{
    char buf[32];
    for (double v : {0.125, 0.375, 2.5, 1.005, 2.675}) {
        std::snprintf(buf, sizeof buf, "%.2f", v);
        EXPECT_EQ(USformat(v, "0.00"), buf) << v;
    }
}

TEST(MaskFormat, ScreenTextUsesTheSeparatorItIsGiven)
{
    EXPECT_EQ(formatMask(1.5, "0.00", ","), "1,50");
    EXPECT_EQ(formatMask(-0.06, "+#.0000", ","), "-,0600");
    EXPECT_EQ(formatMask(12, "0", ","), "12");
}

TEST(MaskFormat, NonFiniteValuesAreShownNotHidden)
{
    EXPECT_EQ(USformat(std::nan(""), "0.00"), "NaN");
    EXPECT_EQ(USformat(HUGE_VAL, "0.00"), "INF");
    EXPECT_EQ(USformat(-HUGE_VAL, "+0"), "-INF");
}

TEST(MaskFormat, ACommaLocaleWritesTheSameBytesAsAPointLocale)
{
    std::vector<std::string> inC;
    for (const auto& c : kCases)
        inC.push_back(USformat(c.value, c.mask));

    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << CommaLocale::kMissing;
    std::size_t i = 0;
    for (const auto& c : kCases)
        EXPECT_EQ(USformat(c.value, c.mask), inC[i++]) << c.value << " with " << c.mask;
}
