// The step curves of the anterior-posterior graph and the extremes beside it:
// which samples are drawn where, in which order and pen, and what the labels
// then show.
#include <gtest/gtest.h>

#include <vector>

#include "graphs/APCurves.h"
#include "shell/StepStyle.h"
#include "graphs/StepSamples.h"

using namespace Graphs;
using namespace Drawing;

namespace {

struct Steps : StepSamples {
    explicit Steps(int64_t complete) : StepSamples(complete, &cData::APstepdata) {}
};

// 600 wide, margin 18, zero line 260, 2 pixels per Nm.
APCurves draw(const cData& rec, bool swing, bool correct = false)
{
    return apCurves(rec, swing, 600, 18, 260, 2.0, correct);
}

TEST(APCurves, StanceJoinsTheStanceSamplesFromTheLeftEdge)
{
    Steps t(1);
    t.step(1, {10, 20}, {-99, -99});
    t.rec.APstepdata[1][3] = -99; // the first swing sample is not part of the stance
    const APCurves c = draw(t.rec, false);
    ASSERT_EQ(c.steps.size(), 1u);
    ASSERT_EQ(c.steps[0].segments.size(), 1u);
    // x = 18 and 18 + 582 / 2; y = 260 - 2 v.
    EXPECT_EQ(c.steps[0].segments[0], (Line{18, 240, 309, 220, Rgb{0x996633}, 4, 4}));
    EXPECT_EQ(c.extremes, (Extremes{20, 0}));
}

TEST(APCurves, SwingEndsOnTheRightEdgeWithItsLastSample)
{
    Steps t(1);
    t.step(1, {1, 1, 1}, {-4, 6, -8});
    t.rec.APstepdata[1][7] = 500; // beyond the swing: never drawn
    const APCurves c = draw(t.rec, true);
    const std::vector<Line>& s = c.steps[0].segments;
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s.front().x1, 18 + 194); // one step right of the margin
    EXPECT_EQ(s.front().y1, 268);
    EXPECT_EQ(s.back().x2, 600);
    EXPECT_EQ(s.back().y2, 276);
    EXPECT_EQ(c.extremes, (Extremes{6, -8}));
}

TEST(APCurves, ExtremesCoverEveryPlottedSampleAndStartAtZero)
{
    struct Case {
        const char* name;
        std::vector<double> stance;
        Extremes want;
    };
    const Case cases[] = {
        {"all_positive", {3, 7, 5}, {7, 0}},
        {"all_negative", {-3, -7, -5}, {0, -7}},
        {"peak_on_the_last_stance_sample", {1, 2, 30}, {30, 0}},
        {"trough_on_the_first_stance_sample", {-12, 2, 3}, {3, -12}},
        {"single_sample_draws_nothing", {50}, {0, 0}},
    };
    for (const Case& c : cases) {
        Steps t(1);
        t.step(1, c.stance, {});
        EXPECT_EQ(draw(t.rec, false).extremes, c.want) << c.name;
        EXPECT_EQ(apExtremes(t.rec, false, false), c.want) << c.name;
    }
}

TEST(APCurves, OffsetCorrectionAddsAxialForceTimesTheOffset)
{
    Steps t(1);
    t.step(1, {4, 9, 2}, {});
    for (int k = 1; k <= 3; ++k)
        t.rec.AXstepdata[1][static_cast<std::size_t>(k)] = 50;

    t.rec.pyrAPOffset = 0;
    EXPECT_EQ(draw(t.rec, false, true).steps[0].segments, draw(t.rec, false, false).steps[0].segments);

    t.rec.pyrAPOffset = 2; // 50 kg x 2 cm x 0.01 = +1 Nm on every sample
    const APCurves corrected = draw(t.rec, false, true);
    EXPECT_EQ(corrected.extremes, (Extremes{10, 0}));
    EXPECT_EQ(corrected.steps[0].segments[0].y1, 260 - 10);
    EXPECT_EQ(apExtremes(t.rec, false, true), (Extremes{10, 0}));
    EXPECT_EQ(apExtremes(t.rec, false, false), (Extremes{9, 0}));
}

TEST(APCurves, StepsFromTheHighestDownToTheAverageSkippingExcluded)
{
    Steps t(4);
    t.step(0, {1, 2}, {});
    t.step(1, {1, 2}, {});
    t.step(2, {1, 2}, {}, false);
    t.step(3, {1, 2}, {});
    t.step(4, {1, 2}, {});
    t.step(6, {1, 200}, {}); // beyond the complete steps: never drawn, even if its flag is set
    const APCurves c = draw(t.rec, false);
    std::vector<int64_t> order;
    for (const StepCurve& s : c.steps) {
        order.push_back(s.step);
        EXPECT_EQ(s.colour, Rgb{Globals::stepcolor(s.step)});
        EXPECT_EQ(s.penWidth, s.step == 0 ? 8 : 4);
        EXPECT_EQ(s.penHeight, s.step == 0 ? 8 : 4);
    }
    EXPECT_EQ(order, (std::vector<int64_t>{4, 3, 1, 0}));
    EXPECT_EQ(c.extremes.max, 2);
}

TEST(APCurves, CountsBeyondTheStepsSamplesAreHeldInside)
{
    struct Case {
        int64_t stance, swing;
        bool swingPhase;
        PlottedSamples want;
    };
    const Case cases[] = {
        {250, 100, true, {251, 50}},  // swing held to the 300 samples of a step
        {300, 10, true, {301, 0}},    // no swing left
        {400, 0, false, {1, 300}},    // stance held
        {-5, 20, true, {1, 20}},      // a negative count is none
        {1, 0, false, {1, 0}},        // one sample: nothing to join
        {120, 1, true, {121, 0}},
    };
    for (const Case& c : cases) {
        Steps t(1);
        t.rec.dataIndex[1] = {c.stance, c.swing};
        t.rec.includestep[1] = true;
        const PlottedSamples p = plottedSamples(t.rec, 1, c.swingPhase);
        EXPECT_EQ(p.first, c.want.first) << c.stance << "/" << c.swing;
        EXPECT_EQ(p.count, c.want.count) << c.stance << "/" << c.swing;
        EXPECT_LE(p.first + p.count - 1, 300);
    }
}

TEST(APCurves, LastSwingSegmentReachesTheRightEdgeAtTheEndOfTheStep)
{
    Steps t(1);
    t.rec.dataIndex[1] = {250, 100};
    t.rec.includestep[1] = true;
    t.rec.APstepdata[1][300] = 7;
    t.rec.APstepdata[2][0] = 1000; // what lies just past step 1 in memory
    const APCurves c = draw(t.rec, true);
    ASSERT_EQ(c.steps[0].segments.size(), 49u);
    EXPECT_EQ(c.steps[0].segments.back().x2, 600);
    EXPECT_EQ(c.steps[0].segments.back().y2, 260 - 14);
    EXPECT_EQ(c.extremes.max, 7);
}

TEST(APCurves, DamagedSamplesDrawAtDefinedPixels)
{
    Steps t(1);
    t.step(1, {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300}, {});
    const APCurves c = draw(t.rec, false);
    // The sample that is no number is no point of the curve; the huge ones are held.
    ASSERT_EQ(c.steps[0].segments.size(), 1u);
    EXPECT_EQ(c.steps[0].segments[0].y1, -1000000);
    EXPECT_EQ(c.steps[0].segments[0].y2, 1000000);
}

} // namespace
