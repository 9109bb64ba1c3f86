// The turned picture of the sensor unit in the set-up window and the angle
// measurement: the orientation's picture centred on (40, 40), turned the way
// the set-up's rules say, and the line of progression's mark.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "setup/SetupDrawings.h"
#include "setup/SetupRules.h"

namespace {

using Globals::pyramidorientation;

TEST(SetupDrawings, ThePictureOfTheOrientationTurnsAboutTheCentre)
{
    struct Case {
        pyramidorientation orientation;
        const char* angle;
        const char* picture; // "" none
        double degrees;      // clockwise on the screen
    };
    const Case cases[] = {
        {pyramidorientation::up, "90", "DVTOPSMALL", 90 * 57.29577951308232 / 57.2958},
        {pyramidorientation::down, "90", "DVBOTTOMSMALL", -90 * 57.29577951308232 / 57.2958},
        {pyramidorientation::up, "12.5\xC2\xB0", "DVTOPSMALL", 12.5 * 57.29577951308232 / 57.2958},
        {pyramidorientation::up, "abc", "DVTOPSMALL", 0},
        {static_cast<pyramidorientation>(7), "30", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const double rotation = Setup::anglePictureRotation(c.angle, c.orientation, ".");
        const Drawing::DrawList g = Setup::sensorAngleDrawing(80, 80, c.orientation, rotation, 60, 40, false);
        const auto pictures = g.all<Drawing::Picture>();
        if (std::string(c.picture).empty()) {
            EXPECT_TRUE(pictures.empty());
            continue;
        }
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].name, c.picture);
        EXPECT_EQ(pictures[0].x, 10);
        EXPECT_EQ(pictures[0].y, 20);
        EXPECT_EQ(pictures[0].width, 60);
        EXPECT_EQ(pictures[0].height, 40);
        EXPECT_NEAR(pictures[0].rotation, c.degrees, 1e-9);
    }
}

TEST(SetupDrawings, WhiteWithTheMarkOfTheLineOfProgressionAndAFrameOnlyInTheMeasurement)
{
    for (const bool framed : {false, true}) {
        const Drawing::DrawList g = Setup::sensorAngleDrawing(80, 80, pyramidorientation::down, 0, 0, 0, framed);
        const auto fills = g.all<Drawing::FillRect>();
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0], (Drawing::FillRect{0, 0, 80, 80, Drawing::kWhite}));
        // No picture while its size is not known.
        EXPECT_TRUE(g.all<Drawing::Picture>().empty());
        const auto lines = g.all<Drawing::Line>();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], Drawing::nibLine(40, 0, 40, 7, Setup::kProgressionMark));
        EXPECT_EQ(g.all<Drawing::FrameRect>().size(), framed ? 1u : 0u);
    }
    // An odd width halves in whole units.
    EXPECT_EQ(Setup::sensorAngleDrawing(81, 80, pyramidorientation::up, 0, 0, 0, false).all<Drawing::Line>()[0].x1, 40);
}

TEST(SetupDrawings, TheMeasurementTurnsTheFinalAngleAgainstTheOrientation)
{
    // While tracking the picture turns by -D x the live angle; the final
    // angle already carries D.
    EXPECT_NEAR(Setup::measurementPictureRotation(10, pyramidorientation::up), 10 * std::numbers::pi / 180, 1e-12);
    EXPECT_NEAR(Setup::measurementPictureRotation(10, pyramidorientation::down), -10 * std::numbers::pi / 180, 1e-12);
    const Drawing::DrawList g = Setup::sensorAngleDrawing(
        80, 80, pyramidorientation::up, Setup::measurementPictureRotation(10, pyramidorientation::up), 50, 50, true);
    EXPECT_NEAR(g.all<Drawing::Picture>()[0].rotation, 10, 1e-9);
}

} // namespace
