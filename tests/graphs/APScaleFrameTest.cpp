// The anterior-posterior graph's scale and frame, with the numbers a
// clinician reads off it: range, zero line, grid rows, foot pictures, labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FrameClearance.h"
#include "graphs/cAPGraph.h"
#include "support/RecordFixture.h"

using namespace Graphs;
using namespace Drawing;

namespace {

// Builds the settings each case draws with: `magnify` is the auto-scale switch the range cases
// vary, and units default to metric.
GraphSettings settings(bool magnify, Globals::myunits units = Globals::myunits::metric)
{
    GraphSettings s;
    s.magnify = magnify;
    s.units = units;
    return s;
}

// One expected range, named so a failure reports which mix of auto scale, phase, largest moment
// and amputation level broke.
struct RangeCase {
    const char* name;
    bool magnify;
    bool swing;
    double maxAP;
    Globals::amputationlevel level;
    double range;
};

class APRange : public ::testing::TestWithParam<RangeCase> {};

// Apart from the range, every case also checks that the scale stays finite (the NaN and infinite
// cases included) and that the left margin stays 18 whatever the range.
TEST_P(APRange, FollowsAutoScalePhaseAndLevel)
{
    const RangeCase& c = GetParam();
    RecordFixture f;
    cData& rec = f.record();
    rec.MAXAPmax = c.maxAP;
    rec.amplevel = c.level;
    cAPGraph g;
    g.calcScale(400, c.swing, rec, settings(c.magnify));
    EXPECT_DOUBLE_EQ(g.range, c.range);
    EXPECT_TRUE(std::isfinite(g.scale));
    EXPECT_EQ(g.w1, 18);
}

constexpr auto TT = Globals::amputationlevel::transtibial;
constexpr auto TF = Globals::amputationlevel::transfemoral;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The expected ranges: auto stance gives 1.2 times the largest moment (20 → 24, 50 → 60), never
// below 10; auto swing gives 5; fixed stance and swing give 100 and 10. Transfemoral gives 60 in
// all four mixes. A NaN or infinite largest moment is treated as zero, so the floor of 10 applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, APRange,
    ::testing::Values(RangeCase{"auto_stance_small_raised_to_10", true, false, 5, TT, 10},
                      RangeCase{"auto_stance_20", true, false, 20, TT, 24},
                      RangeCase{"auto_stance_50", true, false, 50, TT, 60},
                      RangeCase{"auto_swing", true, true, 50, TT, 5},
                      RangeCase{"fixed_stance", false, false, 50, TT, 100},
                      RangeCase{"fixed_swing", false, true, 50, TT, 10},
                      RangeCase{"tf_auto_stance", true, false, 5, TF, 60},
                      RangeCase{"tf_auto_swing", true, true, 5, TF, 60},
                      RangeCase{"tf_fixed_stance", false, false, 90, TF, 60},
                      RangeCase{"tf_fixed_swing", false, true, 90, TF, 60},
                      RangeCase{"damaged_largest_moment_counts_as_zero", true, false, kNaN, TT, 10},
                      RangeCase{"infinite_largest_moment_counts_as_zero", true, false,
                                std::numeric_limits<double>::infinity(), TT, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected zero line and grid rows for one height and largest moment; the range each row implies
// is noted beside its case.
struct RowsCase {
    int height;
    double maxAP; // with auto scale on, stance
    bool magnify;
    int baseline;
    int h1, h2, h3, h4, h5;
};

class APRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(APRows, ZeroLineAndGridRowsAreTruncatedFromTheScale)
{
    const RowsCase& c = GetParam();
    RecordFixture f;
    cData& rec = f.record();
    rec.MAXAPmax = c.maxAP;
    cAPGraph g;
    g.calcScale(c.height, false, rec, settings(c.magnify));
    EXPECT_EQ(g.baseline, c.baseline);
    EXPECT_EQ((std::vector<int>{g.h1, g.h2, g.h3, g.H4, g.h5}), (std::vector<int>{c.h1, c.h2, c.h3, c.h4, c.h5}));
}

// Every row sits a whole quarter of the zero line's height down, truncated: at 380 high the zero
// line is 246, so h3 = trunc(246 × 3 / 4) = trunc(184.5) = 184 and h4 = trunc(307.5) = 307.
INSTANTIATE_TEST_SUITE_P(Cases, APRows,
                         ::testing::Values(RowsCase{400, 0, false, 260, 65, 130, 195, 325, 390},  // range 100
                                           RowsCase{380, 50, true, 246, 61, 123, 184, 307, 369},  // range 60
                                           RowsCase{234, 10, true, 152, 38, 76, 114, 190, 228})); // range 12

// The expected scale is 0.65 × 400 / 100 = 2.6 pixels per Nm, with auto scale off and so range
// 100.
TEST(APScale, ScaleIsSixtyFivePercentOfTheHeightOverTheRange)
{
    RecordFixture f;
    cAPGraph g;
    g.calcScale(400, false, f.record(), settings(false));
    EXPECT_DOUBLE_EQ(g.scale, 2.6);
}

// The frame of a 600 x 400 stance graph at range 100.
class APFrame : public ::testing::Test {
protected:
    // `calcScale` always takes the stance phase here, so the range stays 100. Only `drawaxes` gets
    // `swing`, and so only the frame changes with the phase.
    DrawList frame(bool swing, Globals::myunits units = Globals::myunits::metric)
    {
        cData& rec = f.record();
        g.calcScale(400, false, rec, settings(false, units)); // range 100, whatever the phase
        DrawList list;
        g.drawaxes(list, 600, 400, swing, settings(false, units));
        return list;
    }
    // Keeps the draw order, which the label tests compare as a whole list.
    std::vector<std::string> texts(const DrawList& list)
    {
        std::vector<std::string> out;
        for (const Text& t : list.all<Text>())
            out.push_back(t.text);
        return out;
    }
    RecordFixture f;
    cAPGraph g;
};

// The plot is 582 wide right of the 18 margin, so lines stand at 18 + trunc(58.2 k): k = 1 gives
// 76.2 → 76 and k = 4 gives 250.8 → 250. The first operation clears only the margin strip.
TEST_F(APFrame, ClearsTheMarginThenDrawsTheTimeGridInTenParts)
{
    const DrawList list = frame(false);
    ASSERT_FALSE(list.ops().empty());
    EXPECT_EQ(std::get<ClearRect>(list.ops().front()), (ClearRect{0, 0, 18, 400}));
    std::vector<int> xs;
    for (const Line& l : list.all<Line>())
        if (l.colour == Rgb{0xB8B8B8}) {
            EXPECT_EQ(l.x1, l.x2);
            EXPECT_EQ(l.y1, 20);
            EXPECT_EQ(l.y2, 400);
            xs.push_back(l.x1);
        }
    EXPECT_EQ(xs, (std::vector<int>{76, 134, 192, 250, 309, 367, 425, 483, 541}));
}

// The zero line spans from the margin to the right edge at y 260 with a 1 × 5 pen. The grid rows
// begin at x 24 and leave out 260. The phase marker stands at the middle, 18 + 582 / 2 = 309.
TEST_F(APFrame, ZeroLineGridAndPhaseMarker)
{
    const std::vector<Line> lines = frame(false).all<Line>();
    EXPECT_NE(std::find(lines.begin(), lines.end(), Line{18, 260, 600, 260, kBlack, 1, 5}), lines.end());
    std::vector<int> rows;
    for (const Line& l : lines)
        if (l.colour == Rgb{0x4D4D4D}) {
            EXPECT_EQ(l.x1, 24);
            EXPECT_EQ(l.x2, 600);
            rows.push_back(l.y1);
        }
    EXPECT_EQ(rows, (std::vector<int>{65, 130, 195, 325, 390}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), Line{309, 20, 309, 400, kBlack, 1, 1}), lines.end());
}

TEST_F(APFrame, FootPicturesFollowThePhase)
{
    // a = 65 x 1.3 / 253: pictures of 122 x 84 at y 309; the middle one at 309 - trunc(170 a).
    const std::vector<Picture> stance = frame(false).all<Picture>();
    ASSERT_EQ(stance.size(), 3u);
    EXPECT_EQ(stance[0], (Picture{cAPGraph::kHeelStrike, 18, 309, 122, 84, 367, 253, true}));
    EXPECT_EQ(stance[1], (Picture{cAPGraph::kFootFlat, 253, 309, 122, 84, 367, 253, true}));
    EXPECT_EQ(stance[2], (Picture{cAPGraph::kToeOff, 478, 309, 122, 84, 367, 253, true}));

    // Swing reverses the stance order of the feet and lifts only the middle picture.
    const std::vector<Picture> swing = frame(true).all<Picture>();
    ASSERT_EQ(swing.size(), 3u);
    EXPECT_EQ(swing[0].name, cAPGraph::kToeOff);
    EXPECT_EQ(swing[1].name, cAPGraph::kFootFlat);
    EXPECT_EQ(swing[1].y, 289); // twenty pixels higher than the others
    EXPECT_EQ(swing[2].name, cAPGraph::kHeelStrike);
    EXPECT_EQ(swing[2].x, 478);
}

// Two pixels are too low for the foot pictures, yet the frame's lines are still drawn.
TEST_F(APFrame, NoFootPicturesWhenTheSurfaceIsTooSmallForThem)
{
    cData& rec = f.record();
    g.calcScale(2, false, rec, settings(false));
    DrawList list;
    g.drawaxes(list, 600, 2, false, settings(false));
    EXPECT_TRUE(list.all<Picture>().empty());
    EXPECT_FALSE(list.all<Line>().empty());
}

// Tick labels come every 25 Nm and stand 4 below their rows (65 → 69, 390 → 394). Negative labels
// start at x 2, the others at 5, and each has a wrap of 30. "Toe Off" has a wrap of 50 and is
// placed 50 from the right edge.
TEST_F(APFrame, LabelsInNewtonMetres)
{
    EXPECT_EQ(texts(frame(false)), (std::vector<std::string>{"0", "Initial Contact", "Midstance", "Toe Off", "75", "50",
                                                             "25", "-25", "-50"}));
    const std::vector<Text> t = frame(false).all<Text>();
    EXPECT_EQ(t[0], (Text{5, 264, 30, 12, kBlack, "0"}));
    EXPECT_EQ(t[1].x, 2);
    EXPECT_EQ(t[2].x, 309 - 25);
    EXPECT_EQ(t[3].x, 550);
    EXPECT_EQ(t[3].wrap, 50);
    EXPECT_EQ(t[4], (Text{5, 69, 30, 12, kBlack, "75"}));
    EXPECT_EQ(t[7], (Text{2, 329, 30, 12, kBlack, "-25"}));
    EXPECT_EQ(t[8], (Text{2, 394, 30, 12, kBlack, "-50"}));
}

// Any units other than metric, the out-of-range value 7 included, give foot-pound labels rounded
// to whole numbers (75 Nm → 55, 50 Nm → 37). Their tick wrap is 40, where metric's is 30.
TEST_F(APFrame, LabelsInFootPoundsForAnyOtherUnits)
{
    for (auto units : {Globals::myunits::us, static_cast<Globals::myunits>(7)}) {
        const DrawList list = frame(true, units);
        EXPECT_EQ(texts(list), (std::vector<std::string>{"0", "Toe Off", "Midswing", "Initial Contact", "55", "37", "18",
                                                         "-18", "-37"}));
        EXPECT_EQ(list.all<Text>()[7].wrap, 40);
    }
}

// The stance graph's phase names along its top on a graph of any size, as
// narrow or as low as a printed report on narrow or wide paper draws it: on
// one line each, inside the surface, clear of each other with the plates
// they stand on and of every tick label, at one size; where the graph has
// the room the windows give it they stand, at their size, where they
// always did.
TEST(APPhaseNames, StandClearOfEachOtherAndOfTheTickLabelsAtAnySize)
{
    using namespace FrameClearance;
    RecordFixture f;
    cData& rec = f.record();
    // Pads each name's box by one pixel on every side, standing for the white plate the name is
    // drawn on.
    const auto plated = [](const Text& t) {
        Extent e = boxOf(t);
        return Extent{e.left - 1, e.top - 1, e.right + 1, e.bottom + 1};
    };
    // Covers widths from 80 to 1900 and heights from 60 to 600 in both unit systems. Phase names
    // may be dropped on the smallest graphs, but those that are drawn must still fit.
    for (const int W : {80, 120, 150, 200, 250, 330, 476, 800, 1900}) {
        for (const int H : {60, 100, 114, 150, 202, 300, 600}) {
            for (const auto units : {Globals::myunits::metric, Globals::myunits::us}) {
                SCOPED_TRACE(std::to_string(W) + " x " + std::to_string(H));
                cAPGraph g;
                const GraphSettings s = settings(false, units);
                g.calcScale(H, false, rec, s);
                DrawList list;
                g.drawaxes(list, W, H, false, s);
                std::vector<Text> names, labels;
                for (const Text& t : list.all<Text>())
                    (t.text == "Initial Contact" || t.text == "Midstance" || t.text == "Toe Off" ? names : labels)
                        .push_back(t);
                ASSERT_EQ(labels.size(), 6u) << "the tick labels and the zero's";
                for (std::size_t i = 0; i < names.size(); ++i) {
                    EXPECT_TRUE(inside(boxOf(names[i]), W, H)) << show(names[i]);
                    EXPECT_LE(sansMeasure().width(names[i], names[i].text), names[i].wrap) << show(names[i]);
                    EXPECT_EQ(names[i].size, names[0].size) << "one size";
                    for (std::size_t j = i + 1; j < names.size(); ++j)
                        EXPECT_FALSE(overlap(plated(names[i]), plated(names[j])))
                            << show(names[i]) << " and " << show(names[j]);
                    for (const Text& label : labels)
                        EXPECT_FALSE(overlap(plated(names[i]), boxOf(label)))
                            << show(names[i]) << " over " << show(label);
                }
                // From 120 × 114 up, none of the three names may be dropped.
                if (W >= 120 && H >= 114) {
                    EXPECT_EQ(names.size(), 3u);
                }
                if (W >= 330 && H >= 150) {
                    // The middle of the plot: for W 800, 18 + 782 / 2 = 409, so "Midstance" starts
                    // at 384.
                    const int xc = g.w1 + (W - g.w1) / 2;
                    EXPECT_EQ(names, (std::vector<Text>{Text{2, 12, 100, 12, kBlack, "Initial Contact"},
                                                        Text{xc - 25, 12, 100, 12, kBlack, "Midstance"},
                                                        Text{W - 50, 12, 50, 12, kBlack, "Toe Off"}}));
                }
            }
        }
    }
}

} // namespace
