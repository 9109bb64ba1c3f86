// The live window's placement, content size, resize rule, menu enabling and
// readouts.
#include <limits>

#include <gtest/gtest.h>

#include "live/LiveWindowRules.h"

using Link = Globals::linkstatus;
using Live::MenuItemState;

TEST(LiveWindowRules, PlacementRightOfTheControlPanel)
{
    // Both cases give left + 208, top + 22, width − 209 and height − 22: 0 + 208 = 208, 23 + 22 =
    // 45, 1280 − 209 = 1071, 777 − 22 = 755.
    EXPECT_EQ(Live::livePlacement({0, 23, 1280, 777}), (Drawing::Rect{208, 45, 1071, 755}));
    EXPECT_EQ(Live::livePlacement({1920, 0, 1600, 900}), (Drawing::Rect{2128, 22, 1391, 878}));
}

TEST(LiveWindowRules, ContentSizeTakesOffTheDecorationsAndKeepsTheLimits)
{
    // The decoration height of 55 comes off the window's height, 755 − 55 = 700, while the width
    // stays 1071.
    EXPECT_EQ(Live::liveContentSize({208, 45, 1071, 755}, 55), (Live::Size{1071, 700}));
    // A large screen asks for more than the window may have: the limit wins.
    EXPECT_EQ(Live::liveContentSize({208, 22, 2351, 1418}, 55), (Live::Size{1200, 800}));
    // A small window is raised to the minimum: 300 wide gives 500, and 200 − 55 = 145 high gives
    // 300.
    EXPECT_EQ(Live::liveContentSize({208, 22, 300, 200}, 55), (Live::Size{500, 300}));
}

TEST(LiveWindowRules, MedialLateralLabelFollowsTheMiddleOfItsStrip)
{
    // The label's left is the strip's left plus half its width, halved as an integer: 174 + 441 /
    // 2 = 174 + 220 = 394, the same as for 440; 1001 gives 174 + 500 = 674.
    EXPECT_EQ(Live::lrfldLeftAfterResize(174, 441), 394);
    EXPECT_EQ(Live::lrfldLeftAfterResize(174, 440), 394);
    EXPECT_EQ(Live::lrfldLeftAfterResize(174, 1001), 674);
}

TEST(LiveWindowRules, MenuEnablingByStancesAndLinks)
{
    struct Case {
        int64_t stances;
        Link master, sensor;
        bool save, device;
    };
    // Saving needs at least one completed stance; the device commands need both links ready; the
    // prosthesis menu and close items are on in every case.
    const Case cases[] = {
        {0, Link::ready, Link::ready, false, true},
        {1, Link::ready, Link::ready, true, true},
        {6, Link::ready, Link::busy, true, false},
        {0, Link::busy, Link::ready, false, false},
        {3, Link::error, Link::error, true, false},
        {0, Link::off, Link::off, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stances << " stances, links " << static_cast<int>(c.master) << "/"
                                        << static_cast<int>(c.sensor));
        using KavrenMenu::Command;
        const std::vector<MenuItemState> expected{
            {Command::prosthesisMenu, true},        {Command::FileSaveRecord, c.save},
            {Command::FileClose, true},             {Command::ControlZeroValues, c.device},
            {Command::ControlToggleLaser, c.device}, {Command::KavrenReset, c.device},
            {Command::KavrenShutDown, c.device},    {Command::FileContinuousData, c.device},
        };
        EXPECT_EQ(Live::liveMenuEnabling(c.stances, c.master, c.sensor), expected);
    }
}

TEST(LiveWindowRules, ShareOfBodyWeightOnTheProsthesis)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double load, bodywt;
        const char* text;
    };
    // The share is load over body weight, rounded, with zero as its floor: 35 / 70 gives 50%, 84 /
    // 70 gives 120%, 0.36 / 70 ≈ 0.5% gives 1%, a negative or NaN load reads 0% and an infinite
    // one reads --.
    const Case cases[] = {
        {35, 70, "50%"}, {-2, 70, "0%"}, {84, 70, "120%"}, {0, 70, "0%"}, {nan, 70, "0%"},
        {0.36, 70, "1%"}, {inf, 70, "--"},
        // No usable body weight: the share is unknown.
        {10, 0, "--"}, {0, 0, "--"}, {-10, -70, "--"}, {10, nan, "--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Live::proFldText(c.load, c.bodywt), c.text) << c.load << " / " << c.bodywt;
}

TEST(LiveWindowRules, BiasesWithTheirSignAndOneDecimal)
{
    EXPECT_EQ(Live::biasText(1.5), "+1.5");
    EXPECT_EQ(Live::biasText(-0.5), "-0.5");
    EXPECT_EQ(Live::biasText(0), "+0.0");
    // A small negative bias rounds to +0.0, not -0.0; the optional separator takes the place of
    // the point.
    EXPECT_EQ(Live::biasText(-0.04), "+0.0");
    EXPECT_EQ(Live::biasText(2.25, ","), "+2,2");
}
