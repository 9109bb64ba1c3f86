// The set-up window's angle picture: the orientation's picture centred on
// (40, 40), turned by the angle typed in the field.
#include <gtest/gtest.h>

#include <string>

#include "setup/SetupRules.h"
#include "shell/SensorAngle.h"

namespace {

using Globals::pyramidorientation;

// Expected rotations are the typed number times the ratio written in each case, so with the 1e-9
// tolerance below the drawing must apply that same ratio rather than pass the number through.
TEST(SetupDrawings, ThePictureOfTheOrientationTurnsAboutTheCentre)
{
    // Down turns the opposite way to up for the same text, text that is not a number ("abc")
    // leaves the picture unturned, and an orientation outside the enum (7) draws no picture.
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
        // The field's text is read with "." as decimal mark and turned into a rotation before
        // drawing.
        const double rotation = Setup::anglePictureRotation(c.angle, c.orientation, ".");
        const Drawing::DrawList g = SensorAngle::drawing(80, 80, c.orientation, rotation, 60, 40, std::nullopt);
        const auto pictures = g.all<Drawing::Picture>();
        // When no picture is expected, the list must be empty and the placement checks are
        // skipped.
        if (std::string(c.picture).empty()) {
            EXPECT_TRUE(pictures.empty());
            continue;
        }
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].name, c.picture);
        // Centred on (40, 40) in the 80 by 80 drawing: 40 − 60/2 = 10 and 40 − 40/2 = 20.
        EXPECT_EQ(pictures[0].x, 10);
        EXPECT_EQ(pictures[0].y, 20);
        EXPECT_EQ(pictures[0].width, 60);
        EXPECT_EQ(pictures[0].height, 40);
        EXPECT_NEAR(pictures[0].rotation, c.degrees, 1e-9);
    }
}

} // namespace
