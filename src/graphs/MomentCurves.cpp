/*
 * Reads a record's per-step sample arrays for the moment graphs. plottedSamples clamps a step's
 * counts so that every index it yields lies inside the arrays. forEachPlottedStep visits the
 * included steps from the last recorded one down to 0. momentCurves and momentExtremes both go
 * through it and plottedMoment, so the curves and the extremes cover the same samples.
 */
#include "graphs/MomentCurves.h"

#include <algorithm>
#include <cmath>

#include "record/cData.h"
#include "shell/StepStyle.h"

namespace Graphs {

namespace {

constexpr int64_t kLast = cData::kLastColumn;

int64_t clampCount(int64_t v, int64_t most) { return std::clamp<int64_t>(v, 0, std::max<int64_t>(most, 0)); }

} // namespace

double plottedMoment(const cData& rec, Moment moment, int64_t step, int64_t sample, bool correctOffsets)
{
    const bool ap = moment == Moment::anteriorPosterior;
    const auto s = static_cast<std::size_t>(step);
    const auto k = static_cast<std::size_t>(sample);
    // No range check here; step and sample must come from plottedSamples or lie within it.
    double v = ap ? rec.APstepdata[s][k] : rec.LRstepdata[s][k];
    if (correctOffsets)
        v = v + rec.AXstepdata[s][k] * ((ap ? rec.pyrAPOffset : rec.pyrLROffset) * 0.01);
    return v;
}

PlottedSamples plottedSamples(const cData& rec, int64_t step, bool swing)
{
    if (step < 0 || step >= cData::kSteps)
        return {};
    const auto& counts = rec.dataIndex[static_cast<std::size_t>(step)];
    // A negative count becomes 0 and one past kLast becomes kLast.
    const int64_t stance = clampCount(counts[0], kLast);
    if (!swing)
        return {1, stance >= 2 ? stance : 0};
    // Swing may only take the columns stance left. With stance 5 and swing 3, swing plots samples
    // 6 to 8.
    const int64_t w = clampCount(counts[1], kLast - stance);
    return {stance + 1, w >= 2 ? w : 0};
}

void forEachPlottedStep(const cData& rec, bool swing, const std::function<void(int64_t, PlottedSamples)>& visit)
{
    for (int64_t i = rec.lastRecordedStep(); i >= 0; --i)
        if (rec.StepActive(i))
            visit(i, plottedSamples(rec, i, swing));
}

std::vector<StepCurve> momentCurves(const cData& rec, Moment moment, bool swing, bool correctOffsets,
                                    const SamplePlace& place)
{
    std::vector<StepCurve> out;
    forEachPlottedStep(rec, swing, [&](int64_t i, PlottedSamples p) {
        // A step with no samples still gets a curve, with no segments.
        StepCurve curve{i, Globals::stepcolor(i), Globals::steppenwidth(i), Globals::steppenheight(i), {}};
        double a = p.count > 0 ? plottedMoment(rec, moment, i, p.first, correctOffsets) : 0.0;
        for (int64_t c = 1; c < p.count; ++c) {
            const double v = plottedMoment(rec, moment, i, p.first + c, correctOffsets);
            if (std::isfinite(a) && std::isfinite(v)) {
                const CurvePoint from = place(c - 1, p.count, a);
                const CurvePoint to = place(c, p.count, v);
                curve.segments.push_back(Drawing::Line{from.x, from.y, to.x, to.y, curve.colour,
                                                       static_cast<double>(curve.penWidth),
                                                       static_cast<double>(curve.penHeight)});
            }
            // a moves on even when v is not finite, so one bad sample drops both segments that
            // touch it.
            a = v;
        }
        out.push_back(std::move(curve));
    });
    return out;
}

Extremes momentExtremes(const cData& rec, Moment moment, bool swing, bool correctOffsets)
{
    // Both extremes start at 0, so an all-positive phase still reports min 0.
    Extremes e;
    forEachPlottedStep(rec, swing, [&](int64_t i, PlottedSamples p) {
        for (int64_t c = 0; c < p.count; ++c) {
            const double v = plottedMoment(rec, moment, i, p.first + c, correctOffsets);
            if (!std::isfinite(v))
                continue;
            e.max = std::max(e.max, v);
            e.min = std::min(e.min, v);
        }
    });
    return e;
}

} // namespace Graphs
