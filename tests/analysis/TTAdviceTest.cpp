// The transtibial advice: each plane's verdicts from the medians, and whole
// trials worked through all three steps of the model, compared byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AdviceString.h"
#include "analysis/AlignmentAnalysis.h"
#include "texts/LocalizationStrings.h"
#include "TrialFixture.h"
#include "analysis/cTTModel.h"

namespace {

using Side = Globals::amputationside;
namespace LS = LocalizationStrings;

const std::string kAdequate = "The measurements indicate that the prosthesis may be adequately aligned.";
const std::string kLow = "Too little weight to determine alignment.";
const std::string kApAdequate = "Anterior Posterior: " + kAdequate;
const std::string kMlAdequate = "Medial Lateral: " + kAdequate;
const std::string kFootAdequate = "Plantar-Dorsiflexion: " + kAdequate + "\n";

// Medians and step-3 values set by hand, as the first two steps would leave
// them with three measured steps.
struct Medians {
    double lrA = 0, apA = 4, apT = 0;
    double minAP3 = 0, maxAP3 = 0;
    double z = 35;
    double h = 30;
};

std::string feedback(const Medians& m, FakeHost* hostOut = nullptr)
{
    TrialFixture f;
    f.rec().sensorHt = m.h;
    cTTModel::Variables v;
    v.measured = {false, false, true, true, true};
    v.lrAResults = {cTTModel::kRejected, m.lrA, 100};
    v.apAResults = {cTTModel::kRejected, m.apA, 100};
    v.apTResults = {cTTModel::kRejected, m.apT, 100};
    v.MinAP[3] = m.minAP3;
    v.MaxAP[3] = m.maxAP3;
    v.APZeroCross = {0, 0, 20, m.z, 60};
    std::string s = cTTModel::mFeedbackMedian(f.rec(), v, f.host);
    if (hostOut)
        *hostOut = f.host;
    return s;
}

struct PlaneCase {
    const char* name;
    Medians m;
    std::string expected; // the field of the plane in question
};

class TTMedialLateral : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(TTMedialLateral, Text)
{
    const PlaneCase& c = GetParam();
    const Analysis::ParsedAdvice p = Analysis::parseAdvice(feedback(c.m));
    EXPECT_EQ(p.medialLateral.text, c.expected);
    EXPECT_EQ(p.medialLateral.flag, c.expected == kMlAdequate ? 1 : 0);
}

Medians ml(double lrA, double h = 30)
{
    Medians m;
    m.lrA = lrA;
    m.h = h;
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TTMedialLateral,
    ::testing::Values(
        PlaneCase{"too_medial", ml(1.5, 10),
                  "Medial Lateral: Foot is too Medial.\n"
                  "Loosen Medial Kavren screw 1/2  turns . Then tighten Lateral screw . \n"
                  "OR translate the foot Lateral 3mm . \n"},
        PlaneCase{"too_lateral_turns_capped_at_two", ml(-6, 30),
                  "Medial Lateral: Foot is too Lateral.\n"
                  "Loosen Lateral Kavren screw 2   turns . Then tighten Medial screw . \n"
                  "OR translate the foot Medial 8mm . \n"},
        PlaneCase{"minus_5000_is_still_an_adjustment", ml(cTTModel::kRejectedBelow, 30),
                  "Medial Lateral: Foot is too Lateral.\n"
                  "Loosen Lateral Kavren screw 2   turns . Then tighten Medial screw . \n"
                  "OR translate the foot Medial 96mm . \n"},
        PlaneCase{"upper_bound_included", ml(0.625, 30),
                  "Medial Lateral: Foot is too Medial.\n"
                  "Loosen Medial Kavren screw 1/4  turns . Then tighten Lateral screw . \n"
                  "OR translate the foot Lateral 3mm . \n"},
        PlaneCase{"lower_bound_included", ml(-0.625, 30),
                  "Medial Lateral: Foot is too Lateral.\n"
                  "Loosen Lateral Kavren screw 1/4  turns . Then tighten Medial screw . \n"
                  "OR translate the foot Medial 3mm . \n"},
        PlaneCase{"zero_height_translates_nothing", ml(1.5, 0),
                  "Medial Lateral: Foot is too Medial.\n"
                  "Loosen Medial Kavren screw 1/2  turns . Then tighten Lateral screw . \n"
                  "OR translate the foot Lateral 2mm . \n"},
        PlaneCase{"just_inside_upper", ml(0.6249), kMlAdequate},
        PlaneCase{"just_inside_lower", ml(-0.6249), kMlAdequate},
        PlaneCase{"rejected_median", ml(cTTModel::kRejected), "Medial Lateral: " + kLow},
        PlaneCase{"just_below_minus_5000", ml(std::nextafter(cTTModel::kRejectedBelow, -INFINITY)),
                  "Medial Lateral: " + kLow}),
    [](const auto& info) { return std::string(info.param.name); });

class TTAnteriorPosterior : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(TTAnteriorPosterior, Text)
{
    const PlaneCase& c = GetParam();
    const Analysis::ParsedAdvice p = Analysis::parseAdvice(feedback(c.m));
    EXPECT_EQ(p.anteriorPosterior.text, c.expected);
    EXPECT_EQ(p.anteriorPosterior.flag, c.expected == kApAdequate ? 1 : 0);
}

Medians ap(double apT, double h = 30, double minAP3 = 0, double maxAP3 = 0, double apA = 4)
{
    Medians m;
    m.apT = apT;
    m.h = h;
    m.minAP3 = minAP3;
    m.maxAP3 = maxAP3;
    m.apA = apA;
    return m;
}

const std::string kPosteriorHint =
    "Anterior Posterior: Foot is too Posterior.\nTranslate anteriorly if possible.";

INSTANTIATE_TEST_SUITE_P(
    Cases, TTAnteriorPosterior,
    ::testing::Values(
        PlaneCase{"too_anterior_with_translation", ap(1, 10),
                  "Anterior Posterior: Foot is too Anterior.\n"
                  "Loosen Anterior Kavren screw 1/2  turns . Then tighten Posterior screw .\n"
                  "OR translate the foot Posterior 4mm ."},
        PlaneCase{"too_posterior_without_translation", ap(-0.8, 30),
                  "Anterior Posterior: Foot is too Posterior.\n"
                  "Loosen Posterior Kavren screw 1/4  turns . Then tighten Anterior screw ."},
        PlaneCase{"upper_bound_included", ap(0.625, 30),
                  "Anterior Posterior: Foot is too Anterior.\n"
                  "Loosen Anterior Kavren screw 1/4  turns . Then tighten Posterior screw .\n"
                  "OR translate the foot Posterior 3mm ."},
        PlaneCase{"lower_bound_included", ap(-0.625, 30),
                  "Anterior Posterior: Foot is too Posterior.\n"
                  "Loosen Posterior Kavren screw 1/4  turns . Then tighten Anterior screw ."},
        PlaneCase{"zero_height_is_ninety_degrees", ap(1, 0),
                  "Anterior Posterior: Foot is too Anterior.\n"
                  "Loosen Anterior Kavren screw 2   turns . Then tighten Posterior screw .\n"
                  "OR translate the foot Posterior 4mm ."},
        PlaneCase{"zero_height_negative", ap(-1, 0),
                  "Anterior Posterior: Foot is too Posterior.\n"
                  "Loosen Posterior Kavren screw 2   turns . Then tighten Anterior screw ."},
        PlaneCase{"just_inside", ap(0.6249), kApAdequate},
        PlaneCase{"posterior_hint", ap(0.2, 30, -4, 10), kPosteriorHint},
        PlaneCase{"no_hint_below_the_share", ap(0.2, 30, -4, 12), kApAdequate},
        PlaneCase{"no_hint_without_a_negative_minimum", ap(0.2, 30, 0, -5), kApAdequate},
        PlaneCase{"rejected_median", ap(1, 30, -4, 10, cTTModel::kRejected), "Anterior Posterior: " + kLow},
        PlaneCase{"just_below_minus_5000", ap(1, 30, -4, 10, std::nextafter(cTTModel::kRejectedBelow, -INFINITY)),
                  "Anterior Posterior: " + kLow},
        PlaneCase{"minus_5000_is_still_weighed", ap(0.2, 30, -4, 12, cTTModel::kRejectedBelow), kApAdequate}),
    [](const auto& info) { return std::string(info.param.name); });

struct FootCase {
    double z;
    int64_t flag;
    std::string text;
};

class TTFoot : public ::testing::TestWithParam<FootCase> {};

TEST_P(TTFoot, Verdict)
{
    Medians m;
    m.z = GetParam().z;
    const Analysis::ParsedAdvice p = Analysis::parseAdvice(feedback(m));
    EXPECT_EQ(p.third, (Analysis::AdviceRow{GetParam().flag, GetParam().text}));
}

const std::string kPlantar = "Plantar-Dorsiflexion: Foot is too Plantarflexed.\n";
const std::string kDorsi = "Plantar-Dorsiflexion: Foot is too Dorsiflexed.\n";

INSTANTIATE_TEST_SUITE_P(Cases, TTFoot,
                         ::testing::Values(FootCase{30.9, 0, kPlantar}, FootCase{31, 1, kFootAdequate},
                                           FootCase{43, 1, kFootAdequate}, FootCase{43.1, 0, kDorsi},
                                           FootCase{0, 0, kPlantar}));

TEST(TTFeedback, JoinsApMlFootInThatOrder)
{
    EXPECT_EQ(feedback(ml(1.5, 10)),
              "1~" + kApAdequate +
                  "~0~Medial Lateral: Foot is too Medial.\n"
                  "Loosen Medial Kavren screw 1/2  turns . Then tighten Lateral screw . \n"
                  "OR translate the foot Lateral 3mm . \n~1~" +
                  kFootAdequate);
}

const FakeHost::Message kHeightRefused{"alert", 2,
                                       "Sensor height must be positive. Correct it in the set-up and analyse again."};

TEST(TTFeedback, MedialLateralAdviceTakesTheMagnitudeOfANegativeHeight)
{
    FakeHost host;
    EXPECT_EQ(feedback(ml(1.5, -10), &host), feedback(ml(1.5, 10)));
    EXPECT_EQ(feedback(ml(-6, -30), &host), feedback(ml(-6, 30)));
    EXPECT_TRUE(host.messages.empty());
}

TEST(TTFeedback, AHeightThatWouldTurnOrSpoilTheScrewAdviceRefusesIt)
{
    // A negative height would turn the AP advice the other way round; one
    // that is not a finite number would print nonsense in either plane.
    struct Case {
        Medians m;
        const char* what;
    };
    for (const Case& c : {Case{ap(1, -10), "AP, negative"}, Case{ap(-0.8, -30), "AP, negative, apT < 0"},
                          Case{ap(1, std::nan("")), "AP, NaN"}, Case{ap(1, INFINITY), "AP, infinite"},
                          Case{ml(1.5, std::nan("")), "ML, NaN"}, Case{ml(1.5, -INFINITY), "ML, infinite"}}) {
        FakeHost host;
        EXPECT_EQ(feedback(c.m, &host), "") << c.what;
        EXPECT_EQ(host.messages, std::vector<FakeHost::Message>{kHeightRefused}) << c.what;
    }
    // Without a screw adjustment the height is not read.
    for (double h : {-1.0, std::nan("")}) {
        FakeHost host;
        EXPECT_NE(feedback(ml(0.1, h), &host), "") << h;
        EXPECT_NE(feedback(ap(0.1, h), &host), "") << h;
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST(TTFeedback, AHeightOfMinusZeroIsAHeightOfZero)
{
    // 10 x -0 is -0, and dividing by it would give the AP angle the opposite
    // sign from a height of 0.
    FakeHost host;
    EXPECT_EQ(feedback(ap(1, -0.0), &host), feedback(ap(1, 0)));
    EXPECT_EQ(feedback(ap(-1, -0.0), &host), feedback(ap(-1, 0)));
    EXPECT_TRUE(host.messages.empty());
}

// Every text that is empty or a blank in English takes its own place: a
// translation that fills them shows each where it belongs.
class MarkedTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto t = std::make_shared<LS::Translations>();
        for (const char* key :
             {"AnteriorStr1", "AnteriorStr2", "AnteriorStr3", "PosteriorStr1", "PosteriorStr2", "PosteriorStr3",
              "MedialStr1", "MedialStr2", "MedialStr3", "LateralStr1", "LateralStr2", "LateralStr3", "isTooStr2",
              "LoosenStr1", "TightenStr1", "translateStr1", "noSpaceStr"})
            t->set("xx", LS::keyOf(key), std::string("<") + key + ">");
        t->setPreferredLanguages({"xx"});
        previous_ = LS::installTranslations(t);
    }
    void TearDown() override { LS::installTranslations(previous_); }

private:
    std::shared_ptr<const LS::Translations> previous_;
};

TEST_F(MarkedTexts, MedialLateralAdjustment)
{
    const Analysis::ParsedAdvice p = Analysis::parseAdvice(feedback(ml(1.5, 10)));
    EXPECT_EQ(p.medialLateral.text,
              "Medial Lateral: Foot<noSpaceStr>is too<noSpaceStr>Medial<MedialStr1><isTooStr2>.\n"
              "Loosen<noSpaceStr>Medial<MedialStr2> Kavren screw<noSpaceStr>1/2 <noSpaceStr>turns<LoosenStr1>."
              "<noSpaceStr>Then<noSpaceStr>tighten<noSpaceStr>Lateral<LateralStr2><noSpaceStr>screw<TightenStr1>."
              "<noSpaceStr>\n"
              "OR<noSpaceStr>translate<noSpaceStr>the foot<noSpaceStr>Lateral<LateralStr3><noSpaceStr>3mm"
              "<translateStr1>.<noSpaceStr>\n");
    const Analysis::ParsedAdvice q = Analysis::parseAdvice(feedback(ml(-1.5, 10)));
    EXPECT_NE(q.medialLateral.text.find("Lateral<LateralStr1><isTooStr2>.\nLoosen<noSpaceStr>Lateral<LateralStr2>"),
              std::string::npos);
    EXPECT_NE(q.medialLateral.text.find("tighten<noSpaceStr>Medial<MedialStr2>"), std::string::npos);
    EXPECT_NE(q.medialLateral.text.find("foot<noSpaceStr>Medial<MedialStr3>"), std::string::npos);
}

TEST_F(MarkedTexts, AnteriorPosteriorAdjustmentAndHints)
{
    const Analysis::ParsedAdvice p = Analysis::parseAdvice(feedback(ap(1, 10)));
    // After "Loosen" stands a fixed blank, not the translated one.
    EXPECT_EQ(p.anteriorPosterior.text,
              "Anterior Posterior: Foot<noSpaceStr>is too<noSpaceStr>Anterior<AnteriorStr1><isTooStr2>.\n"
              "Loosen Anterior<AnteriorStr2> Kavren screw<noSpaceStr>1/2 <noSpaceStr>turns<LoosenStr1>."
              "<noSpaceStr>Then<noSpaceStr>tighten<noSpaceStr>Posterior<PosteriorStr2><noSpaceStr>screw"
              "<TightenStr1>.\n"
              "OR<noSpaceStr>translate<noSpaceStr>the foot<noSpaceStr>Posterior<PosteriorStr3><noSpaceStr>4mm"
              "<translateStr1>.");
    const Analysis::ParsedAdvice q = Analysis::parseAdvice(feedback(ap(-1, 10)));
    EXPECT_NE(q.anteriorPosterior.text.find("Posterior<PosteriorStr1><isTooStr2>.\nLoosen Posterior<PosteriorStr2>"),
              std::string::npos);
    EXPECT_NE(q.anteriorPosterior.text.find("tighten<noSpaceStr>Anterior<AnteriorStr2>"), std::string::npos);
    const Analysis::ParsedAdvice hint = Analysis::parseAdvice(feedback(ap(0, 30, -4, 10)));
    EXPECT_EQ(hint.anteriorPosterior.text, "Anterior Posterior: Foot<noSpaceStr>is too<noSpaceStr>Posterior"
                                           "<PosteriorStr1><isTooStr2>.\nTranslate anteriorly if possible.");
    Medians m;
    m.z = 0;
    EXPECT_EQ(Analysis::parseAdvice(feedback(m)).third.text,
              "Plantar-Dorsiflexion: Foot<noSpaceStr>is too<noSpaceStr>Plantarflexed<isTooStr2>.\n");
}

// --- Whole trials ---

// A right prosthesis, sensor at 30 cm, five recorded steps. Steps 2 to 4 have
// 100 stance samples (a slot is a percent) and a peak of 60 kg:
//   ML (all three): LR(1) = -2, LR(2) = 3, LR(30) = 1, LR(51..98) = 1, else 0,
//     so minML050 -2, maxML050 3, ML30 1, meanML 0.5 and lrA -5.060058;
//   AP of steps 2 and 4: AP(1) = -20, AP(2..39) = -1, AP(40..100) = 10,
//     so MinAP -20, zero crossing 40, APSLP4060 10 - 10 / 0.2 = -40,
//     MaxAPSLP4060 0, APSteep -0, apA 7.36, apT 1 - 1.2634 = -0.2634;
//   AP of step 3: AP(1) = -4, AP(2..34) = -1, AP(35..100) = 10,
//     so MinAP -4, MaxAP 10, zero crossing 35, apT 0.74732.
// Medians: lrA -5.060058 (a screw adjustment: 1.992 turns, written "1 3/4 ";
// 2 + |30 × atan(-0.0883 rad) × 2| = 7.285 mm, written "7"); apT -0.2634 is
// inside ±0.625, and step 3's |MinAP| 4 > 0.35 × 10, so the posterior hint;
// zero crossings sorted 0, 0, 35, 40, 40, so z = 40 and the foot is adequate.
class TTGoldenTrial : public ::testing::Test {
protected:
    void SetUp() override
    {
        cData& r = f.rec();
        r.amplevel = Globals::amputationlevel::transtibial;
        r.ampside = Side::right;
        r.sensorHt = 30;
        r.StanceComplete = 5;
        for (int s = 2; s <= 4; ++s) {
            f.setStance(s, 100);
            r.AXmax[static_cast<std::size_t>(s)] = 60;
            f.LR(s, 1) = -2;
            f.LR(s, 2) = 3;
            f.LR(s, 30) = 1;
            f.fillLR(s, 51, 98, 1);
        }
        for (int s : {2, 4}) {
            f.AP(s, 1) = -20;
            f.fillAP(s, 2, 39, -1);
            f.fillAP(s, 40, 100, 10);
        }
        f.AP(3, 1) = -4;
        f.fillAP(3, 2, 34, -1);
        f.fillAP(3, 35, 100, 10);
        // Steps 1 and 5 are not read: anything in them must not show.
        for (int s : {1, 5}) {
            f.setStance(s, 90);
            f.fillAP(s, 1, 90, -80);
            f.fillLR(s, 1, 90, 70);
            r.AXmax[static_cast<std::size_t>(s)] = 3;
        }
        // A swing after each stance, which the model must not read either.
        for (int s = 2; s <= 4; ++s) {
            f.fillAP(s, 101, 160, -30);
            f.fillLR(s, 101, 160, 40);
        }
    }

    Analysis::AlignmentAnalysis run() { return Analysis::analyzeAlignment(f.rec(), f.host); }

    TrialFixture f;
};

const std::string kGoldenMl = "Medial Lateral: Foot is too Lateral.\n"
                              "Loosen Lateral Kavren screw 1 3/4  turns . Then tighten Medial screw . \n"
                              "OR translate the foot Medial 7mm . \n";
const std::string kGolden = "0~" + kPosteriorHint + "~0~" + kGoldenMl + "~1~" + kFootAdequate;

TEST_F(TTGoldenTrial, WholeAdviceString)
{
    const Analysis::AlignmentAnalysis a = run();
    EXPECT_EQ(a.advice, kGolden);
    EXPECT_TRUE(a.completed);
    EXPECT_EQ(a.model, Analysis::Model::transtibial);
    ASSERT_TRUE(a.zeroCrossing.has_value());
    EXPECT_EQ(*a.zeroCrossing, 40);
    EXPECT_EQ(a.rows.medialLateral, (Analysis::AdviceRow{0, kGoldenMl}));
    EXPECT_EQ(a.rows.third.symbol(), Analysis::AdviceSymbol::ok);
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(Analysis::analyzeTrial(f.rec()), kGolden);
}

TEST_F(TTGoldenTrial, LeftSideWithMirroredMomentsGivesTheSameAdvice)
{
    f.rec().ampside = Side::left;
    for (int s = 1; s <= 5; ++s)
        for (int n = 0; n <= cData::kLastColumn; ++n)
            f.LR(s, n) = -f.LR(s, n);
    EXPECT_EQ(run().advice, kGolden);
}

TEST_F(TTGoldenTrial, IncludeFlagsPlayNoPart)
{
    f.rec().includestep = {true, true, false, false, false, true, true};
    EXPECT_EQ(run().advice, kGolden);
}

TEST_F(TTGoldenTrial, BodyWeightPlaysNoPart)
{
    for (double w : {0.0, -5.0, std::nan("")}) {
        f.rec().bodywt = w;
        EXPECT_EQ(run().advice, kGolden) << w;
    }
}

TEST_F(TTGoldenTrial, OneLightStepLeavesTheAdviceOfTheOtherTwo)
{
    f.rec().AXmax[3] = 7.99;
    EXPECT_EQ(run().advice, kGolden);
}

TEST_F(TTGoldenTrial, FourRecordedStepsAreEnough)
{
    f.rec().StanceComplete = 4;
    EXPECT_EQ(run().advice, kGolden);
}

TEST_F(TTGoldenTrial, TwoLightStepsGiveTooLittleWeightButStillJudgeTheFoot)
{
    f.rec().AXmax[2] = 5;
    f.rec().AXmax[3] = 5;
    EXPECT_EQ(run().advice, "0~Anterior Posterior: " + kLow + "~0~Medial Lateral: " + kLow + "~1~" + kFootAdequate);
}

TEST_F(TTGoldenTrial, AStepNotRecordedCountsAsRejected)
{
    // Step 4 is left over from an earlier trial: the record holds three steps.
    // Steps 2 and 3 give the same medians; the zero crossings 0, 0, 0, 35, 40
    // put z at 35, still adequate.
    f.rec().StanceComplete = 3;
    const Analysis::AlignmentAnalysis a = run();
    EXPECT_EQ(a.advice, kGolden);
    EXPECT_EQ(*a.zeroCrossing, 35);
}

TEST_F(TTGoldenTrial, FewerThanTwoMeasuredStepsJudgeNothing)
{
    const std::string refused = "0~Anterior Posterior: " + kLow + "~0~Medial Lateral: " + kLow +
                                "~0~Plantar-Dorsiflexion: " + kLow + "\n";
    f.rec().StanceComplete = 2;
    EXPECT_EQ(run().advice, refused);
    f.rec().StanceComplete = 5;
    f.setStance(2, 0);
    f.setStance(4, 0);
    EXPECT_EQ(run().advice, refused);
    for (int s = 1; s <= 6; ++s)
        f.setStance(s, 0);
    f.rec().StanceComplete = 0;
    EXPECT_EQ(run().advice, refused);
    EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(TTGoldenTrial, AStanceBeyondTheStepArraysGivesNoAdvice)
{
    f.setStance(4, 400);
    const Analysis::AlignmentAnalysis a = run();
    EXPECT_EQ(a.advice, "");
    EXPECT_FALSE(a.completed);
    EXPECT_FALSE(a.zeroCrossing.has_value());
    EXPECT_EQ(a.rows, Analysis::ParsedAdvice{});
    EXPECT_EQ(f.host.messages,
              (std::vector<FakeHost::Message>{{"alert", 2, "Object out of bounds in alignment calculation."}}));
}

TEST_F(TTGoldenTrial, AFlatAnteriorPosteriorSlopeKeepsTheStepsOtherResults)
{
    // Step 3's AP at 60 % is exactly five times its AP at 40 % (0.5 and 0.1,
    // as a text record stores them), so APSLP4060 = 0.5 - 0.1 / 0.2 is 0 and
    // APSteep, and with it that step's AP angle result, is infinite. The
    // other two results of the step are sound numbers and count.
    // ML, all samples of the stance alike: 0 in step 2 (lrA -4), -1 in step 3
    // (lrA -4 + 0.73891 = -3.26109), -2 in step 4 (lrA -2.52218). The median
    // is step 3's: 1.284 turns, written "1 1/4 "; 2 + |30 x atan(-0.0569 rad)
    // x 2| = 5.41 mm, written "5". Without step 3 it would be step 2's -4:
    // "1 1/2 " and "6mm".
    for (int s = 2; s <= 4; ++s)
        f.fillLR(s, 0, cData::kLastColumn, 0);
    f.fillLR(3, 1, 100, -1);
    f.fillLR(4, 1, 100, -2);
    f.AP(3, 40) = 0.1;
    f.AP(3, 60) = 0.5;

    const Analysis::AlignmentAnalysis a = run();
    EXPECT_EQ(a.transtibial.APSLP4060[3], 0);
    EXPECT_EQ(a.transtibial.APSteep[3], INFINITY);
    EXPECT_NEAR(a.transtibial.lrAResults[1], -3.26109, 1e-12);
    const std::string ml = "Medial Lateral: Foot is too Lateral.\n"
                           "Loosen Lateral Kavren screw 1 1/4  turns . Then tighten Medial screw . \n"
                           "OR translate the foot Medial 5mm . \n";
    EXPECT_EQ(a.advice, "0~" + kPosteriorHint + "~0~" + ml + "~1~" + kFootAdequate);
    EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(TTGoldenTrial, PosteriorAdjustmentAndDorsiflexedFoot)
{
    // AP of steps 2 and 4: AP(1) = -30, AP(2..49) = -1, AP(50..100) = 10, so
    // MinAP -30, apT 1 - 1.8951 = -0.8951, zero crossing 50. Step 3: AP(1) =
    // -40, AP(2..59) = -1, AP(60..100) = 10, so apT -1.5268, crossing 60.
    // Median apT -0.8951: theta = -atan(2 × -0.8951 / 300) in degrees = 0.3419,
    // so the foot is too posterior; turns 0.1346, written "1/4 "; apT < 0, so
    // no translation. Zero crossings 0, 0, 50, 50, 60: z = 50, dorsiflexed.
    for (int s = 2; s <= 4; ++s) {
        f.fillAP(s, 1, 100, 10);
        f.AP(s, 1) = s == 3 ? -40 : -30;
        f.fillAP(s, 2, s == 3 ? 59 : 49, -1);
    }
    const std::string expected = "0~Anterior Posterior: Foot is too Posterior.\n"
                                 "Loosen Posterior Kavren screw 1/4  turns . Then tighten Anterior screw .~0~" +
                                 kGoldenMl + "~0~Plantar-Dorsiflexion: Foot is too Dorsiflexed.\n";
    EXPECT_EQ(run().advice, expected);
}

TEST_F(TTGoldenTrial, AdequateInAllThreePlanes)
{
    // ML: LR(1..50) = -8, LR(51..100) = -3, so ML30 -8, minML050 -8,
    // maxML050 0 and meanML -550 / 100 = -5.5:
    // lrA = -4 + 0.412832 + 0.778288 - 0 + 3.24511 = 0.43623, inside ±0.625.
    // AP: AP(1) = -7, AP(2..37) = -1, AP(38..100) = 25, so apT 1 - 0.44219 =
    // 0.55781, inside ±0.625; |MinAP| 7 is not above 0.35 × 25 = 8.75, so no
    // hint; zero crossing 38 in every step, adequate.
    for (int s = 2; s <= 4; ++s) {
        f.fillLR(s, 0, cData::kLastColumn, 0);
        f.fillLR(s, 1, 50, -8);
        f.fillLR(s, 51, 100, -3);
        f.fillAP(s, 0, cData::kLastColumn, 0);
        f.AP(s, 1) = -7;
        f.fillAP(s, 2, 37, -1);
        f.fillAP(s, 38, 100, 25);
    }
    const Analysis::AlignmentAnalysis a = run();
    EXPECT_NEAR(a.transtibial.lrAResults[1], 0.43623, 1e-12);
    EXPECT_NEAR(a.transtibial.apTResults[1], 0.55781, 1e-12);
    EXPECT_EQ(a.advice, "1~" + kApAdequate + "~1~" + kMlAdequate + "~1~" + kFootAdequate);
}

} // namespace
