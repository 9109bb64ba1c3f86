// Choosing the model by amputation level, and what a caller gets back when a
// model cannot give advice; and whether the gait video window has a movie to show.
#include <gtest/gtest.h>

#include "analysis/AlignmentAnalysis.h"
#include "TrialFixture.h"

namespace {

using Analysis::Model;

TEST(AlignmentAnalysisTest, AnUnknownLevelRunsNoModelAndSaysNothing)
{
    TrialFixture f;
    f.rec().amplevel = static_cast<Globals::amputationlevel>(2);
    const Analysis::AlignmentAnalysis a = Analysis::analyzeAlignment(f.rec(), f.host);
    EXPECT_EQ(a.model, Model::none);
    EXPECT_FALSE(a.completed);
    EXPECT_EQ(a.advice, "");
    EXPECT_EQ(a.rows.medialLateral.symbol(), Analysis::AdviceSymbol::tools);
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(a.failure, "");
    EXPECT_EQ(Analysis::modelName(a.model), "none");
}

TEST(AlignmentAnalysisTest, AnEmptyTrialGetsAdviceThatJudgesNothingAtBothLevels)
{
    TrialFixture f;
    f.rec().amplevel = Globals::amputationlevel::transtibial;
    const Analysis::AlignmentAnalysis tt = Analysis::analyzeAlignment(f.rec(), f.host);
    EXPECT_TRUE(tt.completed);
    f.rec().amplevel = Globals::amputationlevel::transfemoral;
    const Analysis::AlignmentAnalysis tf = Analysis::analyzeAlignment(f.rec(), f.host);
    EXPECT_TRUE(tf.completed);
    for (const auto* a : {&tt, &tf}) {
        EXPECT_EQ(a->rows.anteriorPosterior.flag, 0);
        EXPECT_EQ(a->rows.medialLateral.flag, 0);
        EXPECT_EQ(a->rows.third.flag, 0);
        EXPECT_NE(a->rows.third.text.find("Too little weight to determine alignment."), std::string::npos);
        EXPECT_EQ(a->failure, "");
    }
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(AlignmentAnalysisTest, AFailedTransfemoralCalculationGivesNoAdvice)
{
    TrialFixture f;
    f.rec().amplevel = Globals::amputationlevel::transfemoral;
    f.rec().StanceComplete = 6;
    f.rec().includestep = {false, true, true, true, true, true, true};
    for (int s = 1; s <= 6; ++s) {
        f.setStance(s, 100);
        f.fillAP(s, 1, 100, 20);
    }
    f.setStance(5, 5000);
    const Analysis::AlignmentAnalysis a = Analysis::analyzeAlignment(f.rec(), f.host);
    EXPECT_EQ(a.model, Model::transfemoral);
    EXPECT_FALSE(a.completed);
    EXPECT_EQ(a.advice, "");
    EXPECT_EQ(a.rows, Analysis::ParsedAdvice{});
    EXPECT_EQ(f.host.messages,
              (std::vector<FakeHost::Message>{{"alert", 2, "Object out of bounds in alignment calculation."}}));
    // The caller keeps what went wrong, to say why there is no advice.
    EXPECT_EQ(a.failure, "Object out of bounds in alignment calculation.");
}

TEST(AlignmentAnalysisTest, TheShortFormReportsThroughTheRecordsOwnHost)
{
    TrialFixture f;
    f.rec().amplevel = Globals::amputationlevel::transtibial;
    f.rec().StanceComplete = 4;
    f.setStance(3, -7);
    EXPECT_EQ(Analysis::analyzeTrial(f.rec()), "");
    EXPECT_EQ(f.host.messages,
              (std::vector<FakeHost::Message>{{"alert", 2, "Object out of bounds in alignment calculation."}}));
}

// The gait video window has a movie to show only where the analysis names
// one: the models name none, so at every level the window is unavailable and
// says why; a name from either model makes it available.
TEST(GaitMovies, TheVideoWindowIsAvailableOnlyWhileAMovieIsNamed)
{
    const std::string why = "No gait movie is named for this view.";
    for (const int level : {0, 1, 2}) {
        TrialFixture f;
        f.rec().amplevel = static_cast<Globals::amputationlevel>(level);
        const Analysis::GaitMovies movies = Analysis::gaitMovies(Analysis::analyzeAlignment(f.rec(), f.host));
        EXPECT_FALSE(movies.any()) << level;
        EXPECT_EQ(Analysis::gaitVideoUnavailable(movies), why) << level;
    }
    struct Case {
        std::string ap, ml;
        bool any;
    };
    for (const Case& c : {Case{"walk", "", true}, Case{"", "walk", true}, Case{"walk", "sway", true}, Case{"", "", false}}) {
        Analysis::AlignmentAnalysis a;
        a.transtibial.apvideoName = c.ap;
        a.transfemoral.mlvideoname = c.ml;
        const Analysis::GaitMovies movies = Analysis::gaitMovies(a);
        EXPECT_EQ(movies.anteriorPosterior, c.ap);
        EXPECT_EQ(movies.medialLateral, c.ml);
        EXPECT_EQ(movies.any(), c.any) << c.ap << "/" << c.ml;
        EXPECT_EQ(Analysis::gaitVideoUnavailable(movies), c.any ? "" : why);
    }
}

} // namespace
