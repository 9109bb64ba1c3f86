// The transfemoral model: step features, their means and the advice.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "analysis/AdviceString.h"
#include "analysis/AlignmentAnalysis.h"
#include "texts/LocalizationStrings.h"
#include "TrialFixture.h"
#include "analysis/cTFModel.h"

namespace {

using Side = Globals::amputationside;
namespace LS = LocalizationStrings;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = cTFModel::kMaximumStart;
constexpr double kMin = cTFModel::kMinimumStart;

const std::string kAdequate = "The measurements indicate that the prosthesis may be adequately aligned.";
const std::string kLow = "Too little weight to determine alignment.";

// A step of S stance samples whose AP is a constant `base`, with spikes that
// show which slots each search reads.
struct Spikes {
    int64_t stance;
    int ap10Slot;            // where AP10 must come from
    int firstHalfLast;       // last slot of the 2-to-50 % search
    int lateFirst, lateLast; // the 70-to-90 % search
};

class TFRanges : public ::testing::TestWithParam<Spikes> {};

TEST_P(TFRanges, EachSearchReadsItsOwnSlots)
{
    const Spikes c = GetParam();
    TrialFixture f;
    f.rec().StanceComplete = 3;
    f.rec().includestep = {false, false, true, false, false, false, false};
    const int S = static_cast<int>(c.stance);
    f.setStance(2, c.stance);
    f.fillAP(2, 0, cData::kLastColumn, 5);
    // Slot 1 and the swing are never searched.
    f.AP(2, 1) = 900;
    f.LR(2, 1) = 900;
    if (S < cData::kLastColumn) {
        f.AP(2, S + 1) = 800;
        f.LR(2, S + 1) = -800;
    }
    f.AP(2, c.ap10Slot) = 7;
    // The first-half minimum: its last slot counts, the next one does not.
    f.AP(2, c.firstHalfLast) = 3;
    f.AP(2, c.firstHalfLast + 1) = -60;
    // Late stance: inside at both ends, outside just beyond them.
    f.AP(2, c.lateFirst) = 1;
    f.AP(2, c.lateLast) = 2;
    f.AP(2, c.lateFirst - 1) = -70;
    f.AP(2, c.lateLast + 1) = -80;
    f.LR(2, S) = 4;
    f.LR(2, 2) = -6;

    cTFModel::Variables v;
    ASSERT_TRUE(cTFModel::mCalcMedianTF(f.rec(), v, f.host));
    ASSERT_EQ(v.analyzedStepcount, 1);
    EXPECT_EQ(v.AP10[1], 7);
    EXPECT_EQ(v.MinAP050[1], 3);
    EXPECT_EQ(v.minAP7090[1], 1);
    // The 10 % sample counts for MaxAP only when it is not slot 1.
    EXPECT_EQ(v.MaxAP[1], c.ap10Slot >= 2 ? 7 : 5);
    EXPECT_EQ(v.maxML[1], 4);
    EXPECT_EQ(v.MINML[1], -6);
    EXPECT_EQ(v.pctFactor, static_cast<double>(c.stance) / 100.0);
}

// 116 samples: 50 × 1.16 gives 57.99999999999999, so the first half ends at
// slot 57. 70 samples: 90 × 0.7 gives 62.99999999999999, so late stance ends
// at slot 62. 205 samples: 10 % is slot 20, the halves end at 102, and late
// stance runs from trunc(143.5) to 184.
INSTANTIATE_TEST_SUITE_P(Cases, TFRanges,
                         ::testing::Values(Spikes{100, 10, 50, 70, 90}, Spikes{116, 11, 57, 81, 104},
                                           Spikes{70, 7, 35, 49, 62},
                                           Spikes{205, 20, 102, 143, 184}, Spikes{15, 1, 7, 10, 13},
                                           Spikes{300, 30, 150, 210, 270}));

TEST(TFSteps, IncludedStepsFillElementsInStepOrderAndTheMeanIgnoresTheRest)
{
    TrialFixture f;
    f.rec().StanceComplete = 6;
    f.rec().includestep = {true, false, true, false, true, true, false};
    for (int s = 0; s <= 6; ++s) {
        f.setStance(s, 100);
        f.fillAP(s, 0, 100, 10.0 * s); // AP10, MaxAP and both minima: 10 × step
        f.fillLR(s, 0, 100, -1.0 * s);
    }
    cTFModel::Variables v;
    ASSERT_TRUE(cTFModel::mCalcMedianTF(f.rec(), v, f.host));
    ASSERT_TRUE(cTFModel::mAnalyzeMedianTF(f.rec(), v, f.host));
    EXPECT_EQ(v.analyzedStepcount, 3);
    EXPECT_EQ(v.AP10, (std::array<double, 7>{110.0 / 3, 20, 40, 50, 0, 0, 0}));
    // Elements 4 to 6 keep the start values: -100 for the maxima, +100 for
    // the minima.
    EXPECT_EQ(v.MaxAP, (std::array<double, 7>{110.0 / 3, 20, 40, 50, kMax, kMax, kMax}));
    EXPECT_EQ(v.MinAP050, (std::array<double, 7>{110.0 / 3, 20, 40, 50, kMin, kMin, kMin}));
    // The constant LR of steps 2, 4 and 5 is both the highest and the lowest.
    EXPECT_EQ(v.maxML, (std::array<double, 7>{-11.0 / 3, -2, -4, -5, kMax, kMax, kMax}));
    EXPECT_EQ(v.MINML, (std::array<double, 7>{-11.0 / 3, -2, -4, -5, kMin, kMin, kMin}));
}

TEST(TFSteps, MomentsBeyondTheStartValuesLeaveThem)
{
    // A maximum starts at kMaximumStart and a minimum at kMinimumStart, so a
    // moment that stays beyond them all through a search leaves them as they
    // are: AP above +100 and LR below -100 throughout.
    TrialFixture f;
    f.rec().StanceComplete = 3;
    f.rec().includestep = {false, false, true, false, false, false, false};
    f.setStance(2, 100);
    f.fillAP(2, 0, 100, 150);
    f.fillLR(2, 0, 100, -150);
    cTFModel::Variables v;
    ASSERT_TRUE(cTFModel::mCalcMedianTF(f.rec(), v, f.host));
    ASSERT_EQ(v.analyzedStepcount, 1);
    EXPECT_EQ(v.MaxAP[1], 150);
    EXPECT_EQ(v.MinAP050[1], kMin);
    EXPECT_EQ(v.minAP7090[1], kMin);
    EXPECT_EQ(v.maxML[1], kMax);
    EXPECT_EQ(v.MINML[1], -150);
}

TEST(TFSteps, NoIncludedStepLeavesEveryMeanAtZero)
{
    TrialFixture f;
    f.rec().StanceComplete = 6;
    f.rec().includestep = {true, false, false, false, false, false, false}; // only the average step
    f.setStance(0, 100);
    f.fillAP(0, 0, 100, 30);
    cTFModel::Variables v;
    ASSERT_TRUE(cTFModel::mCalcMedianTF(f.rec(), v, f.host));
    ASSERT_TRUE(cTFModel::mAnalyzeMedianTF(f.rec(), v, f.host));
    EXPECT_EQ(v.analyzedStepcount, 0);
    for (const auto* x : {&v.AP10, &v.MaxAP, &v.maxML, &v.MINML, &v.MinAP050, &v.minAP7090})
        EXPECT_EQ((*x)[0], 0);
}

TEST(TFSteps, RunningTheAnalysisAgainGivesTheSameMeans)
{
    TrialFixture f;
    f.rec().StanceComplete = 4;
    f.rec().initincludelist(); // steps 2 and 3
    for (int s = 2; s <= 3; ++s) {
        f.setStance(s, 100);
        f.fillAP(s, 1, 100, 3.0 * s);
    }
    cTFModel::Variables v;
    ASSERT_TRUE(cTFModel::mCalcMedianTF(f.rec(), v, f.host));
    ASSERT_TRUE(cTFModel::mAnalyzeMedianTF(f.rec(), v, f.host));
    const cTFModel::Variables once = v;
    ASSERT_TRUE(cTFModel::mAnalyzeMedianTF(f.rec(), v, f.host));
    EXPECT_EQ(v.AP10, once.AP10);
    EXPECT_EQ(v.MaxAP, once.MaxAP);
    EXPECT_EQ(v.AP10[0], 7.5);
    ASSERT_TRUE(cTFModel::mCalcMedianTF(f.rec(), v, f.host));
    ASSERT_TRUE(cTFModel::mAnalyzeMedianTF(f.rec(), v, f.host));
    EXPECT_EQ(v.AP10, once.AP10);
    EXPECT_EQ(v.minAP7090, once.minAP7090);
}

// Included steps that cannot be measured stay out of the means: a search that
// sees no sample would enter them with its start value (kMaximumStart or
// kMinimumStart) as if it were a moment.
struct SkipCase {
    const char* name;
    int64_t stanceComplete;
    int64_t stance3;
    double sample3;
};

class TFSkipped : public ::testing::TestWithParam<SkipCase> {};

TEST_P(TFSkipped, StepThreeDoesNotCount)
{
    const SkipCase c = GetParam();
    TrialFixture f;
    f.rec().StanceComplete = c.stanceComplete;
    f.rec().includestep = {false, false, true, true, false, false, false};
    f.setStance(2, 100);
    f.fillAP(2, 0, 100, 12);
    f.fillLR(2, 0, 100, -9);
    f.setStance(3, c.stance3);
    f.fillAP(3, 0, 100, c.sample3);
    f.fillLR(3, 0, 100, c.sample3);
    cTFModel::Variables v;
    ASSERT_TRUE(cTFModel::mCalcMedianTF(f.rec(), v, f.host));
    ASSERT_TRUE(cTFModel::mAnalyzeMedianTF(f.rec(), v, f.host));
    EXPECT_EQ(v.analyzedStepcount, 1);
    EXPECT_EQ(v.AP10[0], 12);
    EXPECT_EQ(v.MaxAP[0], 12);
    EXPECT_EQ(v.MinAP050[0], 12);
    EXPECT_EQ(v.minAP7090[0], 12);
    EXPECT_EQ(v.maxML[0], -9);
    EXPECT_EQ(v.MINML[0], -9);
    EXPECT_TRUE(f.host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TFSkipped,
                         ::testing::Values(SkipCase{"no_stance_samples", 4, 0, 40},
                                           SkipCase{"one_sample", 4, 1, 40},
                                           SkipCase{"two_samples_leave_the_first_half_empty", 4, 2, 40},
                                           SkipCase{"three_samples_leave_the_first_half_empty", 4, 3, 40},
                                           SkipCase{"beyond_the_recorded_steps", 2, 100, 40},
                                           SkipCase{"nan_sample", 4, 100, kNaN}),
                         [](const auto& info) { return std::string(info.param.name); });

// From four stance samples on, every search sees at least one sample, and the
// step counts, although its 10 % sample lies on slot 0 below ten samples.
// Here AP(n) = 10 + n and LR(n) = n from slot 0 on.
struct ShortCase {
    int64_t stance;
    double ap10, maxAP, maxML, minML, minAP050, minAP7090;
};

class TFShortStance : public ::testing::TestWithParam<ShortCase> {};

TEST_P(TFShortStance, CountsWithTheSamplesItHas)
{
    const ShortCase c = GetParam();
    TrialFixture f;
    f.rec().StanceComplete = 4;
    f.rec().includestep = {false, false, false, true, false, false, false};
    f.setStance(3, c.stance);
    for (int n = 0; n <= c.stance; ++n) {
        f.AP(3, n) = 10 + n;
        f.LR(3, n) = n;
    }
    cTFModel::Variables v;
    ASSERT_TRUE(cTFModel::mCalcMedianTF(f.rec(), v, f.host));
    ASSERT_EQ(v.analyzedStepcount, 1);
    EXPECT_EQ(v.AP10[1], c.ap10);
    EXPECT_EQ(v.MaxAP[1], c.maxAP);
    EXPECT_EQ(v.maxML[1], c.maxML);
    EXPECT_EQ(v.MINML[1], c.minML);
    EXPECT_EQ(v.MinAP050[1], c.minAP050);
    EXPECT_EQ(v.minAP7090[1], c.minAP7090);
}

// 4 samples: the first half is slot 2 alone (50 × 0.04 is 2), late stance
// slots 2 and 3. 9 samples: the first half 2 to 4, late stance trunc(6.3) = 6
// to 8.
INSTANTIATE_TEST_SUITE_P(Cases, TFShortStance,
                         ::testing::Values(ShortCase{4, 10, 14, 4, 2, 12, 12}, ShortCase{9, 10, 19, 9, 2, 12, 16}));

TEST(TFSteps, StanceCountOutsideTheStepArraysIsReportedAndStops)
{
    for (int64_t bad : {int64_t{301}, int64_t{-2}}) {
        TrialFixture f;
        f.rec().StanceComplete = 4;
        f.rec().initincludelist();
        f.setStance(2, 100);
        f.setStance(3, bad);
        cTFModel::Variables v;
        EXPECT_FALSE(cTFModel::mCalcMedianTF(f.rec(), v, f.host)) << bad;
        EXPECT_EQ(f.host.messages,
                  (std::vector<FakeHost::Message>{{"alert", 2, "Object out of bounds in alignment calculation."}}));
    }
}

// --- Advice from the means ---

struct Means {
    double maxML = 0, minML = 0, maxAP = 30, ap10 = 8, minAP050 = 9, minAP7090 = 2;
    Side side = Side::right;
    int64_t steps = 3;
};

std::string feedback(const Means& m)
{
    TrialFixture f;
    f.rec().ampside = m.side;
    cTFModel::Variables v;
    cTFModel::initTFVariables(v);
    v.analyzedStepcount = m.steps;
    v.maxML[0] = m.maxML;
    v.MINML[0] = m.minML;
    v.MaxAP[0] = m.maxAP;
    v.AP10[0] = m.ap10;
    v.MinAP050[0] = m.minAP050;
    v.minAP7090[0] = m.minAP7090;
    return cTFModel::mFeedbackMedianTF(f.rec(), v, f.host);
}

const std::string kMlLow = "Medial Lateral: " + kLow;
const std::string kMlLateral = "Medial Lateral: Foot is too Lateral.";
const std::string kMlMedial = "Medial Lateral: Foot is too Medial.";
const std::string kMlAdequate = "Medial Lateral: " + kAdequate;

struct MlCase {
    double maxML, minML;
    Side side;
    std::string text;
};

class TFMedialLateral : public ::testing::TestWithParam<MlCase> {};

TEST_P(TFMedialLateral, Verdict)
{
    const MlCase c = GetParam();
    Means m;
    m.maxML = c.maxML;
    m.minML = c.minML;
    m.side = c.side;
    const Analysis::AdviceRow row = Analysis::parseAdvice(feedback(m)).medialLateral;
    EXPECT_EQ(row.text, c.text);
    EXPECT_EQ(row.flag, c.text == kMlAdequate ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TFMedialLateral,
    ::testing::Values(MlCase{4.9, 0, Side::right, kMlLow}, MlCase{3, -1.99, Side::right, kMlLow},
                      MlCase{3, -2, Side::right, kMlAdequate}, // exactly 5 is enough load
                      MlCase{10, -3, Side::right, kMlAdequate}, MlCase{10.5, -3, Side::right, kMlLateral},
                      MlCase{10.5, -3, Side::left, kMlAdequate}, MlCase{3, -10.5, Side::left, kMlLateral},
                      MlCase{3, -10.5, Side::right, kMlAdequate}, MlCase{12, -45, Side::right, kMlLateral},
                      MlCase{45, -12, Side::left, kMlLateral}, MlCase{45, -5, Side::left, kMlMedial},
                      MlCase{40, -5, Side::left, kMlAdequate}, MlCase{8, -45, Side::right, kMlMedial},
                      MlCase{8, -40, Side::right, kMlAdequate}, MlCase{45, -45, static_cast<Side>(2), kMlAdequate},
                      MlCase{1, -1, static_cast<Side>(2), kMlLow}));

const std::string kApLow = "Anterior Posterior: " + kLow;
const std::string kApBrim = "Anterior Posterior: The socket is causing excessive proximal anterior brim pressure."
                            "Knee alignment may be too stable for efficient initiation of swing phase.\n";
const std::string kApAdequate = "Anterior Posterior: " + kAdequate;

struct ApCase {
    double maxAP, ap10;
    std::string text;
};

class TFAnteriorPosterior : public ::testing::TestWithParam<ApCase> {};

TEST_P(TFAnteriorPosterior, Verdict)
{
    Means m;
    m.maxAP = GetParam().maxAP;
    m.ap10 = GetParam().ap10;
    const Analysis::AdviceRow row = Analysis::parseAdvice(feedback(m)).anteriorPosterior;
    EXPECT_EQ(row.text, GetParam().text);
    EXPECT_EQ(row.flag, GetParam().text == kApAdequate ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TFAnteriorPosterior,
                         ::testing::Values(ApCase{5.9, 30, kApLow}, ApCase{6, 8, kApAdequate},
                                           ApCase{50, 20, kApAdequate}, ApCase{50, 20.5, kApBrim},
                                           ApCase{50.5, 20, kApBrim}, ApCase{5.9, 25, kApLow}));

const std::string kKneeFlexion =
    "Knee: \"The knee has a flexion moment in early stance. The patient could be unstable if the knee does not have "
    "properly adjusted stance flexion control feature, but is beneficial if the knee is stable.\n";
const std::string kKneeMinimal = "Knee: The knee has minimal stance stability. You can increase the stability of the "
                                 "knee by translating the socket anteriorly with respect to the knee.\n";
const std::string kKneeTooStable =
    "Knee: The knee is requiring excessive flexion moment to initiate swing phase at the end of stance. You can "
    "decrease the stability of the knee by translating the socket posteriorly with respect to the knee.\n";
const std::string kKneeAdequate = "Knee: " + kAdequate + "\n";

struct KneeCase {
    double minAP050, minAP7090;
    int64_t steps;
    std::string text;
};

class TFKnee : public ::testing::TestWithParam<KneeCase> {};

TEST_P(TFKnee, Verdict)
{
    Means m;
    m.minAP050 = GetParam().minAP050;
    m.minAP7090 = GetParam().minAP7090;
    m.steps = GetParam().steps;
    const Analysis::AdviceRow row = Analysis::parseAdvice(feedback(m)).third;
    EXPECT_EQ(row.text, GetParam().text);
    EXPECT_EQ(row.flag, GetParam().text == kKneeAdequate ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TFKnee,
                         ::testing::Values(KneeCase{-0.1, 50, 3, kKneeFlexion}, KneeCase{0, 2, 3, kKneeMinimal},
                                           KneeCase{5.9, 2, 3, kKneeMinimal}, KneeCase{6, 6, 3, kKneeAdequate},
                                           KneeCase{6, 6.5, 3, kKneeTooStable},
                                           KneeCase{0, 0, 0, "Knee: " + kLow + "\n"}));

TEST(TFFeedback, NoAnalysedStepJudgesNothing)
{
    const Means m{0, 0, 0, 0, 0, 0, Side::right, 0};
    EXPECT_EQ(feedback(m), "0~" + kApLow + "~0~" + kMlLow + "~0~Knee: " + kLow + "\n");
}

// --- Whole trials ---

// A right prosthesis with three recorded steps; the default include flags
// analyse step 2 alone. Step 2 has 15 stance samples (pctFactor 0.15):
//   AP(1..15) = 8, 9, 9, 9, 9, 9, 9, 30, 30, 2, 2, 2, 2, 20, 20;
//   LR(2) = 12, LR(3) = -3, else 0.
// 10 % is slot 1 (AP10 8); the first half runs 2 to 7 (MinAP050 9); late
// stance trunc(10.5) = 10 to 13 (minAP7090 2); MaxAP 30, maxML 12, MINML -3.
// ML: 12 + 3 = 15 is load enough, and 12 > 10 on the right: too lateral.
// AP: 30 >= 6, 8 <= 20 and 30 <= 50: adequate. Knee: 9 and 2: adequate.
class TFGoldenTrial : public ::testing::Test {
protected:
    void SetUp() override
    {
        cData& r = f.rec();
        r.amplevel = Globals::amputationlevel::transfemoral;
        r.ampside = Side::right;
        r.StanceComplete = 3;
        r.initincludelist();
        f.setStance(2, 15);
        const double ap[] = {8, 9, 9, 9, 9, 9, 9, 30, 30, 2, 2, 2, 2, 20, 20};
        for (int n = 1; n <= 15; ++n)
            f.AP(2, n) = ap[n - 1];
        f.LR(2, 2) = 12;
        f.LR(2, 3) = -3;
        // The swing after the stance, and steps 1 and 3, are not read.
        f.fillAP(2, 16, 40, -50);
        f.fillLR(2, 16, 40, 60);
        for (int s : {1, 3}) {
            f.setStance(s, 100);
            f.fillAP(s, 1, 100, 70);
            f.fillLR(s, 1, 100, -70);
        }
    }
    std::string run() { return Analysis::analyzeAlignment(f.rec(), f.host).advice; }
    TrialFixture f;
};

const std::string kKneeAdequateText = "Knee: " + kAdequate + "\n";

TEST_F(TFGoldenTrial, WholeAdviceString)
{
    const Analysis::AlignmentAnalysis a = Analysis::analyzeAlignment(f.rec(), f.host);
    EXPECT_EQ(a.advice, "1~Anterior Posterior: " + kAdequate + "~0~Medial Lateral: Foot is too Lateral.~1~" +
                            kKneeAdequateText);
    EXPECT_EQ(a.model, Analysis::Model::transfemoral);
    EXPECT_TRUE(a.completed);
    EXPECT_FALSE(a.zeroCrossing.has_value());
    EXPECT_EQ(a.transfemoral.analyzedStepcount, 1);
    EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(TFGoldenTrial, AveragingAndStrictnessTogether)
{
    // Step 1 joins as a copy of step 2 with LR(2) = 8: maxML averages to
    // (12 + 8) / 2 = 10, which is not above 10, so the ML field is adequate.
    f.copyStep(2, 1);
    f.LR(1, 2) = 8;
    f.rec().includestep[1] = true;
    EXPECT_EQ(run(), "1~Anterior Posterior: " + kAdequate + "~1~Medial Lateral: " + kAdequate + "~1~" +
                         kKneeAdequateText);
}

TEST_F(TFGoldenTrial, LeftSideTooMedialWithBrimPressureAndEarlyFlexion)
{
    // Left side: MINML -3 is not below -10; maxML 45 > 40: too medial.
    // AP(1) = 8 moves to 25 (AP10 > 20: brim pressure); AP(4) = -2 in the
    // first half: MinAP050 -2, flexion moment in early stance.
    f.rec().ampside = Side::left;
    f.LR(2, 2) = 45;
    f.AP(2, 1) = 25;
    f.AP(2, 4) = -2;
    EXPECT_EQ(run(), "0~" + kApBrim + "~0~Medial Lateral: Foot is too Medial.~0~" + kKneeFlexion);
}

TEST_F(TFGoldenTrial, LateStanceTooStable)
{
    // Late stance 10 to 13 all at 7: minAP7090 7 > 6.
    f.fillAP(2, 10, 13, 7);
    EXPECT_EQ(Analysis::parseAdvice(run()).third, (Analysis::AdviceRow{0, kKneeTooStable}));
}

TEST_F(TFGoldenTrial, AStepTooShortToMeasureJudgesNothing)
{
    // Three stance samples leave the first-half search without a sample.
    f.setStance(2, 3);
    EXPECT_EQ(run(), "0~" + kApLow + "~0~" + kMlLow + "~0~Knee: " + kLow + "\n");
}

TEST_F(TFGoldenTrial, BodyWeightPlaysNoPart)
{
    const std::string golden = run();
    for (double w : {0.0, kNaN}) {
        f.rec().bodywt = w;
        EXPECT_EQ(run(), golden);
    }
}

} // namespace
