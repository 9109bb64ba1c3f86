// The hand-over of a streamed recording to a trial window's record through
// the transfer file: what the live record is stamped with, what the window's
// record reads back, and a transfer that cannot be written or read.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "files/RecordFiles.h"
#include "support/AnotherCopyClock.h"
#include "support/SynthStreaming.h"
#include "support/TempDir.h"
#include "synth/InverseCalibration.h"
#include "trialview/HandOver.h"

namespace fs = std::filesystem;

namespace {

// A client walking into the live record until it holds `steps` steps, with
// a zero of the connection standing or (`zeroed` false) none taken.
class Walk : public SynthStreaming {
public:
    explicit Walk(int steps, bool zeroed = true)
        : SynthStreaming(synth::Gait{}, synth::typicalCalibration(), synth::PyramidOrientation::down,
                         Globals::rate::r100Hz)
    {
        sensor.zeroed = zeroed;
        live->id = "AB12";
        stream.client().walk();
        for (int t = 0; t < 400 && live->StanceComplete < steps; ++t)
            runTicks(1);
        sensor.lrcorrection = 0.25;
        sensor.apcorrection = -1.5;
        sensor.axcorrection = 2.75;
    }
};

class HandOverTest : public ::testing::TestWithParam<int> {};

TEST_P(HandOverTest, WindowsRecordReadsBackTheCompletedRecording)
{
    const int steps = GetParam();
    Walk w(steps);
    ASSERT_EQ(w.live->StanceComplete, steps);
    TempDir prefs;
    const double now = 3'900'000'000.0;
    HandOver::completeLiveRecord(*w.live, now);
    // The live record keeps the corrections it was recorded with (the binary
    // record of this version does not carry them).
    EXPECT_EQ(w.live->lrcorrsaved, 0.25);
    EXPECT_EQ(w.live->apcorrsaved, -1.5);
    EXPECT_EQ(w.live->axcorrsaved, 2.75);
    HandOver::Transfer transfer(prefs.path());
    ASSERT_TRUE(transfer.write(*w.live));
    // The file and its lock, and no temporary file.
    EXPECT_EQ(prefs.names(), (std::vector<std::string>{"kavrenxfer.tmp", "kavrenxfer.tmp.lock"}));

    cData& trial = w.record();
    ASSERT_TRUE(transfer.read(trial));
    EXPECT_TRUE(w.host.messages.empty());
    EXPECT_EQ(trial.StanceComplete, steps);
    EXPECT_EQ(trial.id, "AB12");
    EXPECT_EQ(trial.trialident, now);
    EXPECT_EQ(trial.sampleTime, 0.01);
    // The first and the last recorded steps are left out.
    for (int s = 0; s <= 6; ++s)
        EXPECT_EQ(trial.includestep[static_cast<std::size_t>(s)], s >= 2 && s <= steps - 1) << s;
    for (int s = 1; s <= steps; ++s) {
        const auto st = static_cast<std::size_t>(s);
        EXPECT_EQ(trial.STANCEindex[st], w.live->STANCEindex[st]) << s;
        EXPECT_EQ(trial.APstepdata[st], w.live->APstepdata[st]) << s;
        EXPECT_EQ(trial.IPSILATERALsymmetry[st], w.live->IPSILATERALsymmetry[st]) << s;
    }
    // The mean symmetry is over the included steps only.
    double sum = 0;
    for (int s = 2; s <= steps - 1; ++s)
        sum += w.live->IPSILATERALsymmetry[static_cast<std::size_t>(s)];
    EXPECT_DOUBLE_EQ(trial.IPSILATERALsymmetry[0], sum / (steps - 2));
    EXPECT_GT(trial.IPSILATERALsymmetry[0], 0);
    // The window's record has no file of its own, so it saves as untitled.
    EXPECT_TRUE(trial.myFile.empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, HandOverTest, ::testing::Values(4, 6));

TEST(HandOver, EachHandOverReplacesTheTransferFileAndEarlierRecordsKeepTheirs)
{
    Walk w(4);
    TempDir prefs;
    HandOver::completeLiveRecord(*w.live, 1);
    HandOver::Transfer one(prefs.path());
    ASSERT_TRUE(one.write(*w.live));
    cData& first = w.record();
    ASSERT_TRUE(one.read(first));
    w.live->id = "CD34";
    HandOver::completeLiveRecord(*w.live, 2);
    HandOver::Transfer two(prefs.path());
    ASSERT_TRUE(two.write(*w.live));
    cData& second = w.record();
    ASSERT_TRUE(two.read(second));
    EXPECT_EQ(first.id, "AB12");
    EXPECT_EQ(second.id, "CD34");
    EXPECT_EQ(prefs.names(), (std::vector<std::string>{"kavrenxfer.tmp", "kavrenxfer.tmp.lock"}));
}

// The live record's prescription number reaches the trial window exactly
// up to the largest a record keeps (2^53 - 1). A larger one, which the
// record would turn into a neighbouring client's number or the reader
// refuse, is handed over as none, and the trial is handed over whole.
TEST(HandOver, APrescriptionNumberArrivesExactlyOrNotAtAll)
{
    struct Case {
        int64_t live;
        int64_t handedOver;
    };
    const Case cases[] = {
        {1234, 1234},
        {9007199254740991, 9007199254740991},
        {9007199254740992, 0},
        {9007199254740993, 0},
        {std::numeric_limits<int64_t>::max(), 0},
        {std::numeric_limits<int64_t>::min(), 0},
    };
    Walk w(6);
    TempDir prefs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.live);
        w.live->prescriptionID = c.live;
        HandOver::completeLiveRecord(*w.live, 1);
        HandOver::Transfer transfer(prefs.path());
        ASSERT_TRUE(transfer.write(*w.live));
        cData& trial = w.record();
        EXPECT_TRUE(transfer.read(trial));
        EXPECT_TRUE(w.host.messages.empty());
        EXPECT_EQ(trial.prescriptionID, c.handedOver);
        EXPECT_EQ(trial.StanceComplete, 6);
    }
}

// No record file says whether a trial was zeroed: the hand-over carries it
// from the recording to the window's record.
TEST(HandOver, ATrialRecordedWithoutAZeroArrivesSayingSo)
{
    for (const bool zeroed : {true, false}) {
        SCOPED_TRACE(zeroed ? "zeroed" : "not zeroed");
        Walk w(4, zeroed);
        EXPECT_EQ(w.live->notZeroed, !zeroed);
        TempDir prefs;
        HandOver::completeLiveRecord(*w.live, 1);
        HandOver::Transfer transfer(prefs.path());
        ASSERT_TRUE(transfer.write(*w.live));
        cData& trial = w.record();
        ASSERT_TRUE(transfer.read(trial));
        EXPECT_EQ(trial.notZeroed, !zeroed);
        EXPECT_EQ(trial.StanceComplete, 4);
    }
}

TEST(HandOver, TransferThatCannotBeWrittenOrReadAnswersFalse)
{
    Walk w(4);
    TempDir prefs;
    HandOver::completeLiveRecord(*w.live, 1);
    EXPECT_FALSE(HandOver::Transfer(prefs / "missing-folder").write(*w.live));
    EXPECT_FALSE(HandOver::Transfer({}).write(*w.live));
    EXPECT_EQ(w.live->StanceComplete, 4); // the recording is still there

    // A transfer file another program spoiled after it was written is refused,
    // and said; nothing of it is taken.
    HandOver::Transfer transfer(prefs.path());
    ASSERT_TRUE(transfer.write(*w.live));
    prefs.write("kavrenxfer.tmp", std::string(1, '\x09') + std::string(200, '\0'));
    cData& trial = w.record();
    EXPECT_FALSE(transfer.read(trial));
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_EQ(w.host.messages[0].text, HandOver::changedMessage());
    EXPECT_EQ(trial.StanceComplete, 0);
    EXPECT_EQ(w.live->StanceComplete, 4);

    // Bytes that are no record are refused in the reader's words.
    w.host.messages.clear();
    EXPECT_FALSE(readBinaryBytes(trial, std::string(1, '\x09') + std::string(200, '\0'), prefs / "kavrenxfer.tmp"));
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_EQ(w.host.messages[0].text, "File type not recognized.");
}

// Another copy of Kavren hands over through the same file between this
// copy's write and its read-back, or another program replaces the file: the
// window never takes a recording that is not this one's. The other copy
// waits for the lock while it can; one that could not wait (or a program
// that takes no lock) only spoils this read-back, which is refused and said,
// the recording kept for Process.
TEST(HandOver, ARecordingAnotherCopyWroteIsNeverTakenForThisOne)
{
    Walk w(4);
    TempDir prefs;
    HandOver::completeLiveRecord(*w.live, 1);
    HandOver::Transfer mine(prefs.path());
    ASSERT_TRUE(mine.write(*w.live));

    // The other copy's recording (another client), written over this one's.
    w.live->id = "CD34";
    HandOver::Transfer theirs(prefs.path()); // no clock: it does not wait for the lock
    ASSERT_TRUE(theirs.write(*w.live));

    cData& trial = w.record();
    EXPECT_FALSE(mine.read(trial));
    EXPECT_NE(trial.id, "CD34");
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_EQ(w.host.messages[0].kind, "box");
    EXPECT_EQ(w.host.messages[0].text, HandOver::changedMessage());
    EXPECT_EQ(w.live->StanceComplete, 4) << "the recording is kept for Process";
    // The other copy's own read-back is its own.
    cData& other = w.record();
    EXPECT_TRUE(theirs.read(other));
    EXPECT_EQ(other.id, "CD34");
}

// Two copies press Process at once: the second waits for the first's lock
// (which the first lets go once its window has read its recording), and each
// window gets its own recording.
TEST(HandOver, TwoCopiesHandingOverAtOnceEachGetTheirOwnRecording)
{
    Walk w(4);
    TempDir prefs;
    HandOver::completeLiveRecord(*w.live, 1);
    HandOver::Transfer first(prefs.path());
    ASSERT_TRUE(first.write(*w.live));

    cData& firstTrial = w.record();
    bool firstRead = false;
    AnotherCopyClock clock;
    clock.during = [&] { firstRead = first.read(firstTrial); };
    w.live->id = "CD34";
    HandOver::Transfer second(prefs.path(), &clock);
    ASSERT_TRUE(second.write(*w.live));
    EXPECT_GT(clock.waited, 0) << "the second waited for the first";
    cData& secondTrial = w.record();
    ASSERT_TRUE(second.read(secondTrial));

    EXPECT_TRUE(firstRead);
    EXPECT_EQ(firstTrial.id, "AB12");
    EXPECT_EQ(firstTrial.StanceComplete, 4);
    EXPECT_EQ(secondTrial.id, "CD34");
    EXPECT_TRUE(w.host.messages.empty());
}

// A copy ended between writing its temporary file and renaming it into place
// left that file beside the transfer file: the next hand-over removes it.
TEST(HandOver, ATemporaryFileLeftByACopyThatEndedIsRemoved)
{
    Walk w(4);
    TempDir prefs;
    prefs.write("kavrenxfer.tmp.tmp-Ab3xYz", "half a recording");
    HandOver::completeLiveRecord(*w.live, 1);
    HandOver::Transfer transfer(prefs.path());
    ASSERT_TRUE(transfer.write(*w.live));
    EXPECT_EQ(prefs.names(), (std::vector<std::string>{"kavrenxfer.tmp", "kavrenxfer.tmp.lock"}));
    EXPECT_TRUE(transfer.read(w.record()));
}

} // namespace
