#pragma once
// The basic types of every drawing: a colour, a point, a rectangle, and the
// rule that turns a computed position into a whole unit of the drawing.
//
// A drawing is laid out in units of one screen pixel at the sizes the windows
// were designed for (72 dots to the inch); a surface with more dots (a scaled
// picture, a printed page) scales the whole drawing, pens and texts included.

#include <cmath>
#include <cstdint>

namespace Drawing {

// A colour as 0xRRGGBB, fully opaque.
using Rgb = std::uint32_t;

inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;
// The grey of the graphs' frames: the dark edge of a control's bevel, fixed
// here so that every desktop and every page shows the same frame.
inline constexpr Rgb kDarkBevel = 0x9F9F9F;

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The rectangle x..x+w-1, y..y+h-1.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

inline constexpr double kPixelLimit = 1.0e6;

// A computed position as a whole unit: truncated toward zero, as every graph
// does, but defined for every double. A position that is not a number (a
// damaged record) gives 0, and one beyond `limit` units (a million unless the
// caller holds a wider range) is held there, so no conversion is undefined and
// no drawing gets a coordinate a surface cannot take.
inline int pixel(double v, double limit = kPixelLimit)
{
    if (std::isnan(v))
        return 0;
    if (v > limit)
        v = limit;
    else if (v < -limit)
        v = -limit;
    return static_cast<int>(v); // truncates toward zero
}

} // namespace Drawing
