// The scrolling moment strips: scale and grid of both strips, the trace's
// frames (how far the old trace moves, where the new samples go, how frames
// join), the axis labels in both unit systems and both time spans, and the
// value labels beside the strips.
#include <array>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "live/MomentStrip.h"

using Live::StripScale;
using Live::TextItem;
using Units = Globals::myunits;

namespace {

// A frame of ten samples, all holding the same moment.
std::array<double, 10> all(double v)
{
    std::array<double, 10> a{};
    a.fill(v);
    return a;
}

} // namespace

TEST(MomentStripScale, AnteriorPosteriorStripAtItsLayoutSize)
{
    // Here scale × range = 3.4233333 × 60 = 205.4 pixels above the zero line at y 205, the grid
    // lines lie 51 pixels apart around it, and 734 − 24 = 710 plot pixels over 4 s / 0.01 s = 400
    // samples give 1.775 pixels per sample.
    const StripScale s = Live::calcScaleAP(734, 316, 10, 4, 0.01);
    EXPECT_TRUE(s.usable);
    EXPECT_DOUBLE_EQ(s.range, 60);
    EXPECT_NEAR(s.scale, 3.4233333, 1e-6);
    EXPECT_EQ(s.baselineY, 205);
    EXPECT_EQ(s.w1, 24);
    EXPECT_EQ((std::array{s.h1, s.h2, s.h3, s.H4, s.h5}), (std::array{51, 102, 153, 256, 307}));
    EXPECT_DOUBLE_EQ(s.plotstepH, 1.775);
    // A moment of 30 lies 30 × 3.4233 ≈ 102.7 pixels above y 205, at 102.
    EXPECT_EQ(Live::apMomentY(s, 30), 102);
    EXPECT_EQ(Live::samplesAcrossText(4, 0.01), "400");
}

TEST(MomentStripScale, RangeGrowsWithTheLargestMomentButTheZeroLineStays)
{
    struct Case {
        double maxAP;
        double range;
        int y30;
    };
    // Up to a maximum of 50 the range stays 60; a maximum of 60 widens it to 72, so the same 30
    // lands at 205 − 30 × 205.4 / 72 ≈ 119; a negative maximum leaves 60.
    const Case cases[] = {{10, 60, 102}, {50, 60, 102}, {60, 72, 119}, {-20, 60, 102}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxAP);
        const StripScale s = Live::calcScaleAP(734, 316, c.maxAP, 4, 0.01);
        EXPECT_DOUBLE_EQ(s.range, c.range);
        EXPECT_EQ(s.baselineY, 205);
        EXPECT_EQ(Live::apMomentY(s, 30), c.y30);
    }
    // A NaN maximum leaves the range at 60.
    EXPECT_DOUBLE_EQ(Live::calcScaleAP(734, 316, std::numeric_limits<double>::quiet_NaN(), 4, 0.01).range, 60);
}

TEST(MomentStripScale, MedialLateralStripAtItsLayoutSize)
{
    // Half the width, 220, over the full range of 20 gives 11 pixels per unit; the 12-pixel label
    // band leaves 201 − 12 = 189 pixels for 400 samples, 0.4725 each.
    StripScale s = Live::calcScaleML(440, 201, 4, 4, 0.01);
    EXPECT_TRUE(s.usable);
    EXPECT_DOUBLE_EQ(s.fullrange, 20);
    EXPECT_DOUBLE_EQ(s.scale, 11);
    EXPECT_EQ(s.baselineX, 220);
    EXPECT_EQ((std::array{s.w1, s.w2, s.w3, s.h1}), (std::array{110, 220, 330, 12}));
    EXPECT_DOUBLE_EQ(s.plotstepV, 0.4725);
    // 220 − 5 × 11 = 165 and 220 + 5 × 11 = 275.
    EXPECT_EQ(Live::mlMomentX(s, 5), 165); // a positive moment lies left of zero
    EXPECT_EQ(Live::mlMomentX(s, -5), 275);

    // A larger maximum widens the full range to 26, while the zero line stays in the middle.
    s = Live::calcScaleML(440, 201, 20, 4, 0.01);
    EXPECT_DOUBLE_EQ(s.fullrange, 26);
    EXPECT_EQ(s.baselineX, 220);
}

TEST(MomentStripScale, TimeSpanAndSampleRateSetTheSampleStep)
{
    // On the one-second span the 710 pixels cover 100 samples, so each step is four times the 4 s
    // step.
    EXPECT_DOUBLE_EQ(Live::calcScaleAP(734, 316, 10, 1, 0.01).plotstepH, 4 * 1.775);
    EXPECT_EQ(Live::samplesAcrossText(1, 0.01), "100");
    EXPECT_EQ(Live::samplesAcrossText(4, 1.0 / 150), "600");
    // Without a sample time there is no time axis: nothing to draw, nothing divided by zero.
    for (double t : {0.0, -0.01, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(Live::calcScaleAP(734, 316, 10, 4, t).usable);
        EXPECT_FALSE(Live::calcScaleML(440, 201, 4, 4, t).usable);
        EXPECT_EQ(Live::samplesAcrossText(4, t), "");
    }
    EXPECT_FALSE(Live::calcScaleAP(734, 316, 10, 0, 0.01).usable);
}

TEST(MomentStripTrace, FirstFrameStartsFromTheZeroLineAndEndsAtTheEntryEdge)
{
    const StripScale s = Live::calcScaleAP(734, 316, 10, 4, 0.01);
    Live::StripTrace trace;
    const auto f = trace.addFrame(Live::apStrip, s, all(30));
    // 17.75 pixels of ten steps: 17 now, the quarter carried on.
    EXPECT_EQ(f.shift, 17);
    // Each drawn step is 17 / 10 = 1.7 pixels; the oldest segment ends at 24 + 17 = 41 on the zero
    // line at y 205, there being no earlier point, and segment 9, the newest, starts at the entry
    // edge x 24.
    EXPECT_EQ(f.segments[0], (Live::LineF{24 + 9 * 1.7, 102, 24 + 10 * 1.7, 205}));
    EXPECT_EQ(f.segments[9], (Live::LineF{24, 102, 24 + 1.7, 102}));
    EXPECT_EQ(trace.lastY, 102);
}

TEST(MomentStripTrace, FramesMoveTheTraceByTheirTimeAndJoinTheFrameBefore)
{
    const StripScale s = Live::calcScaleAP(734, 316, 10, 4, 0.01);
    Live::StripTrace trace;
    int moved = 0;
    int last = 0;
    for (int frame = 0; frame < 40; ++frame) {
        std::array<double, 10> v{};
        for (int i = 0; i < 10; ++i)
            v[static_cast<std::size_t>(i)] = frame * 10 + i - 200; // a ramp through zero
        const auto f = trace.addFrame(Live::apStrip, s, v);
        moved += f.shift;
        if (frame > 0) {
            // The oldest new sample reaches back to where the last point now lies.
            EXPECT_DOUBLE_EQ(f.segments[0].x2, 24.0 + f.shift);
            EXPECT_DOUBLE_EQ(f.segments[0].y2, last);
        }
        EXPECT_DOUBLE_EQ(f.segments[9].x1, 24.0);
        last = trace.lastY;
    }
    // Forty frames of 17.75 pixels: exactly 710, the plot area's width, 4 s.
    EXPECT_EQ(moved, 710);
}

TEST(MomentStripTrace, MedialLateralTraceRunsDown)
{
    const StripScale s = Live::calcScaleML(440, 201, 4, 4, 0.01);
    Live::StripTrace trace;
    int moved = 0;
    Live::StripTrace::FrameStep f;
    for (int frame = 0; frame < 40; ++frame) {
        // The first frame at +5 starts the trace and the other 39 are at -5; at 10 × 0.4725 =
        // 4.725 pixels a frame, the whole-pixel shifts add up to 40 × 4.725 = 189.
        f = trace.addFrame(Live::mlStrip, s, all(frame == 0 ? 5 : -5));
        moved += f.shift;
    }
    EXPECT_EQ(moved, 189); // 4 s cover the height under the label band
    // The newest segment starts at the top of the plot area, y 12 under the label band, at 220 + 5
    // × 11 = 275.
    EXPECT_EQ(f.segments[9].x1, 275);
    EXPECT_EQ(f.segments[9].y1, 12);
    EXPECT_EQ(trace.lastx, 275);

    Live::StripTrace fresh;
    f = fresh.addFrame(Live::mlStrip, s, all(5));
    // One frame alone moves 4 whole pixels of its 4.725.
    EXPECT_EQ(f.shift, 4);
    EXPECT_EQ(f.segments[0].x2, 220); // from the zero line
    EXPECT_EQ(f.segments[0].x1, 165);
}

TEST(MomentStripTrace, APointOnTheTopEdgeCountsAsNoPoint)
{
    const StripScale s = Live::calcScaleAP(734, 316, 10, 4, 0.01);
    Live::StripTrace trace;
    // 205 / scale maps to 205 − 205 = 0, the very top edge.
    trace.addFrame(Live::apStrip, s, all(205 / s.scale)); // exactly y = 0
    EXPECT_EQ(trace.lastY, 0);
    const auto f = trace.addFrame(Live::apStrip, s, all(0));
    // A lastY of 0 counts as no previous point, so the next frame's oldest segment ends on the
    // zero line at 205.
    EXPECT_EQ(f.segments[0].y2, 205);
}

TEST(MomentStripTrace, SamplesOffTheScaleDoNotOverflow)
{
    const StripScale s = Live::calcScaleAP(734, 316, 10, 4, 0.01);
    Live::StripTrace trace;
    std::array<double, 10> v = all(1e300);
    v[1] = -1e300;
    v[2] = std::numeric_limits<double>::quiet_NaN();
    // Moments of ±1e300 come out as pixel coordinates far beyond the strip instead of overflowing;
    // the NaN sample's segment is not checked.
    const auto f = trace.addFrame(Live::apStrip, s, v);
    EXPECT_LT(f.segments[0].y1, -1e6);
    EXPECT_GT(f.segments[1].y1, 1e6);
}

TEST(MomentStripAxes, AnteriorPosteriorMomentLabels)
{
    struct Case {
        double maxAP;
        Units units;
        std::vector<TextItem> labels;
    };
    // Labels sit 4 pixels below their grid lines (51 + 4 = 55, 205 + 4 = 209) at 0.75, 0.5 and
    // 0.25 of the range, with negative ones 3 pixels further left; in ft-lb 45 × 0.7376 ≈ 33, and
    // a range of 72 gives 54, 36 and 18.
    const Case cases[] = {
        {10, Units::metric,
         {{"45", 5, 55, 30}, {"30", 5, 106, 30}, {"15", 5, 157, 30}, {"-15", 2, 260, 30}, {"-30", 2, 311, 30}}},
        {10, Units::us,
         {{"33", 5, 55, 30}, {"22", 5, 106, 30}, {"11", 5, 157, 30}, {"-11", 2, 260, 40}, {"-22", 2, 311, 40}}},
        {60, Units::metric,
         {{"54", 5, 55, 30}, {"36", 5, 106, 30}, {"18", 5, 157, 30}, {"-18", 2, 260, 30}, {"-36", 2, 311, 30}}},
        {10, static_cast<Units>(2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxAP << " units " << static_cast<int>(c.units));
        const StripScale s = Live::calcScaleAP(734, 316, c.maxAP, 4, 0.01);
        // The units value 2 yields no labels, while the zero label is the same in every case.
        EXPECT_EQ(Live::apMomentLabels(s, c.units), c.labels);
        EXPECT_EQ(Live::apZeroLabel(s), (TextItem{"0", 5, 209, 30}));
    }
}

TEST(MomentStripAxes, MedialLateralMomentLabels)
{
    StripScale s = Live::calcScaleML(440, 201, 4, 4, 0.01);
    EXPECT_EQ(Live::mlMomentLabels(s, Units::metric), (std::vector<TextItem>{{"+10", 98, 11, 110}, {"-10", 318, 11, 110}}));
    EXPECT_EQ(Live::mlMomentLabels(s, Units::us), (std::vector<TextItem>{{"+7", 98, 11, 110}, {"-7", 318, 11, 110}}));
    EXPECT_TRUE(Live::mlMomentLabels(s, static_cast<Units>(9)).empty());
    EXPECT_EQ(Live::mlZeroLabel(s), (TextItem{"0", 217, 10, 110}));
}

TEST(MomentStripAxes, TimeLabelsOfBothSpans)
{
    // Spans of 1 s and 4 s each get three labels, at the left edge, the middle and the right edge
    // of the 734-pixel strip.
    EXPECT_EQ(Live::apTimeLabels(734, 1, "Sec"),
              (std::vector<TextItem>{{"0 Sec", 14, 11, 50}, {"0.5 Sec", 367, 11, 70}, {"1 Sec", 684, 10, 50}}));
    EXPECT_EQ(Live::apTimeLabels(734, 4, "Sec"),
              (std::vector<TextItem>{{"0 Sec", 14, 11, 50}, {"2 Sec", 367, 11, 70}, {"4 Sec", 684, 10, 50}}));
    // The desktop's decimal separator in the half second; the one-second mark is fixed.
    EXPECT_EQ(Live::apTimeLabels(734, 1, "Sek", ",")[1].text, "0,5 Sek");
    EXPECT_EQ(Live::apTimeLabels(734, 1, "Sek", ",")[2].text, "1 Sec");
    EXPECT_TRUE(Live::apTimeLabels(734, 3, "Sec").empty());

    const StripScale s = Live::calcScaleML(440, 201, 4, 1, 0.01);
    // Down the ML strip, time runs from 0 s under the label band to the full span at y 198, near
    // the bottom of the 201-pixel strip.
    EXPECT_EQ(Live::mlTimeLabels(s, 201, 1),
              (std::vector<TextItem>{{"1 s", 3, 198, 0}, {".5 s", 3, 107, 0}, {"0 s", 3, 27, 0}}));
    EXPECT_EQ(Live::mlTimeLabels(s, 201, 4),
              (std::vector<TextItem>{{"4 s", 3, 198, 0}, {"2 s", 3, 107, 0}, {"0 s", 3, 27, 0}}));
    EXPECT_TRUE(Live::mlTimeLabels(s, 201, 2).empty());
}

TEST(MomentStripValues, LabelTextsInBothUnitSystems)
{
    // 30 Nm is 30 × 0.7376 ≈ 22.1 ft-lb; the AP text breaks the line before its unit and the LR
    // text does not.
    EXPECT_EQ(Live::apValueText(30, Units::metric), "+30.0\n Nm");
    EXPECT_EQ(Live::apValueText(30, Units::us), "+22.1\n ft-lb");
    EXPECT_EQ(Live::lrValueText(-5, Units::metric), "-5.0 Nm");
    EXPECT_EQ(Live::lrValueText(-5, Units::us), "-3.7 ft-lb");
    EXPECT_EQ(Live::lrValueText(-0.04, Units::metric), "+0.0 Nm");
    EXPECT_EQ(Live::apValueText(1.25, Units::metric, ","), "+1,2\n Nm");
    // An unknown units value gives an empty result rather than text.
    EXPECT_FALSE(Live::apValueText(30, static_cast<Units>(2)));
    EXPECT_FALSE(Live::lrValueText(30, static_cast<Units>(2)));
}

TEST(MomentStripValues, LabelsStandBesideTheMiddleOfTheirStrips)
{
    // 36 + 316 / 2 = 194, the middle of the strip.
    EXPECT_EQ(Live::apValueTop(36, 316), 194);
    EXPECT_EQ(Live::lrValueLeft(174, 440), 349);
    EXPECT_EQ(Live::lrValueLeft(174, 441), 349);
}
