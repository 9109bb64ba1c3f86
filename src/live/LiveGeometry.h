#pragma once
// What the live graphs draw, as plain numbers: rectangles, lines and texts in
// pixels of the control, x to the right and y downwards. The graphs' own
// arithmetic lives next to these types; a window only paints what it is given.

#include <cstdint>
#include <string>

namespace Live {

// A colour as 0xRRGGBB.
using Rgb = uint32_t;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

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

// A pixel position from a computed one: truncated toward zero, and held
// within a range no control reaches, so that a load far off the scale (or one
// that is not a number, which lands on 0) never overflows an integer.
int toPixel(double value);

} // namespace Live
