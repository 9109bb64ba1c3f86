#pragma once
// The live pyramid angle indicator of the walking page: the pyramid's picture
// turned by its rotation angle, and the angle in whole degrees in the label
// above it. While the live record tracks the gyroscope the angle is the live
// one (the first sample of the current frame); otherwise it is the record's
// stored angle correction. The picture and the label are the sensor unit's
// angle as every window shows it (shell/SensorAngle.h).

#include <string>
#include <string_view>

#include "live/LiveGeometry.h"
#include "shell/GlobalsEnums.h"
#include "shell/ResourceTable.h"

class cData;

namespace Live {

struct AngleIndicatorColours {
    static constexpr Drawing::Rgb frame = 0x4D4D4D;
};

// The angle the indicator shows, radians: element 0 of GYROval while tracking,
// else the angle correction (degrees) in radians.
double indicatorAngle(const cData& live);
// The label: whole degrees with their sign and a degree sign, "+5°", "-3°", "+0°".
// An angle that is not a number gives "".
std::string angleLabel(double radians, std::string_view decimalPoint = ".");

// The names of the pyramid's pictures.
inline constexpr const char* kPyramidUp = Resources::picture(Resources::PictureId::DVTOPSMALL).item.data();
inline constexpr const char* kPyramidDown = Resources::picture(Resources::PictureId::DVBOTTOMSMALL).item.data();
// The picture of an orientation, or null for an unknown one.
const char* indicatorPicture(Globals::pyramidorientation orientation);

// The whole W x H control: white, the orientation's picture (of
// pictureWidth x pictureHeight pixels, none while 0) at its own size centred
// on (40, 40) and turned by the angle, a one-pixel frame in dark grey and the
// mark at the top centre.
Drawing::DrawList angleIndicatorDrawing(int W, int H, Globals::pyramidorientation orientation, double radians,
                                        int pictureWidth, int pictureHeight);

} // namespace Live
