// The standing balance graph: the worked example, the records export's square
// picture, a tall surface, the foot of each side, the marker moved by the
// biases, and a scale or moments that cannot place the marker.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "DrawingQueries.h"
#include "WithoutSnapshot.h"
#include "graphs/BalanceGraph.h"
#include "support/RecordFixture.h"

using namespace Graphs;
using namespace Drawing;
using namespace DrawingQueries;

namespace {

constexpr Rgb kBlue = 0x0000FF, kRed = 0xFF0000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kFootW = 400, kFootH = 576; // the left foot's picture

// Only the marker is red and the rings are blue, so colour separates the marker from the target.
std::vector<Ellipse> markers(const DrawList& list)
{
    std::vector<Ellipse> out;
    for (const Ellipse& e : list.all<Ellipse>())
        if (e.colour == kRed)
            out.push_back(e);
    return out;
}

// x and y give the marker's top-left. It is 20 × 20, so its centre lies 10 further along each
// axis.
Ellipse marker(int x, int y) { return Ellipse{double(x), double(y), 20, 20, kRed, 8}; }

class BalanceGraph : public ::testing::Test {
protected:
    // These are the defaults: standing moments of 2 sideways and 5 up-down on a scale of 10, on
    // the left side.
    BalanceGraph()
    {
        rec.ampside = Globals::amputationside::left;
        rec.AXstanding = 40;
        rec.LRstanding = 2;
        rec.APstanding = 5;
        rec.MAXAPmax = 10;
    }
    // Every test draws with the left foot picture's 400 × 576 size unless it passes its own.
    DrawList draw(int W, int H) const { return balanceDrawing(rec, settings, W, H, kFootW, kFootH); }
    RecordFixture f;
    cData& rec = f.record();
    GraphSettings settings;
};

} // namespace

TEST_F(BalanceGraph, WorkedExample)
{
    // On 429 × 333 the square is 333 on a side, centred at x (429 − 333) / 2 = 48. That puts the
    // target's centre at (214.5, 166.5).
    const DrawList list = draw(429, 333);
    EXPECT_TRUE(clippedToSurface(list, 429, 333));
    const auto rounded = list.all<RoundedRect>();
    ASSERT_EQ(rounded.size(), 2u);
    EXPECT_EQ(rounded[0], (RoundedRect{48, 0, 333, 333, 5, kWhite, 0, false}));
    EXPECT_EQ(rounded[1], (RoundedRect{48, 0, 333, 333, 5, kDarkBevel, 1}));
    // The foot is 0.8 of the square high (266), keeps the 400 : 576 proportion in width (185), is
    // centred on 214.5 (x 122), and starts at the top.
    EXPECT_EQ(list.all<Picture>(), (std::vector<Picture>{{"TopLtFoot", 122, 0, 185, 266}}));
    const auto spokes = list.all<Line>();
    ASSERT_EQ(spokes.size(), 8u);
    // Eight spokes, 45 degrees apart, reach the square's edge. The diagonals end 118 along each
    // axis, about 166.5 / √2.
    EXPECT_EQ(spokes[0], (Line{214, 166, 332, 284, kBlue, 2, 2, Stroke::nib, false}));
    const Point ends[] = {{332, 284}, {381, 166}, {332, 48}, {214, 0}, {96, 48}, {48, 166}, {96, 284}, {214, 333}};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ((Point{int(spokes[i].x1), int(spokes[i].y1)}), (Point{214, 166})) << i;
        EXPECT_EQ((Point{int(spokes[i].x2), int(spokes[i].y2)}), ends[i]) << i;
    }
    const auto rings = list.all<Ellipse>();
    ASSERT_EQ(rings.size(), 3u);
    // The outer ring is inset 5 from the square, and the inner ring shares its centre.
    EXPECT_EQ(rings[0], (Ellipse{53, 5, 323, 323, kBlue, 2, false}));
    EXPECT_EQ(rings[1], (Ellipse{136, 88, 156, 156, kBlue, 2, false}));
    // LR 2 and AP 5 on a scale of 10 move the centre left by 0.2 × 166.5 and up by 0.5 × 166.5, to
    // (181.2, 83.25). That gives a top-left of (171, 73).
    EXPECT_EQ(rings[2], marker(171, 73));
    // Drawn in this order: square, foot, outline, spokes, rings, marker.
    EXPECT_TRUE(std::holds_alternative<RoundedRect>(list.ops()[1]));
    EXPECT_TRUE(std::holds_alternative<Picture>(list.ops()[2]));
    EXPECT_TRUE(std::holds_alternative<RoundedRect>(list.ops()[3]));
    // The last op ends the clip, so the op before it must be the marker.
    EXPECT_TRUE(std::holds_alternative<Ellipse>(list.ops()[list.ops().size() - 2]));
}

TEST_F(BalanceGraph, RecordsExportPicture)
{
    const DrawList list = draw(1000, 1000);
    // On 1000 × 1000 the foot is 800 high and 555 wide at x 222, and the target is centred on
    // (500, 500).
    EXPECT_EQ(list.all<Picture>(), (std::vector<Picture>{{"TopLtFoot", 222, 0, 555, 800}}));
    const auto rings = list.all<Ellipse>();
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[0], (Ellipse{5, 5, 990, 990, kBlue, 2, false}));
    EXPECT_EQ(rings[1], (Ellipse{255, 255, 490, 490, kBlue, 2, false}));
    // The marker's centre is 500 − 0.2 × 500 = 400 across and 500 − 0.5 × 500 = 250 down.
    EXPECT_EQ(rings[2], marker(390, 240));
    EXPECT_EQ(list.all<Line>()[0].x1, 500);
    EXPECT_EQ(list.all<Line>()[0].y1, 500);
}

TEST_F(BalanceGraph, TheBiasesMoveTheMarkerEachAlongItsAxis)
{
    struct Case {
        double latBias, antBias;
        Ellipse expect;
    };
    // Each bias is taken from its moment before scaling. Biases of 2 and 5 cancel the moments
    // exactly. Biases of −2 and −5 double them, giving 200 and 500 moved, so the centre lands at
    // (300, 0).
    const Case cases[] = {
        {0, 0, marker(390, 240)},
        {2, 5, marker(490, 490)}, // the standing moments on the centre
        {2, 0, marker(490, 240)}, // only sideways
        {0, 5, marker(390, 490)}, // only up and down
        {-2, -5, marker(290, -10)},
    };
    for (const Case& c : cases) {
        settings.latBias = c.latBias;
        settings.antBias = c.antBias;
        EXPECT_EQ(markers(draw(1000, 1000)), std::vector<Ellipse>{c.expect}) << c.latBias << " " << c.antBias;
    }
}

TEST_F(BalanceGraph, MomentsOfTheScaleReachTheRimAndBeyond)
{
    struct Case {
        double lr, ap;
        Ellipse expect;
    };
    // A positive LR moves the marker left and a positive AP moves it up, each by moment / MAXAPmax
    // of the half side 166.5. An AP of 20 gives 166.5 − 333 − 10 = −176.5, which is drawn at −176.
    const Case cases[] = {
        {-10, 0, marker(371, 156)},  // centre on the rim right of the centre (381, 166.5)
        {10, 0, marker(38, 156)},    // left
        {0, 10, marker(204, -10)},   // up
        {0, 20, marker(204, -176)},  // twice the scale: beyond the top of the square
        {1e300, 0, marker(-1000000, 156)}, // held at the drawing's limit, outside the surface
    };
    for (const Case& c : cases) {
        rec.LRstanding = c.lr;
        rec.APstanding = c.ap;
        const DrawList list = draw(429, 333);
        EXPECT_EQ(markers(list), std::vector<Ellipse>{c.expect}) << c.lr << " " << c.ap;
        // The clip must hold even when the marker lies off the surface.
        EXPECT_TRUE(clippedToSurface(list, 429, 333));
    }
}

TEST_F(BalanceGraph, NoMarkerWithoutAScaleOrPlaceableMoments)
{
    struct Case {
        double maxap, lr, ap, latBias;
    };
    // A MAXAPmax of 0, a negative one or one that is not finite gives no scale. A moment that is
    // NaN or infinite, or a NaN bias, gives no place for the marker.
    const Case cases[] = {
        {0, 2, 5, 0},    {-10, 2, 5, 0},  {kNaN, 2, 5, 0},  {kInf, 2, 5, 0},
        {10, kNaN, 5, 0}, {10, 2, kNaN, 0}, {10, kInf, 5, 0}, {10, 2, 5, kNaN},
    };
    for (const Case& c : cases) {
        rec.MAXAPmax = c.maxap;
        rec.LRstanding = c.lr;
        rec.APstanding = c.ap;
        settings.latBias = c.latBias;
        const DrawList list = draw(429, 333);
        EXPECT_TRUE(markers(list).empty()) << c.maxap << " " << c.lr << " " << c.ap << " " << c.latBias;
        // The target is drawn all the same.
        EXPECT_EQ(list.all<Line>().size(), 8u);
        EXPECT_EQ(list.all<Ellipse>().size(), 2u);
    }
}

TEST_F(BalanceGraph, NoMarkerWithoutAStandingSnapshot)
{
    for (const StandingValues& c : kWithoutSnapshot) {
        c.applyTo(rec);
        for (const auto& [W, H] : {std::pair{429, 333}, std::pair{1000, 1000}}) {
            const DrawList list = draw(W, H);
            EXPECT_TRUE(markers(list).empty()) << c << " " << W;
            // The square, the foot and the target are drawn all the same.
            EXPECT_EQ(list.all<RoundedRect>().size(), 2u);
            EXPECT_EQ(list.all<Picture>().size(), 1u);
            EXPECT_EQ(list.all<Line>().size(), 8u);
            EXPECT_EQ(list.all<Ellipse>().size(), 2u);
        }
    }
    // A snapshot whose moments are both 0 stands on the centre.
    rec.AXstanding = 40;
    rec.LRstanding = 0;
    rec.APstanding = 0;
    // The centre (214.5, 166.5) less 10 gives the top-left (204, 156).
    EXPECT_EQ(markers(draw(429, 333)), std::vector<Ellipse>{marker(204, 156)});
}

TEST_F(BalanceGraph, TheFootOfEachSide)
{
    struct Case {
        Globals::amputationside side;
        int footWidth, footHeight;
        std::vector<Picture> expect;
    };
    // Value 2 is no named side, and a 0 × 0 size draws no foot. In every case the marker stays
    // where it is.
    const Case cases[] = {
        {Globals::amputationside::left, kFootW, kFootH, {{"TopLtFoot", 122, 0, 185, 266}}},
        {Globals::amputationside::right, kFootW, kFootH, {{"TopRtFoot", 122, 0, 185, 266}}},
        {static_cast<Globals::amputationside>(2), kFootW, kFootH, {}},
        {Globals::amputationside::left, 0, 0, {}}, // its picture could not be read
    };
    for (const Case& c : cases) {
        rec.ampside = c.side;
        const DrawList list = balanceDrawing(rec, settings, 429, 333, c.footWidth, c.footHeight);
        EXPECT_EQ(list.all<Picture>(), c.expect) << static_cast<int>(c.side);
        EXPECT_EQ(markers(list), std::vector<Ellipse>{marker(171, 73)});
    }
}

TEST_F(BalanceGraph, ATallSurfaceHasItsTargetAtTheTop)
{
    // On a tall 200 × 300 surface the square is 200 wide at the top-left, with no horizontal
    // offset. The foot is 160 high and 111 wide at x 44, and everything stays above y 200.
    const DrawList list = draw(200, 300);
    EXPECT_EQ(list.all<RoundedRect>()[0], (RoundedRect{0, 0, 200, 200, 5, kWhite, 0, false}));
    const auto rings = list.all<Ellipse>();
    EXPECT_EQ(rings[0], (Ellipse{5, 5, 190, 190, kBlue, 2, false}));
    EXPECT_EQ(rings[1], (Ellipse{55, 55, 90, 90, kBlue, 2, false}));
    EXPECT_EQ(list.all<Picture>(), (std::vector<Picture>{{"TopLtFoot", 44, 0, 111, 160}}));
    for (const Line& l : list.all<Line>())
        EXPECT_LE(std::max(l.y1, l.y2), 200);
    for (const Ellipse& e : list.all<Ellipse>())
        EXPECT_LE(e.y + e.height, 200);
}
