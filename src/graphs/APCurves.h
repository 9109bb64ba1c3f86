#pragma once
// The step curves of the anterior-posterior moment graph and the extremes of
// what they plot, by the rule both moment graphs share (graphs/MomentCurves.h).
//
// Each included step is drawn over one phase, stretched to the plot's width:
// - stance: the first stance sample on the plot's left edge w1, each next
//   one (W - w1) / n further right (n the phase's samples);
// - swing: the first swing sample (W - w1) / w right of w1, the last on the
//   right edge W (w the phase's samples).
// A moment v lies at y = baseline - v * scale; every coordinate is
// truncated toward zero to a whole pixel.

#include "graphs/MomentCurves.h"

class cData;

namespace Graphs {

struct APCurves {
    std::vector<StepCurve> steps; // in drawing order
    Extremes extremes;
};

APCurves apCurves(const cData& rec, bool swing, int width, int w1, int baseline, double scale,
                  bool correctOffsets);

// The extremes alone, which apCurves(...).extremes are for any surface.
Extremes apExtremes(const cData& rec, bool swing, bool correctOffsets);

} // namespace Graphs
