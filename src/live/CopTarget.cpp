/*
 * Computes the centre-of-pressure target for a control size, maps moments onto it and assembles
 * the draw list. copTarget fixes the square, its centre, spokes and rings. copPoint scales a
 * moment pair by r / MAXAPmax into a 20-pixel ring around the centre. copFoot sizes the foot
 * picture, and copDrawing combines all of these with the snapshot and the frame's samples.
 */
#include "live/CopTarget.h"

#include <cmath>

namespace Live {

CopTarget copTarget(int W, int H)
{
    CopTarget t;
    // A 300 x 200 control gives d 200 at x0 50, centring the square across it; a 200 x 300 control
    // gives d 200 at x0 0, with the slack below.
    if (H < W) {
        t.d = H;
        t.x0 = (W - t.d) / 2;
    } else {
        t.d = W;
        t.x0 = 0;
    }
    t.y0 = 0;
    t.r = t.d * 0.5;
    t.cx = t.x0 + t.r;
    t.cy = t.y0 + t.r;

    constexpr double kQuarterPi = 0.7853981633974483;
    // Angles run from 45 to 360 degrees, with sin for x and cos for y. Since screen y grows
    // downward, spoke 8 (2 pi) points straight down from the centre.
    for (int i = 1; i <= 8; ++i) {
        const double a = i * kQuarterPi;
        t.spokes[static_cast<std::size_t>(i - 1)] =
            Line{Drawing::pixel(t.cx), Drawing::pixel(t.cy), Drawing::pixel(t.cx + t.r * std::sin(a)), Drawing::pixel(t.cy + t.r * std::cos(a))};
    }
    // Worked example with d 200: the outer ring is 190 wide at (x0 + 5, 5). The inner ring is r -
    // 10 = 90 wide and inset r/2 + 5 = 55.
    const int outer = Drawing::pixel(2 * t.r - 10);
    t.outerRing = Drawing::Rect{t.x0 + 5, t.y0 + 5, outer, outer};
    const int inner = Drawing::pixel(t.r - 10);
    t.innerRing = Drawing::Rect{Drawing::pixel(t.r * 0.5 + 5 + t.x0), Drawing::pixel(t.r * 0.5 + 5 + t.y0), inner, inner};
    return t;
}

std::optional<Drawing::Rect> copPoint(const CopTarget& t, double lr, double ap, double MAXAPmax, double latBias,
                             double antBias)
{
    if (!(std::isfinite(MAXAPmax) && MAXAPmax > 0))
        return std::nullopt;
    if (std::isnan(lr) || std::isnan(ap))
        return std::nullopt;
    const double k = t.r / MAXAPmax;
    // lr is negated so that a moment above latBias moves the point left. py is subtracted from
    // screen y so that an anterior moment moves the point up. With r 100, MAXAPmax 50 and lr -
    // latBias = 10, px is -20.
    const double px = k * -(lr - latBias);
    const double py = k * (ap - antBias);
    return Drawing::Rect{Drawing::pixel(t.r + t.x0 - 10 + px), Drawing::pixel(t.r + t.y0 - 10 - py), 20, 20};
}

std::optional<Drawing::Rect> copFoot(int W, int H, int leftFootWidth, int leftFootHeight)
{
    if (leftFootWidth <= 0 || leftFootHeight <= 0)
        return std::nullopt;
    // The picture is scaled to the control's height, then to 80 %. A 100 x 250 picture in a 300 x
    // 200 control gives f 0.8, a 64 x 160 foot and x 118.
    const double f = static_cast<double>(H) / leftFootHeight;
    const int fw = Drawing::pixel(leftFootWidth * f * 0.8);
    const int fh = Drawing::pixel(leftFootHeight * f * 0.8);
    return Drawing::Rect{(W - fw) / 2, 0, fw, fh};
}

Drawing::DrawList copDrawing(const CopInput& in)
{
    using C = CopColours;
    using Drawing::Ellipse;
    const CopTarget t = copTarget(in.W, in.H);
    const double d = t.d;
    Drawing::DrawList g;
    g.add(Drawing::RoundedRect{static_cast<double>(t.x0), static_cast<double>(t.y0), d, d, 5, C::background});

    // Only the left and right sides get a foot; any other side value draws none.
    const char* foot = in.side == Globals::amputationside::left    ? kLeftFoot
                       : in.side == Globals::amputationside::right ? kRightFoot
                                                                   : nullptr;
    if (foot) {
        if (const auto r = copFoot(in.W, in.H, in.leftFootWidth, in.leftFootHeight))
            g.add(Drawing::Picture{foot, r->x, r->y, r->w, r->h});
    }

    for (const Line& s : t.spokes)
        g.add(Drawing::Line{static_cast<double>(s.x1), static_cast<double>(s.y1), static_cast<double>(s.x2),
                            static_cast<double>(s.y2), C::target, 2, 2, Drawing::Stroke::flatCap, true});
    const auto ring = [&](const Drawing::Rect& r, Drawing::Rgb colour, double width) {
        g.add(Ellipse{static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.w),
                      static_cast<double>(r.h), colour, width});
    };
    ring(t.outerRing, C::target, 2);
    ring(t.innerRing, C::target, 2);

    const auto sample = [&](std::size_t i) {
        // A sample is drawn only when both spans reach index i, so shorter spans just lose their
        // missing points.
        return i < in.lr.size() && i < in.ap.size()
                   ? copPoint(t, in.lr[i], in.ap[i], in.MAXAPmax, in.latBias, in.antBias)
                   : std::nullopt;
    };
    // The snapshot ring goes down before the samples, so the current points lie over it.
    if (in.AXstanding != 0) {
        if (const auto r = copPoint(t, in.LRstanding, in.APstanding, in.MAXAPmax, in.latBias, in.antBias))
            ring(*r, C::standing, 6);
    }
    // Sample 0 is never drawn. Samples 1 to 8 are grey, and 9 comes last so the newest point sits
    // on top.
    for (std::size_t i = 1; i <= 8; ++i)
        if (const auto r = sample(i))
            ring(*r, C::samples, 5);
    if (const auto r = sample(9))
        ring(*r, C::newest, 5);

    // The frame is drawn over everything, in the samples' colour.
    g.add(Drawing::RoundedRect{static_cast<double>(t.x0), static_cast<double>(t.y0), d, d, 5, C::samples, 5});
    return g;
}

} // namespace Live
