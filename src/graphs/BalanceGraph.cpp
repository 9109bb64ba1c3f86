#include "graphs/BalanceGraph.h"

#include <cmath>

#include "graphs/StandingSnapshot.h"
#include "live/CopTarget.h"
#include "record/cData.h"

using namespace Drawing;

namespace Graphs {

namespace {

using C = BalanceColours;
constexpr double kCornerRadius = 5; // corners 10 across
constexpr double kTargetPen = 2;
constexpr double kMarkerPen = 8;

Ellipse outline(const Rect& r, Rgb colour, double pen, bool antialias)
{
    return Ellipse{static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.w),
                   static_cast<double>(r.h), colour, pen, antialias};
}

} // namespace

DrawList balanceDrawing(const cData& rec, const GraphSettings& settings, int W, int H, int leftFootWidth,
                        int leftFootHeight)
{
    const Live::CopTarget t = Live::copTarget(W, H);
    const double x0 = t.x0, y0 = t.y0, side = t.d;
    DrawList g;
    g.add(BeginClip{0, 0, W, H});
    // The white square lies on white: its corners need no smoothing.
    g.add(RoundedRect{x0, y0, side, side, kCornerRadius, C::background, 0, false});

    // The foot fills 0.8 of the square's side, centred across the surface at its top.
    const char* foot = rec.ampside == Globals::amputationside::left    ? Live::kLeftFoot
                       : rec.ampside == Globals::amputationside::right ? Live::kRightFoot
                                                                       : nullptr;
    if (foot) {
        if (const auto r = Live::copFoot(W, t.d, leftFootWidth, leftFootHeight))
            g.add(Picture{foot, r->x, r->y, r->w, r->h});
    }
    g.add(RoundedRect{x0, y0, side, side, kCornerRadius, kDarkBevel, 1});

    // The target's spokes and rings with a plain 2 x 2 pen: smoothing the
    // long strokes would take most of the paint's time.
    for (const Live::Line& s : t.spokes)
        g.add(Line{static_cast<double>(s.x1), static_cast<double>(s.y1), static_cast<double>(s.x2),
                   static_cast<double>(s.y2), C::target, kTargetPen, kTargetPen, Stroke::nib, false});
    g.add(outline(t.outerRing, C::target, kTargetPen, false));
    g.add(outline(t.innerRing, C::target, kTargetPen, false));

    // A positive anterior-posterior moment moves the marker up, a positive
    // medial-lateral one moves it left; it is not held inside the target.
    // Without a snapshot there is no point: one at the centre would read as
    // a client standing perfectly balanced.
    const bool placeable = hasStandingSnapshot(rec) && std::isfinite(rec.LRstanding - settings.latBias) &&
                           std::isfinite(rec.APstanding - settings.antBias);
    if (placeable) {
        if (const auto r = Live::copPoint(t, rec.LRstanding, rec.APstanding, rec.MAXAPmax, settings.latBias,
                                          settings.antBias))
            g.add(outline(*r, C::marker, kMarkerPen, true));
    }
    g.add(EndClip{});
    return g;
}

} // namespace Graphs
