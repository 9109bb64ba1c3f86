/*
 * Checks cData's bookkeeping apart from decoding: the defaults of a new record, what init resets
 * or mends, the include flags of the step list, the symmetry ratios and the steps text. Each test
 * takes a fresh record from a RecordFixture and sets the fields it needs by hand.
 */
#include <gtest/gtest.h>

#include "support/RecordFixture.h"

// stanceMaxT is twice stanceMinT here, as it is after init at a cadence of 1.5, where they become
// 1.8 and 0.9.
TEST(Record, ANewRecordHasItsDefaults)
{
    RecordFixture f;
    cData& r = f.record();
    EXPECT_EQ(r.trialname, "Untitled");
    EXPECT_EQ(r.Porientation, Globals::pyramidorientation::down);
    EXPECT_EQ(r.bodywt, cData::kDefaultBodyWeight);
    EXPECT_EQ(r.bodywt, 40);
    EXPECT_EQ(r.sensorHt, cData::kDefaultSensorHeight);
    EXPECT_EQ(r.sensorHt, 30);
    EXPECT_EQ(r.dversion, cData::kNoFileVersion) << "no file has been read into it";
    EXPECT_EQ(r.stancecount, 1);
    EXPECT_EQ(r.StanceComplete, 0);
    for (int s = 0; s < cData::kSteps; ++s)
        EXPECT_FALSE(r.StepActive(s));
    EXPECT_EQ(r.StepsStr(), "Looking For Steps...");
    EXPECT_DOUBLE_EQ(r.stanceMaxT, 1.08);
    EXPECT_DOUBLE_EQ(r.stanceMinT, 0.54);
    EXPECT_EQ(r.stats, nullptr);
}

// init reads the cadence and the sample time from the fixture's prefs and master at the moment of
// the call. A weight or height at its lower bound is kept, while one below it, such as 9.99 or -3,
// goes back to the default; each field is mended on its own.
TEST(Record, InitTakesTheSettingsOfTheMomentAndMendsSmallValues)
{
    struct Case {
        double bodywt, sensorHt;
        double expectedWt, expectedHt;
    };
    // Below the lightest weight or the lowest height, a value counts as never entered.
    constexpr double lightest = cData::kLightestBodyWeight, lowest = cData::kLowestSensorHeight;
    constexpr double weight = cData::kDefaultBodyWeight, height = cData::kDefaultSensorHeight;
    const Case cases[] = {
        {lightest, lowest, lightest, lowest}, {9.99, 0, weight, height}, {75, -3, 75, height}, {0, 45, weight, 45}};
    EXPECT_EQ(lightest, 10);
    EXPECT_EQ(lowest, 0.1);
    for (const auto& c : cases) {
        RecordFixture f;
        cData& r = f.record();
        r.bodywt = c.bodywt;
        r.sensorHt = c.sensorHt;
        f.prefs.pCadence = 1.5;
        f.master.sampleTime = 0.01;
        r.init();
        EXPECT_EQ(r.bodywt, c.expectedWt);
        EXPECT_EQ(r.sensorHt, c.expectedHt);
        EXPECT_DOUBLE_EQ(r.stanceMaxT, 1.8);
        EXPECT_DOUBLE_EQ(r.stanceMinT, 0.9);
        EXPECT_EQ(r.sampleTime, 0.01);
    }
}

// init clears the counts, the stance under way and the symmetry, yet the per-step arrays keep
// their old values; only StanceComplete, now 0, hides them.
TEST(Record, InitKeepsThePreviousStepsHiddenAndForgetsTheStanceUnderWay)
{
    RecordFixture f;
    cData& r = f.record();
    r.StanceComplete = 6;
    r.stancecount = 7;
    r.STANCEindex[3] = 70;
    r.APstepdata[3][10] = 4.5;
    r.includestep[3] = true;
    r.AXmax[3] = 61;
    r.inswing = true;
    r.inStance = true;
    r.swingcount = 12;
    r.stanceDuration = 0.3;
    r.IPSILATERALsymmetry[2] = 0.6;
    r.init();
    EXPECT_EQ(r.StanceComplete, 0);
    EXPECT_EQ(r.stancecount, 1);
    EXPECT_EQ(r.STANCEindex[3], 70);
    EXPECT_EQ(r.APstepdata[3][10], 4.5);
    EXPECT_TRUE(r.includestep[3]);
    EXPECT_EQ(r.AXmax[3], 61);
    EXPECT_EQ(r.IPSILATERALsymmetry[2], 0);
    EXPECT_FALSE(r.inswing);
    EXPECT_FALSE(r.inStance);
    EXPECT_EQ(r.swingcount, 0);
    EXPECT_EQ(r.stanceDuration, 0);
}

// With n completed steps, initincludelist keeps steps 2 to n - 1, so four steps give {2, 3} and
// fewer than three give none; StepActive reads false for an index out of range such as -1.
TEST(Record, DefaultIncludeFlagsLeaveOutTheFirstAndLastSteps)
{
    const std::vector<std::vector<int>> included = {{}, {}, {}, {2}, {2, 3}, {2, 3, 4}, {2, 3, 4, 5}};
    for (int64_t count = 0; count <= 6; ++count) {
        RecordFixture f;
        cData& r = f.record();
        r.includestep.fill(true);
        r.StanceComplete = count;
        r.initincludelist();
        for (int s = 0; s <= count; ++s) {
            const bool expected = std::find(included[static_cast<std::size_t>(count)].begin(),
                                            included[static_cast<std::size_t>(count)].end(),
                                            s) != included[static_cast<std::size_t>(count)].end();
            EXPECT_EQ(r.StepActive(s), expected) << count << " steps, step " << s;
        }
    }
    RecordFixture f;
    cData& r = f.record();
    r.StanceComplete = 9; // a damaged file: never past step 6
    r.initincludelist();
    EXPECT_TRUE(r.StepActive(5));
    EXPECT_FALSE(r.StepActive(7));
    EXPECT_FALSE(r.StepActive(-1));
}

// Row s sets step s only for s from 0 to StanceComplete; a step past the rows given keeps its
// flag.
TEST(Record, IncludeFlagsFollowTheStepListRows)
{
    RecordFixture f;
    cData& r = f.record();
    r.StanceComplete = 3;
    const bool rows[] = {true, false, true, true, true, true, true};
    r.updateincludelist(rows);
    EXPECT_TRUE(r.StepActive(0));
    EXPECT_FALSE(r.StepActive(1));
    EXPECT_TRUE(r.StepActive(3));
    EXPECT_FALSE(r.StepActive(4)) << "rows beyond the steps are not read";
    const bool shortList[] = {false};
    r.updateincludelist(shortList); // fewer rows than steps: only those rows count
    EXPECT_FALSE(r.StepActive(0));
    EXPECT_TRUE(r.StepActive(2));
}

// Each step's ipsilateral share is its stance over stance plus swing, so step 2 gets 60 / (60 +
// 40) = 0.6 and the contralateral share is the rest; element 0 averages steps 2 to StanceComplete
// - 1.
TEST(Record, SymmetryIsTheStanceAndSwingShareAndItsMean)
{
    RecordFixture f;
    cData& r = f.record();
    r.StanceComplete = 3;
    r.STANCEindex = {0, 50, 60, 70, 0, 0, 0};
    r.SWINGindex = {40, 50, 40, 0, 0, 0, 0};
    r.logsymmetry();
    EXPECT_EQ(r.IPSILATERALsymmetry[2], 0.6);
    EXPECT_EQ(r.CONTRALATERALsymmetry[2], 0.4);
    EXPECT_EQ(r.IPSILATERALsymmetry[1], 0.5);
    EXPECT_EQ(r.IPSILATERALsymmetry[0], 0.6) << "with three steps the mean is step 2's share";
    EXPECT_EQ(r.CONTRALATERALsymmetry[0], 0.4);

    r.StanceComplete = 5;
    r.STANCEindex = {0, 50, 60, 70, 80, 90, 0};
    r.SWINGindex = {40, 50, 40, 30, 20, 0, 0};
    r.logsymmetry();
    EXPECT_DOUBLE_EQ(r.IPSILATERALsymmetry[0], (0.6 + 0.7 + 0.8) / 3);

    // With fewer than three steps nothing is averaged, and step 1, left with no samples, must come
    // out as 0 instead of a division by zero.
    for (int64_t few : {0, 1, 2}) {
        r.StanceComplete = few;
        r.STANCEindex[1] = 0;
        r.SWINGindex[1] = 0; // a step without samples
        r.logsymmetry();
        EXPECT_EQ(r.IPSILATERALsymmetry[0], 0) << few << ": no steps to average, and never NaN";
        EXPECT_EQ(r.CONTRALATERALsymmetry[0], 0) << few;
        if (few >= 1) {
            EXPECT_EQ(r.IPSILATERALsymmetry[1], 0) << few;
        }
    }
}

// Once any step is complete, the text gives the count in place of "Looking For Steps...".
TEST(Record, StepsTextCountsTheUsableSteps)
{
    RecordFixture f;
    cData& r = f.record();
    r.StanceComplete = 4;
    EXPECT_EQ(r.StepsStr(), "Usable Steps = 4");
}
