// The rows of the step list: names, colours and check boxes from the record.
#include <gtest/gtest.h>

#include <vector>

#include "support/RecordFixture.h"
#include "trialview/StepList.h"

namespace {

// With no complete step the list holds only the Average row, drawn in black, and its box follows
// includestep[0], set true here so the row comes out checked.
TEST(StepList, NoCompleteStepLeavesTheAverageRowAlone)
{
    RecordFixture f;
    cData& rec = f.record();
    rec.includestep[0] = true;
    EXPECT_EQ(StepList::rows(rec), (std::vector<StepList::Row>{{"Average", 0x000000, true}}));
}

// Index 0 of includestep is the Average row's flag; step n's row is named "Step n" and checked
// from includestep[n], so the vector here gives Average unchecked, then steps 1, 3, 4 and 6
// checked, each step in the fixed colour of its position.
TEST(StepList, SixStepsInTheirColoursWithTheirFlags)
{
    RecordFixture f;
    cData& rec = f.record();
    rec.StanceComplete = 6;
    rec.includestep = {false, true, false, true, true, false, true};
    EXPECT_EQ(StepList::rows(rec), (std::vector<StepList::Row>{{"Average", 0x000000, false},
                                                                {"Step 1", 0x996633, true},
                                                                {"Step 2", 0x7F007F, false},
                                                                {"Step 3", 0xFF0000, true},
                                                                {"Step 4", 0x0000FF, true},
                                                                {"Step 5", 0xFF8000, false},
                                                                {"Step 6", 0x4D4D4D, true}}));
}

// For five steps initincludelist leaves out the Average row, the first step and the last, so only
// steps 2 to 4 come out checked.
TEST(StepList, DefaultFlagsOfANewRecordingOfFiveSteps)
{
    RecordFixture f;
    cData& rec = f.record();
    rec.StanceComplete = 5;
    rec.initincludelist();
    std::vector<bool> checks;
    for (const StepList::Row& r : StepList::rows(rec))
        checks.push_back(r.checked);
    EXPECT_EQ(checks, (std::vector<bool>{false, false, true, true, true, false}));
}

// The step count is held to 0 to 6: 40 lists six steps plus Average (7 rows), and -2 lists the
// Average row alone.
TEST(StepList, ADamagedStepCountNeverListsMoreThanSixSteps)
{
    RecordFixture f;
    cData& rec = f.record();
    rec.StanceComplete = 40;
    EXPECT_EQ(StepList::rows(rec).size(), 7u);
    rec.StanceComplete = -2;
    EXPECT_EQ(StepList::rows(rec).size(), 1u);
}

} // namespace
