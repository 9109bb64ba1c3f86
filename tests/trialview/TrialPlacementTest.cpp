// Where a trial window stands and where the controls that follow the graphs
// go as it changes size.
#include <gtest/gtest.h>

#include "trialview/TrialPlacement.h"

namespace {

using TrialPlacement::Rect;

TEST(TrialPlacement, WindowStandsRightOfTheControlPanel)
{
    EXPECT_EQ(TrialPlacement::trialWindow(Rect{0, 22, 1440, 878}), (Rect{208, 44, 1231, 856}));
    EXPECT_EQ(TrialPlacement::trialWindow(Rect{0, 0, 800, 600}), (Rect{208, 22, 591, 578}));
}

// The graphs' bounds for a content of W x H, as their locks give them.
TrialPlacement::Dependents at(int W, int H, int apgraphHeight = -1)
{
    const Rect apgraph{156, 31, W - 181, apgraphHeight >= 0 ? apgraphHeight : H - 291};
    const Rect prosth{20, 51, 124, 212};
    const Rect cop{302, 121, W - 371, H - 192};
    const Rect lr{156, H - 225, W - 324, 202};
    return TrialPlacement::dependents(apgraph, prosth, 18, 18, cop, lr);
}

TEST(TrialPlacement, DependentControlsFollowTheGraphs)
{
    struct Case {
        int W, H;
        int prosthTop, apMaxTop, apWordTop, apMinTop, balanceWidth, lrMax, lrMin;
    };
    const Case cases[] = {
        {800, 525, 42, 24, 12, 272, 429, 335, 453},
        {1200, 800, 179, 161, 32, 409, 829, 535, 653},
        {500, 300, -71, -89, 12, 159, 129, 185, 303}, // nothing is held inside the window
    };
    for (const Case& c : cases) {
        const auto d = at(c.W, c.H);
        EXPECT_EQ(d.prosthCanvasTop, c.prosthTop) << c.W;
        EXPECT_EQ(d.apMaxTop, c.apMaxTop) << c.W;
        EXPECT_EQ(d.apWordTop, c.apWordTop) << c.W;
        EXPECT_EQ(d.apMinTop, c.apMinTop) << c.W;
        EXPECT_EQ(d.balanceTitleLeft, 302) << c.W;
        EXPECT_EQ(d.balanceTitleWidth, c.balanceWidth) << c.W;
        EXPECT_EQ(d.momentLeft, 302) << c.W;
        EXPECT_EQ(d.momentWidth, c.balanceWidth) << c.W;
        EXPECT_EQ(d.lrMaxLeft, c.lrMax) << c.W;
        EXPECT_EQ(d.lrMinLeft, c.lrMin) << c.W;
        EXPECT_GE(d.lrMinLeft - d.lrMaxLeft, 42) << "the two 42-pixel labels do not cover each other";
    }
}

TEST(TrialPlacement, TheWordAboveTheGraphNeverLiesUnderTheLargestMoment)
{
    // "Toe" or "Extension" stands at its design top (32) unless the largest
    // moment, directly above the picture, would lie over it: it then rises
    // until its line ends where the value begins, but not past the page's top.
    for (int H = 300; H <= 1000; H += 7) {
        const auto d = at(800, H);
        EXPECT_LE(d.apWordTop, TrialPlacement::kApWordTop) << H;
        EXPECT_GE(d.apWordTop, TrialPlacement::kApWordHighest) << H;
        // Where the value itself stands on the page (from the design size
        // up), the word's line ends at or above it, so above the picture.
        if (d.apMaxTop >= TrialPlacement::kApWordHighest + TrialPlacement::kApWordLine) {
            EXPECT_LE(d.apWordTop + TrialPlacement::kApWordLine, d.apMaxTop) << H;
            EXPECT_LT(d.apWordTop + TrialPlacement::kApWordLine, d.prosthCanvasTop) << H;
        }
    }
    EXPECT_EQ(TrialPlacement::apWordTopFor(24), 12);
    EXPECT_EQ(TrialPlacement::apWordTopFor(40), 28);
    EXPECT_EQ(TrialPlacement::apWordTopFor(161), 32);
    EXPECT_EQ(TrialPlacement::apWordTopFor(-89), 12);
}

TEST(TrialPlacement, OddGraphHeightsTruncateTheirHalfFirst)
{
    EXPECT_EQ(at(800, 525, 234).prosthCanvasTop, 42);
    EXPECT_EQ(at(800, 525, 235).prosthCanvasTop, 42);
}

TEST(TrialPlacement, ValueLabelsAboutThePictureAtItsDesignPlace)
{
    const Rect prosth{20, 51, 124, 212};
    EXPECT_EQ(TrialPlacement::apMaxTopFor(prosth, 18), 33);
    EXPECT_EQ(TrialPlacement::apMinTopFor(prosth, 18), 281);
    EXPECT_EQ(TrialPlacement::lrCentre(Rect{156, 300, 476, 202}), 394);
}

} // namespace
