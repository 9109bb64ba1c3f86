#pragma once
// A drawing as a list of plain operations, computed without a display and
// replayed by one painter (drawing/qt/Painter.h) onto a window, a picture or a
// printed page. Everything a surface shows comes from the list: colours, pen
// widths, fonts and pictures by name. Nothing is read from the desktop, so a
// page prints the same on every desktop.
//
// Units: coordinates, pen widths and text sizes are in the drawing's units,
// one screen pixel at the design's sizes, from the surface's top-left corner,
// y down. A painter scaled by 4 draws every line 4 times as thick and every
// text 4 times as tall; nothing is drawn with a one-device-pixel pen.
//
// Pens:
// - Stroke::nib: a penWidth x penHeight rectangle whose top-left corner
//   follows the line, so a thick line hangs right of and below its path (a
//   1 x 5 pen from (18, 260) to (600, 260) covers rows 260 to 264, columns 18
//   to 600).
// - Stroke::flatCap and Stroke::squareCap: a pen penWidth wide centred on the
//   path, ending at the ends or half its width beyond them.
// - A rectangle's, rounded rectangle's or ellipse's outline lies inside the
//   rectangle it is given.
// Anti-aliasing is chosen per operation; without it an edge on a whole unit
// covers exactly the units inside it.
//
// Texts stand with the left end of their baseline at (x, y), in their own
// family, weight and size (the font's pixel size, in units), start a new line
// at each line break (CR, LF or CR LF) and wrap at blanks to `wrap` units
// when wider (0: no wrap); a text may instead be centred on its point, and
// turned about it (an axis title reading upward), and it may stand on a
// plate of its own, sized by the painter to the text as set. Pictures are
// drawn from the named picture straight into their rectangle at the surface's
// own resolution; a picture that cannot be had is left out. A clip holds for
// the operations between a BeginClip and its EndClip.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "drawing/Basics.h"

namespace Drawing {

// The family every drawing's text is set in unless it names another: the
// sans-serif the windows use, fixed so that a text fits the same everywhere.
inline constexpr const char* kSans = "DejaVu Sans";
inline constexpr int kNormal = 400; // text weights, as in CSS
inline constexpr int kBold = 700;

enum class Stroke { nib, flatCap, squareCap };

// Fills the rectangle x..x+width-1, y..y+height-1.
struct FillRect {
    int x = 0, y = 0, width = 0, height = 0;
    Rgb colour = kBlack;
    bool operator==(const FillRect&) const = default;
};

inline FillRect filled(const Rect& r, Rgb colour) { return FillRect{r.x, r.y, r.w, r.h, colour}; }

// The first row under a one-line caption whose baseline is at `baseline`, in
// `size` text: below what hangs under the baseline (a third of the size,
// rounded up), one unit clear of it.
inline int belowCaption(int baseline, int size) { return baseline + (size + 2) / 3 + 1; }

// A bar standing on the bottom of a graph, cut at `top`: what reaches higher
// (a load past the top of the scale) stops there and leaves what stands
// above it, its caption, to be read; nothing when no part of it is that low.
inline std::optional<Rect> cutAt(const std::optional<Rect>& bar, int top)
{
    if (!bar || bar->y >= top)
        return bar;
    const int bottom = bar->y + bar->h;
    if (bottom <= top)
        return std::nullopt;
    return Rect{bar->x, top, bar->w, bottom - top};
}

// Clears the rectangle to the paper's white.
struct ClearRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClearRect&) const = default;
};

struct Line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Rgb colour = kBlack;
    double penWidth = 1, penHeight = 1; // penHeight only for Stroke::nib
    Stroke stroke = Stroke::nib;
    bool antialias = false;
    bool operator==(const Line&) const = default;
};

// A nib line between whole units, as most graphs draw them.
inline Line nibLine(int x1, int y1, int x2, int y2, Rgb colour, double penWidth = 1, double penHeight = 1)
{
    return Line{static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2), static_cast<double>(y2),
                colour, penWidth, penHeight};
}

// The outline of the rectangle x..x+width-1, y..y+height-1, drawn inside it:
// left and right edges penWidth wide, top and bottom penHeight high.
struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
    Rgb colour = kBlack;
    double penWidth = 1, penHeight = 1;
    bool operator==(const FrameRect&) const = default;
};

// A rectangle with corners rounded by `radius`: filled when penWidth is 0,
// else its outline inside the rectangle, the pen's middle rounded by `radius`.
struct RoundedRect {
    double x = 0, y = 0, width = 0, height = 0;
    double radius = 0;
    Rgb colour = kBlack;
    double penWidth = 0;
    bool antialias = true;
    bool operator==(const RoundedRect&) const = default;
};

// The ellipse that fits the rectangle: filled when penWidth is 0, else its
// outline inside the rectangle.
struct Ellipse {
    double x = 0, y = 0, width = 0, height = 0;
    Rgb colour = kBlack;
    double penWidth = 0;
    bool antialias = true;
    bool operator==(const Ellipse&) const = default;
};

// Where a text stands on its point: its start (the left end of an upright
// text), or the middle of its reading direction.
enum class Anchor { start, middle };

struct Text {
    int x = 0, y = 0; // y is the baseline
    int wrap = 0;
    int size = 12;
    Rgb colour = kBlack;
    std::string text;
    std::string family = kSans;
    int weight = kNormal;
    // The colour of a plate the text stands on, so that it reads over what
    // was drawn before it: a rectangle from its ascent to its descent and as
    // wide as its lines, a unit larger all round. None: the text alone.
    std::optional<Rgb> plate = std::nullopt;
    // Turned by `rotation` degrees clockwise about (x, y), baseline and all:
    // -90 reads upward.
    double rotation = 0;
    // A middle-anchored text is one line, centred on (x, y); it never wraps.
    Anchor anchor = Anchor::start;
    bool operator==(const Text&) const = default;
};

struct Polygon {
    std::vector<Point> points;
    Rgb colour = kBlack;
    bool antialias = false;
    bool operator==(const Polygon&) const = default;
};

// The top-left sourceWidth x sourceHeight region of the named picture (0: the
// whole picture) scaled into width x height at (x, y), turned by `rotation`
// degrees clockwise about the middle of that rectangle. With
// `whiteTransparent` the picture's white (and near-white) lets what is under
// it show through.
struct Picture {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int sourceWidth = 0, sourceHeight = 0;
    bool whiteTransparent = false;
    double rotation = 0;
    bool operator==(const Picture&) const = default;
};

// The operations between a BeginClip and its EndClip draw only inside the
// rectangle (and inside any clip around it).
struct BeginClip {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const BeginClip&) const = default;
};
struct EndClip {
    bool operator==(const EndClip&) const = default;
};

using Op = std::variant<FillRect, ClearRect, Line, FrameRect, RoundedRect, Ellipse, Text, Polygon, Picture,
                        BeginClip, EndClip>;

class DrawList {
public:
    template <typename T>
    void add(T&& op)
    {
        ops_.emplace_back(std::in_place_type<std::decay_t<T>>, std::forward<T>(op));
    }
    // Another drawing's operations after this one's.
    void append(const DrawList& other) { ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end()); }
    const std::vector<Op>& ops() const { return ops_; }
    bool empty() const { return ops_.empty(); }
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

// The area a nib line covers, as a convex outline in drawing units: the nib
// at both ends and what it sweeps between them.
struct PointF {
    double x = 0, y = 0;
    bool operator==(const PointF&) const = default;
};
std::vector<PointF> nibOutline(const Line& line);

} // namespace Drawing
