#pragma once
// Questions the graph tests ask of a drawing list: its texts, its filled
// rectangles of a colour, and whether it keeps to its surface.
#include <algorithm>
#include <string>
#include <vector>

#include "drawing/DrawList.h"

namespace DrawingQueries {

inline std::vector<std::string> texts(const Drawing::DrawList& list)
{
    std::vector<std::string> out;
    for (const Drawing::Text& t : list.all<Drawing::Text>())
        out.push_back(t.text);
    return out;
}

inline bool hasText(const Drawing::DrawList& list, const std::string& text)
{
    const auto t = texts(list);
    return std::find(t.begin(), t.end(), text) != t.end();
}

// The texts that say `text`, in drawing order.
inline std::vector<Drawing::Text> textsSaying(const Drawing::DrawList& list, const std::string& text)
{
    std::vector<Drawing::Text> out;
    for (const Drawing::Text& t : list.all<Drawing::Text>())
        if (t.text == text)
            out.push_back(t);
    return out;
}

// The filled rectangles of one colour, in drawing order.
inline std::vector<Drawing::FillRect> fills(const Drawing::DrawList& list, Drawing::Rgb colour)
{
    std::vector<Drawing::FillRect> out;
    for (const Drawing::FillRect& f : list.all<Drawing::FillRect>())
        if (f.colour == colour)
            out.push_back(f);
    return out;
}

// Whether everything the list draws is clipped to its W x H surface: it opens
// with that clip and closes it last, with no other clip between.
inline bool clippedToSurface(const Drawing::DrawList& list, int W, int H)
{
    const auto& ops = list.ops();
    if (ops.size() < 2)
        return false;
    const auto* first = std::get_if<Drawing::BeginClip>(&ops.front());
    const bool closed = std::holds_alternative<Drawing::EndClip>(ops.back());
    return first && *first == Drawing::BeginClip{0, 0, W, H} && closed && list.all<Drawing::BeginClip>().size() == 1 &&
           list.all<Drawing::EndClip>().size() == 1;
}

} // namespace DrawingQueries
