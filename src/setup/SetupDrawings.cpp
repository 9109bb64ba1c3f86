/*
 * Builds the draw list of the sensor unit's turned picture in this order: a white fill over the
 * whole W by H area, the orientation's picture centred on kSensorCentre and rotated, a bevelled
 * frame when asked for, and the line-of-progression mark.
 */
#include "setup/SetupDrawings.h"

#include <cmath>
#include <numbers>

#include "setup/SetupRules.h"
#include "shell/ResourceTable.h"

namespace Setup {

Drawing::DrawList sensorAngleDrawing(int W, int H, Globals::pyramidorientation orientation, double rotation,
                                     int pictureWidth, int pictureHeight, bool framed)
{
    Drawing::DrawList g;
    g.add(Drawing::FillRect{0, 0, W, H, Drawing::kWhite});
    const auto picture = sensorPicture(orientation);
    if (picture && pictureWidth > 0 && pictureHeight > 0) {
        // Radians become degrees, so a quarter turn of about 1.5708 gives 90; a rotation whose
        // degrees are not finite draws the picture unturned at 0.
        const double degrees = rotation * 180.0 / std::numbers::pi;
        g.add(Drawing::Picture{std::string(Resources::pictures[static_cast<std::size_t>(*picture)].item),
                               kSensorCentre.x - pictureWidth / 2, kSensorCentre.y - pictureHeight / 2, pictureWidth,
                               pictureHeight, 0, 0, false, std::isfinite(degrees) ? degrees : 0.0});
    }
    if (framed)
        g.add(Drawing::FrameRect{0, 0, W, H, Drawing::kDarkBevel});
    g.add(Drawing::nibLine(W / 2, 0, W / 2, 7, kProgressionMark));
    return g;
}

} // namespace Setup
