// The transtibial model's step features and its regressions and medians.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "TrialFixture.h"
#include "analysis/cTTModel.h"

namespace {

using Side = Globals::amputationside;
// Values that are not finite numbers, fed in as samples, peaks and steepness to check that such
// steps are marked or rejected instead of reaching the results.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A record whose steps 2 to 4 hold ramps: AP(n) = n and LR(n) = n over the
// stance, so that every point feature names the slot it was read from.
class RampTrial : public ::testing::Test {
protected:
    // Sets the step's stance count, then writes n into AP and LR slots 1 to S; slot 0 is left as
    // it is, so a feature read from slot k equals k.
    void ramp(int step, int64_t S)
    {
        f.setStance(step, S);
        for (int n = 1; n <= S; ++n) {
            f.AP(step, n) = n;
            f.LR(step, n) = n;
        }
    }
    TrialFixture f;
    cTTModel::Variables v;
};

// Expected slots for 30, 40 and 60 % of a stance: stance × percent / 100, truncated; for 116
// samples 34.8, 46.4 and 69.6 give 34, 46 and 69.
struct SlotCase {
    int64_t stance;
    int slot30, slot40, slot60;
};

class TTSlots : public RampTrial, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(TTSlots, PointFeaturesComeFromTruncatedPercentSlots)
{
    const SlotCase c = GetParam();
    // With StanceComplete 5 the model measures steps 2 to 4, as the check on measured for each of
    // them shows; the step_not_recorded case below sets 2 and leaves step 3 unmeasured.
    f.rec().StanceComplete = 5;
    // The right side keeps the medial-lateral features unsigned; TTSide checks the other sides.
    f.rec().ampside = Side::right;
    for (int s = 2; s <= 4; ++s)
        ramp(s, c.stance);
    // Beyond the stance the samples belong to the swing; put something there
    // that would show if it were read.
    for (int n = static_cast<int>(c.stance) + 1; n <= cData::kLastColumn; ++n)
        f.AP(3, n) = -500;

    // mCalcMedian returns true once it has filled v; ASSERT stops the case if it fails, so no
    // expectation reads a half-filled v.
    ASSERT_TRUE(cTTModel::mCalcMedian(f.rec(), v, f.host));
    for (int s = 2; s <= 4; ++s) {
        EXPECT_EQ(v.ML30[s], c.slot30) << "step " << s;
        EXPECT_EQ(v.AP40[s], c.slot40);
        EXPECT_EQ(v.AP60[s], c.slot60);
        // The ramp peaks at n = S, so MaxAP equals the stance; the -500 written into step 3's
        // swing would show up here if the swing were read.
        EXPECT_EQ(v.MaxAP[s], static_cast<double>(c.stance));
        // The first half ends at stance / 2 in integer division: 205 gives 102, and a one-sample
        // stance gives 0, the value of slot 0.
        EXPECT_EQ(v.maxML050[s], static_cast<double>(c.stance / 2));
        // The mean of 1 to S is (S + 1) / 2; for 100 samples it is 50.5.
        EXPECT_EQ(v.meanML[s], (static_cast<double>(c.stance) + 1) / 2);
        // A ramp never drops below 0, so MinAP stays 0 and no zero crossing is searched.
        EXPECT_EQ(v.MinAP[s], 0);
        EXPECT_EQ(v.APZeroCross[s], 0);
        EXPECT_TRUE(v.measured[s]);
    }
    // pctFactor is samples per percent: 205 samples give 2.05.
    EXPECT_EQ(v.pctFactor, static_cast<double>(c.stance) / 100.0);
    // A valid stance raises no alert on the host.
    EXPECT_TRUE(f.host.messages.empty());
}

// 60 % of 205 samples is slot 122: 60 × 2.05 gives 122.99999999999999.
// Stances of 1 to 3 samples read slot 0 for their early percentages (0.0 in
// this record) and still give finite features: they are measured.
INSTANTIATE_TEST_SUITE_P(Cases, TTSlots,
                         ::testing::Values(SlotCase{100, 30, 40, 60}, SlotCase{205, 61, 82, 122},
                                           SlotCase{116, 34, 46, 69}, SlotCase{300, 90, 120, 180},
                                           SlotCase{4, 1, 1, 2}, SlotCase{3, 0, 1, 1}, SlotCase{2, 0, 0, 1},
                                           SlotCase{1, 0, 0, 0}));

TEST_F(RampTrial, SlopeDividesOnlyTheEarlierSampleAndReadsOnePastTheRange)
{
    f.rec().StanceComplete = 5;
    for (int s = 2; s <= 4; ++s)
        f.setStance(s, 200); // pctFactor 2: the range is slots 80 to 120
    // Step 2: AP60 - AP40 / 0.2 = 5 - 2 / 0.2 = -5, not (5 - 2) / 0.2 = 15.
    f.AP(2, 80) = 2;
    f.AP(2, 120) = 5;
    // Step 3: at n = 100, 10 - 3 / (1 / 2) = 4; (10 - 3) × 2 would be 14.
    f.AP(3, 100) = 3;
    f.AP(3, 101) = 10;
    // Step 4: n = 120 reads slot 121 (50 - 0 × 2 = 50); slot 122 is not read
    // (a loop running one further would find 200 - 50 × 2 = 100).
    f.AP(4, 121) = 50;
    f.AP(4, 122) = 200;

    ASSERT_TRUE(cTTModel::mCalcMedian(f.rec(), v, f.host));
    EXPECT_EQ(v.APSLP4060[2], -5);
    EXPECT_EQ(v.MaxAPSLP4060[2], 5);        // n = 119: 5 - 0 × 2
    // APSteep is MaxAPSLP4060 over APSLP4060: 5 / -5 = -1.
    EXPECT_EQ(v.APSteep[2], 5.0 / -5.0);
    // At n = 99 the slope is 3 - 0 × 2 = 3, and at n = 101 it is 0 - 10 × 2 = -20, so the maximum
    // is the 4 at n = 100.
    EXPECT_EQ(v.MaxAPSLP4060[3], 4);
    EXPECT_EQ(v.MaxAPSLP4060[4], 50);
}

TEST_F(RampTrial, EarliestMinimumStartsTheZeroCrossingSearch)
{
    f.rec().StanceComplete = 5;
    f.setStance(2, 20); // pctFactor 0.2; first half 1 to 10
    f.fillAP(2, 1, 20, -1);
    // Two equal minima at slots 3 and 7: the earliest, 3, becomes MinAPCnt. The search from there
    // finds AP ≥ 0 at slot 4, giving 4 / 0.2 = 20 %; a search from slot 7 would run on to slot 15
    // and give 75 %.
    f.AP(2, 3) = -3;
    f.AP(2, 7) = -3;
    f.AP(2, 4) = 1;
    f.AP(2, 15) = 2;
    // Step 3: AP stays below 0 to the end of the stance.
    f.setStance(3, 20);
    f.fillAP(3, 1, 20, -2);
    f.AP(3, 21) = 5; // the swing, not the stance
    // Step 4: AP never drops below 0.
    f.setStance(4, 20);
    f.fillAP(4, 1, 20, 3);

    ASSERT_TRUE(cTTModel::mCalcMedian(f.rec(), v, f.host));
    EXPECT_EQ(v.MinAP[2], -3);
    EXPECT_EQ(v.MinAPCnt[2], 3);
    EXPECT_EQ(v.APZeroCross[2], 4 / 0.2);
    EXPECT_EQ(v.MaxAP[2], 2);
    EXPECT_EQ(v.MinAP[3], -2);
    EXPECT_EQ(v.MinAPCnt[3], 1);
    // Only the stance is searched, so the 5 in slot 21 gives no crossing and the feature stays 0.
    EXPECT_EQ(v.APZeroCross[3], 0);
    // MinAP reports 0, not 3, when AP never drops below 0.
    EXPECT_EQ(v.MinAP[4], 0);
    EXPECT_EQ(v.MinAPCnt[4], 0);
    EXPECT_EQ(v.APZeroCross[4], 0);
    EXPECT_EQ(v.MaxAP[4], 3);
}

// The side of the record and the sign the medial-lateral features are expected to take on it.
struct SideCase {
    Side side;
    double sign;
};

class TTSide : public RampTrial, public ::testing::WithParamInterface<SideCase> {};

TEST_P(TTSide, SignsOnlyTheMedialLateralFeatures)
{
    f.rec().StanceComplete = 5;
    f.rec().ampside = GetParam().side;
    const double sign = GetParam().sign;
    f.setStance(2, 100);
    f.fillLR(2, 1, 100, 2);
    f.LR(2, 10) = -3;
    f.fillAP(2, 1, 100, 4);
    f.AP(2, 5) = -1;

    ASSERT_TRUE(cTTModel::mCalcMedian(f.rec(), v, f.host));
    EXPECT_EQ(v.ML30[2], sign * 2);
    EXPECT_EQ(v.meanML[2], sign * (99 * 2 - 3) / 100.0 + 0.0);
    // The left side negates LR, so the 2s become -2 and the -3 becomes 3, which swaps the minimum
    // and the maximum; sign 0 zeroes both.
    EXPECT_EQ(v.minML050[2], sign > 0 ? -3 : (sign < 0 ? -2 : 0));
    EXPECT_EQ(v.maxML050[2], sign > 0 ? 2 : (sign < 0 ? 3 : 0));
    // AP features ignore the side: the minimum -1 at slot 5 and the next sample ≥ 0 at slot 6 give
    // APZeroCross 6, since pctFactor is 1.
    EXPECT_EQ(v.MinAP[2], -1);
    EXPECT_EQ(v.MaxAP[2], 4);
    EXPECT_EQ(v.APZeroCross[2], 6);
}

// Side value 2 is neither right nor left and gives unsigned-by-zero medial-lateral features.
INSTANTIATE_TEST_SUITE_P(Sides, TTSide,
                         ::testing::Values(SideCase{Side::right, 1}, SideCase{Side::left, -1},
                                           SideCase{static_cast<Side>(2), 0}));

// Compares every per-step feature, the measured flags and the three result arrays; the caller
// checks pctFactor and the movie name itself.
void expectSameFeatures(const cTTModel::Variables& a, const cTTModel::Variables& b)
{
    EXPECT_EQ(a.ML30, b.ML30);
    EXPECT_EQ(a.AP40, b.AP40);
    EXPECT_EQ(a.AP60, b.AP60);
    EXPECT_EQ(a.APSLP4060, b.APSLP4060);
    EXPECT_EQ(a.meanML, b.meanML);
    EXPECT_EQ(a.minML050, b.minML050);
    EXPECT_EQ(a.maxML050, b.maxML050);
    EXPECT_EQ(a.MinAP, b.MinAP);
    EXPECT_EQ(a.MinAPCnt, b.MinAPCnt);
    EXPECT_EQ(a.MaxAP, b.MaxAP);
    EXPECT_EQ(a.APZeroCross, b.APZeroCross);
    EXPECT_EQ(a.MaxAPSLP4060, b.MaxAPSLP4060);
    EXPECT_EQ(a.APSteep, b.APSteep);
    EXPECT_EQ(a.measured, b.measured);
    EXPECT_EQ(a.lrAResults, b.lrAResults);
    EXPECT_EQ(a.apAResults, b.apAResults);
    EXPECT_EQ(a.apTResults, b.apTResults);
}

// Trial a leaves negative AP and LR on steps 2 to 4. Trial b, run on the same Variables after a,
// must match b run on fresh Variables, so each call has to clear what the previous trial left.
TEST(TTReset, ASecondTrialKeepsNothingOfTheFirst)
{
    TrialFixture a;
    a.rec().StanceComplete = 5;
    a.rec().ampside = Side::right;
    for (int s = 2; s <= 4; ++s) {
        a.setStance(s, 100);
        a.fillAP(s, 1, 100, -7);
        a.fillAP(s, 60, 100, 9);
        a.fillLR(s, 1, 100, -4);
        a.rec().AXmax[static_cast<std::size_t>(s)] = 50;
    }
    TrialFixture b;
    b.rec().StanceComplete = 5;
    b.setStance(3, 80);
    b.fillAP(3, 1, 80, 2);
    b.rec().AXmax[3] = 50;

    // shared sees trial a and then trial b; alone sees only trial b.
    cTTModel::Variables shared, alone;
    shared.apvideoName = "walk";
    ASSERT_TRUE(cTTModel::mCalcMedian(a.rec(), shared, a.host));
    ASSERT_TRUE(cTTModel::mAnalyzeMedian(a.rec(), shared, a.host));
    ASSERT_TRUE(cTTModel::mCalcMedian(b.rec(), shared, b.host));
    ASSERT_TRUE(cTTModel::mAnalyzeMedian(b.rec(), shared, b.host));
    ASSERT_TRUE(cTTModel::mCalcMedian(b.rec(), alone, b.host));
    ASSERT_TRUE(cTTModel::mAnalyzeMedian(b.rec(), alone, b.host));
    expectSameFeatures(shared, alone);
    EXPECT_EQ(shared.pctFactor, alone.pctFactor);
    EXPECT_EQ(shared.apvideoName, "walk"); // the reset leaves the movie name alone
}

// Steps the model cannot measure keep the zeros of the reset and are marked:
// a stance without samples (its mean ML would be 0 / 0), another trial's
// leftovers, and samples that are not finite numbers.
struct UnmeasuredCase {
    // Names the case in the test's output.
    const char* name;
    int64_t stanceComplete;
    int64_t stance3;
    double sample3; // written over step 3's stance
};

class TTUnmeasured : public ::testing::TestWithParam<UnmeasuredCase> {};

TEST_P(TTUnmeasured, StepThreeIsNotMeasured)
{
    const UnmeasuredCase c = GetParam();
    TrialFixture f;
    f.rec().StanceComplete = c.stanceComplete;
    f.rec().ampside = Side::right;
    for (int s = 2; s <= 4; ++s) {
        f.setStance(s, 100);
        // Slots 0 to 101 are filled, so a read of slot 0 or one past the 100-sample stance still
        // finds finite values in the measured steps.
        f.fillAP(s, 0, 101, -5);
        f.fillLR(s, 0, 101, 3);
    }
    // Only step 3 gets the case's stance count and sample value; steps 2 and 4 stay measurable.
    f.setStance(3, c.stance3);
    f.fillAP(3, 0, 100, c.sample3);
    f.fillLR(3, 0, 100, c.sample3);
    f.AP(3, 40) = 1; // one finite sample even in the NaN case

    cTTModel::Variables v;
    ASSERT_TRUE(cTTModel::mCalcMedian(f.rec(), v, f.host));
    EXPECT_TRUE(v.measured[2]);
    EXPECT_FALSE(v.measured[3]);
    // Every floating feature of step 3 keeps the 0 of the reset.
    for (auto* feature : {&v.ML30, &v.AP40, &v.AP60, &v.APSLP4060, &v.meanML, &v.minML050, &v.maxML050, &v.MinAP,
                          &v.MaxAP, &v.APZeroCross, &v.MaxAPSLP4060, &v.APSteep})
        EXPECT_EQ((*feature)[3], 0);
    EXPECT_EQ(v.MinAPCnt[3], 0);
    EXPECT_TRUE(f.host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TTUnmeasured,
                         ::testing::Values(UnmeasuredCase{"no_stance_samples", 5, 0, -6},
                                           UnmeasuredCase{"step_not_recorded", 2, 100, -6},
                                           UnmeasuredCase{"nan_sample", 5, 100, kNaN},
                                           UnmeasuredCase{"infinite_sample", 5, 100, -kInf}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TTBounds, StanceCountOutsideTheStepArraysIsReportedAndStops)
{
    // 301 is one past the largest stance measured above, -1 is negative and 2^40 is far outside;
    // each must be refused.
    for (int64_t bad : {int64_t{301}, int64_t{-1}, int64_t{1} << 40}) {
        TrialFixture f;
        f.rec().StanceComplete = 5;
        f.setStance(2, 100);
        f.setStance(3, bad);
        f.setStance(4, 100);
        cTTModel::Variables v;
        EXPECT_FALSE(cTTModel::mCalcMedian(f.rec(), v, f.host)) << bad;
        // Exactly one alert for the bad step, and mCalcMedian returns false without going on.
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0], (FakeHost::Message{"alert", 2, "Object out of bounds in alignment calculation."}));
    }
}

TEST(TTBounds, AFullStepReadsNoFurtherThanItsColumns)
{
    TrialFixture f;
    f.rec().StanceComplete = 4;
    for (int s = 2; s <= 4; ++s) {
        // The stance uses every column; the crossing is at the last one, kLastColumn samples over
        // kLastColumn / 100 per percent, which gives 100 %.
        f.setStance(s, cData::kLastColumn);
        f.fillAP(s, 1, cData::kLastColumn, -1);
        f.AP(s, cData::kLastColumn) = 1;
    }
    cTTModel::Variables v;
    ASSERT_TRUE(cTTModel::mCalcMedian(f.rec(), v, f.host));
    EXPECT_EQ(v.APZeroCross[2], 100);
}

// --- Regressions and medians ---

// Features set by hand on measured steps 2 to 4; all other features 0.
class TTRegression : public ::testing::Test {
protected:
    // All three steps are measured, with a peak of 60, above the accepted minimum of 8; each case
    // changes only what it tests.
    void SetUp() override
    {
        for (int s = 2; s <= 4; ++s) {
            v.measured[static_cast<std::size_t>(s)] = true;
            f.rec().AXmax[static_cast<std::size_t>(s)] = 60;
        }
    }
    void analyze() { ASSERT_TRUE(cTTModel::mAnalyzeMedian(f.rec(), v, f.host)); }
    TrialFixture f;
    cTTModel::Variables v;
};

// With every feature 0 the regressions give their constants: -4 for ML angle, 4 for AP angle and 1
// for AP translation. A peak of exactly 8 still counts.
TEST_F(TTRegression, AllZeroFeaturesGiveTheInterceptsAndAPeakOfEightIsAccepted)
{
    f.rec().AXmax[3] = 8;
    analyze();
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(v.lrAResults[r], -4);
        EXPECT_EQ(v.apAResults[r], 4);
        EXPECT_EQ(v.apTResults[r], 1);
    }
}

TEST_F(TTRegression, WorkedMedialLateralResult)
{
    for (int s = 2; s <= 4; ++s) {
        v.minML050[s] = -2;
        v.ML30[s] = 1;
        v.maxML050[s] = 3;
        v.meanML[s] = 0.5;
    }
    analyze();
    // All three steps are equal, so the median element 1 is that step's value.
    EXPECT_NEAR(v.lrAResults[1], -5.060058, 1e-12);
}

TEST_F(TTRegression, EachResultSortsOnItsOwnAndElementOneIsTheMedian)
{
    // Step 2: ML -5.060058, AP translation 1 - 0.06317 × 20.
    v.minML050[2] = -2;
    v.ML30[2] = 1;
    v.maxML050[2] = 3;
    v.meanML[2] = 0.5;
    v.MinAP[2] = -20;
    // Step 3: all zero: ML -4, AP translation 1.
    // Step 4: ML -4 - 0.25699, AP translation 1 - 0.06317 × 4, AP angle 4 - 0.084 × -40.
    v.maxML050[4] = 1;
    v.MinAP[4] = -4;
    v.APSLP4060[4] = -40;
    analyze();
    // Each array is sorted on its own: step 4 is second in ML angle and AP translation but last in
    // AP angle (4 + 0.084 × 40 = 7.36).
    EXPECT_NEAR(v.lrAResults[0], -5.060058, 1e-12);
    EXPECT_NEAR(v.lrAResults[1], -4.25699, 1e-12);
    EXPECT_EQ(v.lrAResults[2], -4);
    EXPECT_NEAR(v.apTResults[0], -0.2634, 1e-12);
    EXPECT_NEAR(v.apTResults[1], 0.74732, 1e-12);
    EXPECT_EQ(v.apTResults[2], 1);
    EXPECT_EQ(v.apAResults[0], 4);
    EXPECT_EQ(v.apAResults[1], 4);
    EXPECT_NEAR(v.apAResults[2], 7.36, 1e-12);
}

struct RejectCase {
    const char* name;
    double ax2, ax3, ax4;
    bool measured3;
    double steep3;
    int rejected;        // how many rejections lead the sorted ML angle and AP translation
    int rejectedApAngle; // how many lead the sorted AP angle
};

class TTRejection : public TTRegression, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(TTRejection, RejectedStepsSortFirst)
{
    const RejectCase c = GetParam();
    f.rec().AXmax[2] = c.ax2;
    f.rec().AXmax[3] = c.ax3;
    f.rec().AXmax[4] = c.ax4;
    v.measured[3] = c.measured3;
    v.APSteep[3] = c.steep3;
    v.maxML050[2] = 1; // step 2: ML -4.25699; steps 3 and 4: -4
    analyze();
    // Pairs each result array with the number of kRejected entries expected at its start.
    const std::pair<const std::array<double, 3>*, int> arrays[] = {
        {&v.lrAResults, c.rejected}, {&v.apTResults, c.rejected}, {&v.apAResults, c.rejectedApAngle}};
    for (const auto& [results, rejected] : arrays) {
        for (int r = 0; r < 3; ++r) {
            // kRejected sorts below every regression result, so rejected steps fill the first
            // positions.
            if (r < rejected)
                EXPECT_EQ((*results)[r], cTTModel::kRejected) << r;
            else
                EXPECT_NE((*results)[r], cTTModel::kRejected) << r;
            // kRejected is itself finite, so no entry of a result array is ever NaN or infinite
            // here.
            EXPECT_TRUE(std::isfinite((*results)[r]));
        }
    }
    EXPECT_TRUE(f.host.messages.empty());
}

// A steepness that is not a finite number leaves the step's ML angle and AP
// translation in their medians; only its AP angle counts as rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, TTRejection,
    ::testing::Values(RejectCase{"none", 60, 60, 60, true, 0, 0, 0},
                      RejectCase{"peak_just_below_eight", 60, 7.99, 60, true, 0, 1, 1},
                      RejectCase{"two_light_steps", 5, 60, 5, true, 0, 2, 2},
                      RejectCase{"all_light", 0, 0, 0, true, 0, 3, 3},
                      RejectCase{"peak_not_a_number", 60, kNaN, 60, true, 0, 1, 1},
                      RejectCase{"not_measured", 60, 60, 60, false, 0, 1, 1},
                      RejectCase{"infinite_steepness", 60, 60, 60, true, kInf, 0, 1},
                      RejectCase{"minus_infinite_steepness", 60, 60, 60, true, -kInf, 0, 1},
                      RejectCase{"steepness_not_a_number", 60, 60, 60, true, kNaN, 0, 1},
                      RejectCase{"light_step_beside_a_steepness_not_a_number", 60, 60, 5, true, kNaN, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A peak of 7.99 rejects step 3, so its -4 leaves the median; kRejected goes first and the median
// becomes step 2's -4.25699, the smaller of the other two.
TEST_F(TTRegression, OneRejectedStepLeavesTheSmallerOfTheOthers)
{
    f.rec().AXmax[3] = 7.99;
    v.maxML050[2] = 1; // -4.25699
    analyze();
    EXPECT_EQ(v.lrAResults[0], cTTModel::kRejected);
    EXPECT_NEAR(v.lrAResults[1], -4.25699, 1e-12);
    EXPECT_EQ(v.lrAResults[2], -4);
}

// Zero crossings for steps 2 to 4, and the whole array expected after analysis.
struct CrossingCase {
    double z2, z3, z4;
    std::array<double, 5> sorted;
};

class TTZeroCrossing : public TTRegression, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(TTZeroCrossing, ElementThreeIsTheMiddleStep)
{
    const CrossingCase c = GetParam();
    // Slots 0 and 1 are not steps and stay 0; mAnalyzeMedian sorts slots 2 to 4 in place, so slot
    // 3 holds the middle value.
    v.APZeroCross = {0, 0, c.z2, c.z3, c.z4};
    analyze();
    EXPECT_EQ(v.APZeroCross, c.sorted);
}

INSTANTIATE_TEST_SUITE_P(Cases, TTZeroCrossing,
                         ::testing::Values(CrossingCase{35, 0, 40, {0, 0, 0, 35, 40}},
                                           CrossingCase{35, 38, 41, {0, 0, 35, 38, 41}},
                                           CrossingCase{41, 35, 38, {0, 0, 35, 38, 41}}));

} // namespace
