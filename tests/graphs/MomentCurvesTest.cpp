// The rule both moment graphs draw their step curves by, checked on each: a
// sample of a damaged record whose moment is no number (or is infinite) is no
// point of its curve and no part of the extremes, in either phase, with or
// without the offset correction, on the curves alone and on the whole graph.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "graphs/APCurves.h"
#include "graphs/StepSamples.h"
#include "graphs/cAPGraph.h"
#include "graphs/cLRGraph.h"

using namespace Graphs;
using namespace Drawing;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// One of the two graphs, through its own entry points.
struct MomentGraph {
    const char* name;
    StepSamples::Moment data;
    double cData::*offset;
    std::function<std::vector<StepCurve>(const cData&, bool swing, bool correct)> curves;
    std::function<Extremes(const cData&, bool swing, bool correct)> extremes;
    // The whole graph drawn, and the extremes it keeps for the labels.
    std::function<Extremes(const cData&, bool swing, const GraphSettings&, DrawList&)> drawn;
};

const MomentGraph kAnteriorPosterior{
    "anterior_posterior", &cData::APstepdata, &cData::pyrAPOffset,
    [](const cData& rec, bool swing, bool correct) {
        return apCurves(rec, swing, 600, 18, 260, 2.0, correct).steps;
    },
    [](const cData& rec, bool swing, bool correct) { return apExtremes(rec, swing, correct); },
    [](const cData& rec, bool swing, const GraphSettings& s, DrawList& list) {
        cAPGraph g;
        g.displayphase = swing ? 1 : 0;
        g.paint(list, 600, 400, rec, s);
        return Extremes{g.plotAPMax, g.plotAPMin};
    }};

const MomentGraph kMedialLateral{
    "medial_lateral", &cData::LRstepdata, &cData::pyrLROffset,
    [](const cData& rec, bool swing, bool correct) { return lrCurves(rec, swing, 412, 12, 300, 10.0, correct); },
    [](const cData& rec, bool swing, bool correct) { return lrExtremes(rec, swing, correct); },
    [](const cData& rec, bool swing, const GraphSettings& s, DrawList& list) {
        cLRGraph g;
        g.displayphase = swing ? 1 : 0;
        g.paint(list, 600, 412, rec, s);
        return Extremes{g.plotLRMax, g.plotLRMin};
    }};

// Shows the graph's name where a case fails.
void PrintTo(const MomentGraph& graph, std::ostream* os) { *os << graph.name; }

// The extremes, each shown as a number where they differ.
void expectExtremes(const Extremes& got, const Extremes& want, const std::string& where)
{
    EXPECT_EQ(got.max, want.max) << where;
    EXPECT_EQ(got.min, want.min) << where;
}

struct Damage {
    const char* name;
    std::vector<double> samples; // of the phase drawn
    bool swing;
    bool correct;
    double axial; // the axial force of every sample, for the correction
    std::size_t segments;
    Extremes extremes;
};

// Four samples make three segments; a damaged one takes the one or two that
// touch it, and what is left is drawn and counted as it would be alone.
const Damage kDamages[] = {
    {"sound", {1, -2, 3, 4}, false, false, 0, 3, {4, -2}},
    {"stance_not_a_number", {1, kNaN, 3, 4}, false, false, 0, 1, {4, 0}},
    {"stance_infinite", {1, kInf, -3, 4}, false, false, 0, 1, {4, -3}},
    {"stance_minus_infinite", {1, -kInf, 3, 4}, false, false, 0, 1, {4, 0}},
    {"stance_first_and_last", {kNaN, 2, -3, kInf}, false, false, 0, 1, {2, -3}},
    {"swing_not_a_number", {-1, 2, kNaN, 4}, true, false, 0, 1, {4, -1}}, // 4 is drawn to by no segment
    {"swing_infinite", {-1, kInf, 3, 4}, true, false, 0, 1, {4, -1}},
    {"every_sample", {kNaN, kInf, -kInf, kNaN}, false, false, 0, 0, {0, 0}},
    {"corrected_by_an_infinite_force", {1, -2, 3, 4}, false, true, kInf, 0, {0, 0}},
};

class MomentCurvesOfDamagedRecords : public ::testing::TestWithParam<MomentGraph> {};

TEST_P(MomentCurvesOfDamagedRecords, SamplesThatAreNoNumberDrawNothingAndCountNowhere)
{
    const MomentGraph& graph = GetParam();
    for (const Damage& d : kDamages) {
        const std::string where = std::string(graph.name) + " " + d.name;
        StepSamples t(1, graph.data);
        t.rec.*graph.offset = 2;
        if (d.swing)
            t.step(1, {5, 5}, d.samples);
        else
            t.step(1, d.samples, {5, 5});
        for (std::size_t k = 0; k <= 10; ++k)
            t.rec.AXstepdata[1][k] = d.axial;

        const std::vector<StepCurve> c = graph.curves(t.rec, d.swing, d.correct);
        ASSERT_EQ(c.size(), 1u) << where;
        EXPECT_EQ(c[0].segments.size(), d.segments) << where;
        for (const Line& l : c[0].segments)
            EXPECT_TRUE(std::isfinite(l.x1) && std::isfinite(l.y1) && std::isfinite(l.x2) && std::isfinite(l.y2))
                << where;
        expectExtremes(graph.extremes(t.rec, d.swing, d.correct), d.extremes, where);

        GraphSettings s;
        s.correctOffsets = d.correct;
        DrawList list;
        expectExtremes(graph.drawn(t.rec, d.swing, s, list), d.extremes, where + " drawn");
        std::size_t stepLines = 0;
        for (const Line& l : list.all<Line>())
            if (l.colour == Globals::stepcolor(1) && l.penWidth == Globals::steppenwidth(1))
                ++stepLines;
        EXPECT_EQ(stepLines, d.segments + 1) << where; // and the step's row of the legend
    }
}

INSTANTIATE_TEST_SUITE_P(BothGraphs, MomentCurvesOfDamagedRecords, ::testing::Values(kAnteriorPosterior, kMedialLateral),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
