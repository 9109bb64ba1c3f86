// The live stance graph: bars, band, scale and captions at the design size,
// the side of the prosthesis, and body weights or loads no scale can hold.
#include <algorithm>
#include <array>
#include <limits>

#include <gtest/gtest.h>

#include "live/StanceGraph.h"

using Drawing::Rect;
using Side = Globals::amputationside;

namespace {

constexpr int W = 153;
constexpr int H = 201;

std::array<double, 10> all(double load)
{
    std::array<double, 10> a{};
    a.fill(load);
    return a;
}

} // namespace

TEST(StanceGraph, DesignSizeGeometryAtSeventyKilograms)
{
    const auto p = Live::stanceGraph(W, H, 70, all(35), Side::left);
    EXPECT_EQ(p.c, 46);
    EXPECT_EQ(p.x2, 92);
    ASSERT_TRUE(p.band);
    EXPECT_EQ(*p.band, (Rect{0, 103, 153, 18}));
    const int ys[] = {65, 110, 155};
    const char* labels[] = {"75%", "50%", "25%"};
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(p.lines[n].line, (Live::Line{0, ys[n], 148, ys[n]}));
        EXPECT_EQ(p.lines[n].label, (Live::TextItem{labels[n], 0, ys[n] + 10, 46}));
    }
    // Half the body weight on each leg: both bars end inside the band.
    EXPECT_EQ(p.prosthesisBar, (Rect{46, 111, 46, 90}));
    EXPECT_EQ(p.oppositeBar, (Rect{92, 111, 46, 90}));
    EXPECT_EQ(p.prosthesisCaption, (Live::TextItem{"Prosth", 46, 12, 46}));
    EXPECT_EQ(p.oppositeCaption, (Live::TextItem{"Contra", 92, 12, 46}));
}

TEST(StanceGraph, TheProsthesisTakesTheColumnOfItsSide)
{
    const auto right = Live::stanceGraph(W, H, 70, all(35), Side::right);
    EXPECT_EQ(right.xP, 92);
    EXPECT_EQ(right.xC, 46);
    EXPECT_EQ(right.prosthesisBar->x, 92);
    EXPECT_EQ(right.oppositeBar->x, 46);
    EXPECT_EQ(right.prosthesisCaption.x, 92);
    EXPECT_EQ(right.oppositeCaption.x, 46);
}

TEST(StanceGraph, BarsForLoadsAroundTheBodyWeight)
{
    struct Case {
        double load;
        std::optional<Rect> red, blue;
    };
    const Case cases[] = {
        {70, Rect{46, 20, 46, 181}, std::nullopt},  // all weight on the prosthesis
        {-2, std::nullopt, Rect{92, 20, 46, 181}},  // a pull reads as no load: the other leg holds 100 %
        {84, Rect{46, -16, 46, 217}, std::nullopt}, // above body weight: cut off at the top edge
        {0, std::nullopt, Rect{92, 20, 46, 181}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        const auto p = Live::stanceGraph(W, H, 70, all(c.load), Side::left);
        EXPECT_EQ(p.prosthesisBar, c.red);
        EXPECT_EQ(p.oppositeBar, c.blue);
    }
}

TEST(StanceGraph, BarsShowTheExtremesOfSamplesOneToNine)
{
    std::array<double, 10> ax{1000, 10, 15, 20, 25, 30, 35, 40, 22, 18};
    const auto p = Live::stanceGraph(W, H, 70, ax, Side::left);
    // The largest load (40 kg) for the prosthesis, body weight less the
    // smallest (60 kg) for the other leg; sample 0 is never drawn.
    EXPECT_EQ(p.prosthesisBar, (Rect{46, 98, 46, 103}));
    EXPECT_EQ(p.oppositeBar, (Rect{92, 46, 46, 155}));
}

TEST(StanceGraph, NoBandOrBarsWithoutAUsableBodyWeight)
{
    for (double bw : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bw);
        const auto p = Live::stanceGraph(W, H, bw, all(10), Side::left);
        EXPECT_FALSE(p.band);
        EXPECT_FALSE(p.prosthesisBar);
        EXPECT_FALSE(p.oppositeBar);
        // The scale and the captions still stand.
        EXPECT_EQ(p.lines[1].label.text, "50%");
        EXPECT_EQ(p.prosthesisCaption.text, "Prosth");
    }
}

TEST(StanceGraph, LoadsFarOffTheScaleStayWithinPixelRange)
{
    std::array<double, 10> ax = all(1e300);
    ax[3] = -1e300;
    ax[4] = std::numeric_limits<double>::quiet_NaN();
    const auto p = Live::stanceGraph(W, H, 70, ax, Side::left);
    ASSERT_TRUE(p.prosthesisBar);
    EXPECT_LT(p.prosthesisBar->y, -H);
    EXPECT_GT(p.prosthesisBar->h, H);
    ASSERT_TRUE(p.oppositeBar);
    EXPECT_EQ(p.oppositeBar->y, 20);
}

TEST(StanceGraph, TheCaptionsStandOnWhiteOverTheirBars)
{
    // A load far above the body weight: the bar reaches past the top edge
    // under its caption, drawn after it on a plate of the background's white.
    const Drawing::DrawList g = Live::stanceGraphDrawing(W, H, 70, all(84), Side::left);
    const auto texts = g.all<Drawing::Text>();
    for (const char* caption : {"Prosth", "Contra"}) {
        SCOPED_TRACE(caption);
        const auto t = std::find_if(texts.begin(), texts.end(), [&](const Drawing::Text& x) { return x.text == caption; });
        ASSERT_NE(t, texts.end());
        EXPECT_EQ(t->plate, std::optional<Drawing::Rgb>(Live::StanceGraphColours::background));
    }
    // The bars come before the captions.
    std::size_t lastBar = 0, firstCaption = 0;
    for (std::size_t i = 0; i < g.ops().size(); ++i) {
        if (const auto* fill = std::get_if<Drawing::FillRect>(&g.ops()[i]);
            fill && fill->colour == Live::StanceGraphColours::prosthesis)
            lastBar = i;
        if (const auto* t = std::get_if<Drawing::Text>(&g.ops()[i]); t && t->text == "Prosth" && !firstCaption)
            firstCaption = i;
    }
    EXPECT_LT(lastBar, firstCaption);
}
