/*
 * Computes window frames on the available area: frame from geometry and back by margins, the spot
 * beside the control panel, fitting a frame onto the area, and the next step of a cascade. The
 * sized beside-panel placement and a restarted cascade both end in fitFrame, which clamps each
 * axis on its own through fitSpan.
 */
#include "shell/WindowPlacement.h"

#include <algorithm>

namespace Globals {

Rect frameAround(const Rect& g, const Margins& m)
{
    return Rect{g.left - m.left, g.top - m.top, g.width + m.left + m.right, g.height + m.top + m.bottom};
}

Rect geometryInside(const Rect& f, const Margins& m)
{
    return Rect{f.left + m.left, f.top + m.top, f.width - m.left - m.right, f.height - m.top - m.bottom};
}

Rect besideControlPanel(const Rect& available)
{
    return Rect{available.left + 208, available.top + 22, available.width - 209, available.height - 22};
}

Rect besideControlPanel(const Rect& available, Size frame, Size smallest)
{
    const Rect beside = besideControlPanel(available);
    return fitFrame(Rect{beside.left, beside.top, frame.width, frame.height}, available, smallest);
}

namespace {

// One axis of fitFrame: the start and length of a span on [areaStart, areaStart + areaLength).
void fitSpan(int& start, int& length, int areaStart, int areaLength, int smallest)
{
    // Length is capped at the area yet never below smallest; the later max on start keeps the
    // top-left on the area when smallest overflows it. E.g. area 0–1000, smallest 1100: length
    // 1100, start becomes -100, then 0.
    length = std::max(std::min(length, areaLength), smallest);
    start = std::min(start, areaStart + areaLength - length);
    start = std::max(start, areaStart);
}

} // namespace

Rect fitFrame(const Rect& frame, const Rect& available, Size smallest)
{
    Rect r = frame;
    fitSpan(r.left, r.width, available.left, available.width, std::max(0, smallest.width));
    fitSpan(r.top, r.height, available.top, available.height, std::max(0, smallest.height));
    return r;
}

Rect cascadeFrame(const Rect& last, const Rect& first, const Rect& available, int step, Size smallest)
{
    const bool lastOnArea = last.left >= available.left && last.top >= available.top &&
                            last.left < available.right() && last.top < available.bottom();
    Rect next{last.left + step, last.top + step, last.width, last.height};
    // Cut at the edges: area right 1000, next.left 922 leaves width 78.
    next.width = std::min(next.width, available.right() - next.left);
    next.height = std::min(next.height, available.bottom() - next.top);
    if (!lastOnArea || next.width < smallest.width || next.height < smallest.height)
        return fitFrame(first, available, smallest);
    return next;
}

} // namespace Globals
