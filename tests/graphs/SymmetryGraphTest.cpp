// The stance symmetry graph: the worked example operation for operation, the
// columns by amputation side, the layout on a surface of another size, and
// shares of zero, above one or not a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DrawingQueries.h"
#include "graphs/SymmetryGraph.h"
#include "support/RecordFixture.h"

using namespace Graphs;
using namespace Drawing;
using namespace DrawingQueries;

namespace {

constexpr Rgb kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x99CC99;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Strings = std::vector<std::string>;

class SymmetryGraph : public ::testing::Test {
protected:
    SymmetryGraph()
    {
        rec.ampside = Globals::amputationside::left;
        rec.IPSILATERALsymmetry[0] = 0.6;
        rec.CONTRALATERALsymmetry[0] = 0.4;
        rec.IPSILATERALsymmetry[1] = 0.9; // the steps' own shares are not shown
        rec.CONTRALATERALsymmetry[1] = 0.1;
    }
    RecordFixture f;
    cData& rec = f.record();
};

} // namespace

TEST_F(SymmetryGraph, WorkedExampleOperationForOperation)
{
    const DrawList list = symmetryDrawing(rec, 131, 168);
    const std::vector<Op> expect = {
        BeginClip{0, 0, 131, 168},
        FillRect{0, 0, 131, 168, kWhite},
        FrameRect{0, 0, 131, 168, kDarkBevel},
        // Each bar, its band over it, its value; then the scale over both.
        FillRect{43, 80, 43, 88, kRed},
        FillRect{43, 73, 43, 14, kGreen},
        Text{53, 100, 43, 12, kWhite, "60"},
        FillRect{87, 109, 43, 59, kBlue},
        FillRect{87, 103, 43, 14, kGreen},
        Text{97, 129, 43, 12, kWhite, "40"},
        nibLine(0, 57, 131, 57, kBlack),
        Text{0, 67, 43, 12, kBlack, "75%"},
        nibLine(0, 94, 131, 94, kBlack),
        Text{0, 104, 43, 12, kBlack, "50%"},
        nibLine(0, 131, 131, 131, kBlack),
        Text{0, 141, 43, 12, kBlack, "25%"},
        Text{43, 12, 43, 12, kRed, "Stance"},
        Text{87, 12, 43, 12, kBlue, "Swing"},
        EndClip{},
    };
    EXPECT_EQ(list.ops(), expect);
    // Nothing carries from one drawing to the next.
    EXPECT_EQ(symmetryDrawing(rec, 131, 168).ops(), expect);
}

TEST_F(SymmetryGraph, EachBandIsDrawnOverItsBarAndTheScaleOverTheValues)
{
    // Shares below, inside, at the edges of and above each band (stance 55 %
    // to 65 %, swing 35 % to 45 %), and near either end: whatever the bar's
    // height, its band comes after it, and its value after the band; the
    // scale lines come after both values.
    for (double stance : {0.5, 0.55, 0.59, 0.6, 0.65, 0.7, 0.95}) {
        rec.IPSILATERALsymmetry[0] = stance;
        rec.CONTRALATERALsymmetry[0] = 1 - stance;
        const DrawList list = symmetryDrawing(rec, 131, 168);
        const auto& ops = list.ops();
        const auto at = [&](auto&& is) {
            const auto it = std::find_if(ops.begin(), ops.end(), [&](const Op& op) { return is(op); });
            return static_cast<std::size_t>(it - ops.begin());
        };
        const auto fill = [](Rgb colour, int x) {
            return [=](const Op& op) {
                const auto* f = std::get_if<FillRect>(&op);
                return f && f->colour == colour && f->x == x && f->width == 43;
            };
        };
        const auto value = [](int x) {
            return [=](const Op& op) {
                const auto* t = std::get_if<Text>(&op);
                return t && t->colour == kWhite && t->x == x;
            };
        };
        const std::size_t firstLine = at([](const Op& op) { return std::holds_alternative<Line>(op); });
        for (const auto& [colour, x] : {std::pair{kRed, 43}, std::pair{kBlue, 87}}) {
            const std::size_t bar = at(fill(colour, x)), band = at(fill(kGreen, x)), text = at(value(x + 10));
            ASSERT_LT(bar, ops.size()) << stance;
            ASSERT_LT(band, ops.size()) << stance;
            ASSERT_LT(text, ops.size()) << stance;
            EXPECT_LT(bar, band) << stance << " " << std::hex << colour;
            EXPECT_LT(band, text) << stance << " " << std::hex << colour;
            EXPECT_LT(text, firstLine) << stance << " " << std::hex << colour;
        }
        // The bands stay where they are, plain fills without outlines.
        EXPECT_EQ(fills(list, kGreen), (std::vector<FillRect>{{43, 73, 43, 14, kGreen}, {87, 103, 43, 14, kGreen}}));
        EXPECT_EQ(list.all<FrameRect>(), (std::vector<FrameRect>{{0, 0, 131, 168, kDarkBevel}}));
    }
}

TEST_F(SymmetryGraph, ARightSideTrialExchangesTheColumns)
{
    rec.ampside = Globals::amputationside::right;
    const DrawList list = symmetryDrawing(rec, 131, 168);
    EXPECT_EQ(fills(list, kRed), (std::vector<FillRect>{{87, 80, 43, 88, kRed}}));
    EXPECT_EQ(fills(list, kBlue), (std::vector<FillRect>{{43, 109, 43, 59, kBlue}}));
    EXPECT_EQ(fills(list, kGreen), (std::vector<FillRect>{{87, 73, 43, 14, kGreen}, {43, 103, 43, 14, kGreen}}));
    EXPECT_EQ(textsSaying(list, "Stance")[0].x, 87);
    EXPECT_EQ(textsSaying(list, "Swing")[0].x, 43);
    for (const char* label : {"75%", "50%", "25%"})
        EXPECT_EQ(textsSaying(list, label)[0].x, 0);
}

TEST(SymmetryLayout, ScalesWithTheSurfaceButNotItsMarginAndTexts)
{
    struct Case {
        int W, H;
        SymmetryLayout expect;
    };
    const Case cases[] = {
        {131, 168, {43, 87, 148, 1.48, 14, 73, 103, 43, 87}},
        {262, 336, {87, 174, 316, 3.16, 31, 132, 195, 87, 174}},
        {400, 120, {133, 266, 100, 1.0, 10, 56, 76, 133, 266}},
    };
    for (const Case& c : cases) {
        const SymmetryLayout l = symmetryLayout(c.W, c.H, Globals::amputationside::left);
        EXPECT_EQ(l.third, c.expect.third) << c.W;
        EXPECT_EQ(l.twoThirds, c.expect.twoThirds) << c.W;
        EXPECT_EQ(l.plotHeight, c.expect.plotHeight) << c.W;
        EXPECT_DOUBLE_EQ(l.R, c.expect.R) << c.W;
        EXPECT_EQ(l.bandHeight, c.expect.bandHeight) << c.W;
        EXPECT_EQ(l.stanceBandTop, c.expect.stanceBandTop) << c.W;
        EXPECT_EQ(l.swingBandTop, c.expect.swingBandTop) << c.W;
        EXPECT_EQ(l.stanceX, c.expect.stanceX) << c.W;
        EXPECT_EQ(l.swingX, c.expect.swingX) << c.W;
    }
}

TEST_F(SymmetryGraph, TextsKeepTheirOffsetsAndSizeOnALargerSurface)
{
    const DrawList list = symmetryDrawing(rec, 262, 336);
    // The stance bar's top at 336 - trunc(60 x 3.16) = 147; its value 20 below.
    EXPECT_EQ(fills(list, kRed), (std::vector<FillRect>{{87, 147, 87, 189, kRed}}));
    EXPECT_EQ(textsSaying(list, "60"), (std::vector<Text>{{97, 167, 87, 12, kWhite, "60"}}));
    EXPECT_EQ(textsSaying(list, "Stance"), (std::vector<Text>{{87, 12, 87, 12, kRed, "Stance"}}));
    EXPECT_EQ(textsSaying(list, "75%"), (std::vector<Text>{{0, 109, 87, 12, kBlack, "75%"}}));
}

TEST_F(SymmetryGraph, SharesOfZeroAboveOneOrNotANumber)
{
    struct Case {
        double stance, swing;
        std::vector<FillRect> red, blue;
        std::optional<std::vector<std::string>> values; // the white texts
    };
    const Case cases[] = {
        // No bars; the values stand 20 pixels below the bottom edge, unseen.
        {0, 0, {}, {}, Strings{"0", "0"}},
        // Above 100 %: the bar reaches the top edge.
        {1.5, 0.4, {{43, 0, 43, 168, kRed}}, {{87, 109, 43, 59, kBlue}}, Strings{"150", "40"}},
        {1e300, 0.4, {{43, 0, 43, 168, kRed}}, {{87, 109, 43, 59, kBlue}}, std::nullopt},
        // A negative share puts the top below the bottom edge: no bar.
        {-0.2, 0.4, {}, {{87, 109, 43, 59, kBlue}}, Strings{"-20", "40"}},
        // Not a number: neither bar nor value.
        {kNaN, 0.4, {}, {{87, 109, 43, 59, kBlue}}, Strings{"40"}},
        {0.6, std::numeric_limits<double>::infinity(), {{43, 80, 43, 88, kRed}}, {}, Strings{"60"}},
    };
    for (const Case& c : cases) {
        rec.IPSILATERALsymmetry[0] = c.stance;
        rec.CONTRALATERALsymmetry[0] = c.swing;
        const DrawList list = symmetryDrawing(rec, 131, 168);
        EXPECT_EQ(fills(list, kRed), c.red) << c.stance;
        EXPECT_EQ(fills(list, kBlue), c.blue) << c.stance;
        std::vector<std::string> values;
        for (const Text& t : list.all<Text>())
            if (t.colour == kWhite)
                values.push_back(t.text);
        if (c.values) {
            EXPECT_EQ(values, *c.values) << c.stance;
        }
        // Both bands, the three lines and labels and both headings whatever the shares.
        EXPECT_EQ(fills(list, kGreen), (std::vector<FillRect>{{43, 73, 43, 14, kGreen}, {87, 103, 43, 14, kGreen}}));
        EXPECT_EQ(list.all<Line>().size(), 3u);
        for (const char* label : {"75%", "50%", "25%", "Stance", "Swing"})
            EXPECT_TRUE(hasText(list, label)) << label;
        EXPECT_TRUE(clippedToSurface(list, 131, 168));
    }
}

TEST_F(SymmetryGraph, ZeroSharesLeaveTheirValuesBelowTheBottomEdge)
{
    rec.IPSILATERALsymmetry[0] = 0;
    rec.CONTRALATERALsymmetry[0] = 0;
    const DrawList list = symmetryDrawing(rec, 131, 168);
    std::vector<Point> at;
    for (const Text& t : list.all<Text>())
        if (t.colour == kWhite)
            at.push_back({t.x, t.y});
    EXPECT_EQ(at, (std::vector<Point>{{53, 188}, {97, 188}}));
}
