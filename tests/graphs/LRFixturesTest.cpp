// The medial-lateral graph of trials read from the record files of every
// version, binary and text, transtibial and transfemoral, left and right, with
// steps left out: the extremes beside the graph, the band and foot of the
// trial's level and side, one curve segment between each two plotted samples,
// and the scale labels in either units. The expected numbers follow from how
// tests/fixtures/records/make_fixtures.py lays out each file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/RecordFiles.h"
#include "graphs/cLRGraph.h"
#include "support/RecordFixture.h"
#include "trialview/TrialOpening.h"

using namespace Graphs;
using namespace Drawing;

namespace {

struct FixtureCase {
    const char* file;
    bool binary;
    Extremes stance; // without the offset correction
    Extremes swing;
    Extremes correctedStance;
    int stanceSegments; // over the included steps
    int swingSegments;
    const char* foot;   // the top view of the trial's side
    int bandVertex8;    // x of the band's eighth vertex on 1000 x 400, magnify off
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

class LRFromFile : public ::testing::TestWithParam<FixtureCase> {
protected:
    cData& read()
    {
        const FixtureCase& c = GetParam();
        cData& rec = f.record();
        rec.MAXLRmax = 4; // as a trial window starts it
        rec.MAXAPmax = 10;
        const std::string path = std::string(KAVREN_FIXTURES) + "/records/" + c.file;
        const bool ok = c.binary ? readBinary(rec, path) : readtext(rec, path);
        EXPECT_TRUE(ok) << c.file;
        TrialOpening::takeStepCounts(rec); // as every opener does after a read
        return rec;
    }
    static GraphSettings settings(bool correct, Globals::myunits units = Globals::myunits::metric)
    {
        GraphSettings s;
        s.magnify = false;
        s.correctOffsets = correct;
        s.units = units;
        return s;
    }
    static int curveSegments(const DrawList& list)
    {
        int n = 0;
        for (const Line& l : list.all<Line>())
            if ((l.penWidth == 4 || l.penWidth == 8) && l.penHeight == l.penWidth &&
                !(l.x2 == l.x1 + 6 && l.y2 == l.y1 - 2)) // a step's pen, not a legend stroke
                ++n;
        return n;
    }
    RecordFixture f;
};

TEST_P(LRFromFile, ExtremesOfTheIncludedSteps)
{
    const cData& rec = read();
    const FixtureCase& c = GetParam();
    EXPECT_EQ(lrExtremes(rec, false, false), c.stance);
    EXPECT_EQ(lrExtremes(rec, true, false), c.swing);
    const Extremes corrected = lrExtremes(rec, false, true);
    EXPECT_DOUBLE_EQ(corrected.max, c.correctedStance.max);
    EXPECT_DOUBLE_EQ(corrected.min, c.correctedStance.min);
}

TEST_P(LRFromFile, CurvesFootAndBandOfItsLevelAndSide)
{
    const cData& rec = read();
    const FixtureCase& c = GetParam();
    for (auto [W, H] : {std::pair{476, 202}, std::pair{1000, 400}}) {
        cLRGraph g;
        DrawList stance, swing;
        g.stanceMe(stance, W, H, rec, settings(true));
        EXPECT_EQ(curveSegments(stance), c.stanceSegments) << W;
        ASSERT_EQ(stance.all<Picture>().size(), 1u);
        EXPECT_EQ(stance.all<Picture>()[0].name, c.foot);
        ASSERT_EQ(stance.all<Polygon>().size(), 1u);
        if (W == 1000) {
            EXPECT_EQ(stance.all<Polygon>()[0].points[7].x, c.bandVertex8);
        }
        g.swingMe(swing, W, H, rec, settings(true));
        EXPECT_EQ(curveSegments(swing), c.swingSegments) << W;
        EXPECT_EQ(swing.all<Picture>().size(), 1u);
        EXPECT_TRUE(swing.all<Polygon>().empty());
    }
}

TEST_P(LRFromFile, ScaleLabelsInEitherUnits)
{
    const cData& rec = read();
    const bool tf = rec.amplevel == Globals::amputationlevel::transfemoral;
    for (auto [units, metricLabel] : {std::pair{Globals::myunits::metric, true}, std::pair{Globals::myunits::us, false}}) {
        cLRGraph g;
        DrawList list;
        g.swingMe(list, 476, 202, rec, settings(false, units));
        std::vector<std::string> labels;
        for (const Text& t : list.all<Text>())
            if (t.size == 12)
                labels.push_back(t.text);
        const std::vector<std::string> want =
            metricLabel ? (tf ? std::vector<std::string>{"0", "+25", "-25"} : std::vector<std::string>{"0", "+15", "-15"})
                        : (tf ? std::vector<std::string>{"0", "+18", "-18"} : std::vector<std::string>{"0", "+11", "-11"});
        EXPECT_EQ(labels, want);
    }
}

// Band vertex 8 at 1000 x 400 without magnifying: transtibial E = 10 at 30 Nm,
// 366 on the left and 633 on the right; transfemoral 43.12 Nm at 50 Nm, 68
// on the left and 931 on the right.
INSTANTIATE_TEST_SUITE_P(
    Records, LRFromFile,
    ::testing::Values(
        // Transtibial, right; step 1 of 2 included: LR k, offset -0.5 cm at 10 k kg.
        FixtureCase{"binary_v5.KVB", true, {3, 0}, {0, 0}, {2.85, 0}, 2, 0, "TopRtFoot", 633},
        // Transfemoral, left; steps 2 to 5 of 6: LR s + k/10, the swing past row 6 empty;
        // offset 1.25 cm at 50 + s + k kg.
        FixtureCase{"binary_v5_six_steps.KVB", true, {5.6, 0}, {4.6, 0}, {6.3625, 0}, 5 + 3 + 4 + 5, 1 + 2 + 2 + 1,
                    "TopLtFoot", 68},
        // Transfemoral, left; steps 2 to 5 by default: LR k + s/100, offset 2 cm at 100 s + k kg.
        FixtureCase{"binary_v4.KVB", true, {3.02, 0}, {3.03, 0}, {2.05 + 0.02 * 502, 0}, 2 + 0 + 1 + 1, 1,
                    "TopLtFoot", 68},
        // Transtibial, right; 80-sample steps 2 and 3, the swing past row 80 empty. Its
        // largest moment 14 Nm passes 10, so the band's level is 0.2 x 120 Nm: 820.
        FixtureCase{"binary_v5_earlier_swing.KVB", true, {13, 0}, {0, 0}, {13, 0}, 79 * 2, 39 * 2, "TopRtFoot", 820},
        // No step included.
        FixtureCase{"binary_v3.KVB", true, {0, 0}, {0, 0}, {0, 0}, 0, 0, "TopRtFoot", 931},
        // Moments to 210 Nm: the band's level is 0.2 x 52.5 Nm.
        FixtureCase{"binary_v2.KVB", true, {0, 0}, {0, 0}, {0, 0}, 0, 0, "TopRtFoot", 640},
        // Text: transtibial, right; step 1 of 2: LR k, offset -0.5 cm at 10 k kg.
        FixtureCase{"text_v4.XLS", false, {3, 0}, {0, 0}, {2.85, 0}, 2, 0, "TopRtFoot", 633},
        // 300 rows; steps 2 and 3: LR s + (k mod 10)/10.
        FixtureCase{"text_v4_earlier_swing.XLS", false, {3.9, 0}, {3.9, 0}, {3.9, 0}, 79 * 2, 39 * 2, "TopRtFoot",
                    633},
        // Transfemoral, left; step 2 of 3: LR 2 + k/10.
        FixtureCase{"text_v3_device.XLS", false, {2.3, 0}, {2.6, 0}, {2.3, 0}, 2, 2, "TopLtFoot", 68},
        // Transtibial, right; steps 2 to 4 of 5: LR s k. Moments to 16 Nm: the band's
        // level is 0.2 x 16 Nm.
        FixtureCase{"text_v2.XLS", false, {8, 0}, {16, 0}, {8, 0}, 3, 1, "TopRtFoot", 542},
        FixtureCase{"text_v3_file.XLS", false, {0, 0}, {0, 0}, {0, 0}, 0, 0, "TopLtFoot", 366},
        FixtureCase{"text_v1.XLS", false, {0, 0}, {0, 0}, {0, 0}, 0, 0, "TopLtFoot", 366}),
    [](const auto& info) {
        std::string n = info.param.file;
        for (char& ch : n)
            if (ch == '.')
                ch = '_';
        return n;
    });

} // namespace
