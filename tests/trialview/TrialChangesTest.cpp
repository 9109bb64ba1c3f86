// Whether closing a trial window would lose something: which openings count
// as saved, which edits count as changes, and what a save does to them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/RecordFixture.h"
#include "trialview/SyntheticTrial.h"
#include "trialview/TrialChanges.h"

using TrialOpening::Opener;

namespace {

class TrialChangesTest : public ::testing::Test {
protected:
    // Each test starts from a six-step walk in the fixture's record, with no file name until
    // readFromFile gives it one.
    TrialChangesTest() : trial(f.record()) { fillSyntheticWalk(trial, 6); }

    // The trial as read from a record file.
    void readFromFile() { trial.myFile = "/clinic/smith.KVB"; }

    // f must stay declared before trial: trial is bound to f.record() in the constructor's
    // initializer, which runs in declaration order.
    RecordFixture f;
    cData& trial;
    TrialChanges changes;
};

// Whether a trial starts saved depends on both the opener and a file name: the three file openers
// with a name start saved, while a processed trial stays unsaved even when myFile is set.
TEST_F(TrialChangesTest, OnlyATrialReadFromAFileStartsSaved)
{
    struct Case {
        const char* what;
        Opener opener;
        bool fromFile;
        bool unsaved;
    };
    const Case cases[] = {
        {"File > Open", Opener::openBinary, true, false},
        {"File > Import", Opener::openText, true, false},
        {"the batch window's review", Opener::batchReview, true, false},
        {"Process, never saved", Opener::processed, false, true},
        {"read back from the sensor unit", Opener::retrieved, false, true},
        // The hand-over reads its transfer file, which keeps nothing for the user.
        {"Process, whose record names its transfer file", Opener::processed, true, true},
    };
    // Each case builds its own record and TrialChanges, so no baseline from an earlier case
    // carries over.
    for (const Case& c : cases) {
        RecordFixture g;
        cData& t = g.record();
        fillSyntheticWalk(t, 6);
        if (c.fromFile)
            t.myFile = "/clinic/smith.KVB";
        TrialChanges ch;
        ch.presented(t, c.opener);
        EXPECT_EQ(ch.unsaved(t), c.unsaved) << c.what;
    }
}

// Without a call to presented there is no baseline to compare with, and unsaved answers false.
TEST_F(TrialChangesTest, AWindowThatNeverShowedATrialHasNothingToLose)
{
    EXPECT_FALSE(changes.unsaved(trial));
}

// Each edit below changes one field that unsaved compares; saved then takes the edited record as
// the new baseline, so the same state reads as saved again.
TEST_F(TrialChangesTest, EditsOfNotesStepsAndSetUpCountUntilSaved)
{
    struct Case {
        const char* what;
        std::function<void(cData&)> edit;
    };
    const Case cases[] = {
        {"notes typed in the control panel", [](cData& t) { t.notes = "socket loose"; }},
        {"a step left out", [](cData& t) { t.includestep[3] = !t.includestep[3]; }},
        {"the average step taken in", [](cData& t) { t.includestep[0] = !t.includestep[0]; }},
        {"the client identifier", [](cData& t) { t.id = "AB13"; }},
        {"the prescription", [](cData& t) { t.prescriptionID = 4711; }},
        {"the amputation level", [](cData& t) { t.amplevel = Globals::amputationlevel::transfemoral; }},
        {"the side", [](cData& t) { t.ampside = Globals::amputationside::right; }},
        {"the pyramid orientation", [](cData& t) { t.Porientation = Globals::pyramidorientation::up; }},
        {"the body weight", [](cData& t) { t.bodywt += 1; }},
        {"the sensor height", [](cData& t) { t.sensorHt += 0.5; }},
        {"the anterior-posterior offset", [](cData& t) { t.pyrAPOffset = 1.5; }},
        {"the medial-lateral offset", [](cData& t) { t.pyrLROffset = -2; }},
        {"the angle to the line of progression", [](cData& t) { t.gAngleCorrection = 2.5; }},
        {"the foot", [](cData& t) { t.FOOTstring = "2\x1f" "5\x1f" "carbon"; }},
        {"the knee", [](cData& t) { t.KNEEstring = "1\x1f" "0\x1f"; }},
        {"the suspension", [](cData& t) { t.SUSPENSIONstring = "3\x1f" "liner\x1f" "2"; }},
        {"the details included", [](cData& t) { t.FLAGstring = "i"; }},
    };
    for (const Case& c : cases) {
        RecordFixture g;
        cData& t = g.record();
        fillSyntheticWalk(t, 6);
        t.myFile = "/clinic/smith.KVB";
        TrialChanges ch;
        ch.presented(t, Opener::openBinary);
        ASSERT_FALSE(ch.unsaved(t)) << c.what;
        c.edit(t);
        EXPECT_TRUE(ch.unsaved(t)) << c.what;
        ch.saved(t);
        EXPECT_FALSE(ch.unsaved(t)) << c.what << ", once saved";
    }
}

// unsaved compares the record with its baseline rather than counting edits, so putting the old
// notes back leaves nothing to lose.
TEST_F(TrialChangesTest, AnEditUndoneIsNoChange)
{
    readFromFile();
    changes.presented(trial, Opener::openBinary);
    const std::string notes = trial.notes;
    trial.notes = "heel strike hard";
    EXPECT_TRUE(changes.unsaved(trial));
    trial.notes = notes;
    EXPECT_FALSE(changes.unsaved(trial));
}

// The averaged step in index 0, the graph's maximum and the trial name are left out of the
// comparison, so redrawing or retitling never asks to save.
TEST_F(TrialChangesTest, WhatTheWindowOnlyShowsOrRedrawsIsNoChange)
{
    readFromFile();
    changes.presented(trial, Opener::openBinary);
    // The average step redrawn from the included steps, the graphs' scales,
    // the window's title and file name.
    trial.APstepdata[0][10] += 3;
    trial.MAXAPmax = 99;
    trial.trialname = "smith";
    EXPECT_FALSE(changes.unsaved(trial));
}

// A processed trial starts unsaved; once written and passed to saved it reads as saved, and a
// later edit counts again.
TEST_F(TrialChangesTest, ANeverSavedTrialCountsAsSavedOnceWritten)
{
    changes.presented(trial, Opener::processed);
    EXPECT_TRUE(changes.unsaved(trial));
    trial.myFile = "/clinic/new.KVB";
    changes.saved(trial);
    EXPECT_FALSE(changes.unsaved(trial));
    trial.notes = "after the save";
    EXPECT_TRUE(changes.unsaved(trial));
}

} // namespace
