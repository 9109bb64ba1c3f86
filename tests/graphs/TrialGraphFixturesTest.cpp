// The axial, symmetry, balance and angle graphs of trials read from the record
// files of every version (binary and text, transtibial and transfemoral, left
// and right, pyramid up and down, steps excluded), drawn in metric and
// imperial units and in weight and percent, at the trial window's sizes and
// the records export's. The expected texts follow from the values
// tests/fixtures/records/make_fixtures.py writes into each file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingQueries.h"
#include "files/RecordFiles.h"
#include "graphs/AngleGraph.h"
#include "graphs/AxialGraph.h"
#include "graphs/BalanceGraph.h"
#include "graphs/SymmetryGraph.h"
#include "shell/SensorAngle.h"
#include "support/RecordFixture.h"

using namespace Graphs;
using namespace Drawing;
using namespace DrawingQueries;

namespace {

constexpr Rgb kBlue = 0x0000FF, kPurple = 0x7F007F, kRed = 0xFF0000;

struct FixtureCase {
    const char* file;
    bool binary;
    bool left;
    const char* kgOnLine1; // the weight tick of grid line 1 of the screen view: the body weight
    const char* lbOnLine1;
    const char* stance; // the symmetry values
    const char* swing;
    const char* angle;
    const char* pyramid;
    bool snapshot = true; // false: the file's standing values are all 0
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

const FixtureCase kCases[] = {
    {"binary_v2.KVB", true, false, "81", "179", "60", "40", "-1.5°", "DVTOPSMALL"},
    {"binary_v3.KVB", true, false, "81", "179", "60", "40", "-1.5°", "DVTOPSMALL"},
    {"binary_v4.KVB", true, true, "66", "144", "70", "30", "+0.0°", "DVBOTTOMSMALL"},
    {"binary_v5.KVB", true, false, "70", "154", "75", "25", "+2.5°", "DVTOPSMALL"},
    {"binary_v5_six_steps.KVB", true, true, "90", "198", "62", "38", "-3.0°", "DVBOTTOMSMALL"},
    {"binary_v5_earlier_swing.KVB", true, false, "75", "165", "67", "33", "+0.0°", "DVBOTTOMSMALL", false},
    {"text_v1.XLS", false, true, "72", "158", "55", "45", "+1.0°", "DVBOTTOMSMALL", false},
    {"text_v2.XLS", false, false, "70", "155", "67", "33", "+0.5°", "DVBOTTOMSMALL"},
    {"text_v3_device.XLS", false, true, "70", "154", "62", "38", "-1.2°", "DVBOTTOMSMALL"},
    {"text_v3_file.XLS", false, true, "70", "154", "0", "100", "+0.0°", "DVTOPSMALL"},
    {"text_v4.XLS", false, false, "70", "155", "60", "40", "+2.5°", "DVTOPSMALL"},
    {"text_v4_earlier_swing.XLS", false, false, "75", "165", "67", "33", "+0.0°", "DVBOTTOMSMALL", false},
};

class GraphsOfARecordFile : public ::testing::TestWithParam<FixtureCase> {
protected:
    // The record as a trial window reads it: the window's starting scales
    // first, raised by the reader to the trial's own.
    const cData& read()
    {
        const FixtureCase& c = GetParam();
        cData& rec = f.record();
        rec.MAXLRmax = 4;
        rec.MAXAPmax = 10;
        rec.MAXAXmax = 10;
        const std::string path = std::string(KAVREN_FIXTURES) + "/records/" + c.file;
        EXPECT_TRUE(c.binary ? readBinary(rec, path) : readtext(rec, path)) << c.file;
        return rec;
    }
    RecordFixture f;
};

} // namespace

TEST_P(GraphsOfARecordFile, AxialBarsOnTheSideOfTheAmputationInEachUnitAndMode)
{
    const FixtureCase& c = GetParam();
    const cData& rec = read();
    constexpr int W = 143, H = 333; // the Standing tab's graph at the design size
    for (Globals::myunits units : {Globals::myunits::metric, Globals::myunits::us}) {
        GraphSettings settings;
        settings.units = units;
        for (int mode : {0, 1}) {
            const DrawList list = axialGraphDrawing(rec, mode, settings, W, H);
            EXPECT_TRUE(clippedToSurface(list, W, H));
            const auto prosthesis = fills(list, kBlue);
            const auto opposite = fills(list, kPurple);
            // A bar of less than a pixel is not drawn (text_v2: 0.5 kg on the other leg).
            ASSERT_LE(prosthesis.size(), 1u);
            ASSERT_LE(opposite.size(), 1u);
            // Without a standing snapshot there is no weight to share out.
            ASSERT_EQ(prosthesis.empty() && opposite.empty(), !c.snapshot);
            int heights = 0;
            for (const FillRect& r : prosthesis) {
                EXPECT_EQ(r.x, c.left ? 47 : 95);
                heights += r.height;
            }
            for (const FillRect& r : opposite) {
                EXPECT_EQ(r.x, c.left ? 95 : 47);
                heights += r.height;
            }
            // Together the bars show the body weight, 0.8 of the height, less a
            // pixel of each bar and what the truncation takes.
            if (c.snapshot) {
                EXPECT_LE(heights, 0.8 * H);
                EXPECT_GE(heights, 0.8 * H - 4);
            }
            const auto line1 = list.all<Text>()[0];
            EXPECT_EQ(line1.y, H / 5 + 10);
            const std::string expect = mode == 1 ? "100%" : units == Globals::myunits::metric ? c.kgOnLine1 : c.lbOnLine1;
            EXPECT_EQ(line1.text, expect);
        }
    }
}

TEST_P(GraphsOfARecordFile, AxialExportMarksStepsTwoToFourWhateverTheirFlags)
{
    const cData& rec = read();
    ASSERT_GE(rec.StanceComplete, 1);
    const DrawList list = axialExportDrawing(rec, 0, GraphSettings{}, kAxialExportWidth, kAxialExportHeight);
    EXPECT_TRUE(clippedToSurface(list, kAxialExportWidth, kAxialExportHeight));
    std::vector<Rgb> markers;
    for (const FillRect& r : list.all<FillRect>())
        if (r.height == 3)
            markers.push_back(r.colour);
    EXPECT_EQ(markers, (std::vector<Rgb>{0x996633, 0xFF0000, 0x0000FF}));
    EXPECT_EQ(fills(list, 0x99CC99).size(), 1u);
}

TEST_P(GraphsOfARecordFile, SymmetryShowsTheMeanShares)
{
    const FixtureCase& c = GetParam();
    const cData& rec = read();
    const DrawList list = symmetryDrawing(rec, 131, 168);
    EXPECT_TRUE(clippedToSurface(list, 131, 168));
    std::vector<std::string> values;
    for (const Text& t : list.all<Text>())
        if (t.colour == kWhite)
            values.push_back(t.text);
    EXPECT_EQ(values, (std::vector<std::string>{c.stance, c.swing}));
    EXPECT_EQ(textsSaying(list, "Stance")[0].x, c.left ? 43 : 87);
}

TEST_P(GraphsOfARecordFile, BalanceMarkerFollowsTheStandingMomentsAndBiases)
{
    const FixtureCase& c = GetParam();
    const cData& rec = read();
    GraphSettings settings;
    const DrawList list = balanceDrawing(rec, settings, 429, 333, 400, 576);
    EXPECT_TRUE(clippedToSurface(list, 429, 333));
    EXPECT_EQ(list.all<Picture>().at(0).name, c.left ? "TopLtFoot" : "TopRtFoot");
    if (!c.snapshot) {
        // No snapshot, no point: not even with biases that would centre one.
        settings.latBias = rec.LRstanding;
        settings.antBias = rec.APstanding;
        for (const DrawList& l : {list, balanceDrawing(rec, settings, 429, 333, 400, 576)})
            for (const Ellipse& e : l.all<Ellipse>())
                EXPECT_NE(e.colour, kRed);
        return;
    }
    const auto at = [&](const DrawList& l) {
        for (const Ellipse& e : l.all<Ellipse>())
            if (e.colour == kRed)
                return Point{int(e.x), int(e.y)};
        ADD_FAILURE() << "no marker";
        return Point{};
    };
    // With biases equal to the standing moments the marker sits on the centre.
    settings.latBias = rec.LRstanding;
    settings.antBias = rec.APstanding;
    const Point centre = at(balanceDrawing(rec, settings, 429, 333, 400, 576));
    EXPECT_EQ(centre, (Point{204, 156}));
    // Without them: left of it for a lateral moment, above it for an anterior one.
    const Point marker = at(list);
    if (rec.LRstanding > 0) {
        EXPECT_LE(marker.x, centre.x);
    } else if (rec.LRstanding < 0) {
        EXPECT_GE(marker.x, centre.x);
    }
    if (rec.APstanding > 0) {
        EXPECT_LE(marker.y, centre.y);
    } else if (rec.APstanding < 0) {
        EXPECT_GE(marker.y, centre.y);
    }
}

TEST_P(GraphsOfARecordFile, AngleIndicatorShowsTheCorrectionOnItsOrientationsPicture)
{
    const FixtureCase& c = GetParam();
    const cData& rec = read();
    EXPECT_EQ(SensorAngle::text(rec.gAngleCorrection, "."), c.angle);
    for (int size : {82, 80}) {
        const DrawList list = angleGraphDrawing(rec, size, size, 64, 64);
        EXPECT_TRUE(clippedToSurface(list, size, size));
        EXPECT_EQ(list.all<Picture>().at(0).name, c.pyramid);
    }
}

INSTANTIATE_TEST_SUITE_P(RecordFiles, GraphsOfARecordFile, ::testing::ValuesIn(kCases));
