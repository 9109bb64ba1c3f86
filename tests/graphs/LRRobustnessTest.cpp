// The medial-lateral graph of damaged or extreme records and of surfaces too
// small for it: every drawing stays inside its own rectangle with positions a
// surface can take, reads no sample past a step's end, and shows extremes
// that are numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "graphs/cLRGraph.h"
#include "support/RecordFixture.h"

using namespace Graphs;
using namespace Drawing;

namespace {

// A moment of this value must be left out of the curves and extremes rather than turned into a
// position.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Every end of every drawn line must pass this: finite and no further from zero than kPixelLimit,
// so a damaged moment, offset or scale never yields a coordinate a surface cannot take.
bool usable(double v) { return std::isfinite(v) && std::fabs(v) <= kPixelLimit; }

// Three included steps of ten stance and ten swing samples, then the damage.
struct Damage {
    // Used as the test's name (so it may hold only letters, digits and underscores) and at the
    // head of each failure message.
    const char* name;
    // Runs after walk, so it overrides the sound values walk sets.
    std::function<void(cData&)> apply;
};

// Steps 0 to 2 each hold 10 stance and 10 swing samples in slots 1 to 20, with moments k - 8 (from
// -7 at slot 1 to 12 at slot 20) and an axial force of 60. Slot 0 is left as the fixture made it.
void walk(cData& rec)
{
    // The highest step index drawn, matching the loop's s <= 2.
    rec.StanceComplete = 2;
    for (std::size_t s = 0; s <= 2; ++s) {
        rec.dataIndex[s] = {10, 10};
        for (std::size_t k = 1; k <= 20; ++k) {
            rec.LRstepdata[s][k] = static_cast<double>(k) - 8;
            rec.AXstepdata[s][k] = 60;
        }
        rec.includestep[s] = true;
    }
    // A nonzero offset, so the correction the drawings ask for changes every sample.
    rec.pyrLROffset = 1;
    rec.MAXLRmax = 12;
    rec.MAXAPmax = 40;
}

class LRDamagedRecord : public ::testing::TestWithParam<Damage> {};

TEST_P(LRDamagedRecord, DrawsInsideItsFrameWithUsablePositions)
{
    RecordFixture f;
    cData& rec = f.record();
    walk(rec);
    GetParam().apply(rec);
    // Two magnify settings, both phases and five sizes give 20 drawings per damage. 0 x 0, 1 x 1
    // and 30 x 5 are too small for the graph and must still keep every line within the limits.
    for (bool magnify : {false, true})
        for (bool swing : {false, true})
            for (auto [W, H] : {std::pair{476, 202}, std::pair{1000, 400}, std::pair{0, 0}, std::pair{1, 1},
                                std::pair{30, 5}}) {
                GraphSettings s;
                s.magnify = magnify;
                // Correction on, so a damaged offset or axial force reaches the curves.
                s.correctOffsets = true;
                // A fresh graph for each drawing, so scale and extremes come only from this
                // drawing.
                cLRGraph g;
                DrawList list;
                if (swing)
                    g.swingMe(list, W, H, rec, s);
                else
                    g.stanceMe(list, W, H, rec, s);
                const std::string where = std::string(GetParam().name) + (swing ? " swing " : " stance ") +
                                          std::to_string(W) + "x" + std::to_string(H);
                ASSERT_FALSE(list.ops().empty()) << where;
                // The clip is the whole requested rectangle even when it is empty.
                EXPECT_EQ(std::get<BeginClip>(list.ops().front()), (BeginClip{0, 0, W, H})) << where;
                EXPECT_TRUE(std::holds_alternative<EndClip>(list.ops().back())) << where;
                for (const Line& l : list.all<Line>())
                    EXPECT_TRUE(usable(l.x1) && usable(l.y1) && usable(l.x2) && usable(l.y2))
                        << where << ": " << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
                EXPECT_TRUE(std::isfinite(g.scale)) << where;
                EXPECT_TRUE(std::isfinite(g.plotLRMax) && std::isfinite(g.plotLRMin)) << where;
                // Extremes start at zero, so a record with no usable moment leaves both at 0,
                // never a NaN.
                EXPECT_GE(g.plotLRMax, 0) << where;
                EXPECT_LE(g.plotLRMin, 0) << where;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Records, LRDamagedRecord,
    ::testing::Values(
        Damage{"sound", [](cData&) {}},
        Damage{"moment_not_a_number", [](cData& r) { r.LRstepdata[1][4] = kNaN; r.LRstepdata[0][14] = kNaN; }},
        Damage{"moment_infinite", [](cData& r) { r.LRstepdata[1][4] = kInf; r.LRstepdata[2][15] = -kInf; }},
        Damage{"moment_huge", [](cData& r) { r.LRstepdata[1][4] = 1e300; r.LRstepdata[2][15] = -1e308; }},
        Damage{"axial_force_not_a_number", [](cData& r) { r.AXstepdata[1][3] = kNaN; }},
        Damage{"offset_infinite", [](cData& r) { r.pyrLROffset = kInf; }},
        Damage{"offset_not_a_number", [](cData& r) { r.pyrLROffset = kNaN; }},
        Damage{"largest_moment_not_a_number", [](cData& r) { r.MAXLRmax = kNaN; }},
        Damage{"largest_moment_infinite", [](cData& r) { r.MAXLRmax = kInf; }},
        Damage{"largest_moment_huge", [](cData& r) { r.MAXLRmax = 1e308; }},
        Damage{"band_level_not_a_number", [](cData& r) { r.MAXAPmax = kNaN; }},
        Damage{"band_level_huge", [](cData& r) { r.MAXAPmax = 1e308; }},
        Damage{"all_zero", [](cData& r) { r.LRstepdata = {}; r.AXstepdata = {}; r.MAXLRmax = 0; r.MAXAPmax = 0; }},
        Damage{"counts_negative", [](cData& r) { r.dataIndex[1] = {-5, -7}; }},
        Damage{"counts_past_the_step", [](cData& r) { r.dataIndex[1] = {301, 400}; r.dataIndex[0] = {250, 250}; }},
        Damage{"counts_huge", [](cData& r) { r.dataIndex[2] = {INT64_MAX, INT64_MAX}; }},
        Damage{"one_sample_each", [](cData& r) { r.dataIndex[1] = {1, 1}; }},
        Damage{"steps_beyond_six", [](cData& r) { r.StanceComplete = 99; r.includestep = {true, true, true, true, true, true, true}; }},
        Damage{"steps_negative", [](cData& r) { r.StanceComplete = -4; }},
        Damage{"unknown_level_and_side", [](cData& r) {
                   // Values outside the enums' named ones; the foot and band must still be drawn
                   // within the frame.
                   r.amplevel = static_cast<Globals::amputationlevel>(7);
                   r.ampside = static_cast<Globals::amputationside>(-1);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LRDamagedRecord, MomentsThatAreNoNumberLeaveTheirSegmentsOutAndTheExtremesAlone)
{
    RecordFixture f;
    cData& rec = f.record();
    rec.StanceComplete = 1;
    rec.dataIndex[1] = {5, 0};
    rec.includestep[1] = true;
    // Segments join neighbouring samples: (1, NaN), (NaN, 2), (2, Inf) and (Inf, 3) each touch a
    // sample that is no number, so none is drawn. The extremes keep 3 as the maximum and 0 as the
    // minimum.
    const double v[] = {1, kNaN, 2, kInf, 3};
    for (std::size_t k = 1; k <= 5; ++k)
        rec.LRstepdata[1][k] = v[k - 1];
    // Stance, height 412, top margin 12, zero line at 300, 10 pixels per Nm, no correction.
    const std::vector<StepCurve> c = lrCurves(rec, false, 412, 12, 300, 10, false);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_TRUE(c[0].segments.empty()); // every segment touches a sample that is no number
    EXPECT_EQ(lrExtremes(rec, false, false), (Extremes{3, 0}));
    // With slot 4 at 2.5, the segments (2, 2.5) and (2.5, 3) become drawable: 2 segments.
    rec.LRstepdata[1][4] = 2.5;
    ASSERT_EQ(lrCurves(rec, false, 412, 12, 300, 10, false)[0].segments.size(), 2u);
}

TEST(LRDamagedRecord, ReadsNoSamplePastTheStepsLastOne)
{
    // What lies after a step's slot 300 is the next step's slot 0: a reading
    // past the end would show it.
    RecordFixture f;
    cData& rec = f.record();
    rec.StanceComplete = 1;
    rec.includestep[0] = true;
    rec.LRstepdata[1][0] = 77;
    rec.LRstepdata[0][300] = 5;
    // 400 stance samples run past slot 300; 200 + 150 and 300 + 300 together claim more slots than
    // a step holds.
    for (auto counts : {std::array<int64_t, 2>{400, 0}, std::array<int64_t, 2>{200, 150},
                        std::array<int64_t, 2>{300, 300}}) {
        rec.dataIndex[0] = counts;
        for (bool swing : {false, true}) {
            const Extremes e = lrExtremes(rec, swing, false);
            // Step 1's slot 0 holds 77, so a maximum of 77 means the read went past step 0's slot
            // 300.
            EXPECT_LT(e.max, 77) << counts[0] << "+" << counts[1];
            for (const StepCurve& c : lrCurves(rec, swing, 400, 12, 500, 10, false))
                for (const Line& l : c.segments)
                    EXPECT_NE(l.x2, 500 - 770);
        }
    }
    // Swing then covers slots 201 to 300, so its last sample, 5 in slot 300, is read and becomes
    // the maximum.
    rec.dataIndex[0] = {200, 150};
    EXPECT_EQ(lrExtremes(rec, true, false).max, 5); // the curve runs to the last slot
}

} // namespace
