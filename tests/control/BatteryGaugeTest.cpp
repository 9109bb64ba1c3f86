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
