#include "drawing/DrawList.h"

#include <algorithm>

namespace Drawing {

std::vector<PointF> nibOutline(const Line& l)
{
    const double w = std::max(l.penWidth, 0.0), h = std::max(l.penHeight, 0.0);
    const PointF a{l.x1, l.y1}, b{l.x2, l.y2};
    // Corners of both nibs, walked so that the outline stays convex whatever
    // the line's direction.
    const bool right = b.x >= a.x, down = b.y >= a.y;
    if (right == down) {
        // Along the main diagonal (or flat): the top-right and bottom-left corners bound it.
        const PointF first = right ? a : b, last = right ? b : a;
        return {first, {first.x + w, first.y}, {last.x + w, last.y}, {last.x + w, last.y + h}, {last.x, last.y + h},
                {first.x, first.y + h}};
    }
    // Along the other diagonal: the top-left and bottom-right corners bound it.
    const PointF low = right ? a : b, high = right ? b : a; // low: left and lower
    return {low, high, {high.x + w, high.y}, {high.x + w, high.y + h}, {low.x + w, low.y + h}, {low.x, low.y + h}};
}

} // namespace Drawing
