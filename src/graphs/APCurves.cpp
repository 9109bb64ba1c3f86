#include "graphs/APCurves.h"

#include <algorithm>

#include "record/cData.h"
#include "shell/StepStyle.h"

namespace Graphs {

using Drawing::pixel;

namespace {

constexpr int64_t kLast = cData::kLastColumn;

int64_t clampCount(int64_t v, int64_t most) { return std::clamp<int64_t>(v, 0, std::max<int64_t>(most, 0)); }

} // namespace

double apMoment(const cData& rec, int64_t step, int64_t sample, bool correctOffsets)
{
    const auto s = static_cast<std::size_t>(step);
    const auto k = static_cast<std::size_t>(sample);
    double v = rec.APstepdata[s][k];
    if (correctOffsets)
        v = v + rec.AXstepdata[s][k] * (rec.pyrAPOffset * 0.01);
    return v;
}

void forEachPlottedStep(const cData& rec, bool swing, const std::function<void(int64_t, PlottedSamples)>& visit)
{
    for (int64_t i = rec.lastRecordedStep(); i >= 0; --i)
        if (rec.StepActive(i))
            visit(i, plottedSamples(rec, i, swing));
}

PlottedSamples plottedSamples(const cData& rec, int64_t step, bool swing)
{
    if (step < 0 || step >= cData::kSteps)
        return {};
    const auto& counts = rec.dataIndex[static_cast<std::size_t>(step)];
    const int64_t stance = clampCount(counts[0], kLast);
    if (!swing)
        return {1, stance >= 2 ? stance : 0};
    const int64_t w = clampCount(counts[1], kLast - stance);
    return {stance + 1, w >= 2 ? w : 0};
}

APCurves apCurves(const cData& rec, bool swing, int width, int w1, int baseline, double scale,
                  bool correctOffsets)
{
    APCurves out;
    const double span = static_cast<double>(width - w1);
    forEachPlottedStep(rec, swing, [&](int64_t i, PlottedSamples p) {
        StepCurve curve{i, Globals::stepcolor(i), Globals::steppenwidth(i), Globals::steppenheight(i), {}};
        if (p.count >= 2) {
            const double xstep = span / static_cast<double>(p.count);
            // Stance starts on the left edge; swing one step right of it and ends on the right edge.
            const double x0 = static_cast<double>(w1) + (swing ? xstep : 0.0);
            double prevX = x0;
            double prevV = apMoment(rec, i, p.first, correctOffsets);
            for (int64_t c = 1; c < p.count; ++c) {
                const double x = static_cast<double>(w1) + (static_cast<double>(c) + (swing ? 1.0 : 0.0)) * xstep;
                const double v = apMoment(rec, i, p.first + c, correctOffsets);
                curve.segments.push_back(Drawing::nibLine(pixel(prevX), pixel(static_cast<double>(baseline) - prevV * scale),
                                                          pixel(x), pixel(static_cast<double>(baseline) - v * scale),
                                                          curve.colour, curve.penWidth, curve.penHeight));
                prevX = x;
                prevV = v;
            }
        }
        out.steps.push_back(std::move(curve));
    });
    out.extremes = apExtremes(rec, swing, correctOffsets);
    return out;
}

Extremes apExtremes(const cData& rec, bool swing, bool correctOffsets)
{
    Extremes e;
    forEachPlottedStep(rec, swing, [&](int64_t i, PlottedSamples p) {
        for (int64_t c = 0; c < p.count; ++c) {
            const double v = apMoment(rec, i, p.first + c, correctOffsets);
            e.max = std::max(e.max, v);
            e.min = std::min(e.min, v);
        }
    });
    return e;
}

} // namespace Graphs
