#include <gtest/gtest.h>

#include <filesystem>

#include "BatchChecks.h"
#include "batch/BatchReview.h"
#include "files/RecordFiles.h"
#include "shell/AtomicFile.h"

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
    EXPECT_EQ(Batch::reviewUnreadableMessage("b.KVB"),
              "Sorry, I am unable to read data from the file: b.KVB.  I will try to continue with batch....");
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
    const Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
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

    EXPECT_EQ(Batch::writeBack(rec, reviewed, shared), Batch::WriteBack::written);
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
    const struct {
        const char* name;
        std::string bytes;
        FakeHost::Message said;
    } cases[] = {
        {"newer.KVB", newer,
         {"box", kNoMessageLevel,
          "\u201Cnewer.KVB\u201D could not be opened: it was saved by a newer version of Kavren. (File type not "
          "recognized.)"}},
        {"short.KVB", v5.substr(0, v5.size() - 100),
         {"alert", 2,
          "\u201Cshort.KVB\u201D could not be opened: the trial in it is damaged. (Object out of bounds in read "
          "data.)"}},
    };
    for (const auto& c : cases) {
        f.host.messages.clear();
        const fs::path file = dir.write(c.name, c.bytes);
        cData& rec = f.record();
        const Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
        EXPECT_FALSE(reviewed.read) << c.name;
        // As a load always does, the window's record names the file it tried.
        EXPECT_EQ(rec.trialname, c.name);
        EXPECT_EQ(f.host.messages, std::vector<FakeHost::Message>{c.said});
        EXPECT_EQ(Batch::writeBack(rec, reviewed, shared), Batch::WriteBack::notRead) << c.name;
        EXPECT_EQ(dir.read(c.name), c.bytes) << c.name;
    }
}

TEST_F(BatchWriteBackTest, AFailedWriteBackIsSaidAndTheFileKeepsItsRecord)
{
    const std::string bytes = fixtureBytes("binary_v4.KVB");
    const fs::path file = dir.write("locked.KVB", bytes);
    cData& rec = f.record();
    const Batch::Reviewed reviewed = Batch::loadForReview(rec, file, lastDir);
    ASSERT_TRUE(reviewed.read);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Batch::writeBack(rec, reviewed, shared), Batch::WriteBack::failed);
    EXPECT_EQ(f.host.messages,
              (std::vector<FakeHost::Message>{{"alert", 1,
                                               "Sorry, I was unable to save the file: locked.KVB. It keeps what it "
                                               "held before."}}));
    EXPECT_EQ(dir.read("locked.KVB"), bytes);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"locked.KVB"});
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
    const Batch::Reviewed reviewedA = Batch::loadForReview(recA, a, lastDir);
    const Batch::Reviewed reviewedB = Batch::loadForReview(recB, b, lastDir);
    ASSERT_TRUE(reviewedA.read && reviewedB.read);

    // The record's own file was changed meanwhile (saved under another name
    // from its trial window): the write-back still goes to the file it came from.
    recA.myFile = dir / "one" / "elsewhere.KVB";
    recA.notes = "reviewed";
    const std::string bBefore = dir.read("two/b.KVB");
    EXPECT_EQ(Batch::writeBack(recA, reviewedA, shared), Batch::WriteBack::written);
    EXPECT_FALSE(fs::exists(dir / "one" / "elsewhere.KVB"));
    EXPECT_EQ(dir.read("two/b.KVB"), bBefore);
    cData& back = f.record();
    ASSERT_TRUE(readBinary(back, a));
    EXPECT_EQ(back.id, "A");
    EXPECT_EQ(back.notes, "reviewed");
    EXPECT_EQ(recA.myFile, a);
    EXPECT_EQ(lastDir, dir / "one");
}
