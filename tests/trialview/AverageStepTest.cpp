// The average step: step 0 of a trial window's record as the sample-by-sample
// mean of the included recorded steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/RecordFixture.h"
#include "trialview/AverageStep.h"

namespace {

// step() fills sample slots 1 to 300 of one step and never slot 0, which the last test relies on.
class Average : public ::testing::Test {
protected:
    // Step s with `stance` and `swing` counts, its samples 1 to 300 all `v`.
    void step(int s, int64_t stance, int64_t swing, double v, bool included = true)
    {
        const auto st = static_cast<std::size_t>(s);
        rec.dataIndex[st] = {stance, swing};
        for (std::size_t k = 1; k <= 300; ++k) {
            rec.APstepdata[st][k] = v;
            // LR and AX take v/10 and 2v, so one mean checks all three channels: a mean of 40
            // gives 4 and 80.
            rec.LRstepdata[st][k] = v / 10;
            rec.AXstepdata[st][k] = v * 2;
        }
        rec.includestep[st] = included;
    }
    RecordFixture f;
    cData& rec = f.record();
};

TEST_F(Average, OneIncludedStepIsItsOwnAverage)
{
    rec.StanceComplete = 3;
    step(1, 30, 20, 1, false);
    step(2, 44, 33, 5);
    step(3, 50, 10, 9, false);
    rec.APstepdata[2][17] = -3.25;
    // Steps 1 and 3 are left out, so step 0 must match step 2 sample for sample, the changed
    // sample 17 included.
    calcAvgStep(rec);
    for (std::size_t k = 1; k <= 300; ++k) {
        EXPECT_EQ(rec.APstepdata[0][k], rec.APstepdata[2][k]) << k;
        EXPECT_EQ(rec.LRstepdata[0][k], rec.LRstepdata[2][k]) << k;
        EXPECT_EQ(rec.AXstepdata[0][k], rec.AXstepdata[2][k]) << k;
    }
    EXPECT_EQ(rec.dataIndex[0], (std::array<int64_t, 2>{44, 33}));
}

TEST_F(Average, TakesTheLargestStanceAndSwingCountsFromAnyIncludedStep)
{
    rec.StanceComplete = 2;
    step(1, 40, 30, 0);
    step(2, 50, 25, 0);
    rec.APstepdata[1][45] = 10; // in step 1's swing
    rec.APstepdata[2][45] = 20; // in step 2's stance
    calcAvgStep(rec);
    // Stance comes from step 2 (50) and swing from step 1 (30); sample 45 is averaged whatever its
    // phase: (10 + 20) / 2 = 15.
    EXPECT_EQ(rec.dataIndex[0], (std::array<int64_t, 2>{50, 30}));
    EXPECT_EQ(rec.APstepdata[0][45], 15);
}

TEST_F(Average, MeanOfThreeSteps)
{
    rec.StanceComplete = 3;
    step(1, 20, 10, 30);
    step(2, 20, 10, 40);
    step(3, 20, 10, 50);
    calcAvgStep(rec);
    EXPECT_EQ(rec.APstepdata[0][10], 40);
    EXPECT_EQ(rec.AXstepdata[0][10], 80);
    EXPECT_DOUBLE_EQ(rec.LRstepdata[0][10], 4);
}

TEST_F(Average, DefaultFlagsOfFiveStepsAverageTheMiddleThree)
{
    rec.StanceComplete = 5;
    for (int s = 1; s <= 5; ++s)
        step(s, 20, 10, 100.0 * s);
    rec.initincludelist();
    calcAvgStep(rec);
    EXPECT_EQ(rec.APstepdata[0][1], 300); // (200 + 300 + 400) / 3
}

TEST_F(Average, ComputingTwiceGivesTheSameStep)
{
    rec.StanceComplete = 2;
    step(1, 20, 10, 1.5);
    step(2, 30, 5, 2.25);
    // Step 0's own flag must not feed the last average into the next, or the second run would
    // differ.
    rec.includestep[0] = true;
    calcAvgStep(rec);
    const auto first = rec.APstepdata[0];
    const auto counts = rec.dataIndex[0];
    calcAvgStep(rec);
    EXPECT_EQ(rec.APstepdata[0], first);
    EXPECT_EQ(rec.dataIndex[0], counts);
}

TEST_F(Average, OnlyTheAverageIncludedLeavesAnEmptyStepOfZeros)
{
    rec.StanceComplete = 2;
    step(1, 20, 10, 7, false);
    step(2, 30, 5, 9, false);
    // A stale average with its flag set takes no part; with no step included the result is zeros
    // and zero counts, not a division by zero.
    step(0, 60, 60, 5); // what an earlier average left
    calcAvgStep(rec);
    for (std::size_t k = 1; k <= 300; ++k) {
        ASSERT_TRUE(std::isfinite(rec.APstepdata[0][k])) << k;
        EXPECT_EQ(rec.APstepdata[0][k], 0) << k;
    }
    EXPECT_EQ(rec.dataIndex[0], (std::array<int64_t, 2>{0, 0}));
}

TEST_F(Average, CountsStayInsideTheStepsSamples)
{
    rec.StanceComplete = 2;
    step(1, 200, 50, 1);
    step(2, 120, 150, 1);
    calcAvgStep(rec);
    // Stance 200 plus the largest swing, 150, would pass 300 samples, so the swing is cut to 100.
    EXPECT_EQ(rec.dataIndex[0][0], 200);
    EXPECT_EQ(rec.dataIndex[0][0] + rec.dataIndex[0][1], 300);
}

TEST_F(Average, StepsBeyondTheCompleteOnesTakeNoPart)
{
    rec.StanceComplete = 4;
    for (int s = 1; s <= 4; ++s)
        step(s, 20 + s, 10, 1);
    // Step 6 lies beyond StanceComplete = 4, so its flag and counts are ignored: 24 and 10 come
    // from step 4.
    step(6, 250, 40, 99); // a stale flag and counts of an earlier fill
    calcAvgStep(rec);
    EXPECT_EQ(rec.dataIndex[0], (std::array<int64_t, 2>{24, 10}));
    EXPECT_EQ(rec.APstepdata[0][1], 1);
}

TEST_F(Average, SampleZeroAndTheOtherArraysOfStepZeroStay)
{
    rec.StanceComplete = 1;
    step(1, 20, 10, 1);
    // Only slots 1 to 300 of AP, LR and AX in step 0 are written.
    rec.APstepdata[0][0] = 42;
    rec.GYROstepdata[0][5] = 0.5;
    rec.STANCEindex[0] = 77;
    calcAvgStep(rec);
    EXPECT_EQ(rec.APstepdata[0][0], 42);
    EXPECT_EQ(rec.GYROstepdata[0][5], 0.5);
    EXPECT_EQ(rec.STANCEindex[0], 77);
}

} // namespace
