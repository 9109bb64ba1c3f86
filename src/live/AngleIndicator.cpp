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

const char* indicatorPicture(Globals::pyramidorientation orientation)
{
    switch (orientation) {
    case Globals::pyramidorientation::up: return kPyramidUp;
    case Globals::pyramidorientation::down: return kPyramidDown;
    default: return nullptr;
    }
}

Drawing::DrawList angleIndicatorDrawing(int W, int H, Globals::pyramidorientation orientation, double radians,
                                        int pictureWidth, int pictureHeight, Drawing::Rgb frame)
{
    using C = AngleIndicatorColours;
    Drawing::DrawList g;
    g.add(Drawing::FillRect{0, 0, W, H, C::background});
    if (const char* name = indicatorPicture(orientation); name && pictureWidth > 0 && pictureHeight > 0) {
        // A positive turn runs clockwise on the screen.
        const double degrees = Globals::RadToDeg(indicatorRotation(orientation, radians));
        g.add(Drawing::Picture{name, kIndicatorCentre.x - pictureWidth / 2, kIndicatorCentre.y - pictureHeight / 2,
                               pictureWidth, pictureHeight, 0, 0, false, std::isfinite(degrees) ? degrees : 0.0});
    }
    g.add(Drawing::FrameRect{0, 0, W, H, frame});
    g.add(nibLine(indicatorMark(W), C::mark));
    return g;
}

} // namespace Live
