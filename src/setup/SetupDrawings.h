#pragma once
// The turned picture of the sensor unit that the set-up window and the angle
// measurement show: on white, the unit seen from the top (pyramid up) or the
// bottom (pyramid down) at its own size, centred on (40, 40) and turned by a
// rotation (radians, a positive one clockwise on the screen, as every turned
// picture of the sensor unit), and a blue mark at the middle of the top edge,
// the line of progression. The measurement's picture has a frame as well.

#include "drawing/DrawList.h"
#include "shell/GlobalsEnums.h"

namespace Setup {

inline constexpr Drawing::Rgb kProgressionMark = 0x0000FF;
inline constexpr Drawing::Point kSensorCentre{40, 40};

// `pictureWidth` x `pictureHeight` is the size of the orientation's picture
// (none is drawn while either is 0, nor for an orientation with no picture).
Drawing::DrawList sensorAngleDrawing(int W, int H, Globals::pyramidorientation orientation, double rotation,
                                     int pictureWidth, int pictureHeight, bool framed);

} // namespace Setup
