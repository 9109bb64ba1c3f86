// The axial force graph: its columns and scale from the surface, the two
// bars of the standing snapshot on the amputation's side, the tick labels in
// each unit and mode, the export view's band and step markers, and what a
// record without a usable body weight or with extreme values draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DrawingQueries.h"
#include "WithoutSnapshot.h"
#include "graphs/AxialGraph.h"
#include "support/RecordFixture.h"

using namespace Graphs;
using namespace Drawing;
using namespace DrawingQueries;

namespace {

// These are the colours the drawing must use for the prosthesis bar and its name, the opposite bar
// and its name, the grid lines, and the export's band.
constexpr Rgb kBlue = 0x0000FF, kPurple = 0x7F007F, kGrey = 0xB8B8B8, kGreen = 0x99CC99;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Tick labels are told apart from the side names by colour: labels are black, while each name
// takes its bar's colour. The result keeps drawing order.
std::vector<std::string> tickTexts(const DrawList& list)
{
    std::vector<std::string> out;
    for (const Text& t : list.all<Text>())
        if (t.colour == kBlack)
            out.push_back(t.text);
    return out;
}

// Gives the baselines of the same black labels, in drawing order.
std::vector<int> tickBaselines(const DrawList& list)
{
    std::vector<int> out;
    for (const Text& t : list.all<Text>())
        if (t.colour == kBlack)
            out.push_back(t.y);
    return out;
}

class AxialGraph : public ::testing::Test {
protected:
    // These are the defaults for every test. A standing force of 40 on a body weight of 80 puts
    // half on each leg, on the left side, in metric units.
    AxialGraph()
    {
        rec.bodywt = 80;
        rec.AXstanding = 40;
        rec.ampside = Globals::amputationside::left;
        settings.units = Globals::myunits::metric;
    }
    // Members are initialised in declaration order, so f exists before f.record() binds rec.
    RecordFixture f;
    cData& rec = f.record();
    GraphSettings settings;
};

} // namespace

TEST(AxialScale, ColumnsAndScaleComeFromTheSurface)
{
    struct Case {
        int W, H;
        double bodywt;
        AxialScale expect;
    };
    // The columns fall at W / 3 and 2W / 3, truncated: 143 gives 47 and 95, and 400 gives 133 and
    // 266. scalemax is 1.25 × body weight (80 gives 100, 40 gives 50), and scale is H / scalemax
    // in pixels per unit (333 / 100 = 3.33).
    const Case cases[] = {
        {143, 400, 80, {47, 95, 143, 100, 4}},
        {143, 333, 80, {47, 95, 143, 100, 3.33}},
        {400, 1000, 80, {133, 266, 400, 100, 10}},
        {144, 500, 40, {48, 96, 144, 50, 10}},
    };
    for (const Case& c : cases) {
        const AxialScale s = axialScale(c.W, c.H, c.bodywt);
        EXPECT_EQ(s.w1, c.expect.w1) << c.W;
        EXPECT_EQ(s.w2, c.expect.w2) << c.W;
        EXPECT_EQ(s.w3, c.expect.w3) << c.W;
        EXPECT_DOUBLE_EQ(s.scalemax, c.expect.scalemax) << c.W;
        EXPECT_DOUBLE_EQ(s.scale, c.expect.scale) << c.W;
        EXPECT_TRUE(s.usable());
    }
}

TEST(AxialScale, ABodyWeightThatIsNoPositiveNumberGivesNoScale)
{
    // 1e-320 is positive, but 333 / (1.25 × 1e-320) lies beyond the largest double, and it must
    // still count as unusable.
    for (double bodywt : {0.0, -5.0, kNaN, kInf, -kInf, 1e-320}) {
        const AxialScale s = axialScale(143, 333, bodywt);
        EXPECT_FALSE(s.usable()) << bodywt;
        EXPECT_EQ(s.scale, 0) << bodywt;
        // Once the scale is unusable, bars and ticks in either mode give nullopt rather than a
        // position.
        EXPECT_EQ(axialBar(s, 333, 47, 40), std::nullopt) << bodywt;
        EXPECT_EQ(axialTick(s, 1, 0, Globals::myunits::metric), std::nullopt) << bodywt;
        EXPECT_EQ(axialTick(s, 1, 1, Globals::myunits::metric), std::nullopt) << bodywt;
    }
}

TEST_F(AxialGraph, BarsOfTheStandingSnapshotStandOnTheAmputationsSide)
{
    struct Case {
        Globals::amputationside side;
        int prosthesisX, oppositeX;
        int proNameX, oppNameX;
    };
    // On the left side the prosthesis bar takes the second column (x 47 = w1) and the opposite bar
    // the third (x 95 = w2). The right side swaps them, and each name follows its bar.
    for (const Case& c : {Case{Globals::amputationside::left, 47, 95, 46, 95},
                          Case{Globals::amputationside::right, 95, 47, 95, 46}}) {
        rec.ampside = c.side;
        const DrawList list = axialGraphDrawing(rec, 0, settings, 143, 400);
        // Half the body weight on each leg: both bars reach 0.5 / 1.25 of the height.
        EXPECT_EQ(fills(list, kBlue), (std::vector<FillRect>{{c.prosthesisX, 241, 47, 159, kBlue}}));
        // Each bar is one column wide and runs to the bottom edge: 241 + 159 = 400.
        EXPECT_EQ(fills(list, kPurple), (std::vector<FillRect>{{c.oppositeX, 241, 47, 159, kPurple}}));
        const auto pro = textsSaying(list, "Pro");
        const auto opp = textsSaying(list, "Opp");
        ASSERT_EQ(pro.size(), 1u);
        ASSERT_EQ(opp.size(), 1u);
        // Both names sit on baseline 20, each in its bar's colour.
        EXPECT_EQ(pro[0], (Text{c.proNameX, 20, 25, 9, kBlue, "Pro"}));
        EXPECT_EQ(opp[0], (Text{c.oppNameX, 20, 25, 9, kPurple, "Opp"}));
    }
}

TEST_F(AxialGraph, ScreenViewIsFramedWithGridLinesOneToFour)
{
    const DrawList list = axialGraphDrawing(rec, 0, settings, 143, 400);
    EXPECT_TRUE(clippedToSurface(list, 143, 400));
    // ops[0] is the surface clip, so the white background is the first thing drawn inside it.
    EXPECT_EQ(std::get<FillRect>(list.ops()[1]), (FillRect{0, 0, 143, 400, kWhite}));
    EXPECT_EQ(list.all<RoundedRect>(), (std::vector<RoundedRect>{{0, 0, 143, 400, 5, kDarkBevel, 1}}));
    std::vector<Line> grid;
    // Grid lines fall every H / 5 = 80 pixels. Each step is a quarter of the body weight: 20 ×
    // scale 4.
    for (int y : {80, 160, 240, 320})
        grid.push_back(nibLine(0, y, 143, y, kGrey));
    EXPECT_EQ(list.all<Line>(), grid);
    // Each label's baseline lies 10 below its grid line.
    EXPECT_EQ(tickBaselines(list), (std::vector<int>{90, 170, 250, 330}));
    for (const Text& t : list.all<Text>()) {
        if (t.colour == kBlack) {
            // Labels start at the left edge and wrap within the first column's 47 pixels.
            EXPECT_EQ((std::pair{t.x, t.wrap}), (std::pair{0, 47}));
        }
    }
}

TEST_F(AxialGraph, TickLabelsInEachUnitAndMode)
{
    struct Case {
        int displaymode;
        Globals::myunits units;
        std::vector<std::string> screen; // lines 1 to 4
        std::vector<std::string> exported; // lines 0 to 3
    };
    // Value 2 is none of the named unit systems.
    const auto other = static_cast<Globals::myunits>(2);
    const Case cases[] = {
        {0, Globals::myunits::metric, {"80", "60", "40", "20"}, {"100", "80", "60", "40"}},
        {0, Globals::myunits::us, {"176", "132", "88", "44"}, {"220", "176", "132", "88"}},
        {0, other, {}, {}},
        {1, Globals::myunits::metric, {"100%", "75%", "50%", "25%"}, {"125%", "100%", "75%", "50%"}},
        {1, Globals::myunits::us, {"100%", "75%", "50%", "25%"}, {"125%", "100%", "75%", "50%"}},
        {1, other, {"100%", "75%", "50%", "25%"}, {"125%", "100%", "75%", "50%"}},
        {2, Globals::myunits::metric, {"100%", "75%", "50%", "25%"}, {"125%", "100%", "75%", "50%"}},
    };
    for (const Case& c : cases) {
        settings.units = c.units;
        EXPECT_EQ(tickTexts(axialGraphDrawing(rec, c.displaymode, settings, 143, 400)), c.screen)
            << c.displaymode << " " << static_cast<int>(c.units);
        // The export uses a 400 × 1000 surface, whose labelled lines start at 0 rather than 1.
        EXPECT_EQ(tickTexts(axialExportDrawing(rec, c.displaymode, settings, 400, 1000)), c.exported)
            << c.displaymode << " " << static_cast<int>(c.units);
    }
}

TEST_F(AxialGraph, BarValuesBeyondTheScale)
{
    struct Case {
        double standing;
        std::vector<FillRect> prosthesis, opposite;
    };
    // The opposite leg's share is body weight minus standing force. A standing force of −10 gives
    // 90, drawn 359 high. A standing force of 0.1 gives 79.9, while 0.1 × 4 is under a pixel.
    const Case cases[] = {
        // More than 1.25 times the body weight fills the column up to the
        // side names; the opposite leg's share is then negative and shows no bar.
        {120, {{47, 24, 47, 376, kBlue}}, {}},
        {1e300, {{47, 24, 47, 376, kBlue}}, {}},
        // A negative standing force: no prosthesis bar, the opposite leg above the body weight.
        {-10, {}, {{95, 41, 47, 359, kPurple}}},
        // Nearly all on the opposite leg: too little on the prosthesis for a pixel.
        {0.1, {}, {{95, 82, 47, 318, kPurple}}},
        // Not a number: no bars at all.
        {kNaN, {}, {}},
        {kInf, {}, {}},
    };
    for (const Case& c : cases) {
        rec.AXstanding = c.standing;
        const DrawList list = axialGraphDrawing(rec, 0, settings, 143, 400);
        EXPECT_EQ(fills(list, kBlue), c.prosthesis) << c.standing;
        EXPECT_EQ(fills(list, kPurple), c.opposite) << c.standing;
        // Even clamped or overflowing values must stay within the surface clip.
        EXPECT_TRUE(clippedToSurface(list, 143, 400));
    }
}

// A standing load over the body weight raises the prosthesis bar towards
// "Pro", drawn in the bar's blue: on the window's graph and on a short one,
// on either side, no bar reaches into the names' rows.
TEST_F(AxialGraph, ABarOverTheBodyWeightNeverCoversTheSideNames)
{
    constexpr int kNamesBottom = 24; // the baseline at 20, what hangs below it, one row clear
    // The short surface of 120 checks that the clamp keeps clear of the names at any height, not
    // only on the window's 333.
    for (const int H : {333, 120}) {
        for (const auto side : {Globals::amputationside::left, Globals::amputationside::right}) {
            // A share of 1.25 reaches the top of the scale exactly, and 1.5 goes past it.
            for (const double share : {1.0, 1.1, 1.2, 1.25, 1.5}) {
                SCOPED_TRACE(testing::Message() << share << " of the body weight, " << H << " high");
                rec.ampside = side;
                rec.AXstanding = share * rec.bodywt;
                const DrawList list = axialGraphDrawing(rec, 1, settings, 143, H);
                const auto bars = fills(list, kBlue);
                ASSERT_EQ(bars.size(), 1u);
                EXPECT_GE(bars[0].y, kNamesBottom);
                // Whatever the share, the bar still ends on the bottom edge.
                EXPECT_EQ(bars[0].y + bars[0].height, H);
                EXPECT_EQ(textsSaying(list, "Pro").size(), 1u);
                EXPECT_EQ(textsSaying(list, "Pro")[0].y, 20);
            }
        }
    }
}

TEST_F(AxialGraph, WithoutAStandingSnapshotNoBarIsDrawn)
{
    // Each entry of kWithoutSnapshot, applied to the record, must leave both modes and both sides
    // without any bar.
    for (const StandingValues& c : kWithoutSnapshot) {
        c.applyTo(rec);
        for (const auto side : {Globals::amputationside::left, Globals::amputationside::right}) {
            rec.ampside = side;
            for (int mode : {0, 1}) {
                const DrawList list = axialGraphDrawing(rec, mode, settings, 143, 400);
                // White, framed, gridded, with its scale and names: nothing more.
                EXPECT_EQ(list.all<FillRect>(), (std::vector<FillRect>{{0, 0, 143, 400, kWhite}})) << c;
                EXPECT_EQ(list.all<RoundedRect>().size(), 1u);
                EXPECT_EQ(list.all<Line>().size(), 4u);
                EXPECT_EQ(tickTexts(list), mode == 0 ? (std::vector<std::string>{"80", "60", "40", "20"})
                                                     : (std::vector<std::string>{"100%", "75%", "50%", "25%"}));
                EXPECT_TRUE(hasText(list, "Pro"));
                EXPECT_TRUE(hasText(list, "Opp"));
                EXPECT_TRUE(clippedToSurface(list, 143, 400));
            }
        }
    }
    // A snapshot of a client standing wholly on the prosthesis has its bar.
    rec.ampside = Globals::amputationside::left;
    rec.AXstanding = 80;
    // A standing force of 80 is 0.8 of the 100 scale, or 320 pixels, drawn from y 81 and 319 high.
    // The opposite share of 0 draws nothing.
    EXPECT_EQ(fills(axialGraphDrawing(rec, 0, settings, 143, 400), kBlue),
              (std::vector<FillRect>{{47, 81, 47, 319, kBlue}}));
}

TEST_F(AxialGraph, ExportViewHasBandMarkersAndLocalizedNames)
{
    rec.StanceComplete = 1; // one complete step still marks steps 2, 3 and 4
    // AXmax[5] is set as well, yet only three markers appear.
    rec.AXmax[2] = 85;
    rec.AXmax[3] = 70;
    rec.AXmax[4] = 0;
    rec.AXmax[5] = 60;
    // At 10 pixels per unit (1000 / 100), the band's 36 to 44 is 360 to 440 pixels up, which gives
    // a height of 80 from y 561.
    const DrawList list = axialExportDrawing(rec, 0, settings, 400, 1000);
    EXPECT_TRUE(clippedToSurface(list, 400, 1000));
    // The export opens with a clear rather than the screen's white fill.
    EXPECT_EQ(std::get<ClearRect>(list.ops()[1]), (ClearRect{0, 0, 400, 1000}));
    // 45 % to 55 % of the body weight across both bar columns.
    EXPECT_EQ(fills(list, kGreen), (std::vector<FillRect>{{133, 561, 266, 80, kGreen}}));
    // A peak of 0 lies just above the bottom edge.
    const std::vector<FillRect> markers = {
        {133, 148, 267, 3, 0x996633}, {133, 298, 267, 3, 0xFF0000}, {133, 998, 267, 3, 0x0000FF}};
    // Markers are found by their 3-pixel height. Each spans from x 133, 267 wide, with its top 2
    // above 1000 − 10 × peak: 85 gives 150 − 2 = 148.
    std::vector<FillRect> got;
    for (const FillRect& r : list.all<FillRect>())
        if (r.height == 3)
            got.push_back(r);
    EXPECT_EQ(got, markers);
    std::vector<Line> grid;
    for (int y : {0, 200, 400, 600})
        grid.push_back(nibLine(0, y, 400, y, kGrey));
    EXPECT_EQ(list.all<Line>(), grid);
    EXPECT_EQ(tickBaselines(list), (std::vector<int>{10, 210, 410, 610}));
    // The export names use their own words, at x 132 and 266 on the left side.
    EXPECT_EQ(textsSaying(list, "Prosth"), (std::vector<Text>{{132, 20, 25, 9, kBlue, "Prosth"}}));
    EXPECT_EQ(textsSaying(list, "Contra"), (std::vector<Text>{{266, 20, 25, 9, kPurple, "Contra"}}));
    EXPECT_TRUE(list.all<RoundedRect>().empty()); // no frame, no bars
    EXPECT_TRUE(fills(list, kPurple).empty());

    rec.ampside = Globals::amputationside::right;
    const DrawList right = axialExportDrawing(rec, 0, settings, 400, 1000);
    // On the right side the two names trade places.
    EXPECT_EQ(textsSaying(right, "Contra")[0].x, 132);
    EXPECT_EQ(textsSaying(right, "Prosth")[0].x, 266);
}

TEST_F(AxialGraph, ExportViewWithoutACompleteStepHasBandAndAxesOnly)
{
    // With no complete step there is no marker, even with a peak set, but the band stays.
    rec.StanceComplete = 0;
    rec.AXmax[2] = 85;
    const DrawList list = axialExportDrawing(rec, 0, settings, 400, 1000);
    EXPECT_EQ(list.all<FillRect>(), (std::vector<FillRect>{{133, 561, 266, 80, kGreen}}));
    EXPECT_EQ(list.all<Line>().size(), 4u);
}

TEST_F(AxialGraph, ExportMarkersOfExtremePeaks)
{
    rec.StanceComplete = 6;
    struct Case {
        double peak;
        bool marked;
    };
    // Huge finite peaks still give markers, held inside the clip. NaN and the infinities give
    // none.
    for (const Case& c : {Case{1e300, true}, Case{-1e300, true}, Case{kNaN, false}, Case{kInf, false},
                          Case{-kInf, false}}) {
        // All three marked steps share the peak, so either all three markers are drawn or none is.
        rec.AXmax[2] = rec.AXmax[3] = rec.AXmax[4] = c.peak;
        const DrawList list = axialExportDrawing(rec, 0, settings, 400, 1000);
        std::size_t markers = 0;
        for (const FillRect& r : list.all<FillRect>())
            markers += r.height == 3;
        EXPECT_EQ(markers, c.marked ? 3u : 0u) << c.peak;
        EXPECT_TRUE(clippedToSurface(list, 400, 1000));
    }
}

TEST_F(AxialGraph, WithoutAUsableBodyWeightOnlyFrameGridAndNamesAreDrawn)
{
    rec.StanceComplete = 6;
    rec.AXmax[2] = 85;
    // Each of these body weights gives an unusable scale, as the AxialScale test above shows.
    for (double bodywt : {0.0, -80.0, kNaN, kInf}) {
        rec.bodywt = bodywt;
        for (int mode : {0, 1}) {
            const DrawList screen = axialGraphDrawing(rec, mode, settings, 143, 333);
            // On screen only the two names are left as text: there are no tick labels.
            EXPECT_EQ(texts(screen), (std::vector<std::string>{"Pro", "Opp"})) << bodywt;
            EXPECT_EQ(screen.all<FillRect>(), (std::vector<FillRect>{{0, 0, 143, 333, kWhite}})) << bodywt;
            EXPECT_EQ(screen.all<RoundedRect>().size(), 1u);
            EXPECT_EQ(screen.all<Line>().size(), 4u);
            const DrawList exported = axialExportDrawing(rec, mode, settings, 400, 1000);
            EXPECT_EQ(texts(exported), (std::vector<std::string>{"Prosth", "Contra"})) << bodywt;
            // The export drops the band and the markers too, leaving no filled rectangle at all.
            EXPECT_TRUE(exported.all<FillRect>().empty()) << bodywt;
        }
    }
}

TEST(AxialMarkerColour, ByStep)
{
    // Steps 2 to 5 each have their own colour. Steps 1 and 6 share the grid's grey, and any index
    // outside 1 to 6 (0, 7, −1) is black.
    const std::pair<int, Rgb> cases[] = {{0, 0x000000}, {1, 0xB8B8B8}, {2, 0x996633}, {3, 0xFF0000},
                                         {4, 0x0000FF}, {5, 0x00FF00}, {6, 0xB8B8B8}, {7, 0x000000},
                                         {-1, 0x000000}};
    for (const auto& [index, colour] : cases)
        EXPECT_EQ(axialMarkerColour(index), colour) << index;
}
