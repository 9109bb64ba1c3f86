#pragma once
// The live pyramid angle indicator of the walking page: the pyramid's picture
// turned by its rotation angle, and the angle in whole degrees in the label
// above it. While the live record tracks the gyroscope the angle is the live
// one (the first sample of the current frame); otherwise it is the record's
// stored angle correction.

#include <string>
#include <string_view>

#include "live/LiveGeometry.h"
#include "shell/GlobalsEnums.h"

class cData;

namespace Live {

struct AngleIndicatorColours {
    static constexpr Drawing::Rgb background = 0xFFFFFF;
    static constexpr Drawing::Rgb frame = 0x4D4D4D;
    static constexpr Drawing::Rgb mark = 0x0000FF;
};

// The angle the indicator shows, radians: element 0 of GYROval while tracking,
// else the angle correction (degrees) in radians.
double indicatorAngle(const cData& live);
// The label: whole degrees with their sign and a degree sign, "+5°", "-3°", "+0°".
// An angle that is not a number gives "".
std::string angleLabel(double radians, std::string_view decimalPoint = ".");
// The turn of the picture, radians: the angle for a pyramid pointing up, its
// opposite for one pointing down, 0 for an unknown orientation (which has no picture).
double indicatorRotation(Globals::pyramidorientation orientation, double radians);
// The point the picture is centred on, whatever the control's size.
inline constexpr Drawing::Point kIndicatorCentre{40, 40};
// The reference mark at the top centre.
Line indicatorMark(int W);

// The names of the pyramid's pictures.
inline constexpr const char* kPyramidUp = "DVTOPSMALL";
inline constexpr const char* kPyramidDown = "DVBOTTOMSMALL";
// The picture of an orientation, or null for an unknown one.
const char* indicatorPicture(Globals::pyramidorientation orientation);

// The whole W x H control: white, the orientation's picture (of
// pictureWidth x pictureHeight pixels, none while 0) at its own size centred
// on kIndicatorCentre and turned by the angle, a one-pixel frame and the mark.
// The trial window's indicators draw the same, framed in the bevel's grey.
Drawing::DrawList angleIndicatorDrawing(int W, int H, Globals::pyramidorientation orientation, double radians,
                                        int pictureWidth, int pictureHeight,
                                        Drawing::Rgb frame = AngleIndicatorColours::frame);

} // namespace Live
