#include "graphs/cLRGraph.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "graphs/FrameLabels.h"
#include "record/cData.h"
#include "shell/MaskFormat.h"
#include "shell/StepStyle.h"
#include "texts/LocalizationStrings.h"

using namespace Drawing;
using namespace Graphs;

namespace {

constexpr int kLegendX = 8, kLegendY = 16;
constexpr int kLegendDescent = 3;
constexpr int kMidstanceGap = 6; // between the legend and a name beside it
constexpr int kSwingFootLeft = 30;
// The foot pictures' own size.
constexpr int kFootSourceWidth = 400;
constexpr int kFootSourceHeight = 576;
// A largest moment beyond this many Nm is no moment a limb takes; holding the
// range there keeps every scale finite.
constexpr double kLargestRange = 1.0e9;

double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// A computed position held where every surface can take it.
double held(double v) { return std::clamp(v, -kPixelLimit, kPixelLimit); }

} // namespace

namespace Graphs {

std::vector<StepCurve> lrCurves(const cData& rec, bool swing, int height, int h1, int baseline, double scale,
                                bool correctOffsets)
{
    const double H = height;
    const double b = baseline;
    const auto place = [&](int64_t c, int64_t count, double v) {
        const double plotstep = static_cast<double>(height - h1) / static_cast<double>(count);
        return CurvePoint{held(b - scale * v), H - static_cast<double>(c) * plotstep};
    };
    return momentCurves(rec, Moment::medialLateral, swing, correctOffsets, place);
}

Extremes lrExtremes(const cData& rec, bool swing, bool correctOffsets)
{
    return momentExtremes(rec, Moment::medialLateral, swing, correctOffsets);
}

} // namespace Graphs

const std::array<cLRGraph::BandRow, cLRGraph::kBandRows>& cLRGraph::bandTable()
{
    static const std::array<BandRow, kBandRows> rows = {{
        {-0.025792527, 0.038688791, 1.848494042, -1.848494042},
        {-0.082796472, 0.094194708, 10.15102673, -2.8520654710519},
        {-0.1659429, 0.14891435, 21.53007977, -4.098282802},
        {-0.097905935, 0.246858903, 29.15166078, 6.023748797},
        {0.301000225, 0.451500337, 34.7080683, 11.32666887},
        {0.686633254, 1.029949881, 38.80677178, 15.43267099},
        {0.798994716, 1.198492074, 41.47919143, 18.64686036},
        {0.8, 1.2, 43.11600321, 20.75859429},
        {0.776472582, 1.164708874, 43.69901892, 21.73699679},
        {0.680930398, 1.021395598, 43.73468938, 21.64676679},
        {0.494650442, 0.741975663, 42.87194999, 21.40348919},
        {0.302503401, 0.453755101, 42.01481003, 21.08994286},
        {0.126293461, 0.3889440192, 40.02564201, 20.61633283},
        {-0.011975176, 0.257962764, 36.74528534, 19.93842942},
        {-0.043555432, 0.185333148, 32.82377659, 18.37778609},
        {-0.083699224, 0.125548835, 28.32737446, 15.21842699},
        {-0.106217714, 0.15932657, 23.94653981, 12.49575054},
        {-0.088591735, 0.132887603, 19.637238, 9.140880547},
        {-0.0083232954, 0.124849431, 13.41597313, 4.920527717},
        {-0.0102346197, 0.153519295, 6.729044079, 0.644855087},
        {-0.0087285062, 0.130927592, 3.308000169, -1.929455865},
        {-0.0075986711, 0.113980067, 1.848494042, -3.600857312},
    }};
    return rows;
}

void cLRGraph::calcScale(int width, bool swing, const cData& rec, const GraphSettings& settings)
{
    const double W = width;
    w1 = pixel(0.25 * W);
    w2 = pixel(0.5 * W);
    w3 = pixel(0.75 * W);
    h1 = kTopMargin;
    if (!settings.magnify) {
        fullrange = 30;
    } else if (swing) {
        fullrange = 2;
    } else {
        fullrange = std::min(1.4 * finiteOr0(rec.MAXLRmax), kLargestRange);
        if (fullrange <= 4)
            fullrange = 4;
    }
    if (transfemoral(rec))
        fullrange = 50;
    scale = W / (2 * fullrange);
    baseline = pixel(fullrange * scale);
}

Point cLRGraph::midstanceName(int mid)
{
    // The longest legend a trial can have: every step up to the sixth.
    std::array<bool, 7> all{};
    all.fill(true);
    int legendBottom = 0, legendRight = 0;
    for (const Globals::LegendRow& row : Globals::legendLayout(kLegendX, kLegendY, 6, all)) {
        legendBottom = std::max(legendBottom, row.baselineY + kLegendDescent);
        legendRight = std::max(legendRight, row.lineX2 + row.penWidth);
    }
    // A name of the frame's size rises its size above its baseline and hangs
    // a few units below it.
    const auto clear = [&](int baseline) { return baseline - kFrameTextSize > legendBottom; };
    if (clear(mid - 4))
        return {2, mid - 4};
    if (clear(mid + kFrameTextSize + 2))
        return {2, mid + kFrameTextSize + 2};
    return {legendRight + kMidstanceGap, mid - 4};
}

cLRGraph::FrameTexts cLRGraph::frameTexts(int width, int height, bool swing, const GraphSettings& settings) const
{
    namespace FL = FrameLabels;
    const int W = width, H = height;
    const Extent inside{0, 0, static_cast<double>(W), static_cast<double>(H)};

    // The scale labels first, at one size: they say what the zero and the
    // quarter lines stand for. Nm, or ft-lb; none at the quarter lines for
    // another units setting.
    double f = 0;
    if (settings.units == Globals::myunits::metric)
        f = 1.0;
    else if (settings.units == Globals::myunits::us)
        f = kFtLbPerNm;
    const auto scale = [&](int size) {
        std::vector<Text> labels{Text{w2 - 3, 12, w1, size, kBlack, "0"}};
        if (f != 0) {
            labels.push_back(Text{w1 - 12, 12, w1, size, kBlack, Globals::formatMask(0.5 * fullrange * f, "+0")});
            labels.push_back(Text{w3 - 12, 12, w1, size, kBlack, Globals::formatMask(-0.5 * fullrange * f, "+0")});
        }
        return labels;
    };
    FrameTexts out;
    out.scale = FL::fitTogether(scale, kFrameTextSize, inside, {}).value_or(std::vector<Text>{});
    if (swing)
        return out;

    // The phase names stand on one line each, clear of the scale labels and
    // of each other: in a graph as narrow as the printed report's on small
    // paper, a name broken at the first quarter line would put its second
    // line under the bottom edge, where it is cut off ("Initial" left of
    // "Initial Contact"), and "Toe Off" would be written over the first
    // scale label. A name with no room at its size is set smaller.
    std::vector<Extent> taken;
    for (const Text& t : out.scale)
        taken.push_back(FL::boxOf(t));
    const auto place = [&](const std::function<Text(int)>& at) {
        if (const auto name = FL::fit(at, kFrameTextSize, inside, taken)) {
            taken.push_back(FL::boxOf(*name));
            out.names.push_back(*name);
        }
    };
    // "Toe Off" in the top left corner; where the scale labels leave it too
    // little room there, under the last of them at the right edge, if it is
    // clear there of the legend and of the foot, at whichever place takes
    // the larger size.
    std::vector<Extent> underKeepOut = taken;
    std::array<bool, 7> all{};
    all.fill(true);
    for (const Globals::LegendRow& row : Globals::legendLayout(kLegendX, kLegendY, 6, all)) {
        underKeepOut.push_back(
            FL::boxOf(Text{row.textX, row.baselineY, 0, Globals::kLegendTextSize, kBlack, row.text}));
        underKeepOut.push_back(
            FL::boxOf(nibLine(row.lineX1, row.lineY1, row.lineX2, row.lineY2, kBlack, row.penWidth, row.penHeight)));
    }
    underKeepOut.push_back(
        Extent{0, static_cast<double>(pixel(0.1 * H)), static_cast<double>(W), static_cast<double>(H)});
    double scaleBottom = 12;
    for (const Extent& e : taken)
        scaleBottom = std::max(scaleBottom, e.bottom);
    for (int size = kFrameTextSize; size >= 1; --size) {
        Text corner{2, FL::keepTop(h1 + 2, kFrameTextSize, size), 0, size, kBlack, LocalizationStrings::ToeOffStr()};
        Text under = corner;
        const Extent set = FL::boxOf(under);
        under.x = pixel(W - 2 - (set.right - set.left));
        under.y = static_cast<int>(std::ceil(scaleBottom + 1 + (under.y - set.top)));
        const Text* chosen = FL::stands(corner, inside, taken)        ? &corner
                             : FL::stands(under, inside, underKeepOut) ? &under
                                                                       : nullptr;
        if (chosen) {
            taken.push_back(FL::boxOf(*chosen));
            out.names.push_back(*chosen);
            break;
        }
    }
    const int mid = h1 + (H - h1) / 2;
    const Point midstance = midstanceName(mid);
    place(
        [&](int size) { return Text{midstance.x, midstance.y, 0, size, kBlack, LocalizationStrings::MidStanceStr()}; });
    place([&](int size) { return Text{2, H - 5, 0, size, kBlack, LocalizationStrings::InitialContactStr()}; });
    return out;
}

void cLRGraph::drawaxes(DrawList& g, int width, int height, bool swing, const GraphSettings& settings) const
{
    const int W = width, H = height;
    // The texts are placed first: no line of the frame runs through one.
    const FrameTexts texts = frameTexts(width, height, swing, settings);
    std::vector<Extent> boxes;
    for (const auto* group : {&texts.names, &texts.scale})
        for (const Text& t : *group)
            boxes.push_back(FrameLabels::boxOf(t));
    const auto line = [&](const Line& l) {
        for (const Line& piece : FrameLabels::clearOf(l, boxes))
            g.add(piece);
    };

    const double step = static_cast<double>(H - h1) / 10.0;
    for (int k = 1; k <= 9; ++k) {
        const int y = pixel(static_cast<double>(k) * step + static_cast<double>(h1));
        line(nibLine(kGridInset, y, W - kGridInset, y, kLightGrid, 1, 1));
    }

    line(nibLine(baseline - 1, h1 + 3, baseline - 1, H, kBlack, 5, 2));

    if (!swing) {
        const int mid = h1 + (H - h1) / 2;
        line(nibLine(kGridInset, mid, W - kGridInset, mid, kBlack, 1, 1));
        for (const Text& t : texts.names)
            g.add(t);
    }

    line(nibLine(w1, h1 + 3, w1, H, kDarkGrid, 1, 1));
    line(nibLine(w3, h1 + 3, w3, H, kDarkGrid, 1, 1));

    for (const Text& t : texts.scale)
        g.add(t);

    g.add(FrameRect{0, 0, W, H, kDarkBevel, 1, 1});
}

void cLRGraph::calcMLOptimum(int index, double value)
{
    if (index < 0 || index >= kOptimumElements)
        return;
    MLOptimum[static_cast<std::size_t>(index)] = pixel(scale * value + static_cast<double>(baseline));
}

bool cLRGraph::scaleOptimum(int height, const cData& rec)
{
    if (!transtibial(rec) && !transfemoral(rec))
        return false;
    const double sign = static_cast<double>(Globals::Rightness(rec.ampside));

    const double l = static_cast<double>(height - h1) / 21.0;
    double y = height;
    for (int e = 2; e <= 44; e += 2) {
        MLOptimum[static_cast<std::size_t>(e)] = pixel(y);
        y = y - l;
    }
    y = y + l;
    for (int e = 46; e <= 88; e += 2) {
        MLOptimum[static_cast<std::size_t>(e)] = pixel(y);
        y = y + l;
    }

    // The band's level: the trial's anterior-posterior maximum once the
    // medial-lateral one passes 10 Nm.
    const double E = finiteOr0(rec.MAXLRmax) > 10 ? 0.2 * finiteOr0(rec.MAXAPmax) : 10.0;
    for (int r = 0; r < kBandRows; ++r) {
        const BandRow& row = bandTable()[static_cast<std::size_t>(r)];
        double climb = 0, descend = 0;
        if (transtibial(rec)) {
            climb = E * row.ttClimb * sign;
            descend = E * row.ttDescend * sign;
        } else {
            climb = row.tfClimb * sign;
            descend = row.tfDescend * sign;
        }
        calcMLOptimum(2 * r + 1, climb);
        calcMLOptimum(87 - 2 * r, descend);
    }
    return true;
}

void cLRGraph::drawFoot(DrawList& g, int width, int height, bool swing, const cData& rec) const
{
    const double H = height;
    const double z = 0.8 * H / 576.0;
    const int pw = pixel(400.0 * z);
    const int ph = pixel(576.0 * z);
    if (pw <= 0 || ph <= 0)
        return;
    const char* name = nullptr;
    int x = 0;
    if (rec.ampside == Globals::amputationside::left) {
        name = kLeftFoot;
        x = swing ? width - pw : pixel((static_cast<double>(width) + static_cast<double>(pw)) / 2.0);
    } else if (rec.ampside == Globals::amputationside::right) {
        name = kRightFoot;
        x = swing ? kSwingFootLeft : pixel(static_cast<double>(width) / 2.0) - pixel(1.5 * static_cast<double>(pw));
    } else {
        return; // no foot for a side the graph does not know
    }
    g.add(Picture{name, x, pixel(0.1 * H), pw, ph, kFootSourceWidth, kFootSourceHeight, true});
}

std::vector<Globals::LegendRow> cLRGraph::legendRows(const cData& rec)
{
    std::array<bool, 7> included{};
    for (int64_t i = 0; i < 7; ++i)
        included[static_cast<std::size_t>(i)] = rec.StepActive(i);
    return Globals::legendLayout(kLegendX, kLegendY, rec.StanceComplete, included);
}

void cLRGraph::drawLegend(DrawList& g, const std::vector<Globals::LegendRow>& rows) const
{
    for (const Globals::LegendRow& row : rows) {
        g.add(Text{row.textX, row.baselineY, 0, Globals::kLegendTextSize, row.colour, row.text});
        g.add(nibLine(row.lineX1, row.lineY1, row.lineX2, row.lineY2, row.colour, row.penWidth, row.penHeight));
    }
}

void cLRGraph::drawCurves(DrawList& g, int height, bool swing, const cData& rec, const GraphSettings& settings)
{
    for (const StepCurve& step : lrCurves(rec, swing, height, h1, baseline, scale, settings.correctOffsets))
        for (const Line& segment : step.segments)
            g.add(segment);
    const Extremes e = lrExtremes(rec, swing, settings.correctOffsets);
    plotLRMax = e.max;
    plotLRMin = e.min;
}

void cLRGraph::drawView(DrawList& g, int width, int height, bool swing, const cData& rec,
                        const GraphSettings& settings)
{
    plotLRMin = 0;
    plotLRMax = 0;
    g.add(BeginClip{0, 0, width, height});
    g.add(FillRect{0, 0, width, height, kWhite});
    calcScale(width, swing, rec, settings);
    if (!swing && settings.greenzoneenabled && settings.showgreen && scaleOptimum(height, rec)) {
        std::vector<Point> band;
        band.reserve(44);
        for (int k = 1; k <= 44; ++k)
            band.push_back({MLOptimum[static_cast<std::size_t>(2 * k - 1)], MLOptimum[static_cast<std::size_t>(2 * k)]});
        g.add(Polygon{std::move(band), kGreenBand});
    }
    const std::vector<Globals::LegendRow> legend = legendRows(rec);
    drawaxes(g, width, height, swing, settings);
    drawFoot(g, width, height, swing, rec);
    // The swing graph lists the steps under its curves, the stance graph over them.
    if (swing)
        drawLegend(g, legend);
    drawCurves(g, height, swing, rec, settings);
    if (!swing)
        drawLegend(g, legend);
    g.add(EndClip{});
}
