#include "graphs/AxialGraph.h"

#include <algorithm>
#include <cmath>

#include "graphs/StandingSnapshot.h"
#include "record/cData.h"
#include "shell/MaskFormat.h"
#include "texts/LocalizationStrings.h"

using namespace Drawing;

namespace Graphs {

namespace {

using C = AxialColours;
constexpr double kPoundsPerKg = 2.2;
constexpr int kTextSize = 9;
constexpr int kNameBaseline = 20;
constexpr int kNameWrap = 25;
constexpr int kFrameRadius = 5; // corner arcs 10 across
// The export view's band: the share of body weight each leg carries when the
// client stands evenly, 45 % to 55 %.
constexpr double kBandLow = 0.45;
constexpr double kBandHigh = 0.55;
constexpr int kMarkerHeight = 3;

// v kg in pixels of the scale.
int t(const AxialScale& s, double v) { return pixel(v * s.scale); }

bool leftSide(const cData& rec) { return rec.ampside == Globals::amputationside::left; }

void gridLine(DrawList& g, const AxialScale& s, int H, int i, int displaymode, Globals::myunits units)
{
    const int y = axialGridY(H, i);
    g.add(nibLine(0, y, s.w3, y, C::grid));
    if (const auto label = axialTick(s, i, displaymode, units))
        g.add(Text{0, y + 10, s.w1, kTextSize, C::tick, *label});
}

// The two side names over the bar columns, the prosthesis's on its side.
void sideNames(DrawList& g, const AxialScale& s, bool left, const std::string& prosthesis, const std::string& opposite)
{
    const Text pro{left ? s.w1 - 1 : s.w2, kNameBaseline, kNameWrap, kTextSize, C::prosthesis, prosthesis};
    const Text opp{left ? s.w2 : s.w1 - 1, kNameBaseline, kNameWrap, kTextSize, C::opposite, opposite};
    g.add(left ? pro : opp);
    g.add(left ? opp : pro);
}

} // namespace

AxialScale axialScale(int W, int H, double bodywt)
{
    AxialScale s;
    s.w1 = W / 3;
    s.w2 = (2 * W) / 3;
    s.w3 = W;
    s.scalemax = 1.25 * bodywt;
    if (!(std::isfinite(bodywt) && bodywt > 0))
        return s; // no scale, and no division by it
    const double scale = static_cast<double>(H) / s.scalemax;
    if (std::isfinite(scale) && scale > 0)
        s.scale = scale;
    return s;
}

std::optional<std::string> axialTick(const AxialScale& s, int i, int displaymode, Globals::myunits units)
{
    if (!s.usable())
        return std::nullopt;
    if (displaymode != 0)
        return Globals::formatMask(1.25 * (1.0 - static_cast<double>(i) / 5.0), "0%");
    const double v = s.scalemax - s.scalemax / 5.0 * i;
    if (units == Globals::myunits::metric)
        return Globals::formatMask(v, "0");
    if (units == Globals::myunits::us)
        return Globals::formatMask(kPoundsPerKg * v, "0");
    return std::nullopt;
}

std::optional<Rect> axialBar(const AxialScale& s, int H, int x, double kg)
{
    if (!s.usable() || !std::isfinite(kg))
        return std::nullopt;
    const int top = std::max(H + 1 - t(s, kg), 0);
    if (H - top <= 0)
        return std::nullopt;
    return Rect{x, top, s.w1, H - top};
}

Rgb axialMarkerColour(int index)
{
    switch (index) {
    case 1: return 0xB8B8B8;
    case 2: return 0x996633;
    case 3: return 0xFF0000;
    case 4: return 0x0000FF;
    case 5: return 0x00FF00;
    case 6: return 0xB8B8B8;
    default: return 0x000000;
    }
}

DrawList axialGraphDrawing(const cData& rec, int displaymode, const GraphSettings& settings, int W, int H)
{
    const AxialScale s = axialScale(W, H, rec.bodywt);
    const bool left = leftSide(rec);
    DrawList g;
    g.add(BeginClip{0, 0, W, H});
    g.add(FillRect{0, 0, W, H, C::background});
    g.add(RoundedRect{0, 0, static_cast<double>(W), static_cast<double>(H), kFrameRadius, kDarkBevel, 1});

    // The two bars add up to the body weight. Without a snapshot there is
    // nothing to share out: a bar of the whole weight on the opposite leg
    // would be made up.
    // A load past the top of the scale stops under the side names.
    if (hasStandingSnapshot(rec)) {
        const int ceiling = belowCaption(kNameBaseline, kTextSize);
        const double onProsthesis = rec.AXstanding;
        if (const auto bar = cutAt(axialBar(s, H, left ? s.w1 : s.w2, onProsthesis), ceiling))
            g.add(filled(*bar, C::prosthesis));
        if (const auto bar = cutAt(axialBar(s, H, left ? s.w2 : s.w1, rec.bodywt - onProsthesis), ceiling))
            g.add(filled(*bar, C::opposite));
    }

    for (int i = 1; i <= 4; ++i)
        gridLine(g, s, H, i, displaymode, settings.units);
    sideNames(g, s, left, "Pro", "Opp");
    g.add(EndClip{});
    return g;
}

DrawList axialExportDrawing(const cData& rec, int displaymode, const GraphSettings& settings, int W, int H)
{
    const AxialScale s = axialScale(W, H, rec.bodywt);
    DrawList g;
    g.add(BeginClip{0, 0, W, H});
    g.add(ClearRect{0, 0, W, H});

    if (s.usable()) {
        const int high = t(s, kBandHigh * rec.bodywt);
        const int low = t(s, kBandLow * rec.bodywt);
        g.add(FillRect{s.w1, H + 1 - high, 2 * s.w1, high - low, C::band});
    }

    // The peaks of steps 2, 3 and 4 whatever their include flags, from the
    // first column to the right edge.
    if (s.usable() && rec.StanceComplete >= 1) {
        for (int j = 2; j <= 4; ++j) {
            const double peak = rec.AXmax[static_cast<std::size_t>(j)];
            if (std::isfinite(peak))
                g.add(FillRect{s.w1, H - 2 - t(s, peak), W - s.w1, kMarkerHeight, axialMarkerColour(j)});
        }
    }

    for (int i = 0; i <= 3; ++i)
        gridLine(g, s, H, i, displaymode, settings.units);
    sideNames(g, s, leftSide(rec), LocalizationStrings::ProsthesisAbbrev(), LocalizationStrings::ContralateralAbbrev());
    g.add(EndClip{});
    return g;
}

} // namespace Graphs
