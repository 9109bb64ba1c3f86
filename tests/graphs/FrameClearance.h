#pragma once
// What the graph tests ask of a frame's texts and lines: where each text
// stands as the drawings' family sets it, what a line's pen covers, and
// whether two of them share more than an edge.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/DrawList.h"
#include "drawing/SansMeasure.h"
#include "drawing/TextLines.h"

namespace FrameClearance {

inline Drawing::Extent boxOf(const Drawing::Text& t) { return Drawing::textExtent(t, Drawing::sansMeasure()); }

// A nib line covers from its start to its end and its pen beyond.
inline Drawing::Extent boxOf(const Drawing::Line& l)
{
    return Drawing::Extent{std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2) + l.penWidth,
                           std::max(l.y1, l.y2) + l.penHeight};
}

inline bool overlap(const Drawing::Extent& a, const Drawing::Extent& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool inside(const Drawing::Extent& e, double W, double H)
{
    return e.left >= 0 && e.top >= 0 && e.right <= W && e.bottom <= H;
}

inline std::string show(const Drawing::Extent& e)
{
    std::ostringstream s;
    s << "(" << e.left << ", " << e.top << ")-(" << e.right << ", " << e.bottom << ")";
    return s.str();
}

inline std::string show(const Drawing::Text& t) { return "\"" + t.text + "\" " + show(boxOf(t)); }

// The texts and lines of a drawing up to its first outline (a graph's frame
// ends with it).
struct Frame {
    std::vector<Drawing::Text> texts;
    std::vector<Drawing::Line> lines;
};
inline Frame frameOf(const Drawing::DrawList& list)
{
    Frame f;
    for (const Drawing::Op& op : list.ops()) {
        if (std::holds_alternative<Drawing::FrameRect>(op))
            break;
        if (const auto* t = std::get_if<Drawing::Text>(&op))
            f.texts.push_back(*t);
        else if (const auto* l = std::get_if<Drawing::Line>(&op))
            f.lines.push_back(*l);
    }
    return f;
}

} // namespace FrameClearance
