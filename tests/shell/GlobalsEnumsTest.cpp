/*
 * Checks the small mappings over the global enums: side and orientation signs, INTTOBOOL, the
 * buttons each data mode sets, and each rate code's sample time. Out-of-range values are cast in
 * to cover the fallbacks.
 */
#include <gtest/gtest.h>

#include "shell/GlobalsEnums.h"

using namespace Globals;

TEST(Signs, MapTheTwoMembersAndZeroForAnythingElse)
{
    struct Case {
        int64_t v;
        int64_t right, up, down;
    };
    // Rightness gives -1 for 0 and 1 for 1; Downness is the negation of Upness in every case.
    const Case cases[] = {{0, -1, 1, -1}, {1, 1, -1, 1}, {2, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Rightness(static_cast<amputationside>(c.v)), c.right) << c.v;
        EXPECT_EQ(Upness(static_cast<pyramidorientation>(c.v)), c.up) << c.v;
        EXPECT_EQ(Downness(static_cast<pyramidorientation>(c.v)), c.down) << c.v;
    }
    // Only 1 is true; 0, 2, -1 and 256 are all false.
    EXPECT_TRUE(INTTOBOOL(1));
    for (int64_t n : {0, 2, -1, 256})
        EXPECT_FALSE(INTTOBOOL(n)) << n;
}

TEST(DataMode, EnteringAModeSetsTheButtonsItNames)
{
    using B = DataModeButtons;
    EXPECT_EQ(buttonsForDataMode(DAQmode::idle), (B{}));
    EXPECT_EQ(buttonsForDataMode(DAQmode::collecting), (B{true, std::nullopt}));
    EXPECT_EQ(buttonsForDataMode(DAQmode::complete), (B{true, std::nullopt}));
    EXPECT_EQ(buttonsForDataMode(DAQmode::spooling), (B{false, false}));
    EXPECT_EQ(buttonsForDataMode(static_cast<DAQmode>(3)), (B{})) << "an unknown mode touches nothing";
}

TEST(SampleRate, CodesGiveTheirSampleTimes)
{
    // Code 7 is 1/150 s, compared exactly, so sampleSeconds must yield that same double; codes 8
    // and -1 give no value.
    const double expected[] = {1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 1.0 / 150.0};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(sampleSeconds(static_cast<rate>(code)), expected[code]) << code;
    EXPECT_EQ(sampleSeconds(static_cast<rate>(8)), std::nullopt);
    EXPECT_EQ(sampleSeconds(static_cast<rate>(-1)), std::nullopt);
}
