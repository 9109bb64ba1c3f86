#pragma once
// The step curves of the two moment graphs and the extremes of what they
// plot, computed from a trial record alone: one rule for which samples a
// curve joins and which count in the extremes, whichever graph places them.
//
// - Steps are drawn from the highest recorded step down to the average step
//   0, each only when included, in its colour and pen, so the average lies on
//   top.
// - A phase plots the samples plottedSamples gives: the stance samples 1 to n
//   of a step (n its stance count), or the swing samples n + 1 to n + w that
//   follow them (w its swing count). Counts are held inside the record's 300
//   samples a step, so nothing past a step's end is ever read; a phase of
//   fewer than two samples draws nothing.
// - Consecutive samples are joined by straight segments, each placed by the
//   graph that draws it (across the anterior-posterior graph, up the
//   medial-lateral one).
// - A sample whose moment is not a number or infinite (a damaged record) is
//   no point of its curve: the segments that would touch it are left out,
//   and it counts in no extreme. Nothing wild is drawn and no label shows it.
// - The extremes are the largest and smallest moment of every other plotted
//   sample, starting from 0: the largest is never below 0 and the smallest
//   never above. The same for any surface.

#include <cstdint>
#include <functional>
#include <vector>

#include "drawing/DrawList.h"

class cData;

namespace Graphs {

// Which moment a graph plots.
enum class Moment { anteriorPosterior, medialLateral };

// The moment plotted for a step's sample, Nm: the anterior-posterior or
// medial-lateral moment, and with the offset correction on, plus the axial
// force of the same sample times the pyramid's offset in the same direction
// (cm) / 100. Moments are in Nm whatever the display units.
double plottedMoment(const cData& rec, Moment moment, int64_t step, int64_t sample, bool correctOffsets);

// The samples a phase plots for a step: first, and how many (0 when none).
struct PlottedSamples {
    int64_t first = 0;
    int64_t count = 0;
};
PlottedSamples plottedSamples(const cData& rec, int64_t step, bool swing);

// Calls visit(step, its plotted samples) for each included step, in the
// order the curves are drawn in.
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

// Where a graph draws the c-th (from 0) of a phase's `count` samples, whose
// moment is v (always a finite number).
struct CurvePoint {
    double x = 0, y = 0;
};
using SamplePlace = std::function<CurvePoint(int64_t c, int64_t count, double v)>;

// The curves of one phase, in drawing order, their samples placed by `place`.
std::vector<StepCurve> momentCurves(const cData& rec, Moment moment, bool swing, bool correctOffsets,
                                    const SamplePlace& place);

// The extremes of one phase's curves.
Extremes momentExtremes(const cData& rec, Moment moment, bool swing, bool correctOffsets);

} // namespace Graphs
