// The optimum bands of the stance graph: their vertices in pixels, for a
// transtibial trial scaled by its own moment level and for a transfemoral
// trial fixed in Nm.
#include <gtest/gtest.h>

#include <vector>

#include "graphs/cAPGraph.h"
#include "support/RecordFixture.h"

using namespace Graphs;
using namespace Drawing;

namespace {

// Switches magnify off, so calcScale scales by the trial's fixed range instead of magnifying.
GraphSettings fixedScale()
{
    GraphSettings s;
    s.magnify = false;
    return s;
}

// Vertices are stored as x,y pairs from index 1, so vertex n has its x at 2n-1 and its y at 2n.
// For example, vertex 22's x is element 43, and the y read as APOptimum[2] belongs to vertex 1.
std::vector<int> xs(const int* elements, int first, int last)
{
    std::vector<int> out;
    for (int n = first; n <= last; ++n)
        out.push_back(elements[2 * n - 1]);
    return out;
}

class APBands : public ::testing::Test {
protected:
    // 600 x 400 at range 100: scale 2.6, zero line 260.
    void build(Globals::amputationlevel level, double maxAP)
    {
        cData& rec = f.record();
        rec.amplevel = level;
        rec.MAXAPmax = maxAP;
        g.calcScale(400, false, rec, fixedScale());
        g.scaleOptimum(600, rec);
    }
    RecordFixture f;
    cAPGraph g;
};

TEST_F(APBands, GreenBandRunsOutAndBackWithAccumulatedSteps)
{
    build(Globals::amputationlevel::transtibial, 20);
    // The band starts at the 18-pixel margin and steps about 27.7 pixels to 599, reaching it at
    // vertex 22.
    EXPECT_EQ(xs(g.APOptimum.data(), 1, 22),
              (std::vector<int>{18, 45, 73, 101, 128, 156, 184, 212, 239, 267, 295, 322, 350, 378, 406, 433, 461, 489,
                                516, 544, 572, 599}));
    // Vertices 23 to 45 return from 599 to the left edge.
    const std::vector<int> back = xs(g.APOptimum.data(), 23, 45);
    EXPECT_EQ(back.front(), 599);
    EXPECT_EQ(back[14], 211); // the nominal x of forward vertex 8 (212), reached from the right
    EXPECT_EQ(back[21], 17);
    EXPECT_EQ(back[22], -9); // one step left of the margin, truncated toward zero
}

TEST_F(APBands, TranstibialBandFollowsTheTrialsLevelAboveTwentyFive)
{
    build(Globals::amputationlevel::transtibial, 20); // E = 25
    // A transtibial band has 44 vertices, but a transfemoral band below has 45.
    EXPECT_EQ(g.optimumVertices, 44);
    EXPECT_EQ(g.APOptimum[2], 263);      // 260 - 2.6 x 25 x -0.046580125
    // Index 56 is the y of vertex 28, the second vertex on the way back.
    EXPECT_EQ(g.APOptimum[2 * 28], 182); // 260 - 65 x 1.196694026

    build(Globals::amputationlevel::transtibial, 40); // E = 40
    EXPECT_EQ(g.APOptimum[2 * 28], 135); // 260 - 104 x 1.196694026
}

TEST_F(APBands, TransfemoralBandsAreFixedInNewtonMetres)
{
    build(Globals::amputationlevel::transfemoral, 5);
    EXPECT_EQ(g.optimumVertices, 45);
    // These copies are compared after rebuilding with a very different MAXAPmax.
    const auto first = g.APOptimum;
    const auto yellow = g.APSPF;
    // range 60 for a transfemoral trial: scale 400 x 0.65 / 60.
    const double scale = 400 * 0.65 / 60;
    EXPECT_EQ(g.APOptimum[2], static_cast<int>(260 - scale * 20.0935817));
    EXPECT_EQ(g.APOptimum[90], static_cast<int>(260 - scale * 30.506280117));
    // The first ten yellow vertices lie flat at 8 Nm: 260 - 4.33 x 8 truncates to 225.
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(g.APSPF[static_cast<std::size_t>(2 * n)], static_cast<int>(260 - scale * 8)) << n;
    // Index 40 is the y of vertex 20.
    EXPECT_EQ(g.APSPF[40], static_cast<int>(260 - scale * -0.285705198));
    EXPECT_EQ(xs(g.APSPF.data(), 1, 10), (std::vector<int>{18, 45, 73, 101, 128, 156, 184, 212, 239, 267}));
    // Vertex 11 repeats vertex 10's x of 267, so the yellow band drops vertically there.
    EXPECT_EQ(xs(g.APSPF.data(), 11, 11), (std::vector<int>{267}));

    build(Globals::amputationlevel::transfemoral, 80); // another trial's moments: the same pixels
    EXPECT_EQ(g.APOptimum, first);
    EXPECT_EQ(g.APSPF, yellow);
}

TEST_F(APBands, StanceGraphFillsYellowUnderGreenOnlyForTransfemoral)
{
    struct Case {
        Globals::amputationlevel level;
        bool greenzoneenabled, showgreen;
        std::vector<Rgb> fills; // polygon colours in drawing order
    };
    // Yellow is drawn before green only for transfemoral. A disabled or hidden zone, or level 2,
    // gives no polygon at all.
    const Case cases[] = {
        {Globals::amputationlevel::transtibial, true, true, {0x99CC99}},
        {Globals::amputationlevel::transfemoral, true, true, {0xFFFF00, 0x99CC99}},
        {Globals::amputationlevel::transtibial, false, true, {}},
        {Globals::amputationlevel::transfemoral, true, false, {}},
        {static_cast<Globals::amputationlevel>(2), true, true, {}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh record and graph, so no bands carry over from the case before.
        RecordFixture fx;
        cData& rec = fx.record();
        rec.amplevel = c.level;
        GraphSettings s;
        s.greenzoneenabled = c.greenzoneenabled;
        s.showgreen = c.showgreen;
        DrawList list;
        cAPGraph graph;
        graph.stanceMe(list, 600, 400, rec, s);
        std::vector<Rgb> fills;
        for (const Polygon& p : list.all<Polygon>())
            fills.push_back(p.colour);
        EXPECT_EQ(fills, c.fills) << static_cast<int>(c.level) << c.greenzoneenabled << c.showgreen;
    }
}

TEST_F(APBands, SwingGraphHasNoBands)
{
    cData& rec = f.record();
    rec.amplevel = Globals::amputationlevel::transfemoral;
    DrawList list;
    // The record is transfemoral, which gives two bands in the stance graph, yet the swing graph
    // draws none.
    g.swingMe(list, 600, 400, rec, GraphSettings{});
    EXPECT_TRUE(list.all<Polygon>().empty());
}

} // namespace
