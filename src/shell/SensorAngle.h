#pragma once
// The sensor unit's angle to the line of progression as every window shows
// it: the live view's and a trial window's pyramid angle indicators, the
// set-up window's angle picture and the angle measurement.
//
// The picture: on white, the unit seen from the top (pyramid up) or from the
// bottom (pyramid down) at its own size, centred on (40, 40) whatever the
// control's size and turned about its centre; a one-pixel frame where the
// window has one; a short blue mark at the middle of the top edge, the line
// of progression. An angle turns the top view one way and the bottom view,
// the same unit seen from below, the other.
//
// The text: the angle in degrees with its sign always, one decimal and the
// degree sign ("+2.5°", "-4.0°", "+0.0°"); the live view's label shows whole
// degrees ("+5°").

#include <optional>
#include <string>
#include <string_view>

#include "drawing/DrawList.h"
#include "shell/GlobalsEnums.h"
#include "shell/ResourceTable.h"

namespace SensorAngle {

inline constexpr Drawing::Point kCentre{40, 40};
inline constexpr Drawing::Rgb kMark = 0x0000FF;
inline constexpr const char* kDegreeSign = "\xC2\xB0"; // U+00B0

// --- The picture ---

// DVTOPSMALL for a pyramid pointing up, DVBOTTOMSMALL for one pointing down;
// nothing for any other orientation (only a damaged record holds one).
std::optional<Resources::PictureId> picture(Globals::pyramidorientation orientation);
// The same picture by its name, as drawings name pictures; null for none.
const char* pictureName(Globals::pyramidorientation orientation);

// How far the picture turns for an angle in radians, radians: Upness x angle,
// so the angle for a pyramid pointing up and its opposite for one pointing
// down. 0 for any other orientation, and for an angle that is not a number
// (the picture stays upright rather than turning by nothing).
double turn(Globals::pyramidorientation orientation, double radians);

// The whole W x H control with the orientation's picture turned by
// `rotation` radians (see turn(); a positive turn runs clockwise on the
// screen). `pictureWidth` x `pictureHeight` is the picture's own size: no
// picture is drawn while either is 0. `frame`: the frame's colour, none
// without.
Drawing::DrawList drawing(int W, int H, Globals::pyramidorientation orientation, double rotation, int pictureWidth,
                          int pictureHeight, std::optional<Drawing::Rgb> frame);

// --- The text ---

// "+12.5°", "-3.2°", "+0.0°" (-0.04 shows as "+0.0°"), in the desktop's
// decimal mark; without the degree sign when `degreeSign` is false. "" for an
// angle that is not a finite number.
std::string text(double degrees, std::string_view decimalPoint, bool degreeSign = true);
// Whole degrees, rounded to the nearest: "+5°", "-3°", "+0°"; "" for an
// angle that is not a finite number.
std::string wholeDegrees(double degrees, std::string_view decimalPoint);

} // namespace SensorAngle
