#include "live/AngleIndicator.h"

#include <cmath>

#include "record/cData.h"
#include "shell/GlobalsHelpers.h"
#include "shell/MaskFormat.h"

namespace Live {

double indicatorAngle(const cData& live)
{
    return live.trackgyro ? live.GYROval[0] : Globals::DegToRad(live.gAngleCorrection);
}

std::string angleLabel(double radians, std::string_view decimalPoint)
{
    const double degrees = Globals::RadToDeg(radians);
    if (!std::isfinite(degrees))
        return std::string();
    return Globals::formatMask(degrees, "+0", decimalPoint) + "\u00B0";
}

double indicatorRotation(Globals::pyramidorientation orientation, double radians)
{
    return static_cast<double>(Globals::Upness(orientation)) * radians;
}

Line indicatorMark(int W) { return Line{W / 2, 0, W / 2, 7}; }

} // namespace Live
