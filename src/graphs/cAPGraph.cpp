#include "graphs/cAPGraph.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "graphs/FrameLabels.h"
#include "record/cData.h"
#include "shell/MaskFormat.h"
#include "shell/StepStyle.h"
#include "texts/LocalizationStrings.h"

using namespace Drawing;
using namespace Graphs;

namespace {

constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kYellowBand = 0xFFFF00;
// The legend's top: its first row (the average step's, with the widest
// stroke) clear of the texts along the top edge, the phase names and the
// title a picture of the graph carries at its top left (the records export's,
// a text of size 10 with its baseline at (75, 28)).
constexpr int kLegendY = 34;
constexpr int kTextDescent = 3; // how far a text of these sizes hangs below its baseline
constexpr int kLegendGap = 4;   // between the legend and the labels left of it
// The foot pictures' own size.
constexpr int kFootSourceWidth = 367;
constexpr int kFootSourceHeight = 253;

// The x of a band's vertices 1 to `vertices` (element 2n - 1 of its table):
// from `left` rightward dx apart for the first `out`, then back leftward
// over the same places for the rest.
template <std::size_t N>
void outAndBack(std::array<int, N>& band, int out, int vertices, double left, double dx)
{
    double x = left;
    for (int n = 1; n <= out; ++n) {
        band[static_cast<std::size_t>(2 * n - 1)] = pixel(x);
        x = x + dx;
    }
    x = x - dx;
    for (int n = out + 1; n <= vertices; ++n) {
        band[static_cast<std::size_t>(2 * n - 1)] = pixel(x);
        x = x - dx;
    }
}

std::vector<Point> polygonOf(const int* elements, int vertices)
{
    std::vector<Point> pts;
    pts.reserve(static_cast<std::size_t>(vertices));
    for (int n = 1; n <= vertices; ++n)
        pts.push_back({elements[2 * n - 1], elements[2 * n]});
    return pts;
}

} // namespace

const std::array<double, 45>& cAPGraph::transtibialBand()
{
    static const std::array<double, 45> c = {
        -0.046580125, -0.046580125, -0.094881935, -0.198837652, -0.297676511, -0.346514767, -0.293858834,
        -0.169496587, -0.07304171,  0.043643851,  0.140353739,  0.244931412,  0.357620322,  0.4730279847,
        0.579794537,  0.67308957,   0.752931035,  0.697796018,  0.482222814,  0.285252293,  0.085369801,
        -0.227113236, 0.120439803,  0.540669854,  0.928054701,  1.107878439,  1.173334221,  1.196694026,
        1.129396553,  1.009634355,  0.869691805,  0.709541976,  0.536430483,  0.367397118,  0.280530609,
        0.195465777,  0.068694473,  -0.042997725, -0.089239223, -0.097676511, -0.039225101, 0.022322902,
        0.069870187,  0.099870187,  0.0 /* no 45th vertex */};
    return c;
}

const std::array<double, 45>& cAPGraph::transfemoralBand()
{
    static const std::array<double, 45> m = {
        20.0935817,   16.81572149,   19.19753914,  23.92936638,  26.87590674,  28.96249144, 30.19866643,
        30.45223919,  30.40892145,   30.99350446,  32.61380025,  36.00339507,  40.37554926, 43.1415331,
        41.91006191,  36.07603778,   25.82397773,  18.89618803,  12.271219256, 9.115596753, 3.115596753,
        1.79124629,   -11.79124629,  -14.600857312, -16.71351562, -17.51407231, -18.93774849, -16.88869184,
        -9.582923446, -2.12033365,   2.414449199,  4.876415784,  5.90548661,   6.281782704, 6.082917205,
        6.229352685,  6.460430928,   5.94927192,   5.982628811,  6.50522602,   6.43789009,  5.381163783,
        5.270716579,  6.142821368,   30.506280117};
    return m;
}

const std::array<double, 20>& cAPGraph::yellowBand()
{
    static const std::array<double, 20> s = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
                                             6.302319914,  3.031437137,  -1.044021176, -2.25594116, -2.609333082,
                                             -3.06400543,  -4,           -4.507527432, -3.57956723, -0.285705198};
    return s;
}

void cAPGraph::calcScale(int height, bool swing, const cData& rec, const GraphSettings& settings)
{
    if (settings.magnify) {
        if (swing) {
            range = 5;
        } else {
            const double largest = std::isfinite(rec.MAXAPmax) ? rec.MAXAPmax : 0.0;
            range = 1.2 * largest;
            if (range < 10)
                range = 10;
        }
    } else {
        range = swing ? 10 : 100;
    }
    if (transfemoral(rec))
        range = 60;
    scale = static_cast<double>(height) * 0.65 / range;
    baseline = pixel(range * scale);
    w1 = kLeftMargin;
    const double b = baseline;
    h1 = pixel(b * 0.25);
    h2 = pixel(b * 0.5);
    h3 = pixel(b * 0.75);
    H4 = pixel(b * 1.25);
    h5 = pixel(b * 1.5);
}

int cAPGraph::footWidth() const
{
    const double a = static_cast<double>(h5 - H4) * 1.3 / 253.0;
    const int pw = pixel(a * kFootSourceWidth);
    const int ph = pixel(a * kFootSourceHeight);
    return pw > 0 && ph > 0 ? pw : 0;
}

void cAPGraph::drawaxes(DrawList& g, int width, int height, bool swing, const GraphSettings& settings,
                        bool phaseLabels) const
{
    const int W = width, H = height;
    // Left margin, also clearing a band vertex that lies left of it.
    g.add(ClearRect{0, 0, w1, H});

    // Time grid: ten equal parts of the plot.
    const double step = static_cast<double>(W - w1) / 10.0;
    for (int i = 1; i <= 9; ++i) {
        const double x = static_cast<double>(i) * step + static_cast<double>(w1);
        g.add(nibLine(pixel(x), 20, pixel(x), H, kLightGrid, 1, 1));
    }

    // Foot pictures at initial contact, midstance and toe off.
    const int xc = w1 + (W - w1) / 2;
    const double a = static_cast<double>(h5 - H4) * 1.3 / 253.0;
    const int pw = pixel(a * kFootSourceWidth);
    const int ph = pixel(a * kFootSourceHeight);
    const int yfoot = H4 - pixel(static_cast<double>(h5 - H4) * 0.25);
    if (pw > 0 && ph > 0) {
        const int xmid = xc - pixel(170.0 * a);
        auto foot = [&](const char* name, int x, int y) {
            g.add(Picture{name, x, y, pw, ph, kFootSourceWidth, kFootSourceHeight, true});
        };
        if (!swing) {
            foot(kHeelStrike, w1, yfoot);
            foot(kFootFlat, xmid, yfoot);
            foot(kToeOff, W - pw, yfoot);
        } else {
            foot(kToeOff, w1, yfoot);
            foot(kFootFlat, xmid, yfoot - 20);
            foot(kHeelStrike, W - pw, yfoot);
        }
    }

    // Zero line, then the moment grid over it.
    g.add(nibLine(w1, baseline, W, baseline, kBlack, 1, 5));
    for (int y : {h1, h2, h3, H4, h5})
        g.add(nibLine(w1 + 6, y, W, y, kDarkGrid, 1, 1));

    g.add(zeroLabel());

    // Phase marker in the middle, and the phase names.
    g.add(nibLine(xc, 20, xc, H, kBlack, 1, 1));
    if (phaseLabels)
        addPhaseLabels(g, W, H, swing, settings, std::nullopt);

    for (Text& label : tickLabels(settings))
        g.add(std::move(label));
}

std::vector<Text> cAPGraph::tickLabels(const GraphSettings& settings) const
{
    // In Nm, or in ft-lb for any other units setting.
    const bool metric = settings.units == Globals::myunits::metric;
    const double f = metric ? 1.0 : kFtLbPerNm;
    const char* negativeMask = metric ? "-0" : "+0";
    const int negativeWrap = metric ? 30 : 40;
    return {
        Text{5, h1 + 4, 30, kFrameTextSize, kBlack, Globals::formatMask(0.75 * range * f, "0")},
        Text{5, h2 + 4, 30, kFrameTextSize, kBlack, Globals::formatMask(0.5 * range * f, "0")},
        Text{5, h3 + 4, 30, kFrameTextSize, kBlack, Globals::formatMask(0.25 * range * f, "0")},
        Text{2, H4 + 4, negativeWrap, kFrameTextSize, kBlack, Globals::formatMask(-0.25 * range * f, negativeMask)},
        Text{2, h5 + 4, negativeWrap, kFrameTextSize, kBlack, Globals::formatMask(-0.5 * range * f, negativeMask)},
    };
}

Text cAPGraph::zeroLabel() const { return Text{5, baseline + 4, 30, kFrameTextSize, kBlack, "0"}; }

Point cAPGraph::legendAt(const GraphSettings& settings) const
{
    // The labels beside the rows of the longest legend a trial can have,
    // every step to "Step 6".
    std::array<bool, 7> all{};
    all.fill(true);
    const std::vector<Globals::LegendRow> rows = Globals::legendLayout(0, kLegendY, 6, all);
    const int top = rows.back().baselineY - Globals::kLegendTextSize;
    const int bottom = rows.front().baselineY + kTextDescent;
    std::vector<Text> labels = tickLabels(settings);
    labels.push_back(zeroLabel());
    // (Touching counts as beside.)
    std::erase_if(labels, [&](const Text& l) { return l.y - l.size > bottom || l.y + kTextDescent < top; });

    Point at{w1 + 4, kLegendY};
    for (const Text& l : labels)
        at.x = std::max(at.x, l.x + l.wrap + kLegendGap);
    return at;
}

void cAPGraph::drawPhaseLabels(DrawList& g, int width, int height, bool swing, const GraphSettings& settings) const
{
    addPhaseLabels(g, width, height, swing, settings, kWhite);
}

std::vector<Text> cAPGraph::phaseNames(int width, int height, bool swing, const GraphSettings& settings) const
{
    const int W = width;
    const int xc = w1 + (W - w1) / 2;
    const auto row = [&](int size) {
        const int y = FrameLabels::keepTop(12, kFrameTextSize, size);
        if (swing)
            return std::vector<Text>{Text{2, y, 100, size, kBlack, LocalizationStrings::ToeOffStr()},
                                     Text{xc - 25, y, 100, size, kBlack, LocalizationStrings::Midswingstr()},
                                     Text{W - 50, y, 50, size, kBlack, LocalizationStrings::InitialContactStr()}};
        return std::vector<Text>{Text{2, y, 100, size, kBlack, LocalizationStrings::InitialContactStr()},
                                 Text{xc - 25, y, 100, size, kBlack, LocalizationStrings::MidStanceStr()},
                                 Text{W - 50, y, 50, size, kBlack, LocalizationStrings::ToeOffStr()}};
    };
    // The swing graph's "Initial Contact" stands in two lines at the right end.
    if (swing)
        return row(kFrameTextSize);
    // In the stance graph the names stand on one line each, clear of one
    // another and of the tick labels, at one size: on a narrow graph (a
    // printed report on small paper) "Initial Contact" would otherwise run
    // under "Midstance", and on a low one over the first tick label. Their
    // row keeps its top as a smaller size leaves it more room below.
    std::vector<Extent> taken;
    for (const Text& label : tickLabels(settings))
        taken.push_back(FrameLabels::boxOf(label));
    taken.push_back(FrameLabels::boxOf(zeroLabel()));
    const Extent surface{0, 0, static_cast<double>(width), static_cast<double>(height)};
    return FrameLabels::fitTogether(row, kFrameTextSize, surface, taken, kPlateMargin).value_or(std::vector<Text>{});
}

void cAPGraph::addPhaseLabels(DrawList& g, int width, int height, bool swing, const GraphSettings& settings,
                              std::optional<Rgb> plate) const
{
    for (Text& t : phaseNames(width, height, swing, settings)) {
        t.plate = plate;
        g.add(std::move(t));
    }
}

void cAPGraph::drawCaption(DrawList& g, int width, int height) const
{
    // "Stance Flexion" names the graph's lower half. It stands right of the
    // heel-strike foot and just above the lowest grid line, where neither
    // the bands, the zero line nor a step's early dip run (under the zero
    // line, where it would be half hidden by them, it could not be read).
    // On a graph too narrow for it there (a printed report on small paper)
    // it is set smaller rather than cut off at the right edge.
    const Extent surface{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const auto at = [&](int size) {
        return Text{w1 + footWidth() + 6, h5 - 4, 0, size, kDarkBevel, LocalizationStrings::StanceFlexStr()};
    };
    if (const auto caption = FrameLabels::fit(at, Globals::kLegendTextSize, surface, {}))
        g.add(*caption);
}

void cAPGraph::calcAPOptimum(int index, double v)
{
    if (index < 0 || index >= kOptimumElements)
        return;
    APOptimum[static_cast<std::size_t>(index)] = pixel(static_cast<double>(baseline) - scale * v);
}

void cAPGraph::scaleOptimum(int width, const cData& rec)
{
    const double dx = static_cast<double>(width - w1) / 21.0;
    outAndBack(APOptimum, 22, 45, w1, dx);

    if (transfemoral(rec)) {
        for (int n = 1; n <= 45; ++n)
            calcAPOptimum(2 * n, transfemoralBand()[static_cast<std::size_t>(n - 1)]);
        optimumVertices = 45;

        outAndBack(APSPF, 10, 20, w1, dx);
        for (int n = 1; n <= 20; ++n)
            APSPF[static_cast<std::size_t>(2 * n)] =
                pixel(static_cast<double>(baseline) - scale * yellowBand()[static_cast<std::size_t>(n - 1)]);
    } else if (transtibial(rec)) {
        const double E = rec.MAXAPmax > 25 ? rec.MAXAPmax : 25.0;
        for (int n = 1; n <= 44; ++n)
            calcAPOptimum(2 * n, E * transtibialBand()[static_cast<std::size_t>(n - 1)]);
        optimumVertices = 44;
    } else {
        optimumVertices = 0;
    }
}

void cAPGraph::drawWaiting(DrawList& g, int height) const
{
    g.add(Text{25, height / 2, 0, kFrameTextSize, kRed, LocalizationStrings::waitingstepstr()});
}

void cAPGraph::drawLegend(DrawList& g, const cData& rec, const GraphSettings& settings) const
{
    std::array<bool, 7> included{};
    for (int64_t i = 0; i < 7; ++i)
        included[static_cast<std::size_t>(i)] = rec.StepActive(i);
    const Point at = legendAt(settings);
    for (const Globals::LegendRow& row : Globals::legendLayout(at.x, at.y, rec.StanceComplete, included)) {
        const Rgb c = row.colour;
        g.add(Text{row.textX, row.baselineY, 0, Globals::kLegendTextSize, c, row.text});
        g.add(nibLine(row.lineX1, row.lineY1, row.lineX2, row.lineY2, c, row.penWidth, row.penHeight));
    }
}

void cAPGraph::drawCurves(DrawList& g, int width, const cData& rec, bool swing, const GraphSettings& settings)
{
    const APCurves curves = apCurves(rec, swing, width, w1, baseline, scale, settings.correctOffsets);
    for (const StepCurve& step : curves.steps)
        for (const Line& segment : step.segments)
            g.add(segment);
    plotAPMax = curves.extremes.max;
    plotAPMin = curves.extremes.min;
}

void cAPGraph::drawBands(DrawList& g, int width, const cData& rec)
{
    scaleOptimum(width, rec);
    if (transfemoral(rec))
        g.add(Polygon{polygonOf(APSPF.data(), 20), kYellowBand});
    if (optimumVertices > 0)
        g.add(Polygon{polygonOf(APOptimum.data(), optimumVertices), kGreenBand});
}

void cAPGraph::drawView(DrawList& g, int width, int height, bool swing, const cData& rec,
                        const GraphSettings& settings)
{
    plotAPMax = 0;
    plotAPMin = 0;
    g.add(FillRect{0, 0, width, height, kWhite});
    calcScale(height, swing, rec, settings);
    // Only the stance graph has the optimum bands.
    if (!swing && settings.greenzoneenabled && settings.showgreen)
        drawBands(g, width, rec);
    drawaxes(g, width, height, swing, settings, false);
    if (rec.StanceComplete < 1) {
        drawPhaseLabels(g, width, height, swing, settings);
        drawWaiting(g, height);
        return;
    }
    drawLegend(g, rec, settings);
    drawCurves(g, width, rec, swing, settings);
    drawPhaseLabels(g, width, height, swing, settings);
    if (!swing)
        drawCaption(g, width, height);
    g.add(FrameRect{0, 0, width, height, kDarkBevel, 1, 1});
}
