// The live centre-of-pressure target: its square, spokes and rings at the
// layout's size, where points fall with and without biases, wide controls,
// the foot picture's place, and scales or moments that cannot be drawn.
#include <array>
#include <limits>

#include <gtest/gtest.h>

#include "live/CopTarget.h"

using Live::Line;
using Drawing::Rect;

TEST(CopTarget, SquareSpokesAndRingsAtTheLayoutSize)
{
    // A 397 by 411 control gives a square whose side is the smaller dimension, 397, with radius
    // 198.5. The outer ring is inset 5 on each side, 397 - 10 = 387, and both rings share the
    // centre 198.
    const auto t = Live::copTarget(397, 411);
    EXPECT_EQ(t.d, 397);
    EXPECT_EQ(t.x0, 0);
    EXPECT_EQ(t.y0, 0);
    EXPECT_DOUBLE_EQ(t.r, 198.5);
    EXPECT_EQ(t.outerRing, (Rect{5, 5, 387, 387}));
    EXPECT_EQ(t.innerRing, (Rect{104, 104, 188, 188}));
    // Spokes leave the centre at 45-degree steps, starting bottom-right. A diagonal end lies about
    // 140 (198.5 times cos 45) from the centre on each axis, giving 338 and 58.
    const Drawing::Point ends[] = {{338, 338}, {397, 198}, {338, 58}, {198, 0},
                                {58, 58},   {0, 198},   {58, 338}, {198, 397}};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(t.spokes[i], (Line{198, 198, ends[i].x, ends[i].y})) << "spoke " << i + 1;
}

TEST(CopTarget, PointsFollowTheMomentsLessTheBiases)
{
    const auto t = Live::copTarget(397, 411);
    struct Case {
        double lr, ap, latBias, antBias;
        Rect ring;
    };
    // Each ring is a 20-square around the point. The offset is (moment - bias) / MAXAPmax times
    // the radius, taken from the centre, so a positive lateral moment moves left and a positive
    // anterior one moves up. For example, lr 2 gives 2/10 of 198.5, about 40, so the centre is 158
    // and the left edge 148. With lr -3 and bias 1 the offset is -4, so 198 + 79 - 10 = 267.
    const Case cases[] = {
        {2, 5, 0, 0, {148, 89, 20, 20}},       // lateral moment left, anterior up
        {0, 0, 0, 0, {188, 188, 20, 20}},      // the centre
        {-3, -2, 1.0, 0.5, {267, 238, 20, 20}}, // biases move the centre
        {0, 10, 0, 0, {188, -10, 20, 20}},     // MAXAPmax above the bias: the edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lr << ", " << c.ap);
        EXPECT_EQ(Live::copPoint(t, c.lr, c.ap, 10, c.latBias, c.antBias), c.ring);
    }
}

TEST(CopTarget, AWideControlCentresTheSquareATallOneKeepsItAtTheTop)
{
    // Extra width centres the square, (797 - 611) / 2 = 93, while extra height leaves it at the
    // top.
    auto t = Live::copTarget(797, 611);
    EXPECT_EQ(t.d, 611);
    EXPECT_EQ(t.x0, 93);
    EXPECT_EQ(t.y0, 0);
    t = Live::copTarget(300, 500);
    EXPECT_EQ(t.d, 300);
    EXPECT_EQ(t.x0, 0);
    EXPECT_EQ(t.y0, 0);
}

TEST(CopTarget, FootTakesTheLeftFootsProportionsAtFourFifthsOfTheHeight)
{
    // Height is four fifths of 411, truncated to 328. Width keeps the 100:200 proportion, 164, and
    // x centres it at (397 - 164) / 2 = 116.
    EXPECT_EQ(Live::copFoot(397, 411, 100, 200), (Rect{116, 0, 164, 328}));
    EXPECT_FALSE(Live::copFoot(397, 411, 0, 0)); // the picture could not be read
}

TEST(CopTarget, NoPointWithoutAScaleOrAMoment)
{
    const auto t = Live::copTarget(397, 411);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zero, negative or NaN full-scale value gives no point, and so does a NaN moment.
    EXPECT_FALSE(Live::copPoint(t, 1, 1, 0, 0, 0));
    EXPECT_FALSE(Live::copPoint(t, 1, 1, -10, 0, 0));
    EXPECT_FALSE(Live::copPoint(t, 1, 1, nan, 0, 0));
    EXPECT_FALSE(Live::copPoint(t, nan, 1, 10, 0, 0));
    // Huge moments are not clamped to the square, so the point lands outside it.
    const auto far = Live::copPoint(t, -1e300, 1e300, 10, 0, 0);
    ASSERT_TRUE(far);
    EXPECT_GT(far->x, 397);
    EXPECT_LT(far->y, 0);
}

TEST(CopTarget, DrawingStandsOnTheFootOfTheProsthesisSide)
{
    const std::array<double, 10> zero{};
    struct Case {
        Globals::amputationside side;
        int leftFootWidth, leftFootHeight;
        const char* foot; // none: no foot drawn
    };
    const Case cases[] = {
        {Globals::amputationside::left, 100, 200, "TopLtFoot"},
        {Globals::amputationside::right, 100, 200, "TopRtFoot"},
        {Globals::amputationside::right, 0, 0, nullptr}, // the left foot sizes either foot
        {static_cast<Globals::amputationside>(5), 100, 200, nullptr},
    };
    for (const Case& c : cases) {
        Live::CopInput in;
        in.W = 397;
        in.H = 411;
        in.side = c.side;
        in.lr = zero;
        in.ap = zero;
        in.MAXAPmax = 10;
        in.leftFootWidth = c.leftFootWidth;
        in.leftFootHeight = c.leftFootHeight;
        const auto pictures = Live::copDrawing(in).all<Drawing::Picture>();
        if (!c.foot) {
            EXPECT_TRUE(pictures.empty()) << static_cast<int>(c.side);
            continue;
        }
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0], (Drawing::Picture{c.foot, 116, 0, 164, 328}));
    }
}
