#include "graphs/AngleGraph.h"

#include <cmath>

#include "live/AngleIndicator.h"
#include "record/cData.h"
#include "shell/GlobalsHelpers.h"
#include "shell/MaskFormat.h"

namespace Graphs {

double angleGraphRadians(const cData& rec) { return Globals::DegToRad(rec.gAngleCorrection); }

const char* angleGraphPicture(const cData& rec) { return Live::indicatorPicture(rec.Porientation); }

std::string angleGraphLabel(double degrees, std::string_view decimalPoint)
{
    if (!std::isfinite(degrees))
        return std::string();
    return Globals::formatMask(degrees, "+0.0", decimalPoint) + "\u00B0";
}

Drawing::DrawList angleGraphDrawing(const cData& rec, int W, int H, int pictureWidth, int pictureHeight)
{
    Drawing::DrawList g;
    g.add(Drawing::BeginClip{0, 0, W, H});
    g.append(Live::angleIndicatorDrawing(W, H, rec.Porientation, angleGraphRadians(rec), pictureWidth, pictureHeight,
                                         Drawing::kDarkBevel));
    g.add(Drawing::EndClip{});
    return g;
}

} // namespace Graphs
