/*
 * Checks, level by level, the picture, text and the two numbers gaugeFace gives, and the words
 * gaugeWords gives, each from a table of levels run under SCOPED_TRACE so that a failing case
 * names its level.
 */
#include <gtest/gtest.h>

#include <limits>

#include "control/BatteryGauge.h"

using namespace ControlPanel;

TEST(BatteryGauge, PictureAndTextFollowTheLevel)
{
    using B = BatteryPicture;
    struct Case {
        double level;
        GaugeFace face;
    };
    // The edges: 0.995 and above shows "   +", 0.41 is the last green, 0.4 turns amber and 0.2
    // red, 0.005 shows "   -", while zero, negatives and NaN paint disabled; 1.7 counts as full.
    const Case cases[] = {
        {1.0, {B::green, "   +", 1, 14}},
        {0.995, {B::green, "   +", 1, 14}},
        {0.99, {B::green, "99%", 4, 14}},
        {0.57, {B::green, "57%", 4, 14}},
        {0.41, {B::green, "41%", 4, 14}},
        {0.4, {B::amber, "40%", 4, 14}},
        {0.21, {B::amber, "21%", 4, 14}},
        {0.2, {B::red, "20%", 4, 14}},
        {0.01, {B::red, "1%", 4, 14}},
        {0.005, {B::red, "   -", 1, 14}},
        {0.0, {B::disabled, "   -", 1, 14}},
        {-0.3, {B::disabled, "   -", 1, 14}},
        {1.7, {B::green, "   +", 1, 14}},
        {std::numeric_limits<double>::quiet_NaN(), {B::disabled, "   -", 1, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(gaugeFace(c.level), c.face);
    }
}

TEST(BatteryGauge, TheLevelInWordsSaysWhatTheGaugeShows)
{
    struct Case {
        double level;
        const char* words;
    };
    // The words keep the face's edges: "full" where it shows "+", "empty" where a red gauge shows
    // "-", "no reading" where it is disabled.
    const Case cases[] = {
        {1.0, "full"},      {0.995, "full"},     {0.99, "99%"}, {0.57, "57%"},
        {0.01, "1%"},       {0.005, "empty"},    {0.0, "no reading"}, {-0.3, "no reading"},
        {std::numeric_limits<double>::quiet_NaN(), "no reading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(gaugeWords(c.level), c.words);
    }
}
