#pragma once
// The lines a text is set in, decided before it is drawn, for a drawing that
// must know them: notes that have to end inside their box show whole lines
// only, and say when more follows.
//
// How wide a line stands and how far apart lines lie is the font's business:
// a TextMeasure answers it as the painter that replays the drawing sets the
// text (drawing/qt/Painter.h gives the painter's own), so lines decided here
// are the lines drawn.
//
//   const TextLines l = wrapLines(text, measure, 4);
//   for (const std::string& line : l.lines) ...   // at most 4
//   if (l.more) ...                                // text that did not fit

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/DrawList.h"

namespace Drawing {

// A font's rise above the baseline, its fall below it, and the distance from
// one line's baseline to the next, in the drawing's units.
struct LineMetrics {
    double ascent = 0, descent = 0, spacing = 0;
};

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The advance of `line` (one line, no break in it) set in the font of
    // `font` (its family, weight and size; its text and place do not count).
    virtual double width(const Text& font, std::string_view line) const = 0;
    virtual LineMetrics lines(const Text& font) const = 0;
};

struct TextLines {
    std::vector<std::string> lines;
    // Text is left after the last line, more than blanks and line breaks.
    bool more = false;
};

// The lines of `t.text` as a reader sees them: a new line at each line break
// (CR, LF or CR LF; an empty line where two follow each other), and, with a
// wrap width, a new line before a word that would pass it; the blanks where
// a line is broken are not shown. A word wider than the wrap width on its
// own is broken between two characters. At most `maxLines` lines (0: all).
TextLines wrapLines(const Text& t, const TextMeasure& measure, std::size_t maxLines = 0);

// `line` with `mark` after it, standing within `wrap`: blanks ending the line
// are dropped, then characters from its end (and blanks they leave at its
// end) until the mark fits after it. A line and a mark that fit stay whole.
std::string endWith(const Text& font, std::string line, std::string_view mark, int wrap,
                    const TextMeasure& measure);

// Where a text of one line stands as `measure` sets it: as wide as its
// advance (placed by its anchor), from its ascent above the baseline to its
// descent below, turned a quarter either way when it is (-90 reads upward).
// Other turns are taken as none.
struct Extent {
    double left = 0, top = 0, right = 0, bottom = 0;
};
Extent textExtent(const Text& t, const TextMeasure& measure);

// The mark that ends a line when the text goes on: a horizontal ellipsis.
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

} // namespace Drawing
