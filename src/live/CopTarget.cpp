#include "live/CopTarget.h"

#include <cmath>

namespace Live {

CopTarget copTarget(int W, int H)
{
    CopTarget t;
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
    for (int i = 1; i <= 8; ++i) {
        const double a = i * kQuarterPi;
        t.spokes[static_cast<std::size_t>(i - 1)] =
            Line{toPixel(t.cx), toPixel(t.cy), toPixel(t.cx + t.r * std::sin(a)), toPixel(t.cy + t.r * std::cos(a))};
    }
    const int outer = toPixel(2 * t.r - 10);
    t.outerRing = Rect{t.x0 + 5, t.y0 + 5, outer, outer};
    const int inner = toPixel(t.r - 10);
    t.innerRing = Rect{toPixel(t.r * 0.5 + 5 + t.x0), toPixel(t.r * 0.5 + 5 + t.y0), inner, inner};
    return t;
}

std::optional<Rect> copPoint(const CopTarget& t, double lr, double ap, double MAXAPmax, double latBias,
                             double antBias)
{
    if (!(std::isfinite(MAXAPmax) && MAXAPmax > 0))
        return std::nullopt;
    if (std::isnan(lr) || std::isnan(ap))
        return std::nullopt;
    const double k = t.r / MAXAPmax;
    const double px = k * -(lr - latBias);
    const double py = k * (ap - antBias);
    return Rect{toPixel(t.r + t.x0 - 10 + px), toPixel(t.r + t.y0 - 10 - py), 20, 20};
}

std::optional<Rect> copFoot(int W, int H, int leftFootWidth, int leftFootHeight)
{
    if (leftFootWidth <= 0 || leftFootHeight <= 0)
        return std::nullopt;
    const double f = static_cast<double>(H) / leftFootHeight;
    const int fw = toPixel(leftFootWidth * f * 0.8);
    const int fh = toPixel(leftFootHeight * f * 0.8);
    return Rect{(W - fw) / 2, 0, fw, fh};
}

} // namespace Live
