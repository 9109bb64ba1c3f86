// The live pyramid angle indicator: its angle from the gyroscope or the stored
// correction, the label, and the picture turned by orientation in the live
// view's frame.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "live/AngleIndicator.h"
#include "shell/SensorAngle.h"
#include "support/RecordFixture.h"

using Orientation = Globals::pyramidorientation;

TEST(AngleIndicator, AngleFromTheStoredCorrectionOrTheLiveGyroscope)
{
    RecordFixture f;
    cData& live = f.record();
    live.gAngleCorrection = 5.0;
    live.GYROval[0] = 0.1;
    live.GYROval[1] = 0.5;
    live.trackgyro = false;
    EXPECT_NEAR(Live::indicatorAngle(live), 0.0872665, 1e-7);
    live.trackgyro = true;
    EXPECT_DOUBLE_EQ(Live::indicatorAngle(live), 0.1); // the first sample of the frame only
}

TEST(AngleIndicator, LabelInWholeDegreesWithItsSign)
{
    struct Case {
        double degrees;
        const char* label;
    };
    const Case cases[] = {{5.0, "+5\u00B0"}, {-2.6, "-3\u00B0"}, {0, "+0\u00B0"}, {-0.2, "+0\u00B0"}, {5.729578, "+6\u00B0"}};
    for (const Case& c : cases)
        EXPECT_EQ(Live::angleLabel(c.degrees * 0.017453292519943295), c.label) << c.degrees;
    EXPECT_EQ(Live::angleLabel(std::numeric_limits<double>::quiet_NaN()), "");
}

TEST(AngleIndicator, DrawingTurnsThePictureOfTheOrientationAboutItsCentre)
{
    struct Case {
        Orientation orientation;
        double radians;
        int width, height;
        const char* picture; // none: no picture drawn
        double degrees;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {Orientation::up, M_PI / 2, 64, 64, "DVTOPSMALL", 90},
        {Orientation::down, M_PI / 2, 64, 64, "DVBOTTOMSMALL", -90},
        {Orientation::up, nan, 64, 64, "DVTOPSMALL", 0}, // no angle: upright, never a turn by nothing
        {Orientation::up, 0.1, 0, 0, nullptr, 0},        // the picture cannot be had
        {static_cast<Orientation>(4), 0.1, 64, 64, nullptr, 0},
    };
    for (const Case& c : cases) {
        const Drawing::DrawList g = Live::angleIndicatorDrawing(82, 82, c.orientation, c.radians, c.width, c.height);
        const auto pictures = g.all<Drawing::Picture>();
        if (!c.picture) {
            EXPECT_TRUE(pictures.empty()) << static_cast<int>(c.orientation);
            continue;
        }
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].name, c.picture);
        EXPECT_EQ(pictures[0].x + pictures[0].width / 2, SensorAngle::kCentre.x);
        EXPECT_EQ(pictures[0].y + pictures[0].height / 2, SensorAngle::kCentre.y);
        EXPECT_NEAR(pictures[0].rotation, c.degrees, 1e-9);
    }
    // Framed in the live view's dark grey.
    EXPECT_EQ(Live::angleIndicatorDrawing(82, 82, Orientation::up, 0, 64, 64).all<Drawing::FrameRect>(),
              (std::vector<Drawing::FrameRect>{{0, 0, 82, 82, 0x4D4D4D}}));
}
