#pragma once
// The pyramid angle indicator of a trial window: how far the Dorvan's pyramid
// adapter is turned, the trial's angle correction from the set-up. The
// Walking tab shows it (82 x 82 pixels) beside the angle label, and the Setup
// tab in its set-up group (80 x 80).
//
// It is the sensor unit's angle as every window shows it
// (shell/SensorAngle.h), drawn from the trial's record: the same picture of
// the pyramid pointing up or down, turned by the same rule about the same
// fixed centre, with the same mark at the top centre, framed in the bevel's
// grey. Its label, the angle with one decimal, is SensorAngle::text.

#include "drawing/DrawList.h"

class cData;

namespace Graphs {

// The angle the picture is turned by, before the orientation's sign: the
// angle correction in radians.
double angleGraphRadians(const cData& rec);

// The name of the picture of the record's orientation, or null for an
// orientation that is neither up nor down (no picture is drawn then).
const char* angleGraphPicture(const cData& rec);

// The whole W x H indicator: white, the orientation's picture (of
// pictureWidth x pictureHeight pixels, none while 0) at its own size centred
// on (40, 40) and turned clockwise by the angle for a pyramid pointing up,
// counter-clockwise for one pointing down; the frame and the blue mark.
Drawing::DrawList angleGraphDrawing(const cData& rec, int W, int H, int pictureWidth, int pictureHeight);

} // namespace Graphs
