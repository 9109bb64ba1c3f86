#pragma once
// The texts of a graph's frame (the phase names, the scale labels) kept
// readable on a surface of any size, as a narrow or a wide page makes it:
// each stands inside the surface and clear of every text placed before it,
// set smaller where its own size finds no room, and no line of the frame
// runs through one: a line is drawn in the pieces that keep clear of them.
// Where a text has room, it stands as it always did, and so does every line.
//
// Texts are measured as the painter sets the drawings' family (sansMeasure).
//
//   const auto label = FrameLabels::fit([&](int size) { return Text{2, 14, 0, size, kBlack, "Toe Off"}; },
//                                       12, inside, taken);
//   for (const Line& piece : FrameLabels::clearOf(gridLine, boxes)) g.add(piece);

#include <functional>
#include <optional>
#include <vector>

#include "drawing/DrawList.h"
#include "drawing/TextLines.h"

namespace Graphs::FrameLabels {

using Drawing::Extent;

// Where a text of one line stands, as the painter sets it, and `pad` more all round.
Extent boxOf(const Drawing::Text& t, double pad = 0);
// What a nib line covers: from its start to its end and its pen's width
// beyond (right of a line down, below a line across).
Extent boxOf(const Drawing::Line& l);
// Whether two boxes share more than an edge.
bool overlap(const Extent& a, const Extent& b);

// The texts `at(size)` answers, all at the largest size from `from` down to
// 1 at which each stands inside `area`, on one line within its wrap width,
// clear of every box of `taken` and of the others (each text's box grown by
// `pad` all round: the plate a text stands on); none when no size gives them
// room.
std::optional<std::vector<Drawing::Text>> fitTogether(
    const std::function<std::vector<Drawing::Text>(int size)>& at, int from, const Extent& area,
    const std::vector<Extent>& taken, double pad = 0);
// Whether `t` stands inside `area`, on one line within its wrap width, and
// clear of every box of `taken` (its box grown by `pad`).
bool stands(const Drawing::Text& t, const Extent& area, const std::vector<Extent>& taken, double pad = 0);
// The same for one text.
std::optional<Drawing::Text> fit(const std::function<Drawing::Text(int size)>& at, int from, const Extent& area,
                                 const std::vector<Extent>& taken);

// A baseline that keeps a text's top where a text of `size` on `baseline`
// has it, for the same text set at `smaller`.
int keepTop(int baseline, int size, int smaller);

// A line of the frame in the pieces that keep clear of every box: a line
// across or down leaves out what would cross one (a piece shorter than its
// pen is left out too); a slanting line is kept whole.
std::vector<Drawing::Line> clearOf(const Drawing::Line& line, const std::vector<Extent>& boxes);

} // namespace Graphs::FrameLabels
