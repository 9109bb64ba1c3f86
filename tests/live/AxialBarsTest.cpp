// The live axial-force bars: the worked example at the layout's size, its
// variants by unit, unit row, side and snapshot, the readout above the bars,
// and body weights no scale can hold.
#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "live/AxialBars.h"

using Live::AxialBarsInput;
using Drawing::Rect;
using Live::TextItem;
using Live::WeightRow;
using Side = Globals::amputationside;
using Units = Globals::myunits;

namespace {

AxialBarsInput example()
{
    AxialBarsInput in;
    in.W = 162;
    in.H = 411;
    in.bodywt = 70;
    in.load = 35;
    in.side = Side::left;
    in.row = WeightRow::weight;
    in.units = Units::metric;
    return in;
}

} // namespace

TEST(AxialBars, WorkedExampleInKilograms)
{
    const auto p = Live::axialBars(example());
    EXPECT_EQ(p.w1, 49);
    EXPECT_EQ(p.w2, 98);
    EXPECT_EQ(p.w3, 157);
    EXPECT_DOUBLE_EQ(p.scalemax, 87.5);
    EXPECT_NEAR(p.scale, 4.697142857, 1e-9);
    EXPECT_EQ(p.prosthesisBar, (Rect{49, 248, 49, 163}));
    EXPECT_EQ(p.oppositeBar, (Rect{98, 248, 49, 163}));
    EXPECT_FALSE(p.standingBand);
    const int ys[] = {82, 164, 246, 328};
    const char* labels[] = {"70.0 kg", "52.5 kg", "35.0 kg", "17.5 kg"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p.lines[i].line, (Live::Line{0, ys[i], 157, ys[i]}));
        EXPECT_EQ(p.lines[i].label, (TextItem{labels[i], 10, ys[i] + 10, 49}));
    }
    EXPECT_EQ(p.prosthesisCaption, (TextItem{"Prosth", 48, 20, 40}));
    EXPECT_EQ(p.oppositeCaption, (TextItem{"Contra", 98, 20, 40}));
}

TEST(AxialBars, ScaleLabelsFollowTheUnitRowAndUnits)
{
    auto in = example();
    in.row = WeightRow::percentBodyWeight;
    auto p = Live::axialBars(in);
    const char* percent[] = {"100%", "75%", "50%", "25%"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(p.lines[i].label->text, percent[i]);

    in = example();
    in.units = Units::us;
    p = Live::axialBars(in);
    EXPECT_EQ(p.lines[0].label->text, "154 lb");
    EXPECT_EQ(p.lines[2].label->text, "77 lb");

    in.units = static_cast<Units>(7);
    p = Live::axialBars(in);
    EXPECT_FALSE(p.lines[0].label);
}

TEST(AxialBars, ReadoutByRowAndUnits)
{
    struct Case {
        double load, bodywt;
        WeightRow row;
        Units units;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {35, 70, WeightRow::weight, Units::metric, "35.0 kg"},
        {35, 70, WeightRow::weight, Units::us, "77 lb"},
        {35, 70, WeightRow::percentBodyWeight, Units::metric, "50%"},
        {-5, 70, WeightRow::weight, Units::metric, "0.0 kg"},
        {-5, 70, WeightRow::weight, Units::us, "0 lb"},
        {-5, 70, WeightRow::percentBodyWeight, Units::us, "0%"},
        {84, 70, WeightRow::percentBodyWeight, Units::us, "120%"},
        {35, 70, WeightRow::weight, static_cast<Units>(3), std::nullopt},
        {35, 0, WeightRow::percentBodyWeight, Units::metric, ""},
        {35, 0, WeightRow::weight, Units::metric, "35.0 kg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.load << " kg, body " << c.bodywt);
        EXPECT_EQ(Live::axialReadout(c.load, c.bodywt, c.row, c.units), c.text);
    }
    EXPECT_EQ(Live::axialReadout(35.25, 70, WeightRow::weight, Units::metric, ","), "35,2 kg");
}

TEST(AxialBars, StandingBandMarksTheSnapshotOnTheProsthesisColumn)
{
    auto in = example();
    in.AXstanding = 69;
    EXPECT_EQ(Live::axialBars(in).standingBand, (Rect{49, 87, 49, 3}));
    in.side = Side::right;
    const auto p = Live::axialBars(in);
    EXPECT_EQ(p.standingBand, (Rect{98, 87, 49, 3}));
    EXPECT_EQ(p.prosthesisBar->x, 98);
    EXPECT_EQ(p.oppositeBar->x, 49);
    EXPECT_EQ(p.oppositeCaption, (TextItem{"Contra", 48, 20, 40}));
    EXPECT_EQ(p.prosthesisCaption, (TextItem{"Prosth", 98, 20, 40}));
}

TEST(AxialBars, LoadsBeyondEitherEnd)
{
    auto in = example();
    in.load = -5; // a pull on the pylon: the whole body weight on the other leg
    auto p = Live::axialBars(in);
    EXPECT_FALSE(p.prosthesisBar);
    EXPECT_EQ(p.oppositeBar, (Rect{98, 84, 49, 327}));

    in.load = 80;
    EXPECT_FALSE(Live::axialBars(in).oppositeBar);

    in.load = 100; // above 125 % of body weight: up to the captions, not past them
    p = Live::axialBars(in);
    ASSERT_TRUE(p.prosthesisBar);
    EXPECT_EQ(p.prosthesisBar, (Rect{49, 24, 49, 387}));
}

// A load over the body weight raises the prosthesis bar towards its caption
// ("Prosth", red like the bar): on the layout's control and on a short one,
// on either side, the bar and the snapshot's band stop under the caption's
// lowest row, so the caption is never painted over; the readout still says
// the whole load.
TEST(AxialBars, ALoadOverTheBodyWeightNeverCoversItsCaption)
{
    struct Case {
        double load;
        const char* percent; // the readout
    };
    const Case cases[] = {{70, "100%"}, {80, "114%"}, {84, "120%"}, {87.5, "125%"}, {100, "143%"}, {1e6, "1428571%"}};
    constexpr int kCaptionBottom = 24; // the baseline at 20, what hangs below it, one row clear
    for (const int H : {411, 120}) {
        for (const Side side : {Side::left, Side::right}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.load << " kg, " << H << " high, side " << static_cast<int>(side));
                auto in = example();
                in.H = H;
                in.side = side;
                in.load = c.load;
                in.AXstanding = c.load;
                in.row = WeightRow::percentBodyWeight;
                const auto p = Live::axialBars(in);
                ASSERT_TRUE(p.prosthesisBar);
                EXPECT_GE(p.prosthesisBar->y, kCaptionBottom);
                EXPECT_EQ(p.prosthesisBar->y + p.prosthesisBar->h, H) << "the bar still stands on the bottom";
                ASSERT_TRUE(p.standingBand);
                EXPECT_GE(p.standingBand->y, kCaptionBottom);
                EXPECT_EQ(Live::axialReadout(c.load, in.bodywt, in.row, in.units), c.percent);

                // In the drawing: nothing red is filled over the caption's rows,
                // and the caption is drawn after the bars.
                const Drawing::DrawList g = Live::axialBarsDrawing(in);
                for (const Drawing::FillRect& f : g.all<Drawing::FillRect>()) {
                    if (f.colour == Live::AxialBarsColours::prosthesis) {
                        EXPECT_GE(f.y, kCaptionBottom);
                    }
                }
                const auto texts = g.all<Drawing::Text>();
                const bool captioned = std::any_of(texts.begin(), texts.end(), [](const Drawing::Text& t) {
                    return t.text == "Prosth" && t.y == 20 && t.colour == Live::AxialBarsColours::prosthesis;
                });
                EXPECT_TRUE(captioned);
            }
        }
    }
}

TEST(AxialBars, NoBarsOrScaleLabelsWithoutAUsableBodyWeight)
{
    for (double bw : {0.0, -70.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bw);
        auto in = example();
        in.bodywt = bw;
        in.AXstanding = 30;
        const auto p = Live::axialBars(in);
        EXPECT_FALSE(p.prosthesisBar);
        EXPECT_FALSE(p.oppositeBar);
        EXPECT_FALSE(p.standingBand);
        for (const auto& line : p.lines)
            EXPECT_FALSE(line.label);
        EXPECT_EQ(p.prosthesisCaption.text, "Prosth");
    }
}
