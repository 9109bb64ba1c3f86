#pragma once
// The one-page report of a trial, as a clinician hands it to the client or
// files it: five framed boxes on the page's printable area.
//   1. a header with the product logo and three underlined lines (patient and
//      prosthetist signature left blank to be filled in by hand; the date line
//      carries when the trial was recorded);
//   2. the stance-phase sagittal (anterior-posterior) moment graph across the
//      page;
//   3. below it on the left, the stance-phase coronal (medial-lateral) moment
//      graph;
//   4. to its right, the stance and swing time symmetry bars;
//   5. at the bottom, a "Setup" heading and the trial's notes, as many whole
//      lines of them as the box holds; when more follows, the last line shown
//      ends in an ellipsis ("…").
//
// Every position follows from the printable area's width W and height H in
// points (and from the logo's size), so the same form fits any paper and
// orientation. On narrow or short paper the texts are then fitted to it
// (fitReportTexts): each stays on the page and inside its own box. Each graph is drawn for a surface one and a half times its
// picture's box and scaled down into it, so its texts and pens stand in the
// proportions they have on screen.
//
// The moment graphs are always drawn in their stance frame (range, phase
// labels, foot order), whatever the trial window shows, through graphs of
// their own: printing changes nothing the window shows.
//
//   const ReportLayout l = reportLayout(540, 720, logo.width(), logo.height());
//   if (l.fits) paint(reportDrawing(l, rec, settings, "Mar 5, 2024", "2:30 PM", measure));
//   // reportDrawing fits the texts itself; fitReportTexts says where they go.

#include <array>
#include <string>
#include <vector>

#include "drawing/DrawList.h"
#include "drawing/TextLines.h"
#include "graphs/GraphSettings.h"

class cData;

namespace Graphs {

// The logo at the head of the page.
inline constexpr const char* kReportLogo = "KavrenLogo_MEDIUM";

// The smallest printable area on which every graph's box has room.
inline constexpr int kReportMinWidth = 179;
inline constexpr int kReportMinHeight = 293;

// A graph's place: drawn for a pictureWidth x pictureHeight surface, scaled
// into `into`, its axis title centred on `title`.
struct ReportGraphPlace {
    int pictureWidth = 0, pictureHeight = 0;
    Drawing::Rect into;
    Drawing::Point title;
    int titleSize = 10;
};

struct ReportLayout {
    int W = 0, H = 0;
    int a = 0; // top of the lower row of boxes: trunc(0.6 H)
    // Whether every graph has a box of positive size (W and H at least the minimum).
    bool fits = false;

    // The logo 70 points high, its width in proportion; empty without a logo.
    Drawing::Rect logo;
    int x0 = 0; // the header's text column: the logo's width + 50

    // Header lines: baselines, wrap widths, text size and their underlines
    // (from x0 to underlineEnd).
    std::array<int, 3> headerBaselines{};
    std::array<int, 3> headerWraps{};
    int headerSize = 10;
    std::array<int, 3> underlines{};
    int underlineEnd = 0;

    ReportGraphPlace sagittal, coronal, symmetry;

    // The bottom box's texts: headings wrap at 100 points, the notes at notesWrap.
    Drawing::Point setupHeading, notesHeading, notes;
    int headingWrap = 0;
    int headingSize = 10;
    int notesWrap = 0;

    // header, sagittal graph, coronal graph, symmetry bars, setup and notes
    std::array<Drawing::Rect, 5> frames{};
};

// The layout for a printable area of W x H points and a logo of logoWidth x
// logoHeight pixels (either 0: no logo, the text column at 50).
ReportLayout reportLayout(int W, int H, int logoWidth, int logoHeight);

// The report's own texts, in the user's language: the three header lines
// (the date line reading "Date:  " + date + "  " + time), the axis titles of
// the sagittal and coronal graphs (naming the units of `settings`) and of the
// symmetry bars, and the bottom box's two headings.
struct ReportTexts {
    std::array<std::string, 3> header;
    std::string sagittal, coronal, symmetry;
    std::string setup, notes;
};
ReportTexts reportTexts(const GraphSettings& settings, const std::string& date, const std::string& time);

// The layout made to hold the texts as `measure` sets them, each in one line,
// on the page and inside its own box (the padding of a title from its frame
// included). Where a text already does, nothing moves, so a page with room
// prints as laid out. Otherwise, in order:
//   - the header: the logo shrinks (in proportion, kept vertically in its
//     band) until the widest header line fits between the text column and
//     the underlines' end, and is left out when it would be less than half
//     its height (the text column then at 50); a line wider than its wrap
//     width wraps at that end instead;
//   - an axis title moves along its box just far enough to lie inside it;
//   - a text still too long for its room is set smaller (down to 1 point),
//     the three header lines and the two headings each at one size.
ReportLayout fitReportTexts(ReportLayout layout, const ReportTexts& texts, const Drawing::TextMeasure& measure);

// A graph drawn for its own surface, to be scaled into its place on the page.
struct PlacedGraph {
    Drawing::DrawList drawing;
    int width = 0, height = 0; // the surface the drawing was made for
    Drawing::Rect into;         // where it goes on the page
};

// The whole page: the three graphs, then the page's own drawing (logo,
// header, titles, bottom texts and frames) over them; nothing of the one
// overlaps the other.
struct ReportDrawing {
    std::array<PlacedGraph, 3> graphs; // sagittal, coronal, symmetry
    Drawing::DrawList page;
};

// The notes as the bottom box shows them: whole lines from the first
// baseline (the layout's `notes`) down, each a line apart, as long as a line
// ends (its descent included) above the box's lower edge; the notes wrap at
// the layout's width. When more text follows the last line shown, that line
// ends in an ellipsis, shortened to keep within the width.
struct ReportNotes {
    std::vector<std::string> lines;
    std::vector<int> baselines;
    bool cut = false; // text follows that is not shown
};
ReportNotes reportNotes(const ReportLayout& layout, const std::string& notes, const Drawing::TextMeasure& measure);

// The report of `rec` drawn with `settings` (their units name the moment
// titles' unit), the date line reading "Date:  " + date + "  " + time (when
// the trial was recorded, as the desktop writes it). Texts are the user's
// language's (reportTexts), placed by the layout fitted to them
// (fitReportTexts). The notes are set in lines by `measure` (reportNotes),
// each its own text, and clipped to the bottom box.
ReportDrawing reportDrawing(const ReportLayout& layout, const cData& rec, const GraphSettings& settings,
                            const std::string& date, const std::string& time, const Drawing::TextMeasure& measure);

} // namespace Graphs
