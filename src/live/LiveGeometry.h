#pragma once
// What the live graphs are made of, as plain numbers: lines and texts in
// pixels of the control, x to the right and y downwards, beside the drawing's
// basic types (drawing/Basics.h). The graphs' own arithmetic lives next to
// these types, and each graph turns them into one drawing list; a window
// only replays the list.

#include <optional>
#include <string>

#include "drawing/DrawList.h"

namespace Live {

// A line between two whole pixels.
struct Line {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Line&) const = default;
};

// A line whose ends may fall between pixels.
struct LineF {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const LineF&) const = default;
};

// A text placed by the left end of its baseline; `wrap` is the width it may
// take (0: no limit).
struct TextItem {
    std::string text;
    int x = 0, y = 0;
    int wrap = 0;
    bool operator==(const TextItem&) const = default;
};

// The drawing of a text in the live graphs' sans-serif, `size` pixels.
inline Drawing::Text label(const TextItem& t, int size, Drawing::Rgb colour)
{
    return Drawing::Text{t.x, t.y, t.wrap, size, colour, t.text};
}
// A bar of a graph, filled, when there is one.
inline void addBar(Drawing::DrawList& g, const std::optional<Drawing::Rect>& bar, Drawing::Rgb colour)
{
    if (bar)
        g.add(Drawing::filled(*bar, colour));
}
inline Drawing::Line nibLine(const Line& l, Drawing::Rgb colour, double penWidth = 1, double penHeight = 1)
{
    return Drawing::nibLine(l.x1, l.y1, l.x2, l.y2, colour, penWidth, penHeight);
}

} // namespace Live
