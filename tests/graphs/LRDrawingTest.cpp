// The medial-lateral graph's curves, extremes, foot and legend, and whole
// drawings of it: which samples are drawn where, what the labels beside the
// graph then show, the order of what is drawn, and that each drawing takes
// its scale and frame from its own surface and phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphs/cLRGraph.h"
#include "graphs/StepSamples.h"

using namespace Graphs;
using namespace Drawing;

namespace {

struct Steps : StepSamples {
    explicit Steps(int64_t complete) : StepSamples(complete, &cData::LRstepdata) {}
};

// 600 x 412 with the magnify box off: scale 10, zero line at 300, top margin 12.
std::vector<StepCurve> curves(const cData& rec, bool swing, bool correct = false)
{
    return lrCurves(rec, swing, 412, 12, 300, 10.0, correct);
}

Line seg(double x1, double y1, double x2, double y2, Rgb colour = 0x996633, double pen = 4)
{
    return Line{x1, y1, x2, y2, colour, pen, pen};
}

GraphSettings plain()
{
    GraphSettings s;
    s.magnify = false;
    s.correctOffsets = false;
    s.units = Globals::myunits::metric;
    return s;
}

TEST(LRCurves, StanceClimbsFromInitialContactOnTheBottomEdge)
{
    Steps t(1);
    t.step(1, {0, 1, -2, 3}, {-50});
    const std::vector<StepCurve> c = curves(t.rec, false);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].segments, (std::vector<Line>{seg(300, 412, 290, 312), seg(290, 312, 320, 212),
                                                seg(320, 212, 270, 112)}));
    EXPECT_EQ(lrExtremes(t.rec, false, false), (Extremes{3, -2}));
}

TEST(LRCurves, OffsetCorrectionAddsTheAxialForceTimesTheOffset)
{
    Steps t(1);
    t.step(1, {0, 1, -2, 3}, {});
    t.rec.pyrLROffset = 2;
    for (std::size_t k = 0; k <= 5; ++k)
        t.rec.AXstepdata[1][k] = 50; // + 0.02 x 50 = +1 Nm a sample
    const std::vector<StepCurve> c = curves(t.rec, false, true);
    ASSERT_EQ(c[0].segments.size(), 3u);
    EXPECT_EQ(c[0].segments[0], seg(290, 412, 280, 312));
    EXPECT_EQ(lrExtremes(t.rec, false, true), (Extremes{4, -1}));
    // No offset: the same as without the correction.
    t.rec.pyrLROffset = 0;
    EXPECT_EQ(curves(t.rec, false, true)[0].segments, curves(t.rec, false, false)[0].segments);
}

TEST(LRCurves, SwingClimbsFromTheFirstSwingSample)
{
    Steps t(1);
    std::vector<double> stance(60, 0.0);
    std::vector<double> swing(40, -1.0);
    swing[0] = 2.5;
    swing[39] = -7; // the last swing sample, one sample-height below the top margin
    t.step(1, stance, swing);
    t.rec.pyrLROffset = 1.5;
    t.rec.AXstepdata[1][61] = 60;
    const std::vector<StepCurve> c = curves(t.rec, true);
    const std::vector<Line>& s = c[0].segments;
    ASSERT_EQ(s.size(), 39u); // plotstep (412 - 12) / 40 = 10
    EXPECT_EQ(s.front(), seg(275, 412, 310, 402));
    EXPECT_EQ(s.back().y1, 32);
    EXPECT_EQ(s.back().y2, 22);
    EXPECT_EQ(s.back().x2, 370);
    EXPECT_EQ(lrExtremes(t.rec, true, false), (Extremes{2.5, -7}));
    // Corrected: 2.5 + 0.015 x 60 = 3.4 Nm.
    EXPECT_DOUBLE_EQ(curves(t.rec, true, true)[0].segments.front().x1, 266);
}

TEST(LRCurves, ExtremesCoverEveryPlottedSampleAndStartAtZero)
{
    struct Case {
        const char* name;
        std::vector<double> stance;
        Extremes want;
    };
    const Case cases[] = {
        {"all_positive", {1, 2, 30}, {30, 0}},
        {"all_negative", {-1, -2, -3}, {0, -3}},
        {"trough_on_initial_contact", {-12, 2, 3}, {3, -12}},
        {"single_sample_draws_nothing", {50}, {0, 0}},
    };
    for (const Case& c : cases) {
        Steps t(1);
        t.step(1, c.stance, {});
        EXPECT_EQ(lrExtremes(t.rec, false, false), c.want) << c.name;
    }
}

TEST(LRCurves, OnlyIncludedStepsFromTheHighestDownToTheAverage)
{
    Steps t(3);
    t.step(0, {1, 1}, {});
    t.step(1, {2, 2}, {});
    t.step(2, {40, 40}, {}, false);
    t.step(3, {3, 3}, {});
    const std::vector<StepCurve> c = curves(t.rec, false);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].step, 3);
    EXPECT_EQ(c[1].step, 1);
    EXPECT_EQ(c[2].step, 0);
    EXPECT_EQ(c[2].colour, kBlack);
    EXPECT_EQ(c[2].penWidth, 8);
    EXPECT_EQ(c[0].colour, Rgb{0xFF0000});
    EXPECT_EQ(c[0].penWidth, 4);
    EXPECT_EQ(lrExtremes(t.rec, false, false), (Extremes{3, 0})); // step 2's 40 is not shown
}

TEST(LRCurves, AverageStepPastTheLastSampleEndsThere)
{
    // The average takes the longest stance and the longest swing of different
    // steps, so together they can claim more samples than a step holds.
    Steps t(1);
    t.rec.dataIndex[0] = {200, 150};
    t.rec.includestep[0] = true;
    t.rec.LRstepdata[0][300] = 5;
    const std::vector<StepCurve> c = curves(t.rec, true);
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].segments.size(), 99u); // swing samples 201 to 300
    EXPECT_EQ(c[0].segments.back().x2, 250);
    EXPECT_EQ(lrExtremes(t.rec, true, false), (Extremes{5, 0}));
}

// --- Foot and legend ---

struct FootCase {
    const char* name;
    bool swing;
    Globals::amputationside side;
    std::vector<Picture> want;
};

class LRFoot : public ::testing::TestWithParam<FootCase> {};

TEST_P(LRFoot, TopViewOfTheAmputatedSide)
{
    const FootCase& c = GetParam();
    RecordFixture f;
    cData& rec = f.record();
    rec.ampside = c.side;
    cLRGraph g;
    DrawList list;
    if (c.swing)
        g.swingMe(list, 1000, 400, rec, plain());
    else
        g.stanceMe(list, 1000, 400, rec, plain());
    EXPECT_EQ(list.all<Picture>(), c.want);
}

const auto kLeft = Globals::amputationside::left;
const auto kRight = Globals::amputationside::right;
const auto kNoSide = static_cast<Globals::amputationside>(2);

INSTANTIATE_TEST_SUITE_P(
    Sides, LRFoot,
    ::testing::Values(
        FootCase{"stance_left_right_of_the_middle", false, kLeft, {Picture{"TopLtFoot", 611, 40, 222, 320, 400, 576, true}}},
        FootCase{"stance_right_left_of_the_middle", false, kRight, {Picture{"TopRtFoot", 167, 40, 222, 320, 400, 576, true}}},
        FootCase{"stance_no_side", false, kNoSide, {}},
        FootCase{"swing_left_at_the_right_edge", true, kLeft, {Picture{"TopLtFoot", 778, 40, 222, 320, 400, 576, true}}},
        FootCase{"swing_right_near_the_left_edge", true, kRight, {Picture{"TopRtFoot", 30, 40, 222, 320, 400, 576, true}}},
        FootCase{"swing_no_side", true, kNoSide, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LRFoot, FollowsTheWindowsHeight)
{
    RecordFixture f;
    cData& rec = f.record();
    cLRGraph g;
    DrawList list;
    g.stanceMe(list, 476, 202, rec, plain()); // 0.8 x 202 / 576 of the picture
    EXPECT_EQ(list.all<Picture>(), (std::vector<Picture>{Picture{"TopLtFoot", 294, 20, 112, 161, 400, 576, true}}));
}

class LRDrawing : public ::testing::Test {
protected:
    void twoSteps()
    {
        t.step(0, {1, 2, 3}, {1, 0});
        t.step(1, {2, 4, 6}, {-1, 1});
        t.step(2, {-1, -2, -3}, {3, 2});
    }
    static std::vector<std::string> texts(const DrawList& list)
    {
        std::vector<std::string> out;
        for (const Text& x : list.all<Text>())
            out.push_back(x.text);
        return out;
    }
    static bool hasText(const DrawList& list, const std::string& text)
    {
        const std::vector<std::string> t = texts(list);
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    // Where the first legend text and the first curve segment stand in the list.
    static std::pair<std::size_t, std::size_t> legendAndCurve(const DrawList& list)
    {
        std::size_t legend = 0, curve = 0;
        for (std::size_t i = 0; i < list.ops().size(); ++i) {
            if (const Text* x = std::get_if<Text>(&list.ops()[i]); x && x->text == "Step 2" && !legend)
                legend = i;
            if (const Line* l = std::get_if<Line>(&list.ops()[i]); l && l->penWidth == 4 && l->x1 != l->x2 - 6 && !curve)
                curve = i;
        }
        return {legend, curve};
    }
    Steps t{2};
    cLRGraph g;
};

TEST_F(LRDrawing, LegendNamesTheIncludedStepsInTheirColours)
{
    twoSteps();
    t.rec.includestep[1] = false;
    DrawList list;
    g.stanceMe(list, 476, 202, t.rec, plain());
    std::vector<Text> legend;
    for (const Text& x : list.all<Text>())
        if (x.size == 10)
            legend.push_back(x);
    EXPECT_EQ(legend, (std::vector<Text>{Text{8, 48, 0, 10, Rgb{0x7F007F}, "Step 2"}, Text{8, 24, 0, 10, kBlack, "Average"}}));
}

TEST_F(LRDrawing, MidstanceStaysWhereItIsWhateverTheLegendHoldsAndClearOfIt)
{
    // The name stands where the longest legend (every step to "Step 6", its
    // row at 96, its pen samples reaching x = 64) leaves it room: above its
    // line, else under it, else beside the legend; so it stands in the same
    // place on every trial of a height, not only on those listing step 6.
    struct Case {
        int height;
        int x, baseline;
    };
    const Case cases[] = {
        {400, 2, 202}, // room above the line for every row
        {240, 2, 122}, // the line at 126: just room above it
        {202, 2, 121}, // the line at 107: "Step 6" would run into a name above it
        {190, 2, 115}, // the line at 101: room under it
        {150, 70, 77}, // the line at 81, level with the legend's lower rows
    };
    for (const Case& c : cases) {
        for (int64_t highestIncluded = -1; highestIncluded <= 6; ++highestIncluded) {
            Steps s(6);
            for (int64_t n = 0; n <= highestIncluded; ++n)
                s.step(static_cast<int>(n), {1, 2}, {});
            DrawList list;
            g.stanceMe(list, 476, c.height, s.rec, plain());
            const std::vector<Text> t = list.all<Text>();
            const auto mid = std::find_if(t.begin(), t.end(), [](const Text& x) { return x.text == "Midstance"; });
            ASSERT_NE(mid, t.end());
            EXPECT_EQ((Point{mid->x, mid->y}), (Point{c.x, c.baseline})) << highestIncluded << " " << c.height;
            // The name (12 high, reaching 3 below its baseline) overlaps no
            // legend row (10 high, its pen sample reaching 3 below its baseline).
            for (const Text& row : t) {
                if (row.size != 10)
                    continue;
                const bool apart = row.y + 3 < mid->y - 12 || mid->y + 3 < row.y - 10 || mid->x > 64;
                EXPECT_TRUE(apart) << row.text << " at " << row.y << ", Midstance at " << mid->y << ", height "
                                   << c.height;
            }
        }
    }
}

TEST_F(LRDrawing, StanceListsTheStepsOverItsCurvesAndSwingUnderThem)
{
    twoSteps();
    DrawList stance, swing;
    g.stanceMe(stance, 476, 202, t.rec, plain());
    g.swingMe(swing, 476, 202, t.rec, plain());
    const auto [stanceLegend, stanceCurve] = legendAndCurve(stance);
    const auto [swingLegend, swingCurve] = legendAndCurve(swing);
    ASSERT_TRUE(stanceLegend && stanceCurve && swingLegend && swingCurve);
    EXPECT_GT(stanceLegend, stanceCurve);
    EXPECT_LT(swingLegend, swingCurve);
}

TEST_F(LRDrawing, EachDrawingIsWhiteAndClippedToItsOwnRectangle)
{
    twoSteps();
    for (bool swing : {false, true}) {
        DrawList list;
        if (swing)
            g.swingMe(list, 476, 202, t.rec, plain());
        else
            g.stanceMe(list, 476, 202, t.rec, plain());
        ASSERT_GE(list.ops().size(), 3u);
        EXPECT_EQ(std::get<BeginClip>(list.ops()[0]), (BeginClip{0, 0, 476, 202}));
        EXPECT_EQ(std::get<FillRect>(list.ops()[1]), (FillRect{0, 0, 476, 202, kWhite}));
        EXPECT_TRUE(std::holds_alternative<EndClip>(list.ops().back()));
        EXPECT_EQ(list.all<BeginClip>().size(), 1u);
        EXPECT_EQ(list.all<EndClip>().size(), 1u);
    }
}

TEST_F(LRDrawing, EachDrawingTakesTheScaleOfItsOwnSizeAndPhase)
{
    twoSteps();
    GraphSettings s = plain();
    s.magnify = true;
    t.rec.MAXLRmax = 10;
    // The window shows the swing graph at its size; the report asks for the
    // stance graph on a picture of another size.
    g.displayphase = 1;
    DrawList screen;
    g.paint(screen, 476, 202, t.rec, s);
    EXPECT_DOUBLE_EQ(g.fullrange, 2);
    EXPECT_EQ(g.baseline, 238);
    DrawList page;
    g.stanceMe(page, 1000, 400, t.rec, s);
    EXPECT_DOUBLE_EQ(g.fullrange, 14);
    EXPECT_EQ(g.baseline, 500);
    EXPECT_TRUE(hasText(page, "Midstance"));
    // The export's swing picture right after its stance one: the swing range,
    // and no phase names.
    DrawList swing;
    g.swingMe(swing, 1000, 400, t.rec, s);
    EXPECT_DOUBLE_EQ(g.fullrange, 2);
    EXPECT_EQ(g.baseline, 500);
    EXPECT_FALSE(hasText(swing, "Midstance"));
    // The same swing drawing after a screen paint of another size.
    DrawList again;
    g.paint(again, 476, 202, t.rec, s);
    DrawList swing2;
    g.swingMe(swing2, 1000, 400, t.rec, s);
    EXPECT_EQ(swing2.ops(), swing.ops());
}

TEST_F(LRDrawing, ExtremesOfTheMostRecentDrawingPhase)
{
    twoSteps();
    g.plotLRMax = 50;
    g.plotLRMin = -50;
    DrawList list;
    g.stanceMe(list, 476, 202, t.rec, plain());
    EXPECT_EQ(g.plotLRMax, 6);
    EXPECT_EQ(g.plotLRMin, -3);
    g.swingMe(list, 476, 202, t.rec, plain());
    EXPECT_EQ(g.plotLRMax, 3);
    EXPECT_EQ(g.plotLRMin, -1);
}

TEST_F(LRDrawing, NoIncludedStepShowsTheFrameFootAndBandOnly)
{
    twoSteps();
    t.rec.includestep = {};
    DrawList list;
    g.stanceMe(list, 1000, 400, t.rec, plain());
    EXPECT_EQ(list.all<Polygon>().size(), 1u);
    EXPECT_EQ(list.all<Picture>().size(), 1u);
    for (const Line& l : list.all<Line>())
        EXPECT_LE(l.penWidth, 5) << "no curve";
    EXPECT_EQ(texts(list), (std::vector<std::string>{"Toe Off", "Midstance", "Initial Contact", "0", "+15", "-15"}));
    EXPECT_EQ(g.plotLRMax, 0);
    EXPECT_EQ(g.plotLRMin, 0);
}

} // namespace
