// The sensor unit's angle as every window shows it: the picture chosen by the
// orientation, how far it turns, the drawing around it, and the angle as text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "shell/GlobalsHelpers.h"
#include "shell/SensorAngle.h"

namespace {

using Globals::pyramidorientation;
using Resources::PictureId;
// The orientations fed to every test below; unknown matches neither up nor down, as the cases
// show, and kNaN and kInf stand for an angle that cannot be used.
constexpr auto up = pyramidorientation::up;
constexpr auto down = pyramidorientation::down;
const auto unknown = static_cast<pyramidorientation>(3);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// picture() and pictureName() are checked against one table, so the id and the name agree. Any
// value outside up and down, -1 included, gives no picture and a null name rather than a fallback.
TEST(SensorAnglePicture, TheTopForAPyramidUpTheBottomForDownNoneOtherwise)
{
    struct Case {
        pyramidorientation orientation;
        std::optional<PictureId> picture;
        const char* name; // null: none
    };
    const Case cases[] = {
        {up, PictureId::DVTOPSMALL, "DVTOPSMALL"},
        {down, PictureId::DVBOTTOMSMALL, "DVBOTTOMSMALL"},
        {unknown, std::nullopt, nullptr},
        {static_cast<pyramidorientation>(-1), std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        EXPECT_EQ(SensorAngle::picture(c.orientation), c.picture);
        if (c.name) {
            EXPECT_STREQ(SensorAngle::pictureName(c.orientation), c.name);
        } else {
            EXPECT_EQ(SensorAngle::pictureName(c.orientation), nullptr);
        }
    }
}

// turn() gives the screen rotation in radians: the angle itself for up, its negation for down, and
// 0 for anything else. The 1e-15 tolerance only allows for rounding, so the right-angle cases must
// come back as pi/2 within a few units in the last place.
TEST(SensorAngleTurn, TheAngleForUpItsOppositeForDownAndUprightOtherwise)
{
    const double a = 0.0872665;
    const double right = Globals::DegToRad(90);
    struct Case {
        pyramidorientation orientation;
        double radians;
        double turn;
    };
    const Case cases[] = {
        {up, a, a},
        {down, a, -a},
        {unknown, a, 0},
        {up, right, 1.5707963267948966},
        {down, right, -1.5707963267948966},
        {unknown, right, 0},
        // No angle: upright, never a turn by nothing.
        {up, kNaN, 0},
        {down, kInf, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SensorAngle::turn(c.orientation, c.radians), c.turn, 1e-15)
            << static_cast<int>(c.orientation) << " " << c.radians;
    // Negating 0 for down would give -0.0, which compares equal to 0 but has its sign bit set; the
    // result must be a plain +0.
    EXPECT_FALSE(std::signbit(SensorAngle::turn(down, 0)));
}

// The picture keeps its own size with its centre on kCentre, so its corner is at (40 - width/2, 40
// - height/2): 64 x 64 lands at 8,8 and 60 x 40 at 10,20. The rotation comes in radians and is
// drawn in degrees, pi/2 as 90. A NaN rotation draws it upright, and a zero width or height or an
// unknown orientation draws no picture at all.
TEST(SensorAngleDrawing, ThePictureAtItsOwnSizeCentredOnFortyFortyAndTurnedClockwise)
{
    struct Case {
        pyramidorientation orientation;
        double rotation;
        int width, height;
        const char* picture; // null: no picture drawn
        int x, y;
        double degrees; // clockwise on the screen
    };
    const Case cases[] = {
        {up, std::numbers::pi / 2, 64, 64, "DVTOPSMALL", 8, 8, 90},
        {down, -std::numbers::pi / 2, 64, 64, "DVBOTTOMSMALL", 8, 8, -90},
        {up, SensorAngle::turn(up, Globals::DegToRad(10)), 50, 50, "DVTOPSMALL", 15, 15, 10},
        {down, 0, 60, 40, "DVBOTTOMSMALL", 10, 20, 0},
        {up, kNaN, 64, 64, "DVTOPSMALL", 8, 8, 0}, // no angle: upright
        {up, 0.1, 0, 0, nullptr, 0, 0, 0},         // the picture cannot be had
        {down, 0.1, 64, 0, nullptr, 0, 0, 0},
        {unknown, 0.1, 64, 64, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture ? c.picture : "none");
        const Drawing::DrawList g = SensorAngle::drawing(82, 82, c.orientation, c.rotation, c.width, c.height, std::nullopt);
        // all<Picture>() picks out only the picture operations, so the fill and mark in the same
        // list do not disturb these checks.
        const auto pictures = g.all<Drawing::Picture>();
        if (!c.picture) {
            EXPECT_TRUE(pictures.empty());
            continue;
        }
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].name, c.picture);
        EXPECT_EQ(pictures[0].x, c.x);
        EXPECT_EQ(pictures[0].y, c.y);
        EXPECT_EQ(pictures[0].x + pictures[0].width / 2, SensorAngle::kCentre.x);
        EXPECT_EQ(pictures[0].y + pictures[0].height / 2, SensorAngle::kCentre.y);
        EXPECT_EQ(pictures[0].width, c.width);
        EXPECT_EQ(pictures[0].height, c.height);
        EXPECT_NEAR(pictures[0].rotation, c.degrees, 1e-9);
    }
}

// The operations are, in this order, a white fill of the whole W x 80 area, the picture, a frame
// only when a colour is passed, and the mark. The mark stands at W/2 with integer division, so 81
// gives 40, and runs from y 0 to y 7.
TEST(SensorAngleDrawing, WhiteUnderTheFrameItsWindowGivesAndTheMarkAtTheTopCentre)
{
    struct Case {
        int W;
        std::optional<Drawing::Rgb> frame;
        int markX;
    };
    const Case cases[] = {
        {80, std::nullopt, 40},        // the set-up window: no frame
        {80, Drawing::kDarkBevel, 40}, // the measurement and a trial window
        {82, 0x4D4D4D, 41},            // the live view
        {81, std::nullopt, 40},        // an odd width halves in whole units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        const Drawing::DrawList g = SensorAngle::drawing(c.W, 80, down, 0.3, 64, 64, c.frame);
        // The order matters: each paints over the one before.
        ASSERT_EQ(g.ops().size(), c.frame ? 4u : 3u);
        EXPECT_EQ(std::get<Drawing::FillRect>(g.ops().front()), (Drawing::FillRect{0, 0, c.W, 80, Drawing::kWhite}));
        EXPECT_TRUE(std::holds_alternative<Drawing::Picture>(g.ops()[1]));
        if (c.frame) {
            EXPECT_EQ(std::get<Drawing::FrameRect>(g.ops()[2]), (Drawing::FrameRect{0, 0, c.W, 80, *c.frame}));
        }
        EXPECT_EQ(std::get<Drawing::Line>(g.ops().back()), Drawing::nibLine(c.markX, 0, c.markX, 7, 0x0000FF));
    }
}

// text() always writes a sign and one decimal, using the decimalPoint string it is given. Anything
// that rounds to zero prints as +0.0, even -0.04. -1.25 gives -1.2, so a half is not rounded away
// from zero. NaN and either infinity give an empty string.
TEST(SensorAngleText, SignOneDecimalAndTheDegreeSign)
{
    struct Case {
        double degrees;
        const char* decimalPoint;
        bool degreeSign;
        std::string expect;
    };
    const Case cases[] = {
        {2.5, ".", true, "+2.5°"},    {-4, ".", true, "-4.0°"},      {0, ".", true, "+0.0°"},
        {-0.04, ".", true, "+0.0°"},  {-1.25, ".", true, "-1.2°"},   {12.36, ",", true, "+12,4°"},
        {-3.21, ".", true, "-3.2°"},  {12.5, ".", true, "+12.5°"},   {12.5, ",", true, "+12,5°"},
        {12.5, ".", false, "+12.5"},
        {0, ".", false, "+0.0"},      {kNaN, ".", true, ""},         {kInf, ".", true, ""},
        {-kInf, ".", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SensorAngle::text(c.degrees, c.decimalPoint, c.degreeSign), c.expect) << c.degrees;
}

// wholeDegrees() rounds to the nearest degree, so no decimal point appears: 5.729578 gives +6 and
// -2.6 gives -3. -0.2 gives +0, never -0, and NaN or infinity give an empty string.
TEST(SensorAngleText, WholeDegreesWithTheirSign)
{
    struct Case {
        double degrees;
        const char* decimalPoint;
        std::string expect;
    };
    const Case cases[] = {
        {5.0, ".", "+5°"}, {-2.6, ".", "-3°"}, {0, ".", "+0°"}, {-0.2, ".", "+0°"},
        {5.729578, ",", "+6°"}, {kNaN, ".", ""}, {-kInf, ".", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SensorAngle::wholeDegrees(c.degrees, c.decimalPoint), c.expect) << c.degrees;
}

} // namespace
