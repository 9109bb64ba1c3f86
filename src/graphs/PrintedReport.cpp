#include "graphs/PrintedReport.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "graphs/SymmetryGraph.h"
#include "graphs/cAPGraph.h"
#include "graphs/cLRGraph.h"
#include "record/cData.h"
#include "texts/LocalizationStrings.h"

using namespace Drawing;

namespace Graphs {

namespace {

constexpr int kTextSize = 10;
constexpr int kLogoHeight = 70;
constexpr int kLogoX = 32, kLogoY = 28;
// From the logo's left edge to the header's text column, less the logo.
constexpr int kLogoToText = 50;
// The least logo worth printing beside the header's lines.
constexpr int kMinLogoHeight = kLogoHeight / 2;
// Between an axis title's ends and its box's frame.
constexpr int kTitlePad = 2;
// Between the "Setup" heading's end and the "Notes" heading.
constexpr int kHeadingGap = 4;

// A picture's side for a box: one and a half times it, truncated.
int picture(int side) { return pixel(1.5 * side); }

std::string momentTitle(const std::string& name, const GraphSettings& settings)
{
    return name + (settings.units == Globals::myunits::metric ? " (Nm)" : " (ft.lb.)");
}

Text title(Point at, std::string text, int size, double rotation = 0)
{
    Text t{at.x, at.y, 0, size, kBlack, std::move(text)};
    t.rotation = rotation;
    t.anchor = Anchor::middle;
    return t;
}

double advance(const std::string& text, int size, const TextMeasure& measure)
{
    return measure.width(Text{0, 0, 0, size, kBlack, {}}, text);
}

// The largest size up to the report's own at which each of `texts` is at
// most `room` long; 1 when none is.
int sizeWithin(std::initializer_list<const std::string*> texts, double room, const TextMeasure& measure)
{
    int size = kTextSize;
    const auto fits = [&](int at) {
        for (const std::string* t : texts)
            if (advance(*t, at, measure) > room)
                return false;
        return true;
    };
    while (size > 1 && !fits(size))
        --size;
    return size;
}

// A middle-anchored title's centre along its length: where it was, or moved
// just far enough that the title lies `kTitlePad` inside lo to hi.
int centreWithin(int centre, double length, int lo, int hi)
{
    const double half = length / 2;
    double c = centre;
    if (c + half > hi - kTitlePad)
        c = std::floor(hi - kTitlePad - half);
    if (c - half < lo + kTitlePad)
        c = std::ceil(lo + kTitlePad + half);
    return static_cast<int>(c);
}

// A title set to lie along its box from lo to hi: its size, then its centre.
void fitTitle(int& centre, int& size, const std::string& text, int lo, int hi, const TextMeasure& measure)
{
    size = sizeWithin({&text}, hi - lo - 2 * kTitlePad, measure);
    centre = centreWithin(centre, advance(text, size, measure), lo, hi);
}

} // namespace

ReportLayout reportLayout(int W, int H, int logoWidth, int logoHeight)
{
    ReportLayout l;
    l.W = W;
    l.H = H;
    l.a = pixel(0.6 * H);
    l.fits = W >= kReportMinWidth && H >= kReportMinHeight;

    // 70 points high, the width in proportion (computed from whole numbers, so
    // a width that is a whole number of points stays one).
    if (logoWidth > 0 && logoHeight > 0)
        l.logo = Rect{kLogoX, kLogoY, pixel(static_cast<double>(logoWidth) * kLogoHeight / logoHeight), kLogoHeight};
    l.x0 = l.logo.w + 50;

    l.headerBaselines = {50, 70, 90};
    l.headerWraps = {100, 200, 200};
    l.underlines = {52, 72, 92};
    l.underlineEnd = W - 40;

    const int a = l.a;
    l.sagittal = {picture(W - 50), picture(a - 100), Rect{53, 114, W - 92, a - 128}, Point{39, (a - 100) / 2}};
    l.coronal = {picture(W - 150), picture(H - 75 - a), Rect{39, a + 28, W - 178, H - a - 117}, Point{100, a + 14}};
    l.symmetry = {picture(100), picture(H - 75 - a), Rect{W - 111, a + 28, 72, H - a - 117}, Point{W - 75, a + 14}};

    l.setupHeading = Point{37, H - 62};
    l.notesHeading = Point{W / 2, H - 62};
    l.notes = Point{W / 2, H - 48};
    l.headingWrap = 100;
    l.notesWrap = W / 2 - 25;

    l.frames = {Rect{25, 25, W - 50, 75}, Rect{25, 100, W - 50, a - 100}, Rect{25, a, W - 150, H - a - 75},
                Rect{W - 125, a, 100, H - a - 75}, Rect{25, H - 76, W - 50, 76}};
    return l;
}

ReportTexts reportTexts(const GraphSettings& settings, const std::string& date, const std::string& time)
{
    namespace LS = LocalizationStrings;
    ReportTexts t;
    t.header = {LS::PatientStr() + ":", LS::ProSignStr() + ":", LS::DateStr() + ":  " + date + "  " + time};
    t.sagittal = momentTitle(LS::sagittalstr(), settings);
    t.coronal = momentTitle(LS::CoronalStr(), settings);
    t.symmetry = LS::timestr() + " (%)";
    t.setup = LS::SetupStr();
    t.notes = LS::NotesStr();
    return t;
}

ReportLayout fitReportTexts(ReportLayout l, const ReportTexts& t, const TextMeasure& measure)
{
    // The header: the text column between the logo and the underlines' end.
    const int end = l.underlineEnd;
    double widest = 0;
    for (const std::string& line : t.header)
        widest = std::max(widest, advance(line, kTextSize, measure));
    if (l.logo.w > 0 && l.logo.h > 0 && l.x0 + widest > end) {
        const double room = end - widest - kLogoToText;
        const int h = room > 0 ? pixel(room * l.logo.h / l.logo.w) : 0;
        if (h >= kMinLogoHeight) {
            const int w = pixel(static_cast<double>(h) * l.logo.w / l.logo.h);
            l.logo = Rect{kLogoX, kLogoY + (kLogoHeight - h) / 2, w, h};
            l.x0 = w + kLogoToText;
        } else {
            l.logo = Rect{};
            l.x0 = kLogoToText;
        }
    }
    // One unit to spare, so that a line as long as its room is not wrapped.
    const int column = end - l.x0;
    l.headerSize = sizeWithin({&t.header[0], &t.header[1], &t.header[2]}, column - 1, measure);
    for (std::size_t k = 0; k < t.header.size(); ++k)
        if (advance(t.header[k], l.headerSize, measure) > l.headerWraps[k] - 1)
            l.headerWraps[k] = column;

    // The axis titles along their boxes: the sagittal one up and down its box,
    // the other two across theirs.
    const Rect& sagittalBox = l.frames[1];
    fitTitle(l.sagittal.title.y, l.sagittal.titleSize, t.sagittal, sagittalBox.y, sagittalBox.y + sagittalBox.h,
             measure);
    for (auto [place, box] : {std::pair{&l.coronal, &l.frames[2]}, std::pair{&l.symmetry, &l.frames[3]}})
        fitTitle(place->title.x, place->titleSize, place == &l.coronal ? t.coronal : t.symmetry, box->x,
                 box->x + box->w, measure);

    // The bottom box's headings, each on one line in its half.
    const Rect& bottom = l.frames[4];
    const double setupRoom = std::min(l.headingWrap, l.notesHeading.x - kHeadingGap - l.setupHeading.x) - 1;
    const double notesRoom = std::min(l.headingWrap, bottom.x + bottom.w - kTitlePad - l.notesHeading.x) - 1;
    l.headingSize = std::min(sizeWithin({&t.setup}, setupRoom, measure), sizeWithin({&t.notes}, notesRoom, measure));
    return l;
}

ReportNotes reportNotes(const ReportLayout& l, const std::string& notes, const TextMeasure& measure)
{
    ReportNotes out;
    if (notes.empty())
        return out;
    const Text font{l.notes.x, l.notes.y, l.notesWrap, kTextSize, kDarkBevel, notes};
    const LineMetrics metrics = measure.lines(font);
    const Rect& box = l.frames[4];
    const int inside = box.y + box.h - 1; // the frame's lower line
    if (!(metrics.spacing > 0))
        return out;
    // The baselines of the lines that end above the frame's lower line.
    std::vector<int> baselines;
    for (int k = 0;; ++k) {
        const double baseline = l.notes.y + k * metrics.spacing;
        if (baseline + metrics.descent > inside || k > inside - box.y)
            break;
        baselines.push_back(pixel(baseline));
    }
    if (baselines.empty()) {
        out.cut = true;
        return out;
    }
    const TextLines lines = wrapLines(font, measure, baselines.size());
    out.lines = lines.lines;
    out.baselines.assign(baselines.begin(), baselines.begin() + static_cast<std::ptrdiff_t>(out.lines.size()));
    out.cut = lines.more;
    if (out.cut && !out.lines.empty())
        out.lines.back() = endWith(font, out.lines.back(), kEllipsis, l.notesWrap, measure);
    return out;
}

ReportDrawing reportDrawing(const ReportLayout& layout, const cData& rec, const GraphSettings& settings,
                            const std::string& date, const std::string& time, const TextMeasure& measure)
{
    const ReportTexts texts = reportTexts(settings, date, time);
    const ReportLayout l = fitReportTexts(layout, texts, measure);
    ReportDrawing r;

    // The graphs, each through a graph object of its own and in its stance
    // frame, for a surface one and a half times its box.
    const auto place = [](PlacedGraph& g, const ReportGraphPlace& where) {
        g.width = where.pictureWidth;
        g.height = where.pictureHeight;
        g.into = where.into;
        return &g.drawing;
    };
    const ReportGraphPlace& s = l.sagittal;
    const ReportGraphPlace& c = l.coronal;
    const ReportGraphPlace& y = l.symmetry;
    cAPGraph sagittal;
    sagittal.stanceMe(*place(r.graphs[0], s), s.pictureWidth, s.pictureHeight, rec, settings);
    cLRGraph coronal;
    coronal.stanceMe(*place(r.graphs[1], c), c.pictureWidth, c.pictureHeight, rec, settings);
    *place(r.graphs[2], y) = symmetryDrawing(rec, y.pictureWidth, y.pictureHeight);

    DrawList& page = r.page;
    if (l.logo.w > 0)
        page.add(Picture{kReportLogo, l.logo.x, l.logo.y, l.logo.w, l.logo.h});

    // The header: patient and signature left for the pen, the trial's date.
    for (std::size_t k = 0; k < texts.header.size(); ++k)
        page.add(Text{l.x0, l.headerBaselines[k], l.headerWraps[k], l.headerSize, kBlack, texts.header[k]});
    for (int y : l.underlines)
        page.add(nibLine(l.x0, y, l.underlineEnd, y, kDarkBevel));

    // The axis titles: the sagittal one reads upward beside its graph.
    page.add(title(l.sagittal.title, texts.sagittal, l.sagittal.titleSize, -90));
    page.add(title(l.coronal.title, texts.coronal, l.coronal.titleSize));
    page.add(title(l.symmetry.title, texts.symmetry, l.symmetry.titleSize));

    // The bottom box: nothing is printed under "Setup"; the notes in whole
    // lines inside the box.
    page.add(Text{l.setupHeading.x, l.setupHeading.y, l.headingWrap, l.headingSize, kDarkBevel, texts.setup});
    page.add(Text{l.notesHeading.x, l.notesHeading.y, l.headingWrap, l.headingSize, kDarkBevel, texts.notes});
    const ReportNotes notes = reportNotes(l, rec.notes, measure);
    if (!notes.lines.empty()) {
        const Rect& bottom = l.frames[4];
        page.add(BeginClip{bottom.x, bottom.y, bottom.w, bottom.h});
        for (std::size_t k = 0; k < notes.lines.size(); ++k)
            page.add(Text{l.notes.x, notes.baselines[k], 0, kTextSize, kDarkBevel, notes.lines[k]});
        page.add(EndClip{});
    }

    for (const Rect& f : l.frames)
        page.add(FrameRect{f.x, f.y, f.w, f.h, kDarkBevel, 1, 1});
    return r;
}

} // namespace Graphs
