/*
 * Turns texts and nib lines into boxes and places labels with them. fitTogether tries sizes from
 * `from` downward; at each size it checks every text with stands against the area, its wrap width,
 * the boxes of `taken` and the boxes of the texts already accepted at that size. fit runs the same
 * search for one text. clearOf cuts a line across or down into the stretches that miss a set of
 * boxes. keepTop gives the baseline for a text shrunk this way.
 */
#include "graphs/FrameLabels.h"

#include <algorithm>
#include <cmath>

#include "drawing/SansMeasure.h"

using namespace Drawing;

namespace Graphs::FrameLabels {

Extent boxOf(const Text& t, double pad)
{
    const Extent e = textExtent(t, sansMeasure());
    // The pad widens the box on all four sides equally.
    return Extent{e.left - pad, e.top - pad, e.right + pad, e.bottom + pad};
}

Extent boxOf(const Line& l)
{
    const double left = std::min(l.x1, l.x2), right = std::max(l.x1, l.x2);
    const double top = std::min(l.y1, l.y2), bottom = std::max(l.y1, l.y2);
    // The thickness across the path is the pen's height only for a nib stroke; any other stroke
    // takes its width.
    const double across = l.stroke == Stroke::nib ? l.penHeight : l.penWidth;
    return Extent{left, top, right + l.penWidth, bottom + across};
}

bool overlap(const Extent& a, const Extent& b)
{
    // Strict comparisons, so boxes that only touch along an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

namespace {

bool inside(const Extent& e, const Extent& area)
{
    return e.left >= area.left && e.right <= area.right && e.top >= area.top && e.bottom <= area.bottom;
}

bool withinWrap(const Text& t) { return t.wrap <= 0 || sansMeasure().width(t, t.text) <= t.wrap; }

} // namespace

bool stands(const Text& t, const Extent& area, const std::vector<Extent>& taken, double pad)
{
    const Extent e = boxOf(t, pad);
    // Only the unpadded box must lie inside the area; the padded box is the one that must keep
    // clear of `taken`.
    return inside(boxOf(t), area) && withinWrap(t) &&
           std::none_of(taken.begin(), taken.end(), [&](const Extent& b) { return overlap(e, b); });
}

std::optional<std::vector<Text>> fitTogether(const std::function<std::vector<Text>(int size)>& at, int from,
                                             const Extent& area, const std::vector<Extent>& taken, double pad)
{
    for (int size = from; size >= 1; --size) {
        std::vector<Text> texts = at(size);
        // Each size starts again from `taken` alone, so boxes accepted at a larger size that
        // failed do not carry over.
        std::vector<Extent> boxes = taken;
        bool room = true;
        for (const Text& t : texts) {
            room = stands(t, area, boxes, pad);
            if (!room)
                break;
            boxes.push_back(boxOf(t, pad));
        }
        if (room)
            return texts;
    }
    return std::nullopt;
}

std::optional<Text> fit(const std::function<Text(int size)>& at, int from, const Extent& area,
                        const std::vector<Extent>& taken)
{
    // No pad is passed, so a single text is fitted with pad 0.
    const auto one = fitTogether([&](int size) { return std::vector<Text>{at(size)}; }, from, area, taken);
    if (!one)
        return std::nullopt;
    return one->front();
}

int keepTop(int baseline, int size, int smaller)
{
    const auto ascent = [](int s) { return sansMeasure().lines(Text{0, 0, 0, s, kBlack, {}}).ascent; };
    // Moving the baseline by the difference in ascents keeps the top in place; adding 0.5 before
    // pixel's truncation rounds a positive result to the nearest pixel.
    return pixel(baseline - ascent(size) + ascent(smaller) + 0.5);
}

std::vector<Line> clearOf(const Line& line, const std::vector<Extent>& boxes)
{
    // (A line of no length, a dot, counts as one across.)
    const bool across = line.y1 == line.y2;
    const bool down = !across && line.x1 == line.x2;
    // Only horizontal or vertical nib lines are cut; a slanting line or another stroke is returned
    // whole.
    if (line.stroke != Stroke::nib || (!across && !down))
        return {line};
    // Along the line: the stretch its pen covers, less every box it crosses.
    const Extent covered = boxOf(line);
    if (std::none_of(boxes.begin(), boxes.end(), [&](const Extent& b) { return overlap(covered, b); }))
        return {line};
    const double pen = across ? line.penWidth : line.penHeight;
    std::vector<std::pair<double, double>> pieces{
        across ? std::pair{covered.left, covered.right} : std::pair{covered.top, covered.bottom}};
    for (const Extent& box : boxes) {
        if (!overlap(covered, box))
            continue;
        const double from = across ? box.left : box.top;
        const double to = across ? box.right : box.bottom;
        std::vector<std::pair<double, double>> left;
        for (const auto& [a, b] : pieces) {
            // A piece that misses this box is kept as it is; one it overlaps keeps only what lies
            // before the box and after it.
            if (to <= a || b <= from) {
                left.emplace_back(a, b);
                continue;
            }
            if (a < from)
                left.emplace_back(a, from);
            if (to < b)
                left.emplace_back(to, b);
        }
        pieces = std::move(left);
    }
    std::vector<Line> out;
    for (const auto& [a, b] : pieces) {
        // The pen covers from a line's start to its pen's width past its end.
        const double end = b - pen;
        // A span shorter than the pen cannot hold one stroke, so it is dropped.
        if (end < a)
            continue;
        Line piece = line;
        if (across) {
            piece.x1 = a;
            piece.x2 = end;
        } else {
            piece.y1 = a;
            piece.y2 = end;
        }
        out.push_back(piece);
    }
    return out;
}

} // namespace Graphs::FrameLabels
