#include "graphs/SymmetryGraph.h"

#include <algorithm>
#include <cmath>

#include "record/cData.h"
#include "shell/MaskFormat.h"
#include "texts/LocalizationStrings.h"

using namespace Drawing;

namespace Graphs {

namespace {

using C = SymmetryColours;
constexpr int kTopMargin = 20;
constexpr int kTextSize = 12;
constexpr int kHeadingBaseline = 12;

// The level of a share, and whether it has one.
struct Level {
    double percent = 0;
    bool known = false;
    int top = 0; // of its bar
};
Level levelOf(const SymmetryLayout& l, int H, double share)
{
    Level v;
    v.percent = share * 100.0;
    v.known = std::isfinite(v.percent);
    v.top = H - pixel(v.percent * l.R);
    return v;
}

// One bar with its band and its value: the bar from the share's level down to
// the bottom edge (held at the top edge), the band over it, so that the
// target reads across the bar wherever the two meet, then the value in white,
// 20 pixels below the bar's top. A share that is not a number has neither bar
// nor value; its band still stands.
void bar(DrawList& g, const SymmetryLayout& l, int H, int x, int bandTop, const Level& v, Rgb colour)
{
    if (v.known && H - v.top > 0) {
        const int shown = std::max(v.top, 0);
        g.add(FillRect{x, shown, l.third, H - shown, colour});
    }
    g.add(FillRect{x, bandTop, l.third, l.bandHeight, C::band});
    if (v.known)
        g.add(Text{x + 10, v.top + 20, l.third, kTextSize, C::value, Globals::formatMask(v.percent, "0")});
}

} // namespace

SymmetryLayout symmetryLayout(int W, int H, Globals::amputationside side)
{
    SymmetryLayout l;
    l.third = W / 3;
    l.twoThirds = (2 * W) / 3;
    l.plotHeight = H - kTopMargin;
    l.R = static_cast<double>(l.plotHeight) / 100.0;
    l.bandHeight = pixel(10.0 * l.R);
    l.stanceBandTop = H + 1 - pixel(65.0 * l.R);
    l.swingBandTop = H + 1 - pixel(45.0 * l.R);
    const bool left = side == Globals::amputationside::left;
    l.stanceX = left ? l.third : l.twoThirds;
    l.swingX = left ? l.twoThirds : l.third;
    return l;
}

DrawList symmetryDrawing(const cData& rec, int W, int H)
{
    const SymmetryLayout l = symmetryLayout(W, H, rec.ampside);
    DrawList g;
    g.add(BeginClip{0, 0, W, H});
    g.add(FillRect{0, 0, W, H, C::background});
    g.add(FrameRect{0, 0, W, H, kDarkBevel});

    const Level stance = levelOf(l, H, rec.IPSILATERALsymmetry[0]);
    const Level swing = levelOf(l, H, rec.CONTRALATERALsymmetry[0]);
    bar(g, l, H, l.stanceX, l.stanceBandTop, stance, C::stance);
    bar(g, l, H, l.swingX, l.swingBandTop, swing, C::swing);

    // The 75 %, 50 % and 25 % lines over the bars; none at 100 % or 0 %.
    for (int i = 1; i <= 3; ++i) {
        const int y = kTopMargin + (i * l.plotHeight) / 4;
        g.add(nibLine(0, y, W, y, C::scale));
        g.add(Text{0, y + 10, l.third, kTextSize, C::scale, Globals::formatMask((100.0 - 25.0 * i) / 100.0, "0%")});
    }

    g.add(Text{l.stanceX, kHeadingBaseline, l.third, kTextSize, C::stance, LocalizationStrings::stancestr()});
    g.add(Text{l.swingX, kHeadingBaseline, l.third, kTextSize, C::swing, LocalizationStrings::SwingStr()});
    g.add(EndClip{});
    return g;
}

} // namespace Graphs
