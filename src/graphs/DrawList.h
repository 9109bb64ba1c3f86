#pragma once
// What a trial graph draws, as a list of plain drawing operations in pixels of
// the surface it was made for. The graphs compute the list without a display;
// one painter in graphs/qt replays it onto the screen, a picture or a printed
// page, so every surface shows the same pixels.
//
// Conventions of the operations:
// - Coordinates are whole pixels from the surface's top-left corner, y down.
// - A line is drawn with a rectangular pen of penWidth x penHeight pixels whose
//   top-left corner follows the line, so a thick line hangs right of and below
//   its path (a 1 x 5 pen from (18, 260) to (600, 260) covers rows 260 to 264).
// - A text stands with its baseline at y and wraps at `wrap` pixels when it is
//   wider (0: no wrap); its size is in pixels.
// - A picture is drawn from the top-left `sourceWidth` x `sourceHeight` region
//   of the named picture, scaled into width x height at (x, y); with
//   `whiteTransparent` its white pixels let the surface show through. A
//   picture that cannot be had is left out.

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "shell/StepStyle.h"

namespace Graphs {

// A colour of the drawing: a plain RGB value, or the desktop's dark bevel
// colour (the colour of control frames), which only the painter knows.
struct Colour {
    Globals::Rgb rgb = 0;
    bool bevel = false;

    static constexpr Colour rgbOf(Globals::Rgb v) { return Colour{v, false}; }
    static constexpr Colour darkBevel() { return Colour{0, true}; }
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kBlack = Colour::rgbOf(0x000000);
inline constexpr Colour kWhite = Colour::rgbOf(0xFFFFFF);

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Fills the rectangle x..x+width-1, y..y+height-1.
struct FillRect {
    int x = 0, y = 0, width = 0, height = 0;
    Colour colour;
    bool operator==(const FillRect&) const = default;
};

// Clears the rectangle to the surface's background (white).
struct ClearRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClearRect&) const = default;
};

struct Line {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Colour colour;
    int penWidth = 1, penHeight = 1;
    bool operator==(const Line&) const = default;
};

// The outline of the rectangle x..x+width-1, y..y+height-1, drawn inside it.
struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
    Colour colour;
    int penWidth = 1, penHeight = 1;
    bool operator==(const FrameRect&) const = default;
};

struct Text {
    int x = 0, y = 0; // y is the baseline
    int wrap = 0;
    int size = 12;
    Colour colour;
    std::string text;
    bool operator==(const Text&) const = default;
};

struct Polygon {
    std::vector<Point> points;
    Colour colour;
    bool operator==(const Polygon&) const = default;
};

struct Picture {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int sourceWidth = 0, sourceHeight = 0;
    bool whiteTransparent = false;
    bool operator==(const Picture&) const = default;
};

using Op = std::variant<FillRect, ClearRect, Line, FrameRect, Text, Polygon, Picture>;

class DrawList {
public:
    template <typename T>
    void add(T&& op)
    {
        ops_.emplace_back(std::in_place_type<std::decay_t<T>>, std::forward<T>(op));
    }
    const std::vector<Op>& ops() const { return ops_; }
    void clear() { ops_.clear(); }

    // The operations of one kind, in drawing order.
    template <typename T>
    std::vector<T> all() const
    {
        std::vector<T> out;
        for (const Op& op : ops_)
            if (const T* t = std::get_if<T>(&op))
                out.push_back(*t);
        return out;
    }

private:
    std::vector<Op> ops_;
};

} // namespace Graphs
