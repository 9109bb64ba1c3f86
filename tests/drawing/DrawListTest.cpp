// The drawing's own arithmetic: whole units from computed positions, and the
// area a nib pen covers along a line in every direction.
#include <limits>

#include <gtest/gtest.h>

#include "drawing/DrawList.h"

using namespace Drawing;

TEST(Pixel, TruncatesTowardZeroAndHoldsWhatNoSurfaceTakes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        double limit;
        int expected;
    };
    for (const Case& c : {Case{2.9, kPixelLimit, 2}, Case{-2.9, kPixelLimit, -2}, Case{nan, kPixelLimit, 0},
                          Case{1e300, kPixelLimit, 1000000}, Case{-inf, kPixelLimit, -1000000},
                          Case{1e300, 1 << 24, 1 << 24}, Case{-1e9, 1 << 24, -(1 << 24)}})
        EXPECT_EQ(pixel(c.v, c.limit), c.expected) << c.v << " within " << c.limit;
}

TEST(NibOutline, CoversBothNibsAndWhatLiesBetweenInEveryDirection)
{
    struct Case {
        Line line;
        std::vector<PointF> outline;
    };
    const Case cases[] = {
        // Down and right: the nib's top-right corner leads, its bottom-left trails.
        {nibLine(10, 10, 20, 20, kBlack, 4, 2), {{10, 10}, {14, 10}, {24, 20}, {24, 22}, {20, 22}, {10, 12}}},
        // The same line drawn the other way round covers the same area.
        {nibLine(20, 20, 10, 10, kBlack, 4, 2), {{10, 10}, {14, 10}, {24, 20}, {24, 22}, {20, 22}, {10, 12}}},
        // Up and right: the top-left corner leads, the bottom-right trails.
        {nibLine(10, 30, 20, 20, kBlack, 4, 4), {{10, 30}, {20, 20}, {24, 20}, {24, 24}, {14, 34}, {10, 34}}},
        {nibLine(20, 20, 10, 30, kBlack, 4, 4), {{10, 30}, {20, 20}, {24, 20}, {24, 24}, {14, 34}, {10, 34}}},
        // Fractional ends keep their fractions.
        {Line{0.5, 0, 10.5, 5, kBlack, 1, 1}, {{0.5, 0}, {1.5, 0}, {11.5, 5}, {11.5, 6}, {10.5, 6}, {0.5, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nibOutline(c.line), c.outline) << c.line.x1 << "," << c.line.y1 << " to " << c.line.x2 << ","
                                                  << c.line.y2;
}
