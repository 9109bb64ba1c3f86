// The medial-lateral graph's scale, frame and optimum band, with the numbers
// a clinician reads off it: range, zero line, grid rows, quarter lines, scale
// labels, phase names, and where the green band lies for each level and side.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphs/cLRGraph.h"
#include "drawing/SansMeasure.h"
#include "drawing/TextLines.h"
#include "FrameClearance.h"
#include "support/FixedTextMeasure.h"
#include "support/RecordFixture.h"

using namespace Graphs;
using namespace Drawing;

namespace {

constexpr auto TT = Globals::amputationlevel::transtibial;
constexpr auto TF = Globals::amputationlevel::transfemoral;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Only magnify and units are set; every other setting, the green band switches among them, keeps
// GraphSettings' defaults, so tests that need the band set those fields themselves.
GraphSettings settings(bool magnify, Globals::myunits units = Globals::myunits::metric)
{
    GraphSettings s;
    s.magnify = magnify;
    s.units = units;
    return s;
}

// Collects the string of every Text in draw order, so comparing the vectors checks both which
// labels are drawn and the order they are drawn in.
std::vector<std::string> texts(const DrawList& list)
{
    std::vector<std::string> out;
    for (const Text& t : list.all<Text>())
        out.push_back(t.text);
    return out;
}

// --- Scale ---

struct RangeCase {
    // Becomes the suffix of the test's name, so it must stay a valid identifier: letters, digits
    // and underscores only.
    const char* name;
    bool magnify;
    bool swing;
    // Written to the record's MAXLRmax before scaling; the cases below show it changes the range
    // only for a magnified transtibial stance graph.
    double maxLR;
    Globals::amputationlevel level;
    // The moment from the zero line to either side edge; the width covers twice it, so scale = W /
    // (2 * fullrange), e.g. 1000 / 60 ≈ 16.67 pixels per unit for 30.
    double fullrange;
};

class LRRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(LRRange, FollowsAutoScalePhaseAndLevelWithTheZeroLineInTheMiddle)
{
    const RangeCase& c = GetParam();
    RecordFixture f;
    cData& rec = f.record();
    rec.MAXLRmax = c.maxLR;
    rec.amplevel = c.level;
    cLRGraph g;
    // A width of 1000 puts the zero line at 500 and the quarter lines at 250 and 750 in every
    // case, so only fullrange and scale differ between cases.
    g.calcScale(1000, c.swing, rec, settings(c.magnify));
    EXPECT_DOUBLE_EQ(g.fullrange, c.fullrange);
    EXPECT_DOUBLE_EQ(g.scale, 1000 / (2 * c.fullrange));
    EXPECT_EQ(g.baseline, 500);
    EXPECT_EQ(g.w1, 250);
    EXPECT_EQ(g.w2, 500);
    EXPECT_EQ(g.w3, 750);
    // h1 stays 12 whatever the phase, level or magnification.
    EXPECT_EQ(g.h1, 12);
}

// Magnified transtibial stance raises a largest moment of 2.5 to a range of 4, and NaN, infinite
// and negative maxima all give that same 4; a huge one is held at 1e9; magnified swing is 2
// whatever the maximum; transfemoral is 50 with magnify on or off.
INSTANTIATE_TEST_SUITE_P(
    Cases, LRRange,
    ::testing::Values(RangeCase{"magnify_off_stance", false, false, 3, TT, 30},
                      RangeCase{"magnify_off_swing", false, true, 3, TT, 30},
                      RangeCase{"magnify_swing", true, true, 25, TT, 2},
                      RangeCase{"magnify_stance_small_raised_to_4", true, false, 2.5, TT, 4},
                      RangeCase{"magnify_stance_10", true, false, 10, TT, 14},
                      RangeCase{"transfemoral_magnify_stance", true, false, 10, TF, 50},
                      RangeCase{"transfemoral_magnify_swing", true, true, 10, TF, 50},
                      RangeCase{"transfemoral_magnify_off", false, false, 10, TF, 50},
                      RangeCase{"largest_not_a_number", true, false, kNaN, TT, 4},
                      RangeCase{"largest_infinite", true, false, kInf, TT, 4},
                      RangeCase{"largest_negative", true, false, -20, TT, 4},
                      RangeCase{"largest_beyond_any_limb_held", true, false, 1e308, TT, 1e9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LRScale, QuartersOfAnOddWidthAreTruncated)
{
    RecordFixture f;
    cLRGraph g;
    // 476 = 4 × 119, so the quarter lines land on 119, 238 and 357 and the zero line on 238, each
    // W·k/4 as an int.
    g.calcScale(476, false, f.record(), settings(false));
    EXPECT_EQ(g.w1, 119);
    EXPECT_EQ(g.w2, 238);
    EXPECT_EQ(g.w3, 357);
    EXPECT_EQ(g.baseline, 238);
}

// --- Frame ---

class LRFrame : public ::testing::Test {
protected:
    // Always sets the scale for the same width and units before drawing the axes, so each frame
    // test sees a graph scaled for the surface it draws on.
    DrawList frame(bool swing, Globals::myunits units = Globals::myunits::metric, int W = 1000, int H = 400)
    {
        DrawList list;
        g.calcScale(W, swing, rec, settings(false, units));
        g.drawaxes(list, W, H, swing, settings(false, units));
        return list;
    }
    // f is declared before rec so it is constructed first and rec binds to its record; members
    // initialise in declaration order, so swapping the two would bind rec to an unconstructed
    // fixture.
    RecordFixture f;
    cData& rec = f.record();
    cLRGraph g;
};

TEST_F(LRFrame, GridZeroLineQuarterLinesAndOutlineOfTheStanceGraph)
{
    const std::vector<Line> lines = frame(false).all<Line>();
    // Nine grey grid rows, the zero line, the midstance line and the two quarter lines, thirteen
    // in all, in the draw order checked below.
    ASSERT_EQ(lines.size(), 9u + 1 + 1 + 2);
    // Rows run from 50 to 361, 311 / 8 = 38.875 apart and rounded: 50 + 4 × 38.875 = 205.5 gives
    // 206, the row the midstance line shares.
    const int grid[] = {50, 89, 128, 167, 206, 244, 283, 322, 361};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(lines[static_cast<std::size_t>(k)], nibLine(20, grid[k], 980, grid[k], Rgb{0xB8B8B8}, 1, 1)) << k;
    EXPECT_EQ(lines[9], nibLine(499, 15, 499, 400, kBlack, 5, 2)); // the zero line, five wide
    EXPECT_EQ(lines[10], nibLine(20, 206, 980, 206, kBlack, 1, 1)); // midstance
    // The quarter lines sit at w1 and w3, dark grey, and span from y 15 to the bottom like the
    // zero line.
    EXPECT_EQ(lines[11], nibLine(250, 15, 250, 400, Rgb{0x4D4D4D}, 1, 1));
    EXPECT_EQ(lines[12], nibLine(750, 15, 750, 400, Rgb{0x4D4D4D}, 1, 1));
    // A second frame is drawn only to read its outline, which covers the whole 1000 × 400 surface.
    const std::vector<FrameRect> outline = frame(false).all<FrameRect>();
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0], (FrameRect{0, 0, 1000, 400, kDarkBevel, 1, 1}));
}

TEST_F(LRFrame, StanceGraphNamesItsPhasesAtTheLeftEdge)
{
    const std::vector<Text> t = frame(false).all<Text>();
    ASSERT_EQ(t.size(), 6u);
    // Fields are x, y, wrap width, size, colour and text; the phase names carry wrap 0, which the
    // checks below treat as no wrapping.
    EXPECT_EQ(t[0], (Text{2, 14, 0, 12, kBlack, "Toe Off"}));
    EXPECT_EQ(t[1], (Text{2, 202, 0, 12, kBlack, "Midstance"}));
    EXPECT_EQ(t[2], (Text{2, 395, 0, 12, kBlack, "Initial Contact"}));
    EXPECT_EQ(t[3], (Text{497, 12, 250, 12, kBlack, "0"}));
    // Each label is half the range of 30: "+15" sits over the left quarter line and "-15" over the
    // right, both wrapped at 250, one quarter of the width.
    EXPECT_EQ(t[4], (Text{238, 12, 250, 12, kBlack, "+15"}));
    EXPECT_EQ(t[5], (Text{738, 12, 250, 12, kBlack, "-15"}));
}

// The printed report draws the graph in a picture as narrow as its paper
// allows (a quarter of it 44 wide on paper 120 mm across): a phase name
// broken over two lines there would put "Contact" under the graph's bottom
// edge, where nothing of it shows. Each stands on one line inside the frame.
TEST_F(LRFrame, PhaseNamesStandOnOneLineInsideTheFrameAtEveryWidth)
{
    // Gives every character a fixed width, so extents and wrap checks do not depend on an
    // installed font.
    const FixedTextMeasure measure;
    const struct {
        const char* where;
        int W, H;
    } sizes[] = {{"paper 120 mm across", 177, 186}, {"paper 150 mm across", 304, 172},
                 {"A4", 559, 256}, {"the trial window", 1000, 400}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.where);
        int names = 0;
        for (const Text& t : frame(false, Globals::myunits::metric, size.W, size.H).all<Text>()) {
            if (t.text != "Toe Off" && t.text != "Midstance" && t.text != "Initial Contact")
                continue;
            ++names;
            const Extent e = textExtent(t, measure);
            // Only a text with a positive wrap width can break; a phase name with wrap 0 is
            // checked for its extent alone.
            if (t.wrap > 0) {
                EXPECT_LE(measure.width(t, t.text), t.wrap) << t.text << " breaks at " << t.wrap;
            }
            EXPECT_GE(e.left, 0) << t.text;
            EXPECT_GE(e.top, 0) << t.text;
            EXPECT_LE(e.right, size.W) << t.text;
            EXPECT_LE(e.bottom, size.H) << t.text;
        }
        // Exactly three names at every size, so none is dropped or drawn twice.
        EXPECT_EQ(names, 3);
    }
}

TEST_F(LRFrame, SwingGraphHasNoMidstanceLineNorPhaseNames)
{
    const DrawList list = frame(true);
    // The swing frame draws only the three scale labels, in the same order as in stance.
    EXPECT_EQ(texts(list), (std::vector<std::string>{"0", "+15", "-15"}));
    for (const Line& l : list.all<Line>())
        EXPECT_FALSE(l.colour == kBlack && l.y1 == 206 && l.y2 == 206) << "midstance line in the swing graph";
    // Nine grid rows, the zero line and two quarter lines: the stance count less the midstance
    // line.
    EXPECT_EQ(list.all<Line>().size(), 9u + 1 + 2);
}

TEST_F(LRFrame, ScaleLabelsInEitherUnitsAndNoneForAnother)
{
    struct Case {
        Globals::myunits units;
        std::vector<std::string> labels;
    };
    // In US units 15 Nm, about 11.06 ft-lb, is labelled as the whole number 11; an enum value that
    // is neither metric nor us keeps only the "0".
    const Case cases[] = {
        {Globals::myunits::metric, {"0", "+15", "-15"}},
        {Globals::myunits::us, {"0", "+11", "-11"}}, // 11.064 ft-lb
        {static_cast<Globals::myunits>(2), {"0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(frame(true, c.units)), c.labels) << static_cast<int>(c.units);
}

TEST_F(LRFrame, TransfemoralLabelsShowItsWiderRange)
{
    rec.amplevel = TF;
    // The transfemoral range of 50 halves to ±25 Nm; in US units about 18.4 ft-lb is labelled 18.
    EXPECT_EQ(texts(frame(true)), (std::vector<std::string>{"0", "+25", "-25"}));
    EXPECT_EQ(texts(frame(true, Globals::myunits::us)), (std::vector<std::string>{"0", "+18", "-18"}));
}

// --- Optimum band ---

std::vector<int> bandHeights(const cLRGraph& g)
{
    // MLOptimum keeps vertex k's x at index 2k − 1 and its y at 2k for k from 1 to 44, so neither
    // helper reads index 0.
    std::vector<int> y;
    for (int k = 1; k <= 44; ++k)
        y.push_back(g.MLOptimum[static_cast<std::size_t>(2 * k)]);
    return y;
}

int bandX(const cLRGraph& g, int vertex) { return g.MLOptimum[static_cast<std::size_t>(2 * vertex - 1)]; }

class LRBand : public ::testing::Test {
protected:
    // Scales a 1000-wide metric stance graph first, then computes the band for height 400 and
    // returns whether scaleOptimum succeeded.
    bool band()
    {
        g.calcScale(1000, false, rec, settings(false));
        return g.scaleOptimum(400, rec);
    }
    RecordFixture f;
    cData& rec = f.record();
    cLRGraph g;
};

TEST_F(LRBand, HeightsClimbToTheTopMarginAndComeBackDown)
{
    ASSERT_TRUE(band());
    // Heights of vertices 1 to 22, from the bottom at 400 up to 11, about (400 − 11) / 21 ≈ 18.52
    // apart and rounded; vertices 23 to 44 repeat them in reverse.
    std::vector<int> want = {400, 381, 363, 344, 326, 307, 289, 270, 252, 233, 215,
                             196, 178, 159, 141, 122, 104, 85,  67,  48,  30,  11};
    want.insert(want.end(), want.rbegin(), want.rend());
    EXPECT_EQ(bandHeights(g), want);
}

TEST_F(LRBand, TranstibialBandLiesOnTheAmputatedSide)
{
    struct Case {
        Globals::amputationside side;
        double maxLR, maxAP;
        int vertex8, vertex37;
    };
    const Case cases[] = {
        {Globals::amputationside::left, 0, 0, 366, 300},          // E = 10
        {Globals::amputationside::right, 0, 0, 633, 700},
        {Globals::amputationside::left, 10, 40, 366, 300},        // 10 is not above 10: E = 10
        {Globals::amputationside::left, 10.5, 40, 393, 340},      // E = 0.2 x 40 = 8
        {static_cast<Globals::amputationside>(2), 0, 0, 500, 500}, // no side: on the zero line
    };
    for (const Case& c : cases) {
        rec.ampside = c.side;
        rec.MAXLRmax = c.maxLR;
        rec.MAXAPmax = c.maxAP;
        // Every case reruns band() on the same graph, so each case's values overwrite those of the
        // case before.
        ASSERT_TRUE(band());
        EXPECT_EQ(bandX(g, 8), c.vertex8) << static_cast<int>(c.side) << " " << c.maxLR;
        EXPECT_EQ(bandX(g, 37), c.vertex37) << static_cast<int>(c.side) << " " << c.maxLR;
    }
}

TEST_F(LRBand, SideOtherThanLeftOrRightCollapsesOntoTheZeroLine)
{
    rec.ampside = static_cast<Globals::amputationside>(2);
    // A side of 2 puts every vertex on the zero line at both levels.
    for (auto level : {TT, TF}) {
        rec.amplevel = level;
        ASSERT_TRUE(band());
        for (int k = 1; k <= 44; ++k)
            EXPECT_EQ(bandX(g, k), 500) << k;
    }
}

TEST_F(LRBand, TransfemoralBandInNewtonMetres)
{
    rec.amplevel = TF; // scale 10
    ASSERT_TRUE(band());
    // At 10 pixels per Nm, the range of 50 spread over half the width of 1000, vertex 1 at 481
    // lies 1.9 Nm left of zero and vertex 44 at 518 lies 1.8 Nm right.
    EXPECT_EQ(bandX(g, 1), 481);
    EXPECT_EQ(bandX(g, 22), 481);
    EXPECT_EQ(bandX(g, 44), 518);
    EXPECT_EQ(bandX(g, 10), 62); // row 9 climbing: 43.73 Nm, 437 pixels left of the zero line
    // Switching to the right side swaps vertex 1 and vertex 44 about the zero line.
    rec.ampside = Globals::amputationside::right;
    ASSERT_TRUE(band());
    EXPECT_EQ(bandX(g, 1), 518);
    EXPECT_EQ(bandX(g, 44), 481);
}

TEST_F(LRBand, UnknownLevelHasNoBandAndKeepsNoneFromBefore)
{
    ASSERT_TRUE(band());
    const auto before = g.MLOptimum;
    rec.amplevel = static_cast<Globals::amputationlevel>(2);
    // With level 2 scaleOptimum returns false and leaves MLOptimum exactly as the successful call
    // before left it.
    EXPECT_FALSE(band());
    EXPECT_EQ(g.MLOptimum, before);
    DrawList list;
    // Drawing the stance graph for that record then produces no band polygon.
    g.stanceMe(list, 1000, 400, rec, settings(false));
    EXPECT_TRUE(list.all<Polygon>().empty());
}

TEST_F(LRBand, DrawnOnlyOnTheStanceGraphWithBothBoxesOn)
{
    struct Case {
        bool enabled, show, swing;
        bool drawn;
    };
    // The band is drawn only when it is both enabled and shown and the graph is the stance one;
    // the swing graph draws none even with both switches on.
    const Case cases[] = {
        {true, true, false, true},   {false, true, false, false}, {true, false, false, false},
        {false, false, false, false}, {true, true, true, false},
    };
    for (const Case& c : cases) {
        GraphSettings s = settings(false);
        s.greenzoneenabled = c.enabled;
        s.showgreen = c.show;
        DrawList list;
        if (c.swing)
            g.swingMe(list, 1000, 400, rec, s);
        else
            g.stanceMe(list, 1000, 400, rec, s);
        const std::vector<Polygon> p = list.all<Polygon>();
        ASSERT_EQ(p.size(), c.drawn ? 1u : 0u) << c.enabled << c.show << c.swing;
        if (!c.drawn)
            continue;
        EXPECT_EQ(p[0].colour, Rgb{0x99CC99});
        // The polygon has one point per MLOptimum vertex, 44 in all.
        ASSERT_EQ(p[0].points.size(), 44u);
        // Points are 0-based, so index 7 is vertex 8; stanceMe on its own, with no earlier
        // calcScale or scaleOptimum, gives the (366, 270) of the first left-side transtibial case.
        EXPECT_EQ(p[0].points[7], (Point{366, 270}));  // vertex 8
        EXPECT_EQ(p[0].points[36], (Point{300, 270})); // vertex 37, at the same height
    }
}

// On a graph of any size, as narrow or as low as a printed report on narrow
// or wide paper draws it: every text of the frame stands inside the surface
// on one line, no two overlap (so "Toe Off" is never written over a scale
// label), and no line of the frame runs through one (a grid line striking
// "Initial Contact"); the three phase names are there wherever the graph is
// as large as a report's on 90 mm paper, and where the graph has the room
// the windows give it they stand, at their size, where they always did.
TEST(LRFrameTexts, StandClearOfEachOtherAndOfEveryFrameLineAtAnySize)
{
    using namespace FrameClearance;
    RecordFixture f;
    cData& rec = f.record();
    for (const auto level : {TT, TF}) {
        rec.amplevel = level;
        rec.MAXLRmax = 25.7; // magnified: +18 and -18 at the quarter lines
        // Widths run from 40, smaller than any printed report draws, up to 1900.
        for (const int W : {40, 60, 80, 100, 115, 150, 200, 250, 330, 476, 800, 1900}) {
            for (const int H : {40, 60, 100, 150, 184, 202, 350, 600}) {
                for (const auto units : {Globals::myunits::metric, Globals::myunits::us}) {
                    for (const bool swing : {false, true}) {
                        SCOPED_TRACE(std::to_string(W) + " x " + std::to_string(H) + (swing ? ", swing" : ", stance") +
                                     (level == TF ? ", transfemoral" : ""));
                        cLRGraph g;
                        // Magnify is on, so the range follows MAXLRmax instead of the fixed 30.
                        const GraphSettings s = settings(true, units);
                        // A fresh graph for every combination, so no scale carries over from the
                        // one before.
                        g.calcScale(W, swing, rec, s);
                        DrawList list;
                        g.drawaxes(list, W, H, swing, s);
                        const std::vector<Text> t = list.all<Text>();
                        // Each pair of texts is checked once (j > i), and every text against every
                        // line of the frame.
                        for (std::size_t i = 0; i < t.size(); ++i) {
                            EXPECT_TRUE(inside(boxOf(t[i]), W, H)) << show(t[i]);
                            if (t[i].wrap > 0) {
                                // The sans measure used here is the real font's, not the fixed
                                // width the frame test above uses.
                                EXPECT_LE(sansMeasure().width(t[i], t[i].text), t[i].wrap) << show(t[i]);
                            }
                            for (std::size_t j = i + 1; j < t.size(); ++j)
                                EXPECT_FALSE(overlap(boxOf(t[i]), boxOf(t[j]))) << show(t[i]) << " and " << show(t[j]);
                            for (const Line& l : list.all<Line>())
                                EXPECT_FALSE(overlap(boxOf(t[i]), boxOf(l)))
                                    << show(t[i]) << " struck by " << show(boxOf(l));
                        }
                        // The swing frame draws no phase names, so it has nothing more to check.
                        if (swing)
                            continue;
                        std::vector<std::string> names;
                        for (const Text& x : t)
                            if (x.text == "Toe Off" || x.text == "Midstance" || x.text == "Initial Contact")
                                names.push_back(x.text);
                        // At 100 or more in both directions all three names must appear, in order;
                        // below that, names may be left out.
                        if (W >= 100 && H >= 100) {
                            EXPECT_EQ(names, (std::vector<std::string>{"Toe Off", "Midstance", "Initial Contact"}));
                        }
                        if (W >= 330 && H >= 150) {
                            ASSERT_EQ(t.size(), 6u);
                            EXPECT_EQ(t[0], (Text{2, 14, 0, 12, kBlack, "Toe Off"}));
                            // The midpoint between 12 and H, by integer division: H 400 gives 206,
                            // the midstance row, and the frame test above expects the name at (2,
                            // 202) there.
                            const Point mid = cLRGraph::midstanceName(12 + (H - 12) / 2);
                            EXPECT_EQ(t[1], (Text{mid.x, mid.y, 0, 12, kBlack, "Midstance"}));
                            // Five above the bottom edge: 395 for H 400, as in the frame test.
                            EXPECT_EQ(t[2], (Text{2, H - 5, 0, 12, kBlack, "Initial Contact"}));
                            // The scale labels also stay at size 12 at these sizes.
                            for (std::size_t k = 3; k < 6; ++k)
                                EXPECT_EQ(t[k].size, 12) << t[k].text;
                            // As large as the trial window's graph, no line
                            // ever crossed a text: none is split.
                            if (W >= 476 && H >= 202) {
                                EXPECT_EQ(list.all<Line>().size(), 13u);
                            }
                        }
                    }
                }
            }
        }
    }
}

} // namespace
