/*
 * Thin adapters from the live record to the shared sensor-angle helpers. The angle is picked from
 * the record and converted between radians and degrees. The picture and the drawing come from
 * SensorAngle, with the indicator's frame colour.
 */
#include "live/AngleIndicator.h"

#include "record/cData.h"
#include "shell/GlobalsHelpers.h"
#include "shell/SensorAngle.h"

namespace Live {

double indicatorAngle(const cData& live)
{
    // GYROval[0] is used as radians as it stands, while gAngleCorrection is in degrees and needs
    // the conversion.
    return live.trackgyro ? live.GYROval[0] : Globals::DegToRad(live.gAngleCorrection);
}

std::string angleLabel(double radians, std::string_view decimalPoint)
{
    return SensorAngle::wholeDegrees(Globals::RadToDeg(radians), decimalPoint);
}

const char* indicatorPicture(Globals::pyramidorientation orientation) { return SensorAngle::pictureName(orientation); }

Drawing::DrawList angleIndicatorDrawing(int W, int H, Globals::pyramidorientation orientation, double radians,
                                        int pictureWidth, int pictureHeight)
{
    return SensorAngle::drawing(W, H, orientation, SensorAngle::turn(orientation, radians), pictureWidth,
                                pictureHeight, AngleIndicatorColours::frame);
}

} // namespace Live
