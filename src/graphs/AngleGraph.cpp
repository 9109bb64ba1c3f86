/*
 * Builds the trial's pyramid angle indicator from its record. The angle correction, in degrees,
 * becomes radians, and the orientation chooses both the picture and the direction of the turn.
 */
#include "graphs/AngleGraph.h"

#include "record/cData.h"
#include "shell/GlobalsHelpers.h"
#include "shell/SensorAngle.h"

namespace Graphs {

double angleGraphRadians(const cData& rec) { return Globals::DegToRad(rec.gAngleCorrection); }

const char* angleGraphPicture(const cData& rec) { return SensorAngle::pictureName(rec.Porientation); }

Drawing::DrawList angleGraphDrawing(const cData& rec, int W, int H, int pictureWidth, int pictureHeight)
{
    Drawing::DrawList g;
    // The clip keeps everything drawn, including a turned picture's corners, within W x H.
    g.add(Drawing::BeginClip{0, 0, W, H});
    g.append(SensorAngle::drawing(W, H, rec.Porientation, SensorAngle::turn(rec.Porientation, angleGraphRadians(rec)),
                                  pictureWidth, pictureHeight, Drawing::kDarkBevel));
    g.add(Drawing::EndClip{});
    return g;
}

} // namespace Graphs
