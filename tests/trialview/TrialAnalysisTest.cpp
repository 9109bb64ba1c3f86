// What the alignment window shows for an analysis: the heading and hidden
// value of each model, and where each field of the advice string goes.
#include <gtest/gtest.h>

#include "analysis/AlignmentAnalysis.h"
#include "support/RecordFixture.h"
#include "trialview/SyntheticTrial.h"
#include "trialview/TrialAnalysis.h"

namespace {

using Analysis::AdviceSymbol;
using TrialAnalysis::Row;

Analysis::AlignmentAnalysis analysisOf(Analysis::Model model, std::string advice,
                                       std::optional<double> zero = std::nullopt)
{
    Analysis::AlignmentAnalysis a;
    a.model = model;
    a.advice = std::move(advice);
    a.rows = Analysis::parseAdvice(a.advice);
    a.zeroCrossing = zero;
    return a;
}

TEST(TrialAnalysis, FieldsGoToTheirRowsMedialLateralOnTop)
{
    struct Case {
        const char* advice;
        Row resultfld1, resultfld2, resultfld3; // middle, top, bottom
    };
    const Case cases[] = {
        {"1~A~0~M~1~F", {"A", AdviceSymbol::ok}, {"M", AdviceSymbol::tools}, {"F", AdviceSymbol::ok}},
        {"", {"", AdviceSymbol::tools}, {"", AdviceSymbol::tools}, {"", AdviceSymbol::tools}},
        {"1~A", {"A", AdviceSymbol::ok}, {"", AdviceSymbol::tools}, {"", AdviceSymbol::tools}},
        {"2~A~-1~M~1.9~F", {"A", AdviceSymbol::none}, {"M", AdviceSymbol::none}, {"F", AdviceSymbol::ok}},
        {"0.9~A~-0.5~M~x~F", {"A", AdviceSymbol::tools}, {"M", AdviceSymbol::tools}, {"F", AdviceSymbol::tools}},
        {"1~two\nlines\n~1~M~1~F~extra~more", {"two\nlines\n", AdviceSymbol::ok}, {"M", AdviceSymbol::ok},
         {"F", AdviceSymbol::ok}},
    };
    for (const Case& c : cases) {
        const auto rows = TrialAnalysis::rowsOf(c.advice);
        EXPECT_EQ(rows[0], c.resultfld1) << c.advice;
        EXPECT_EQ(rows[1], c.resultfld2) << c.advice;
        EXPECT_EQ(rows[2], c.resultfld3) << c.advice;
    }
}

TEST(TrialAnalysis, HeadingAndHiddenValueFollowTheModel)
{
    const auto tt = TrialAnalysis::contents(analysisOf(Analysis::Model::transtibial, "1~A~0~M~1~F", 37.46), ",");
    EXPECT_EQ(tt.heading, "Gait analysis complete.");
    EXPECT_EQ(tt.debug, "37,5");
    EXPECT_EQ(tt.rows[1], (Row{"M", AdviceSymbol::tools}));

    const auto tf = TrialAnalysis::contents(analysisOf(Analysis::Model::transfemoral, "0~A~1~M~0~K"), ".");
    EXPECT_EQ(tf.heading, "Transfemoral Gait Analysis");
    EXPECT_FALSE(tf.debug); // keeps its "*"
    EXPECT_EQ(tf.rows[2], (Row{"K", AdviceSymbol::tools}));

}

// Advice drawn from a trial recorded while no zero was taken says so before
// anything else; advice that could not be drawn needs no such word.
TEST(TrialAnalysis, AdviceFromATrialNotZeroedSaysSoFirst)
{
    const auto tt = TrialAnalysis::contents(analysisOf(Analysis::Model::transtibial, "1~A~0~M~1~F", 37.46), ".", true);
    EXPECT_EQ(tt.heading, "Not Zeroed: Gait analysis complete.");
    EXPECT_EQ(tt.rows[1], (Row{"M", AdviceSymbol::tools})) << "the advice itself is as ever";
    const auto tf = TrialAnalysis::contents(analysisOf(Analysis::Model::transfemoral, "0~A~1~M~0~K"), ".", true);
    EXPECT_EQ(tf.heading, "Not Zeroed: Transfemoral Gait Analysis");
    Analysis::AlignmentAnalysis failed = analysisOf(Analysis::Model::transtibial, "");
    EXPECT_EQ(TrialAnalysis::contents(failed, ".", true).heading, TrialAnalysis::kNotAnalysedHeading);
    EXPECT_EQ(TrialAnalysis::contents(analysisOf(Analysis::Model::transtibial, "1~A~0~M~1~F"), ".", false).heading,
              "Gait analysis complete.");
}

// A model that could not analyse the trial never reads as "complete" over
// empty rows: the heading says it could not be done and the middle row why,
// with no picture that could pass for a judgement.
TEST(TrialAnalysis, FailedModelSaysItCouldNotAnalyseAndWhy)
{
    struct Case {
        Analysis::Model model;
        const char* failure;
        std::string why;
    };
    const Case cases[] = {
        {Analysis::Model::transtibial, "Object out of bounds in alignment calculation.",
         std::string(TrialAnalysis::kDamagedStepsText) + " (Object out of bounds in alignment calculation.)"},
        {Analysis::Model::transfemoral, "Sensor height must be positive. Correct it in the set-up and analyse again.",
         "Sensor height must be positive. Correct it in the set-up and analyse again."},
        {Analysis::Model::transtibial, "", TrialAnalysis::kNoAdviceText},
    };
    for (const Case& k : cases) {
        Analysis::AlignmentAnalysis a = analysisOf(k.model, "");
        a.failure = k.failure;
        a.zeroCrossing = 1.5;
        const auto c = TrialAnalysis::contents(a, ".");
        EXPECT_EQ(c.heading, TrialAnalysis::kNotAnalysedHeading) << k.failure;
        EXPECT_FALSE(c.debug);
        EXPECT_EQ(c.rows[0], (Row{k.why, AdviceSymbol::none})) << k.failure;
        EXPECT_EQ(c.rows[1], (Row{"", AdviceSymbol::none}));
        EXPECT_EQ(c.rows[2], (Row{"", AdviceSymbol::none}));
    }
}

// A level neither model knows: no invented advice and no judgement, only
// what happened.
TEST(TrialAnalysis, UnknownLevelShowsNoAdviceAndNoPicture)
{
    const auto c = TrialAnalysis::contents(analysisOf(Analysis::Model::none, ""), ".");
    EXPECT_FALSE(c.heading);
    EXPECT_FALSE(c.debug);
    EXPECT_EQ(c.rows[0], (Row{TrialAnalysis::kNoModelText, AdviceSymbol::none}));
    EXPECT_EQ(c.rows[1], (Row{"", AdviceSymbol::none}));
    EXPECT_EQ(c.rows[2], (Row{"", AdviceSymbol::none}));
}

// From a record: the rows are the model's own advice for it.
TEST(TrialAnalysis, RowsOfARecordAreItsModelsAdvice)
{
    for (auto level : {Globals::amputationlevel::transtibial, Globals::amputationlevel::transfemoral}) {
        RecordFixture f;
        cData& rec = f.record();
        fillSyntheticWalk(rec, 6, level);
        const Analysis::AlignmentAnalysis a = Analysis::analyzeAlignment(rec, f.host);
        ASSERT_TRUE(a.completed);
        const auto c = TrialAnalysis::contents(a, ".");
        EXPECT_EQ(c.rows[0].text, Analysis::adviceField(a.advice, 2));
        EXPECT_EQ(c.rows[1].text, Analysis::adviceField(a.advice, 4));
        EXPECT_EQ(c.rows[2].text, Analysis::adviceField(a.advice, 6));
        EXPECT_FALSE(c.rows[0].text.empty());
    }
}

} // namespace
