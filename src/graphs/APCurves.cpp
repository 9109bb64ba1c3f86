#include "graphs/APCurves.h"

namespace Graphs {

using Drawing::pixel;

APCurves apCurves(const cData& rec, bool swing, int width, int w1, int baseline, double scale,
                  bool correctOffsets)
{
    const double span = static_cast<double>(width - w1);
    const auto place = [&](int64_t c, int64_t count, double v) {
        const double xstep = span / static_cast<double>(count);
        // Stance starts on the left edge; swing one step right of it and ends on the right edge.
        const double x = static_cast<double>(w1) + (static_cast<double>(c) + (swing ? 1.0 : 0.0)) * xstep;
        return CurvePoint{static_cast<double>(pixel(x)), static_cast<double>(pixel(static_cast<double>(baseline) - v * scale))};
    };
    return {momentCurves(rec, Moment::anteriorPosterior, swing, correctOffsets, place),
            apExtremes(rec, swing, correctOffsets)};
}

Extremes apExtremes(const cData& rec, bool swing, bool correctOffsets)
{
    return momentExtremes(rec, Moment::anteriorPosterior, swing, correctOffsets);
}

} // namespace Graphs
