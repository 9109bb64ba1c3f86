#pragma once
// The step curves of the anterior-posterior moment graph and the extremes of
// what they plot, computed from a trial record alone.
//
// Each included step is drawn over one phase, stretched to the plot's width:
// - stance: stance samples 1 to n of the step (n its stance count), the first
//   on the plot's left edge w1, each next one (W - w1) / n further right;
// - swing: the swing samples n + 1 to n + w that follow the stance (w its
//   swing count), the first (W - w1) / w right of w1, the last on the right
//   edge W.
// Consecutive samples are joined by straight segments; a phase of fewer than
// two samples draws nothing. Counts are held inside the record's 300 samples
// a step, so nothing past a step's end is ever read.
//
// A moment is APstepdata; with the offset correction on it is raised by the
// axial force times the pyramid's anterior-posterior offset (cm) / 100.
// Moments are in Nm whatever the display units. y = baseline - v * scale.
//
// Steps are drawn from the highest recorded step down to the average step 0,
// each only when included, in its colour and pen, so the average lies on top.
// The extremes are the largest and smallest moment of every plotted sample,
// starting from 0: the largest is never below 0 and the smallest never above.

#include <cstdint>
#include <functional>
#include <vector>

#include "drawing/DrawList.h"

class cData;

namespace Graphs {

double apMoment(const cData& rec, int64_t step, int64_t sample, bool correctOffsets);

// The samples a phase plots for a step: first, and how many (0 when none).
struct PlottedSamples {
    int64_t first = 0;
    int64_t count = 0;
};
PlottedSamples plottedSamples(const cData& rec, int64_t step, bool swing);

// Calls visit(step, its plotted samples) for each included step, from the
// highest recorded step down to the average step 0: the order the trial
// graphs draw their curves in, so the average lies on top.
void forEachPlottedStep(const cData& rec, bool swing, const std::function<void(int64_t, PlottedSamples)>& visit);

struct StepCurve {
    int64_t step = 0;
    Drawing::Rgb colour = Drawing::kBlack;
    int penWidth = 1, penHeight = 1;
    std::vector<Drawing::Line> segments;
};

struct Extremes {
    double max = 0;
    double min = 0;
    bool operator==(const Extremes&) const = default;
};

struct APCurves {
    std::vector<StepCurve> steps; // in drawing order
    Extremes extremes;
};

APCurves apCurves(const cData& rec, bool swing, int width, int w1, int baseline, double scale,
                  bool correctOffsets);

// The extremes alone, which apCurves(...).extremes are for any surface.
Extremes apExtremes(const cData& rec, bool swing, bool correctOffsets);

} // namespace Graphs
