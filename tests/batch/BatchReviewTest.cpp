#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>

#include "BatchChecks.h"
#include "batch/BatchReview.h"
#include "batch/BatchRun.h"
#include "files/RecordCodec.h"
#include "files/RecordFiles.h"
#include "shell/AtomicFile.h"
#include "support/ReadOnlyDisk.h"

namespace fs = std::filesystem;
using Action = Batch::Review::Action;

namespace {

std::string fixtureBytes(const std::string& name)
{
    return readWholeFile(fs::path(KAVREN_FIXTURES) / "records" / name).value_or("");
}

// What an action asks, as one line: b(eep), w(rite back) k, c(lose unwritten),
// m(essage), s(tatus), l(oad) k.
std::string describe(const Action& a)
{
    std::string out;
    if (a.beep)
        out += "b ";
    if (a.writeBack)
        out += "w" + std::to_string(*a.writeBack) + " ";
    if (a.closeUnwritten)
        out += "c ";
    if (!a.message.empty())
        out += "m[" + a.message + "] ";
    if (a.status)
        out += "s[" + *a.status + "] ";
    if (a.load)
        out += "l" + std::to_string(*a.load) + " ";
    return out;
}

} // namespace

TEST(BatchReview, TheButtonsWalkTheListAndWriteBackWhatTheyLeave)
{
    Batch::Review review({"/f/a.KVB", "/f/b.KVB", "/f/c.KVB"});
    EXPECT_FALSE(review.reviewing());
    EXPECT_EQ(review.current(), 0u);
    EXPECT_STREQ(review.reviewCaption(), "Review Files...");

    enum Button { Review, Previous, Next };
    const struct {
        Button button;
        const char* asks;
        std::size_t current;
        bool reviewing;
    } walk[] = {
        {Review, "c s[1 of 3 :a.KVB] l1 ", 1, true},
        {Previous, "b ", 1, true}, // nothing written, loaded or counted
        {Next, "w1 s[2 of 3 :b.KVB] l2 ", 2, true},
        {Next, "w2 s[3 of 3 :c.KVB] l3 ", 3, true},
        {Next, "b ", 3, true}, // the last file is not written back by Next
        {Previous, "w3 s[2 of 3 :b.KVB] l2 ", 2, true},
        {Review, "w2 s[Ready to review or analyse...] ", 2, false}, // Proceed
        {Next, "b ", 2, false},
        {Review, "c s[1 of 3 :a.KVB] l1 ", 1, true}, // starts again at file 1, writing nothing
    };
    for (const auto& w : walk) {
        const Action a = w.button == Review ? review.reviewPressed()
                         : w.button == Previous ? review.previousPressed()
                                                : review.nextPressed();
        EXPECT_EQ(describe(a), w.asks);
        EXPECT_EQ(review.current(), w.current) << w.asks;
        EXPECT_EQ(review.reviewing(), w.reviewing) << w.asks;
        EXPECT_STREQ(review.reviewCaption(), w.reviewing ? "Proceed" : "Review Files...");
        EXPECT_EQ(review.previousNextEnabled(), w.reviewing);
        EXPECT_EQ(review.exportEnabled(), !w.reviewing);
        EXPECT_EQ(review.progressMaximum(), w.reviewing ? 3u : 0u);
        EXPECT_EQ(review.progressValue(), w.reviewing ? w.current : 0u);
    }
}

TEST(BatchReview, AnEmptyListHasNothingToReview)
{
    Batch::Review review({});
    EXPECT_EQ(describe(review.reviewPressed()), "m[No Kavren files to review.] ");
    EXPECT_FALSE(review.reviewing());
    EXPECT_EQ(review.current(), 0u);
    EXPECT_EQ(describe(review.nextPressed()), "b ");
    EXPECT_EQ(describe(review.previousPressed()), "b ");
}

TEST(BatchReview, OneFileBeepsBothWays)
{
    Batch::Review review({"/f/only.KVB"});
    EXPECT_EQ(describe(review.reviewPressed()), "c s[1 of 1 :only.KVB] l1 ");
    EXPECT_EQ(describe(review.previousPressed()), "b ");
    EXPECT_EQ(describe(review.nextPressed()), "b ");
    EXPECT_EQ(describe(review.reviewPressed()), "w1 s[Ready to review or analyse...] ");
}

TEST(BatchReview, Texts)
{
    EXPECT_EQ(Batch::reviewStatus(3, 12, "walk.KVB"), "3 of 12 :walk.KVB");
}

class BatchWriteBackTest : public ::testing::Test {
protected:
    RecordFixture f;
    TempDir dir;
    int64_t trialID = 0;
    fs::path lastDir = "/before";
    FileShared shared{trialID, lastDir};
};

TEST_F(BatchWriteBackTest, AnOlderRecordReadIsWrittenBackAsVersion5WithTheUsersChanges)
{
    const fs::path file = dir.write("old.KVB", fixtureBytes("binary_v3.KVB"));
    cData& rec = f.record();
    Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
    ASSERT_TRUE(reviewed.read);
    EXPECT_EQ(rec.myFile, file);
    EXPECT_EQ(rec.trialname, "old.KVB");
    EXPECT_EQ(lastDir, dir.path());
    ASSERT_GE(rec.StanceComplete, 1);
    for (int64_t s = 1; s <= rec.StanceComplete; ++s) {
        const auto st = static_cast<std::size_t>(s);
        EXPECT_EQ(rec.dataIndex[st][0], rec.STANCEindex[st]);
        EXPECT_EQ(rec.dataIndex[st][1], rec.SWINGindex[st]);
    }
    // The user leaves the first step out in the trial window.
    rec.includestep[1] = !rec.includestep[1];
    const bool flag = rec.includestep[1];

    EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, true), Batch::WriteBack::written);
    EXPECT_EQ(dir.read("old.KVB").at(0), 5);
    cData& back = f.record();
    ASSERT_TRUE(readBinary(back, file));
    EXPECT_EQ(back.includestep[1], flag);
    EXPECT_EQ(back.trialident, rec.trialident);
    EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(BatchWriteBackTest, AFileWhoseReadFailedIsLeftExactlyAsItIs)
{
    std::string newer = fixtureBytes("binary_v5.KVB");
    newer[0] = 7;
    const std::string v5 = fixtureBytes("binary_v5.KVB");
    // One message, naming the file and saying why, for the window to show;
    // the reader says nothing of its own.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"newer.KVB", newer,
         "Sorry, I am unable to read data from the file: newer.KVB. It was saved by a newer version of Kavren.  "
         "I will try to continue with batch...."},
        {"short.KVB", v5.substr(0, v5.size() - 100),
         "Sorry, I am unable to read data from the file: short.KVB. The trial in it is damaged.  I will try to "
         "continue with batch...."},
        {"empty.KVB", "",
         "Sorry, I am unable to read data from the file: empty.KVB. It is not a Kavren trial record.  I will try "
         "to continue with batch...."},
    };
    for (const auto& c : cases) {
        const fs::path file = dir.write(c.name, c.bytes);
        cData& rec = f.record();
        Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
        EXPECT_FALSE(reviewed.read) << c.name;
        EXPECT_EQ(reviewed.message, c.message);
        // As a load always does, the window's record names the file it tried.
        EXPECT_EQ(rec.trialname, c.name);
        EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, true), Batch::WriteBack::notRead) << c.name;
        EXPECT_EQ(dir.read(c.name), c.bytes) << c.name;
    }
    EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(BatchWriteBackTest, AFailedWriteBackIsSaidAndTheFileKeepsItsRecord)
{
    const std::string bytes = fixtureBytes("binary_v4.KVB");
    const fs::path file = dir.write("locked.KVB", bytes);
    cData& rec = f.record();
    Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
    ASSERT_TRUE(reviewed.read);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Changed by the user: the file is named, with why, and the changes are not lost.
    EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, true), Batch::WriteBack::failed);
    EXPECT_EQ(f.host.messages,
              (std::vector<FakeHost::Message>{{"modalalert", 1,
                                               "Sorry, I was unable to save the file: locked.KVB in the folder " +
                                                   dir.path().string() +
                                                   ". The file is marked read-only. It keeps what it held before, "
                                                   "and your changes are still in the trial's window."}}));
    EXPECT_TRUE(reviewed.unwritable);
    EXPECT_EQ(dir.read("locked.KVB"), bytes);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"locked.KVB"});
}

// An unchanged record is brought up to version 5 only where it can be: in a
// read-only folder it is left as it is, without a word each; the review says
// so once. A changed one is still tried, and said.
TEST_F(BatchWriteBackTest, RecordsOfAReadOnlyFolderAreLeftAsTheyAreAndSaidOnce)
{
    const std::string v3 = fixtureBytes("binary_v3.KVB");
    const fs::path a = dir.write("a.KVB", v3);
    const fs::path b = dir.write("b.KVB", v3);
    cData& recA = f.record();
    cData& recB = f.record();
    Batch::Reviewed reviewedA = Batch::loadForReview(recA, a, lastDir);
    Batch::Reviewed reviewedB = Batch::loadForReview(recB, b, lastDir);
    ASSERT_TRUE(reviewedA.read && reviewedB.read);
    Batch::Review review({a, b});
    review.reviewPressed();
    {
        BatchChecks::ReadOnlyFolder readOnly(dir.path());
        if (!readOnly.holds())
            GTEST_SKIP() << readOnly.why();
        EXPECT_EQ(Batch::writeBack(recA, reviewedA, shared, false), Batch::WriteBack::leftAsItIs);
        EXPECT_TRUE(reviewedA.unwritable);
        EXPECT_EQ(review.leftAsItIs(a), "The records in the folder " + dir.path().string() +
                                            " cannot be written. This account may not write in that folder. The "
                                            "records you review there are left as they are; a trial you change can "
                                            "be saved elsewhere.");
        EXPECT_EQ(Batch::writeBack(recB, reviewedB, shared, false), Batch::WriteBack::leftAsItIs);
        EXPECT_EQ(review.leftAsItIs(b), ""); // said once in a review
        EXPECT_TRUE(f.host.messages.empty());

        recB.notes = "changed";
        EXPECT_EQ(Batch::writeBack(recB, reviewedB, shared, true), Batch::WriteBack::failed);
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].text, "Sorry, I was unable to save the file: b.KVB in the folder " +
                                               dir.path().string() +
                                               ". This account may not write in that folder. It keeps what it held "
                                               "before, and your changes are still in the trial's window.");
    }
    EXPECT_EQ(dir.read("a.KVB"), v3);
    EXPECT_EQ(dir.read("b.KVB"), v3);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.KVB", "b.KVB"}));
    // A new review says it again.
    review.reviewPressed();
    review.reviewPressed();
    EXPECT_NE(review.leftAsItIs(a), "");
}

// Records on a disk mounted read-only (a CD, a share): every message that
// says why they cannot be written says the disk is read-only, not that this
// account may not write there.
TEST_F(BatchWriteBackTest, RecordsOnAReadOnlyDiskAreSaidToBeOnOne)
{
    const std::string v3 = fixtureBytes("binary_v3.KVB");
    ReadOnlyDisk disk({{"a.KVB", v3}});
    if (!disk.holds())
        GTEST_SKIP() << disk.why();
    const fs::path a = disk / "a.KVB";
    const std::string folder = disk.path().string();
    EXPECT_EQ(Batch::whyNotWritable(a), "The folder is on a read-only disk.");
    EXPECT_EQ(Batch::tableCreateErrorMessage(disk / "Kavren Gait Analysis.XLS"),
              "Error creating file: Kavren Gait Analysis.XLS in the folder " + folder +
                  ". The folder is on a read-only disk.");

    cData& rec = f.record();
    Batch::Reviewed reviewed = Batch::loadForReview(rec, a, lastDir);
    ASSERT_TRUE(reviewed.read);
    Batch::Review review({a});
    review.reviewPressed();
    EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, false), Batch::WriteBack::leftAsItIs);
    EXPECT_EQ(review.leftAsItIs(a), "The records in the folder " + folder +
                                        " cannot be written. The folder is on a read-only disk. The records you "
                                        "review there are left as they are; a trial you change can be saved "
                                        "elsewhere.");
    rec.notes = "changed";
    EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, true), Batch::WriteBack::failed);
    EXPECT_EQ(f.host.messages,
              (std::vector<FakeHost::Message>{{"modalalert", 1,
                                               "Sorry, I was unable to save the file: a.KVB in the folder " + folder +
                                                   ". The folder is on a read-only disk. It keeps what it held "
                                                   "before, and your changes are still in the trial's window."}}));
    EXPECT_EQ(readWholeFile(a).value_or(""), v3);
}

// A folder of mixed records that can be written, some of its files marked
// read-only, each left with or without a change: a record is written only
// where its file would then hold something else, and what is said of a
// record that cannot be written names that record, not its folder. (The
// read-only mark is honoured by the writer itself, so these hold for root.)
TEST_F(BatchWriteBackTest, ARecordIsWrittenOnlyWhereItsFileWouldChangeAndWhatIsSaidNamesIt)
{
    using WB = Batch::WriteBack;
    const std::string v3 = fixtureBytes("binary_v3.KVB");
    const std::string v5 = BatchChecks::sixStepBytes(f, "A", 3.6e9);
    const std::string folder = dir.path().string();
    const struct {
        const char* name;
        const std::string& bytes;
        bool readOnly;
        bool changed;
        WB outcome;
        bool rewritten; // the file holds other bytes, with a new time
        std::string said;
    } cases[] = {
        {"looked-at.KVB", v5, false, false, WB::unchanged, false, ""},
        {"looked-at-locked.KVB", v5, true, false, WB::unchanged, false, ""},
        {"older.KVB", v3, false, false, WB::written, true, ""},
        {"older-locked.KVB", v3, true, false, WB::leftAsItIs, false,
         "The record older-locked.KVB in the folder " + folder +
             " cannot be written. The file is marked read-only. It is left as it is; if you change its trial, it "
             "can be saved elsewhere."},
        {"changed.KVB", v5, false, true, WB::written, true, ""},
        {"changed-locked.KVB", v5, true, true, WB::failed, false,
         "Sorry, I was unable to save the file: changed-locked.KVB in the folder " + folder +
             ". The file is marked read-only. It keeps what it held before, and your changes are still in the "
             "trial's window."},
    };
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
    std::vector<fs::path> files;
    for (const auto& c : cases) {
        files.push_back(dir.write(c.name, c.bytes));
        fs::last_write_time(files.back(), past);
        if (c.readOnly)
            fs::permissions(files.back(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    Batch::Review review(files);
    review.reviewPressed();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        f.host.messages.clear();
        cData& rec = f.record();
        Batch::Reviewed reviewed = Batch::loadForReview(rec, files[i], lastDir);
        ASSERT_TRUE(reviewed.read);
        if (c.changed)
            rec.includestep[2] = !rec.includestep[2];
        const WB done = Batch::writeBack(rec, reviewed, shared, c.changed);
        EXPECT_EQ(done, c.outcome);
        std::string said = done == WB::leftAsItIs ? review.leftAsItIs(files[i]) : "";
        for (const auto& m : f.host.messages)
            said += m.text;
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(dir.read(c.name) != c.bytes, c.rewritten);
        EXPECT_EQ(fs::last_write_time(files[i]) != past, c.rewritten);
        if (c.rewritten) {
            EXPECT_EQ(dir.read(c.name).at(0), 5);
        }
        // Said once for the record, and a record only looked at needs no more.
        if (done == WB::leftAsItIs) {
            EXPECT_EQ(review.leftAsItIs(files[i]), "");
        }
        EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, false),
                  done == WB::written || done == WB::unchanged ? WB::settled : WB::leftAsItIs);
    }
}

TEST_F(BatchWriteBackTest, TheRecordGoesBackOnlyIntoTheFileItWasReadFrom)
{
    // Two batch windows, each with its own record under review.
    fs::create_directory(dir / "one");
    fs::create_directory(dir / "two");
    const fs::path a = dir.write("one/a.KVB", BatchChecks::sixStepBytes(f, "A", 3.6e9));
    const fs::path b = dir.write("two/b.KVB", BatchChecks::sixStepBytes(f, "B", 3.7e9));
    cData& recA = f.record();
    cData& recB = f.record();
    Batch::Reviewed reviewedA = Batch::loadForReview(recA, a, lastDir);
    Batch::Reviewed reviewedB = Batch::loadForReview(recB, b, lastDir);
    ASSERT_TRUE(reviewedA.read && reviewedB.read);

    // The record's own file was changed meanwhile (saved under another name
    // from its trial window): the write-back still goes to the file it came from.
    recA.myFile = dir / "one" / "elsewhere.KVB";
    recA.notes = "reviewed";
    const std::string bBefore = dir.read("two/b.KVB");
    EXPECT_EQ(Batch::writeBack(recA, reviewedA, shared, true), Batch::WriteBack::written);
    EXPECT_FALSE(fs::exists(dir / "one" / "elsewhere.KVB"));
    EXPECT_EQ(dir.read("two/b.KVB"), bBefore);
    cData& back = f.record();
    ASSERT_TRUE(readBinary(back, a));
    EXPECT_EQ(back.id, "A");
    EXPECT_EQ(back.notes, "reviewed");
    EXPECT_EQ(recA.myFile, a);
    EXPECT_EQ(lastDir, dir / "one");
}

// Also one the user did not change: where it can be written, it is brought up to version 5.
TEST_F(BatchWriteBackTest, ARecordIsWrittenBackOnce)
{
    const fs::path file = dir.write("a.KVB", fixtureBytes("binary_v3.KVB"));
    cData& rec = f.record();
    Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
    ASSERT_TRUE(reviewed.read);
    EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, false), Batch::WriteBack::written);
    const std::string written = dir.read("a.KVB");
    dir.write("a.KVB", "changed by someone else");
    EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, true), Batch::WriteBack::settled);
    EXPECT_EQ(dir.read("a.KVB"), "changed by someone else");
    EXPECT_EQ(written.at(0), 5);
}

// The trial window under review closing with an edited trial: what the user
// is asked, what is written into the trial's own file, and whether the window closes.
TEST_F(BatchWriteBackTest, TheQuestionAsATrialUnderReviewClosesSavesIntoItsOwnFile)
{
    using Answer = TrialChanges::Answer;
    const std::string v3 = fixtureBytes("binary_v3.KVB");
    const struct {
        const char* what;
        bool settledBefore; // the review wrote it back as it moved on
        bool locked;        // the file cannot be replaced
        Answer user;
        bool asked;
        Answer closes;
        bool edited;              // the file holds the edit afterwards
        bool laterWriteBackWrites; // the review's next move writes into the file
    } cases[] = {
        {"written back already", true, false, Answer::save, false, Answer::discard, false, false},
        {"Save", false, false, Answer::save, true, Answer::discard, true, false},
        // Said once; then the window's own Save asks for another place.
        {"Save into a file that cannot be written", false, true, Answer::save, true, Answer::save, false, true},
        {"Discard", false, false, Answer::discard, true, Answer::discard, false, false},
        {"Cancel", false, false, Answer::cancel, true, Answer::cancel, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.host.messages.clear();
        TempDir folder;
        const fs::path file = folder.write("a.KVB", v3);
        cData& rec = f.record();
        Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
        ASSERT_TRUE(reviewed.read);
        reviewed.settled = c.settledBefore;
        rec.notes = "edited in review";
        if (c.locked) // marked read-only: not replaced (the writer honours the mark, also for root)
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        int asked = 0;
        const Answer closes = Batch::closingAnswer(
            [&] {
                ++asked;
                return c.user;
            },
            rec, reviewed, shared);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(closes, c.closes);
        if (c.locked) {
            EXPECT_EQ(f.host.messages.size(), 1u);
            EXPECT_EQ(folder.read("a.KVB"), v3);
            // Asked again, Save is the window's own at once: the same file is
            // neither offered nor said again.
            EXPECT_EQ(Batch::closingAnswer([] { return Answer::save; }, rec, reviewed, shared), Answer::save);
            EXPECT_EQ(f.host.messages.size(), 1u);
            fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        } else {
            EXPECT_TRUE(f.host.messages.empty());
            cData& back = f.record();
            ASSERT_TRUE(readBinary(back, file));
            EXPECT_EQ(back.notes == "edited in review", c.edited);
            EXPECT_EQ(folder.read("a.KVB") == v3, !c.edited);
        }
        // Moving on writes the record only when nothing settled it.
        const std::string before = folder.read("a.KVB");
        const Batch::WriteBack later = Batch::writeBack(rec, reviewed, shared, true);
        EXPECT_EQ(later == Batch::WriteBack::written, c.laterWriteBackWrites);
        EXPECT_EQ(folder.read("a.KVB") != before, c.laterWriteBackWrites);
    }
}

// The verdict alone: what the write-back does from the bytes loaded, what the
// file holds now (or that it is gone) and whether the record was changed.
TEST(BatchWriteBackVerdict, NothingIsWrittenUnaskedOverAFileThatNoLongerHoldsWhatWasLoaded)
{
    using V = Batch::Verdict;
    const std::string loaded = "loaded bytes";
    const FileContents same{FileReadError::none, loaded, RegularFile::Refusal::none};
    const FileContents sameSize{FileReadError::none, "LOADED BYTES", RegularFile::Refusal::none};
    const FileContents otherSize{FileReadError::none, "other", RegularFile::Refusal::none};
    const FileContents gone{FileReadError::unreadable, {}, RegularFile::Refusal::missing};
    const FileContents folder{FileReadError::unreadable, {}, RegularFile::Refusal::folder};
    const FileContents failing{FileReadError::readFailed, {}, RegularFile::Refusal::none};
    const struct {
        const char* what;
        const FileContents& now;
        bool changed;
        V verdict;
        SinceRead since;
    } cases[] = {
        {"as loaded, looked at", same, false, V::writeBack, SinceRead::same},
        {"as loaded, changed", same, true, V::writeBack, SinceRead::same},
        {"saved over (same size), looked at", sameSize, false, V::leaveAsItIs, SinceRead::changed},
        {"saved over (same size), changed", sameSize, true, V::ask, SinceRead::changed},
        {"replaced (other size), looked at", otherSize, false, V::leaveAsItIs, SinceRead::changed},
        {"replaced (other size), changed", otherSize, true, V::ask, SinceRead::changed},
        {"moved or removed, looked at", gone, false, V::leaveAsItIs, SinceRead::gone},
        {"moved or removed, changed", gone, true, V::ask, SinceRead::gone},
        {"a folder in its place, looked at", folder, false, V::leaveAsItIs, SinceRead::unreadable},
        {"a folder in its place, changed", folder, true, V::ask, SinceRead::unreadable},
        {"a read failing part way, changed", failing, true, V::ask, SinceRead::unreadable},
    };
    for (const auto& c : cases) {
        const Batch::WriteBackVerdict v = Batch::writeBackVerdict(loaded, c.now, c.changed);
        EXPECT_EQ(v.verdict, c.verdict) << c.what;
        EXPECT_EQ(v.since, c.since) << c.what;
    }
}

// A record under review whose file another hand changed between the load and
// the write-back (another copy saved it with a step left out, another
// client's trial put in its place, one byte other, moved out of the folder,
// removed, something unreadable in its place), for records of versions 3 and
// 5, only looked at or changed in the window: the bytes and place of every
// file afterwards, and what the user meets. The question is answered Cancel.
TEST_F(BatchWriteBackTest, ARecordWhoseFileChangedSinceItWasLoadedIsNotWrittenUnasked)
{
    using WB = Batch::WriteBack;
    const std::string v3 = fixtureBytes("binary_v3.KVB");
    const std::string v5 = BatchChecks::sixStepBytes(f, "A", 3.6e9);
    const std::string otherClient = BatchChecks::sixStepBytes(f, "OTHER-CLIENT", 3.7e9);
    // What another copy saves after leaving Step 2 out of the record read.
    const auto savedByAnotherCopy = [this](const std::string& bytes) {
        TempDir scratch;
        cData& other = f.record();
        EXPECT_TRUE(readBinary(other, scratch.write("x.KVB", bytes)));
        other.includestep[2] = !other.includestep[2];
        int64_t rows = 0;
        return *RecordCodec::encodeBinary5(other, rows);
    };
    enum Change { none, savedOver, replaced, oneByte, moved, removed, folderInPlace, danglingLink };
    const char* const changeNames[] = {"left alone",       "saved by another copy", "another client's trial",
                                       "one byte other",   "moved out of the folder", "removed",
                                       "a folder in its place", "a link to nowhere in its place"};
    for (const std::string* record : {&v3, &v5}) {
        const int version = (*record)[0];
        for (bool changed : {false, true}) {
            for (Change change : {none, savedOver, replaced, oneByte, moved, removed, folderInPlace, danglingLink}) {
                SCOPED_TRACE(std::string("version ") + std::to_string(version) + ", " +
                             (changed ? "changed" : "looked at") + ", " + changeNames[change]);
                TempDir folder;
                const fs::path file = folder.write("a08.KVB", *record);
                folder.write("b.KVB", v5);
                f.host.messages.clear();
                cData& rec = f.record();
                Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
                ASSERT_TRUE(reviewed.read);
                if (changed)
                    rec.includestep[1] = !rec.includestep[1];

                std::string theirs;
                switch (change) {
                case none: break;
                case savedOver:
                    theirs = savedByAnotherCopy(*record);
                    folder.write("a08.KVB", theirs);
                    break;
                case replaced:
                    theirs = otherClient;
                    folder.write("a08.KVB", theirs);
                    break;
                case oneByte: {
                    theirs = *record;
                    theirs.back() = static_cast<char>(theirs.back() ^ 1);
                    folder.write("a08.KVB", theirs);
                    break;
                }
                case moved:
                    fs::create_directory(folder / "elsewhere");
                    fs::rename(file, folder / "elsewhere" / "a08.KVB");
                    break;
                case removed: fs::remove(file); break;
                case folderInPlace:
                    fs::remove(file);
                    fs::create_directory(file);
                    break;
                case danglingLink:
                    fs::remove(file);
                    fs::create_symlink(folder / "nowhere.KVB", file);
                    break;
                }
                const auto namesBefore = folder.names();
                std::vector<std::string> asked;
                const WB done = Batch::writeBack(rec, reviewed, shared, changed, [&](const std::string& q) {
                    asked.push_back(q);
                    return OverReadAnswer::cancel;
                });

                // A version-5 record only looked at is never written: the
                // file holds it already, or holds what another hand wrote.
                const bool lookedAtV5 = !changed && version == 5;
                if (change == none) {
                    EXPECT_EQ(done, lookedAtV5 ? WB::unchanged : WB::written);
                    EXPECT_TRUE(asked.empty());
                    cData& back = f.record();
                    ASSERT_TRUE(readBinary(back, file));
                    EXPECT_EQ(folder.read("a08.KVB").at(0), 5);
                    EXPECT_EQ(back.includestep[1], rec.includestep[1]);
                } else {
                    EXPECT_EQ(done, lookedAtV5 ? WB::unchanged : changed ? WB::cancelled : WB::keptTheirs);
                    // Only a changed record asks, naming the record, its
                    // folder and what became of the file.
                    if (changed) {
                        ASSERT_EQ(asked.size(), 1u);
                        EXPECT_NE(asked[0].find("a08.KVB"), std::string::npos) << asked[0];
                        EXPECT_NE(asked[0].find(folder.path().string()), std::string::npos) << asked[0];
                        EXPECT_NE(asked[0].find("since it was opened"), std::string::npos) << asked[0];
                    } else {
                        EXPECT_TRUE(asked.empty());
                    }
                    // Every file as the other hand left it.
                    EXPECT_EQ(folder.names(), namesBefore);
                    switch (change) {
                    case savedOver:
                    case replaced:
                    case oneByte: EXPECT_EQ(folder.read("a08.KVB"), theirs); break;
                    case moved:
                        EXPECT_FALSE(fs::exists(file));
                        EXPECT_EQ(folder.read("elsewhere/a08.KVB"), *record);
                        break;
                    case removed: EXPECT_FALSE(fs::exists(fs::symlink_status(file))); break;
                    case folderInPlace: EXPECT_TRUE(fs::is_directory(file)); break;
                    case danglingLink:
                        EXPECT_TRUE(fs::is_symlink(file));
                        EXPECT_FALSE(fs::exists(folder / "nowhere.KVB"));
                        break;
                    case none: break;
                    }
                }
                EXPECT_EQ(folder.read("b.KVB"), v5);
                EXPECT_TRUE(f.host.messages.empty());
                // Only looked at, it is settled: moving on again writes nothing.
                if (done == WB::keptTheirs) {
                    EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, false), WB::settled);
                }
            }
        }
    }
}

// A changed record whose file another copy saved over, and the question's
// three answers: Replace writes it over what the file holds (or puts it back
// where it was moved away), Save Elsewhere and Cancel leave the file, and
// after Cancel the next move asks again.
TEST_F(BatchWriteBackTest, TheQuestionsAnswersOverAChangedFile)
{
    using WB = Batch::WriteBack;
    const std::string v5 = BatchChecks::sixStepBytes(f, "A", 3.6e9);
    const std::string theirs = BatchChecks::sixStepBytes(f, "THEIRS", 3.7e9);
    const struct {
        const char* what;
        bool removed; // else saved over by another copy
        OverReadAnswer answer;
        WB done;
        bool ours; // the file in the folder holds the reviewed record afterwards
    } cases[] = {
        {"saved over, Replace", false, OverReadAnswer::replace, WB::written, true},
        {"saved over, Save Elsewhere", false, OverReadAnswer::saveElsewhere, WB::saveElsewhere, false},
        {"saved over, Cancel", false, OverReadAnswer::cancel, WB::cancelled, false},
        {"removed, Replace", true, OverReadAnswer::replace, WB::written, true},
        {"removed, Save Elsewhere", true, OverReadAnswer::saveElsewhere, WB::saveElsewhere, false},
        {"removed, Cancel", true, OverReadAnswer::cancel, WB::cancelled, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const fs::path file = folder.write("a.KVB", v5);
        cData& rec = f.record();
        Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
        ASSERT_TRUE(reviewed.read);
        rec.notes = "reviewed";
        if (c.removed)
            fs::remove(file);
        else
            folder.write("a.KVB", theirs);
        int asked = 0;
        const auto answer = [&](const std::string&) {
            ++asked;
            return c.answer;
        };
        EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, true, answer), c.done);
        EXPECT_EQ(asked, 1);
        if (c.ours) {
            cData& back = f.record();
            ASSERT_TRUE(readBinary(back, file));
            EXPECT_EQ(back.notes, "reviewed");
            EXPECT_TRUE(reviewed.settled);
        } else if (c.removed) {
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(folder.read("a.KVB"), theirs);
        }
        EXPECT_EQ(folder.names().size(), c.removed && !c.ours ? 0u : 1u);
        EXPECT_TRUE(f.host.messages.empty());
        if (c.done == WB::cancelled) {
            EXPECT_FALSE(reviewed.settled);
            EXPECT_EQ(Batch::writeBack(rec, reviewed, shared, true, answer), WB::cancelled);
            EXPECT_EQ(asked, 2);
        }
    }

    // The trial window under review closing: Save in its question asks too.
    using Answer = TrialChanges::Answer;
    const struct {
        OverReadAnswer answer;
        Answer closes;
        bool ours;
    } closing[] = {
        {OverReadAnswer::replace, Answer::discard, true},
        {OverReadAnswer::saveElsewhere, Answer::save, false}, // the window's own Save asks where
        {OverReadAnswer::cancel, Answer::cancel, false},
    };
    for (const auto& c : closing) {
        TempDir folder;
        const fs::path file = folder.write("a.KVB", v5);
        cData& rec = f.record();
        Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
        ASSERT_TRUE(reviewed.read);
        rec.notes = "reviewed";
        folder.write("a.KVB", theirs);
        EXPECT_EQ(Batch::closingAnswer([] { return Answer::save; }, rec, reviewed, shared,
                                       [&](const std::string&) { return c.answer; }),
                  c.closes);
        EXPECT_EQ(folder.read("a.KVB") == theirs, !c.ours);
    }
}
