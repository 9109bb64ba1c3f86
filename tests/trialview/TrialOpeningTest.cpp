// What the openers of a trial window decide: the title of a processed trial
// and whether the trial is offered for alignment analysis.
#include <gtest/gtest.h>

#include "support/RecordFixture.h"
#include "trialview/TrialOpening.h"

namespace {

using TrialOpening::Opener;

TEST(TrialOpening, ProcessedTrialIsUnsavedWithIdAndTrialNumber)
{
    EXPECT_EQ(TrialOpening::processedTitle("1234", 7), "Unsaved 1234-7");
    EXPECT_EQ(TrialOpening::processedTitle("", 0), "Unsaved -0");
    EXPECT_EQ(TrialOpening::fileLabel("Unsaved 1234-7"), "File: Unsaved 1234-7");
}

TEST(TrialOpening, AnalysisNeedsMoreThanThreeSteps)
{
    struct Case {
        Opener opener;
        int64_t steps;
        bool prefs;
        bool offered;
    };
    const Case cases[] = {
        {Opener::processed, 4, false, true},    {Opener::processed, 3, true, false},
        {Opener::retrieved, 6, false, true},    {Opener::retrieved, 2, true, false},
        {Opener::openBinary, 4, true, true},    {Opener::openBinary, 4, false, false},
        {Opener::openBinary, 3, true, false},   {Opener::openText, 5, true, true},
        {Opener::openText, 5, false, false},    {Opener::batchReview, 6, true, true},
        {Opener::batchReview, 0, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrialOpening::analysisOffered(c.opener, c.steps, c.prefs), c.offered)
            << static_cast<int>(c.opener) << " " << c.steps << " " << c.prefs;
}

TEST(TrialOpening, StepCountsComeFromTheReadCountsOfTheCompleteSteps)
{
    RecordFixture f;
    cData& rec = f.record();
    rec.StanceComplete = 2;
    rec.STANCEindex = {9, 60, 62, 70, 0, 0, 0};
    rec.SWINGindex = {9, 40, 41, 45, 0, 0, 0};
    rec.dataIndex[0] = {5, 5};
    rec.dataIndex[3] = {7, 7};
    TrialOpening::takeStepCounts(rec);
    EXPECT_EQ(rec.dataIndex[0], (std::array<int64_t, 2>{5, 5})); // the window's own average
    EXPECT_EQ(rec.dataIndex[1], (std::array<int64_t, 2>{60, 40}));
    EXPECT_EQ(rec.dataIndex[2], (std::array<int64_t, 2>{62, 41}));
    EXPECT_EQ(rec.dataIndex[3], (std::array<int64_t, 2>{7, 7}));
}

} // namespace
