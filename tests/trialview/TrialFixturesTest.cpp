// Trials read from the record files of every version, as a trial window gets
// them: their steps and include flags, their average step and the extremes
// and scale of their anterior-posterior graph (records of version 2 carry no
// amputation level and read as transtibial). The expected numbers follow
// from how tests/fixtures/records/make_fixtures.py lays out each file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/RecordFiles.h"
#include "graphs/APCurves.h"
#include "graphs/cAPGraph.h"
#include "support/RecordFixture.h"
#include "trialview/AverageStep.h"
#include "trialview/StepList.h"
#include "trialview/TrialOpening.h"

namespace {

struct FixtureCase {
    const char* file;
    bool binary;
    std::vector<bool> checks;  // the step list's boxes, Average first
    Graphs::Extremes stance;   // without the offset correction
    Graphs::Extremes swing;
    std::array<int64_t, 2> averageCounts; // with the Average row checked
    double averageFirstSample;
    bool transfemoral;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

class TrialFromFile : public ::testing::TestWithParam<FixtureCase> {
protected:
    cData& read()
    {
        const FixtureCase& c = GetParam();
        cData& rec = f.record();
        const std::string path = std::string(KAVREN_FIXTURES) + "/records/" + c.file;
        const bool ok = c.binary ? readBinary(rec, path) : readtext(rec, path);
        EXPECT_TRUE(ok) << c.file;
        TrialOpening::takeStepCounts(rec); // as every opener does after a read
        return rec;
    }
    RecordFixture f;
};

TEST_P(TrialFromFile, ListsItsStepsWithTheirFlags)
{
    cData& rec = read();
    std::vector<bool> checks;
    for (const StepList::Row& r : StepList::rows(rec))
        checks.push_back(r.checked);
    EXPECT_EQ(checks, GetParam().checks);
}

TEST_P(TrialFromFile, GraphExtremesOfTheIncludedSteps)
{
    const cData& rec = read();
    EXPECT_EQ(Graphs::apExtremes(rec, false, false), GetParam().stance);
    EXPECT_EQ(Graphs::apExtremes(rec, true, false), GetParam().swing);
}

TEST_P(TrialFromFile, AverageOfTheIncludedSteps)
{
    cData& rec = read();
    rec.includestep[0] = true;
    calcAvgStep(rec);
    EXPECT_EQ(rec.dataIndex[0], GetParam().averageCounts);
    EXPECT_DOUBLE_EQ(rec.APstepdata[0][1], GetParam().averageFirstSample);
}

TEST_P(TrialFromFile, StanceScaleOfItsLevel)
{
    cData& rec = read();
    cAPGraph g;
    g.calcScale(234, false, rec, Graphs::GraphSettings{});
    if (GetParam().transfemoral)
        EXPECT_DOUBLE_EQ(g.range, 60);
    else
        EXPECT_GE(g.range, 10);
    EXPECT_TRUE(std::isfinite(g.scale));
}

INSTANTIATE_TEST_SUITE_P(
    Records, TrialFromFile,
    ::testing::Values(
        FixtureCase{"binary_v5.KVB", true, {false, true, false}, {0, -3}, {0, 0}, {3, 1}, -1, false},
        FixtureCase{"binary_v5_six_steps.KVB", true, {false, false, true, true, true, true, false}, {0, -56},
                    {0, -46}, {6, 3}, -36, true},
        FixtureCase{"binary_v4.KVB", true, {false, false, true, true, true, true, false}, {0, -3.02}, {0, -3.03},
                    {3, 2}, -1.035, true},
        FixtureCase{"binary_v3.KVB", true, {false, false, false}, {0, 0}, {0, 0}, {0, 0}, 0, true},
        FixtureCase{"binary_v2.KVB", true, {false, false, false}, {0, 0}, {0, 0}, {0, 0}, 0, false},
        FixtureCase{"text_v4.XLS", false, {false, true, false}, {0, -3}, {0, 0}, {3, 1}, -1, false},
        FixtureCase{"text_v3_device.XLS", false, {false, false, true, false}, {0, -6}, {0, -12}, {3, 3}, -2, true},
        FixtureCase{"text_v3_file.XLS", false, {false, false}, {0, 0}, {0, 0}, {0, 0}, 0, false},
        FixtureCase{"text_v2.XLS", false, {false, false, true, true, true, false}, {0, -8}, {0, -16}, {2, 2}, -3,
                    false},
        FixtureCase{"text_v1.XLS", false, {false, false, false}, {0, 0}, {0, 0}, {0, 0}, 0, false}),
    [](const auto& info) {
        std::string n = info.param.file;
        for (char& ch : n)
            if (ch == '.')
                ch = '_';
        return n;
    });

} // namespace
