// The printed report's page: where its boxes, pictures, titles and texts go
// on a US Letter page less 36-point margins (the worked example), a whole
// Letter page and an A4 page less 36-point margins; the logo's part in the
// header, with or without a logo; the smallest page every graph has room on;
// and what the page draws: the header lines, the titles in either unit, the
// moment graphs in their stance frame, the notes kept inside their box in
// whole lines, marked when they go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "DrawingQueries.h"
#include "FrameClearance.h"
#include "graphs/PrintedReport.h"
#include "graphs/SymmetryGraph.h"
#include "graphs/cAPGraph.h"
#include "support/FixedTextMeasure.h"
#include "support/RecordBuilder.h"
#include "support/RecordFixture.h"
#include "texts/LocalizationStrings.h"

using namespace Graphs;
using namespace Drawing;
using namespace DrawingQueries;

namespace {

struct PageCase {
    const char* name;
    int W, H;
    int a;
    Rect header, sagittalBox, coronalBox, symmetryBox, bottomBox;
    ReportGraphPlace sagittal, coronal, symmetry;
    Point setup, notesHeading, notes;
    int notesWrap;
    int underlineEnd;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPages[] = {
    {"Letter less 36-point margins", 540, 720, 432,
     {25, 25, 490, 75}, {25, 100, 490, 332}, {25, 432, 390, 213}, {415, 432, 100, 213}, {25, 644, 490, 76},
     {735, 498, {53, 114, 448, 304}, {39, 166}},
     {585, 319, {39, 460, 362, 171}, {100, 446}},
     {150, 319, {429, 460, 72, 171}, {465, 446}},
     {37, 658}, {270, 658}, {270, 672}, 245, 500},
    {"whole Letter page", 612, 792, 475,
     {25, 25, 562, 75}, {25, 100, 562, 375}, {25, 475, 462, 242}, {487, 475, 100, 242}, {25, 716, 562, 76},
     {843, 562, {53, 114, 520, 347}, {39, 187}},
     {693, 363, {39, 503, 434, 200}, {100, 489}},
     {150, 363, {501, 503, 72, 200}, {537, 489}},
     {37, 730}, {306, 730}, {306, 744}, 281, 572},
    // A4 is 595.28 x 841.89 points: 523 x 769 whole points inside the margins.
    {"A4 less 36-point margins", 523, 769, 461,
     {25, 25, 473, 75}, {25, 100, 473, 361}, {25, 461, 373, 233}, {398, 461, 100, 233}, {25, 693, 473, 76},
     {709, 541, {53, 114, 431, 333}, {39, 180}},
     {559, 349, {39, 489, 345, 191}, {100, 475}},
     {150, 349, {412, 489, 72, 191}, {448, 475}},
     {37, 707}, {261, 707}, {261, 721}, 236, 483},
    {"Letter landscape less 36-point margins", 720, 540, 324,
     {25, 25, 670, 75}, {25, 100, 670, 224}, {25, 324, 570, 141}, {595, 324, 100, 141}, {25, 464, 670, 76},
     {1005, 336, {53, 114, 628, 196}, {39, 112}},
     {855, 211, {39, 352, 542, 99}, {100, 338}},
     {150, 211, {609, 352, 72, 99}, {645, 338}},
     {37, 478}, {360, 478}, {360, 492}, 335, 680},
};

void expectPlace(const ReportGraphPlace& got, const ReportGraphPlace& want, const char* which)
{
    EXPECT_EQ(got.pictureWidth, want.pictureWidth) << which;
    EXPECT_EQ(got.pictureHeight, want.pictureHeight) << which;
    EXPECT_EQ(got.into, want.into) << which;
    EXPECT_EQ(got.title, want.title) << which;
}

class ReportPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(ReportPage, placesEveryBoxPictureTitleAndText)
{
    const PageCase& c = GetParam();
    // A logo twice as wide as high: 140 x 70 points, the text column at 190.
    const ReportLayout l = reportLayout(c.W, c.H, 200, 100);
    EXPECT_TRUE(l.fits);
    EXPECT_EQ(l.a, c.a);
    EXPECT_EQ(l.logo, (Rect{32, 28, 140, 70}));
    EXPECT_EQ(l.x0, 190);
    EXPECT_EQ(l.headerBaselines, (std::array<int, 3>{50, 70, 90}));
    EXPECT_EQ(l.headerWraps, (std::array<int, 3>{100, 200, 200}));
    EXPECT_EQ(l.underlines, (std::array<int, 3>{52, 72, 92}));
    EXPECT_EQ(l.underlineEnd, c.underlineEnd);
    EXPECT_EQ(l.frames, (std::array<Rect, 5>{c.header, c.sagittalBox, c.coronalBox, c.symmetryBox, c.bottomBox}));
    expectPlace(l.sagittal, c.sagittal, "sagittal");
    expectPlace(l.coronal, c.coronal, "coronal");
    expectPlace(l.symmetry, c.symmetry, "symmetry");
    EXPECT_EQ(l.setupHeading, c.setup);
    EXPECT_EQ(l.notesHeading, c.notesHeading);
    EXPECT_EQ(l.notes, c.notes);
    EXPECT_EQ(l.headingWrap, 100);
    EXPECT_EQ(l.notesWrap, c.notesWrap);

    // Each graph sits 14 points inside its box, 28 on the side of its title.
    const auto inset = [](const Rect& box, const Rect& into) {
        return std::array<int, 4>{into.x - box.x, into.y - box.y, box.x + box.w - (into.x + into.w),
                                  box.y + box.h - (into.y + into.h)};
    };
    EXPECT_EQ(inset(c.sagittalBox, l.sagittal.into), (std::array<int, 4>{28, 14, 14, 14}));
    EXPECT_EQ(inset(c.coronalBox, l.coronal.into), (std::array<int, 4>{14, 28, 14, 14}));
    EXPECT_EQ(inset(c.symmetryBox, l.symmetry.into), (std::array<int, 4>{14, 28, 14, 14}));
}

INSTANTIATE_TEST_SUITE_P(Pages, ReportPage, ::testing::ValuesIn(kPages));

TEST(ReportLogo, isSeventyPointsHighWithItsWidthInProportionAndWithoutOneTheTextStartsAt50)
{
    struct Case {
        int w, h;
        Rect logo;
        int x0;
    };
    const Case cases[] = {
        {200, 100, {32, 28, 140, 70}, 190},
        {300, 150, {32, 28, 140, 70}, 190}, // the same shape at another size
        {70, 70, {32, 28, 70, 70}, 120},
        {173, 97, {32, 28, 124, 70}, 174}, // 124.8 points wide, truncated
        {350, 30, {32, 28, 816, 70}, 866}, // a long logo stays in proportion
        {0, 0, {}, 50},                    // the logo could not be read
        {200, 0, {}, 50},
        {0, 100, {}, 50},
    };
    for (const Case& c : cases) {
        const ReportLayout l = reportLayout(540, 720, c.w, c.h);
        EXPECT_EQ(l.logo, c.logo) << c.w << " x " << c.h;
        EXPECT_EQ(l.x0, c.x0) << c.w << " x " << c.h;
    }
}

TEST(ReportLayout, fitsExactlyWhenEveryGraphBoxHasRoom)
{
    struct Case {
        int W, H;
        bool fits;
    };
    for (const Case c : {Case{179, 293, true}, Case{178, 293, false}, Case{179, 292, false}, Case{0, 0, false},
                         Case{-10, 720, false}, Case{540, 720, true}}) {
        const ReportLayout l = reportLayout(c.W, c.H, 200, 100);
        EXPECT_EQ(l.fits, c.fits) << c.W << " x " << c.H;
        if (!l.fits)
            continue;
        for (const ReportGraphPlace* g : {&l.sagittal, &l.coronal, &l.symmetry}) {
            EXPECT_GT(g->into.w, 0) << c.W << " x " << c.H;
            EXPECT_GT(g->into.h, 0) << c.W << " x " << c.H;
            EXPECT_GT(g->pictureWidth, 0);
            EXPECT_GT(g->pictureHeight, 0);
        }
    }
}

// --- What the page draws ---

class ReportDrawingTest : public ::testing::Test {
protected:
    ReportDrawingTest() { RecordBuilder::fillSixSteps(rec); }
    ReportDrawing draw(Globals::myunits units, int logoWidth = 200)
    {
        GraphSettings settings;
        settings.units = units;
        return reportDrawing(reportLayout(540, 720, logoWidth, 100), rec, settings, "Mar 5, 2024", "2:30 PM",
                             measure);
    }
    FixedTextMeasure measure; // 40 characters to the notes' 245 points, lines 12 apart
    RecordFixture f;
    cData& rec = f.record();
};

TEST_F(ReportDrawingTest, headerLinesAreBlackOnTheirBaselinesAndTheirUnderlinesGrey)
{
    const DrawList page = draw(Globals::myunits::metric).page;
    const auto texts = page.all<Text>();
    ASSERT_GE(texts.size(), 3u);
    const Text expected[] = {
        {190, 50, 100, 10, kBlack, "Patient:"},
        {190, 70, 200, 10, kBlack, "Prosthetist Signature:"},
        {190, 90, 200, 10, kBlack, "Date:  Mar 5, 2024  2:30 PM"},
    };
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(texts[k], expected[k]);
    const auto lines = page.all<Line>();
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const int y = 52 + 20 * static_cast<int>(k);
        EXPECT_EQ(lines[k], nibLine(190, y, 500, y, kDarkBevel));
    }
    const auto logos = page.all<Picture>();
    ASSERT_EQ(logos.size(), 1u);
    EXPECT_EQ(logos[0].name, kReportLogo);
    EXPECT_EQ((Rect{logos[0].x, logos[0].y, logos[0].width, logos[0].height}), (Rect{32, 28, 140, 70}));
}

TEST_F(ReportDrawingTest, withoutALogoTheRestOfThePageIsDrawnWithTheTextAt50)
{
    const ReportDrawing r = draw(Globals::myunits::metric, 0);
    EXPECT_TRUE(r.page.all<Picture>().empty());
    ASSERT_EQ(textsSaying(r.page, "Patient:").size(), 1u);
    EXPECT_EQ(textsSaying(r.page, "Patient:")[0].x, 50);
    EXPECT_EQ(r.page.all<FrameRect>().size(), 5u);
    for (const PlacedGraph& g : r.graphs)
        EXPECT_FALSE(g.drawing.empty());
}

TEST_F(ReportDrawingTest, titlesNameTheUnitsAndTheSagittalOneReadsUpward)
{
    struct Case {
        Globals::myunits units;
        std::string sagittal, coronal;
    };
    for (const Case& c : {Case{Globals::myunits::metric, "Sagittal Moment (Nm)", "Coronal Moment (Nm)"},
                          Case{Globals::myunits::us, "Sagittal Moment (ft.lb.)", "Coronal Moment (ft.lb.)"}}) {
        const DrawList page = draw(c.units).page;
        const auto sagittal = textsSaying(page, c.sagittal);
        const auto coronal = textsSaying(page, c.coronal);
        const auto time = textsSaying(page, "Time (%)");
        ASSERT_EQ(sagittal.size(), 1u) << c.sagittal;
        ASSERT_EQ(coronal.size(), 1u) << c.coronal;
        ASSERT_EQ(time.size(), 1u);
        // Set 6 points a character, the imperial title is 144 long: centred at
        // 166 it would reach over the header box's frame at 100, and is moved
        // down just clear of it.
        EXPECT_EQ((Point{sagittal[0].x, sagittal[0].y}),
                  (Point{39, c.units == Globals::myunits::metric ? 166 : 174}));
        EXPECT_EQ(sagittal[0].rotation, -90);
        EXPECT_EQ((Point{coronal[0].x, coronal[0].y}), (Point{100, 446}));
        EXPECT_EQ((Point{time[0].x, time[0].y}), (Point{465, 446}));
        for (const Text& t : {sagittal[0], coronal[0], time[0]}) {
            EXPECT_EQ(t.anchor, Anchor::middle) << t.text;
            EXPECT_EQ(t.size, 10) << t.text;
            EXPECT_EQ(t.colour, kBlack) << t.text;
        }
        EXPECT_EQ(coronal[0].rotation, 0);
        EXPECT_EQ(time[0].rotation, 0);
    }
}

TEST_F(ReportDrawingTest, bottomBoxHeadingsAndNotesAreGreyAndTheNotesStayInTheBox)
{
    rec.notes = "Socket fit checked; client walked without a cane. Review in six weeks with the new foot.";
    const DrawList page = draw(Globals::myunits::metric).page;
    const auto setup = textsSaying(page, "Setup");
    const auto notesHeading = textsSaying(page, "Notes");
    ASSERT_EQ(setup.size(), 1u);
    ASSERT_EQ(notesHeading.size(), 1u);
    EXPECT_EQ(setup[0], (Text{37, 658, 100, 10, kDarkBevel, "Setup"}));
    EXPECT_EQ(notesHeading[0], (Text{270, 658, 100, 10, kDarkBevel, "Notes"}));
    // The notes in lines wrapped at 245 points from (270, 672), each its own
    // grey text, and they alone clipped to the bottom box.
    const std::vector<Text> notes = {
        {270, 672, 0, 10, kDarkBevel, "Socket fit checked; client walked"},
        {270, 684, 0, 10, kDarkBevel, "without a cane. Review in six weeks with"},
        {270, 696, 0, 10, kDarkBevel, "the new foot."},
    };
    const auto& ops = page.ops();
    const auto clip = std::find(ops.begin(), ops.end(), Op{BeginClip{25, 644, 490, 76}});
    ASSERT_NE(clip, ops.end());
    std::vector<Text> clipped;
    auto at = std::next(clip);
    for (; at != ops.end() && std::holds_alternative<Text>(*at); ++at)
        clipped.push_back(std::get<Text>(*at));
    EXPECT_EQ(clipped, notes);
    ASSERT_NE(at, ops.end());
    EXPECT_TRUE(std::holds_alternative<EndClip>(*at));
    EXPECT_EQ(page.all<BeginClip>().size(), 1u);

    // Empty notes leave only the heading.
    rec.notes.clear();
    const DrawList bare = draw(Globals::myunits::metric).page;
    EXPECT_TRUE(bare.all<BeginClip>().empty());
    EXPECT_EQ(textsSaying(bare, "Notes").size(), 1u);
    EXPECT_EQ(bare.all<Text>().size(), page.all<Text>().size() - notes.size());
}

namespace {

// Lines `spacing` units apart, each character 6 wide as FixedTextMeasure's.
class SpacedTextMeasure final : public TextMeasure {
public:
    explicit SpacedTextMeasure(double spacing) : spacing_(spacing) {}
    double width(const Text& font, std::string_view line) const override { return fixed_.width(font, line); }
    LineMetrics lines(const Text&) const override { return {9, 3, spacing_}; }

private:
    FixedTextMeasure fixed_;
    double spacing_;
};

} // namespace

// Notes longer than the bottom box holds: only whole lines are shown, the
// last ending (its descent included) above the box's lower edge, and the
// last one shown ends in an ellipsis when anything more follows, on every
// page and for lines set wider apart.
TEST(ReportNotes, ShowWholeLinesOnlyAndMarkThatTheNotesGoOn)
{
    const std::string e(kEllipsis);
    const std::string sentence = "Toe load late on the left; heel wedge tried. ";
    std::string many;
    for (int k = 0; k < 200; ++k)
        many += sentence;
    struct Case {
        const char* name;
        std::string notes;
        double spacing;
        std::vector<std::string> expect; // on the Letter page less 36-point margins: 40 characters a line
        bool cut;
    };
    const Case cases[] = {
        {"four lines fill the box", "1\n2\n3\n4", 12, {"1", "2", "3", "4"}, false},
        {"a fifth line is left out", "1\n2\n3\n4\n5", 12, {"1", "2", "3", "4" + e}, true},
        {"a break and blanks after the fourth are nothing left out", "1\n2\n3\n4\n  \n", 12, {"1", "2", "3", "4"},
         false},
        {"long notes",
         many,
         12,
         {"Toe load late on the left; heel wedge", "tried. Toe load late on the left; heel",
          "wedge tried. Toe load late on the left;", "heel wedge tried. Toe load late on the" + e},
         true},
        {"a full last line shortened for the mark", "1\n2\n3\n" + std::string(40, 'x') + "\nmore", 12,
         {"1", "2", "3", std::string(39, 'x') + e}, true},
        {"lines set wider apart: three", "1\n2\n3\n4", 16, {"1", "2", "3" + e}, true},
    };
    for (const PageCase& page : kPages) {
        const ReportLayout l = reportLayout(page.W, page.H, 200, 100);
        const Rect& box = l.frames[4];
        for (const Case& c : cases) {
            const SpacedTextMeasure measure(c.spacing);
            const ReportNotes n = reportNotes(l, c.notes, measure);
            ASSERT_EQ(n.lines.size(), n.baselines.size()) << c.name;
            EXPECT_EQ(n.cut, c.cut) << page.name << ": " << c.name;
            for (std::size_t k = 0; k < n.lines.size(); ++k) {
                EXPECT_EQ(n.baselines[k], l.notes.y + pixel(k * c.spacing)) << c.name;
                EXPECT_LE(n.baselines[k] + 3, box.y + box.h - 1) << page.name << ": " << c.name; // above the frame
                EXPECT_LE(measure.width(Text{0, 0, 0, 10, kBlack, {}}, n.lines[k]), l.notesWrap) << page.name << ": " << c.name;
            }
            if (page.W == 540) {
                EXPECT_EQ(n.lines, c.expect) << c.name;
            } else if (c.cut) {
                EXPECT_TRUE(n.lines.back().ends_with(e)) << page.name << ": " << c.name;
            }
        }
    }
}

// --- The page's texts on any paper ---

namespace {

struct Paper {
    const char* name;
    int W, H;    // inside 36-point margins
    int minSize; // the smallest text size the page may need
};
const Paper kPapers[] = {
    {"A4", 523, 769, 10},
    {"Letter", 540, 720, 10},
    {"A4 landscape", 770, 523, 10},
    {"120 x 250 mm", 268, 636, 7},
    {"150 x 200 mm", 353, 494, 9},
    {"A6", 226, 348, 5},
    // The coronal graph's box is 29 wide: its title, in it, is all but a line.
    {"the smallest", 179, 293, 1},
};

bool overlap(const Extent& a, const Extent& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string show(const Text& t, const Extent& e)
{
    return "\"" + t.text + "\" (" + std::to_string(e.left) + ", " + std::to_string(e.top) + ")-(" +
           std::to_string(e.right) + ", " + std::to_string(e.bottom) + ")";
}

} // namespace

// From A4 and Letter down to the smallest paper the report prints on, set 6
// points a character (wider than the fonts print): every text of the page
// stands on the printable area, on one line, inside its own box and clear of
// that box's frame, the header's clear of the logo, and no two overlap.
TEST(ReportTexts, EveryTextStandsOnThePageOnOneLineInsideItsOwnBox)
{
    RecordFixture f;
    cData& rec = f.record();
    RecordBuilder::fillSixSteps(rec);
    rec.notes.clear(); // the notes' own lines are kept in their box by reportNotes
    const FixedTextMeasure measure;
    for (const Paper& paper : kPapers) {
        for (const Globals::myunits units : {Globals::myunits::metric, Globals::myunits::us}) {
            SCOPED_TRACE(std::string(paper.name) + (units == Globals::myunits::metric ? ", metric" : ", imperial"));
            GraphSettings settings;
            settings.units = units;
            const ReportLayout l = reportLayout(paper.W, paper.H, 300, 105);
            ASSERT_TRUE(l.fits);
            const ReportTexts own = reportTexts(settings, "Mar 5, 2024", "2:30 PM");
            const DrawList page = reportDrawing(l, rec, settings, "Mar 5, 2024", "2:30 PM", measure).page;
            const auto texts = page.all<Text>();
            ASSERT_EQ(texts.size(), 8u);

            // Each text's own box: the header's three lines, the titles', the bottom box's.
            const auto boxOf = [&](const std::string& text) -> const Rect* {
                if (std::find(own.header.begin(), own.header.end(), text) != own.header.end())
                    return &l.frames[0];
                if (text == own.sagittal)
                    return &l.frames[1];
                if (text == own.coronal)
                    return &l.frames[2];
                if (text == own.symmetry)
                    return &l.frames[3];
                if (text == own.setup || text == own.notes)
                    return &l.frames[4];
                return nullptr;
            };
            const auto logos = page.all<Picture>();
            std::vector<Extent> extents;
            for (const Text& t : texts) {
                const Extent e = textExtent(t, measure);
                extents.push_back(e);
                EXPECT_GE(e.left, 0) << show(t, e);
                EXPECT_GE(e.top, 0) << show(t, e);
                EXPECT_LE(e.right, paper.W) << show(t, e);
                EXPECT_LE(e.bottom, paper.H) << show(t, e);
                if (t.wrap > 0) {
                    EXPECT_LE(measure.width(t, t.text), t.wrap) << show(t, e) << " would wrap at " << t.wrap;
                }
                const Rect* box = boxOf(t.text);
                ASSERT_NE(box, nullptr) << t.text;
                // Inside the frame's lines (the first and last row and column of its box).
                EXPECT_GE(e.left, box->x + 1) << show(t, e);
                EXPECT_LE(e.right, box->x + box->w - 1) << show(t, e);
                EXPECT_GE(e.top, box->y + 1) << show(t, e);
                EXPECT_LE(e.bottom, box->y + box->h - 1) << show(t, e);
                for (const Picture& logo : logos) {
                    EXPECT_FALSE(overlap(e, Extent{double(logo.x), double(logo.y), double(logo.x + logo.width),
                                                   double(logo.y + logo.height)}))
                        << show(t, e);
                }
                EXPECT_GE(t.size, paper.minSize) << show(t, e);
            }
            for (std::size_t i = 0; i < texts.size(); ++i) {
                for (std::size_t j = i + 1; j < texts.size(); ++j) {
                    EXPECT_FALSE(overlap(extents[i], extents[j]))
                        << show(texts[i], extents[i]) << " and " << show(texts[j], extents[j]);
                }
            }
            // The logo inside the header box, whole or not at all.
            for (const Picture& logo : logos) {
                EXPECT_GE(logo.height, 35);
                EXPECT_LE(logo.x + logo.width, l.frames[0].x + l.frames[0].w - 1);
                EXPECT_LE(logo.y + logo.height, l.frames[0].y + l.frames[0].h - 1);
            }
        }
    }
}

// Where every text already has room, fitting moves nothing; on narrow paper
// the logo gives way first, then the texts' size.
TEST(ReportTexts, FittingMovesNothingThatHasRoomAndShrinksTheLogoFirst)
{
    const FixedTextMeasure measure;
    GraphSettings settings;
    settings.units = Globals::myunits::metric;
    const ReportTexts texts = reportTexts(settings, "Mar 5, 2024", "2:30 PM");
    EXPECT_EQ(texts.header, (std::array<std::string, 3>{"Patient:", "Prosthetist Signature:", "Date:  Mar 5, 2024  2:30 PM"}));
    EXPECT_EQ(texts.sagittal, "Sagittal Moment (Nm)");
    EXPECT_EQ(texts.symmetry, "Time (%)");

    for (const Paper& paper : {kPapers[0], kPapers[1]}) {
        SCOPED_TRACE(paper.name);
        const ReportLayout l = reportLayout(paper.W, paper.H, 300, 105);
        const ReportLayout fitted = fitReportTexts(l, texts, measure);
        EXPECT_EQ(fitted.logo, l.logo);
        EXPECT_EQ(fitted.x0, 250);
        EXPECT_EQ(fitted.headerWraps, l.headerWraps);
        EXPECT_EQ(fitted.headerSize, 10);
        for (const auto& [a, b] : {std::pair{&fitted.sagittal, &l.sagittal}, std::pair{&fitted.coronal, &l.coronal},
                                   std::pair{&fitted.symmetry, &l.symmetry}}) {
            EXPECT_EQ(a->title, b->title);
            EXPECT_EQ(a->titleSize, 10);
        }
        EXPECT_EQ(fitted.headingSize, 10);
    }

    // On a landscape page the sagittal title, centred half the box's height
    // from the page's top, would reach over the header box: it moves down
    // just clear of the frame (102 + 60).
    const ReportLayout landscape = fitReportTexts(reportLayout(770, 523, 300, 105), texts, measure);
    EXPECT_EQ(landscape.sagittal.title, (Point{39, 162}));
    EXPECT_EQ(landscape.sagittal.titleSize, 10);
    EXPECT_EQ(landscape.x0, 250);

    struct Case {
        const char* name;
        int W, H;
        Rect logo;
        int x0, headerSize;
    };
    // The date line is 162 long: the text column must start 162 before the
    // underlines' end (W - 40), the logo 18 before the column.
    const Case cases[] = {
        // Room for a logo 101 wide: 35 high, half its height, centred in its band.
        {"150 x 200 mm", 353, 494, {32, 45, 100, 35}, 150, 10},
        {"a page 420 wide", 420, 594, {32, 34, 165, 58}, 215, 10},
        // Room for a logo 16 wide: less than half its height, so none; the column at 50.
        {"120 x 250 mm", 268, 636, {}, 50, 10},
        // Even without the logo the column is 89 wide: the header set smaller.
        {"the smallest", 179, 293, {}, 50, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportLayout fitted = fitReportTexts(reportLayout(c.W, c.H, 300, 105), texts, measure);
        EXPECT_EQ(fitted.logo, c.logo);
        EXPECT_EQ(fitted.x0, c.x0);
        EXPECT_EQ(fitted.headerSize, c.headerSize);
    }
}

TEST_F(ReportDrawingTest, fiveGreyFramesAreDrawnLastInTheirOrder)
{
    const DrawList page = draw(Globals::myunits::metric).page;
    const auto frames = page.all<FrameRect>();
    const Rect boxes[] = {{25, 25, 490, 75}, {25, 100, 490, 332}, {25, 432, 390, 213}, {415, 432, 100, 213},
                          {25, 644, 490, 76}};
    ASSERT_EQ(frames.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(frames[k], (FrameRect{boxes[k].x, boxes[k].y, boxes[k].w, boxes[k].h, kDarkBevel, 1, 1}));
    const auto& ops = page.ops();
    for (std::size_t k = ops.size() - 5; k < ops.size(); ++k)
        EXPECT_TRUE(std::holds_alternative<FrameRect>(ops[k]));
}

// The moment graphs are the stance graphs, in the stance frame, whatever a
// window shows: the sagittal graph's phase labels run from initial contact
// to toe off, never the swing graph's; each graph fills its own surface.
TEST_F(ReportDrawingTest, graphsAreDrawnInTheirStanceFrameForTheirPictureAndPlacedInTheirBoxes)
{
    const ReportDrawing r = draw(Globals::myunits::metric);
    const struct {
        int w, h;
        Rect into;
    } places[] = {{735, 498, {53, 114, 448, 304}}, {585, 319, {39, 460, 362, 171}}, {150, 319, {429, 460, 72, 171}}};
    for (std::size_t k = 0; k < 3; ++k) {
        const PlacedGraph& g = r.graphs[k];
        EXPECT_EQ(g.width, places[k].w) << k;
        EXPECT_EQ(g.height, places[k].h) << k;
        EXPECT_EQ(g.into, places[k].into) << k;
        const auto fillsWhite = fills(g.drawing, kWhite);
        const bool covers = std::any_of(fillsWhite.begin(), fillsWhite.end(), [&](const FillRect& f) {
            return f.x == 0 && f.y == 0 && f.width == g.width && f.height == g.height;
        });
        EXPECT_TRUE(covers) << "graph " << k << " fills its own surface white";
    }
    const DrawList& sagittal = r.graphs[0].drawing;
    EXPECT_TRUE(hasText(sagittal, LocalizationStrings::InitialContactStr()));
    EXPECT_TRUE(hasText(sagittal, LocalizationStrings::MidStanceStr()));
    EXPECT_FALSE(hasText(sagittal, LocalizationStrings::Midswingstr()));
    const auto contact = textsSaying(sagittal, LocalizationStrings::InitialContactStr());
    ASSERT_FALSE(contact.empty());
    EXPECT_EQ(contact[0].x, 2); // initial contact on the left: the stance order
    EXPECT_TRUE(hasText(r.graphs[1].drawing, LocalizationStrings::MidStanceStr()));
    EXPECT_TRUE(hasText(r.graphs[2].drawing, LocalizationStrings::stancestr()));
}

// The moment graphs as the report draws them on paper from 90 mm to 500 mm
// across (and as low as 160 mm), with small and usual margins, in either
// unit, for a transtibial and a transfemoral trial: in the coronal graph no
// text of the frame is written over another ("Toe Off" over "+18") and no
// line of the frame runs through one (a grid line striking "Initial
// Contact"); in the sagittal graph the phase names keep clear of each other
// and of the tick labels. Both graphs name their three phases.
TEST(ReportGraphs, PhaseNamesStandClearOfTheAxisLabelsAndFrameLinesOnNarrowAndWidePaper)
{
    namespace FC = FrameClearance;
    RecordFixture f;
    cData& rec = f.record();
    RecordBuilder::fillSixSteps(rec);
    const char* const names[] = {"Toe Off", "Midstance", "Initial Contact"};
    const auto isName = [&](const std::string& t) {
        return std::find(std::begin(names), std::end(names), t) != std::end(names);
    };
    const struct {
        int width, height; // mm
    } papers[] = {{90, 250},  {100, 250}, {120, 250}, {210, 297}, {297, 210},
                  {297, 420}, {500, 160}, {500, 200}, {500, 300}};
    for (const auto& paper : papers) {
        for (const int margin : {14, 36}) {
            const int W = pixel(paper.width / 25.4 * 72 - 2 * margin);
            const int H = pixel(paper.height / 25.4 * 72 - 2 * margin);
            const ReportLayout l = reportLayout(W, H, 300, 105);
            if (!l.fits)
                continue;
            for (const auto level : {Globals::amputationlevel::transtibial, Globals::amputationlevel::transfemoral}) {
                for (const auto units : {Globals::myunits::metric, Globals::myunits::us}) {
                    SCOPED_TRACE(std::to_string(paper.width) + " x " + std::to_string(paper.height) + " mm, margins " +
                                 std::to_string(margin) + " points" +
                                 (units == Globals::myunits::us ? ", ft-lb" : ", Nm") +
                                 (level == Globals::amputationlevel::transfemoral ? ", transfemoral" : ""));
                    rec.amplevel = level;
                    GraphSettings settings;
                    settings.units = units;
                    const ReportDrawing r = reportDrawing(l, rec, settings, "Mar 5, 2024", "2:30 PM", sansMeasure());

                    // The coronal graph's frame: its texts and lines.
                    const PlacedGraph& coronal = r.graphs[1];
                    const FC::Frame frame = FC::frameOf(coronal.drawing);
                    int named = 0;
                    for (std::size_t i = 0; i < frame.texts.size(); ++i) {
                        const Text& t = frame.texts[i];
                        named += isName(t.text) ? 1 : 0;
                        EXPECT_TRUE(FC::inside(FC::boxOf(t), coronal.width, coronal.height)) << FC::show(t);
                        for (std::size_t j = i + 1; j < frame.texts.size(); ++j)
                            EXPECT_FALSE(FC::overlap(FC::boxOf(t), FC::boxOf(frame.texts[j])))
                                << FC::show(t) << " and " << FC::show(frame.texts[j]);
                        for (const Line& line : frame.lines)
                            EXPECT_FALSE(FC::overlap(FC::boxOf(t), FC::boxOf(line)))
                                << FC::show(t) << " struck by " << FC::show(FC::boxOf(line));
                    }
                    if (coronal.width >= 100) {
                        EXPECT_EQ(named, 3);
                    }

                    // The sagittal graph's phase names and tick labels.
                    std::vector<Text> phase, labels;
                    for (const Text& t : r.graphs[0].drawing.all<Text>()) {
                        if (isName(t.text))
                            phase.push_back(t);
                        else if (!t.text.empty() && t.text.find_first_not_of("+-0123456789") == std::string::npos)
                            labels.push_back(t);
                    }
                    EXPECT_EQ(phase.size(), 3u);
                    for (std::size_t i = 0; i < phase.size(); ++i) {
                        EXPECT_TRUE(FC::inside(FC::boxOf(phase[i]), r.graphs[0].width, r.graphs[0].height))
                            << FC::show(phase[i]);
                        for (std::size_t j = i + 1; j < phase.size(); ++j)
                            EXPECT_FALSE(FC::overlap(FC::boxOf(phase[i]), FC::boxOf(phase[j])))
                                << FC::show(phase[i]) << " and " << FC::show(phase[j]);
                        for (const Text& label : labels)
                            EXPECT_FALSE(FC::overlap(FC::boxOf(phase[i]), FC::boxOf(label)))
                                << FC::show(phase[i]) << " over " << FC::show(label);
                    }
                }
            }
        }
    }
}

} // namespace
