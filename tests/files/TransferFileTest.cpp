// The transfer file shared by every copy of Kavren on a preferences folder:
// what is read back is exactly what this copy wrote, or nothing; the lock is
// held from the write to the read-back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "files/TransferFile.h"
#include "shell/AtomicFile.h"
#include "support/AnotherCopyClock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// What becomes of the file between the write and the read-back, and
// whether the read-back may take it.
struct Meanwhile {
    const char* name;
    std::function<void(TempDir&)> change;
    bool taken;
};

void PrintTo(const Meanwhile& c, std::ostream* os) { *os << c.name; }

class TransferReadBack : public ::testing::TestWithParam<Meanwhile> {};

TEST_P(TransferReadBack, TakesOnlyWhatWasWritten)
{
    const Meanwhile& c = GetParam();
    TempDir dir;
    TransferFile transfer(dir.path());
    ASSERT_TRUE(transfer.write("this copy's record"));
    c.change(dir);
    std::string why;
    const auto back = transfer.readBack(&why);
    if (c.taken) {
        EXPECT_EQ(back, std::optional<std::string>("this copy's record"));
        EXPECT_TRUE(why.empty());
    } else {
        EXPECT_EQ(back, std::nullopt);
        EXPECT_EQ(why, TransferFile::kChanged);
    }
    // Read back once: a second read-back takes nothing.
    EXPECT_EQ(transfer.readBack(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    TransferFile, TransferReadBack,
    ::testing::Values(
        Meanwhile{"nothing", [](TempDir&) {}, true},
        Meanwhile{"anotherRecordOfTheSameLength", [](TempDir& d) { d.write("kavrenxfer.tmp", "other copy's recor"); },
                  false},
        Meanwhile{"aLongerOne", [](TempDir& d) { d.write("kavrenxfer.tmp", "this copy's record, and more"); }, false},
        Meanwhile{"aShorterOne", [](TempDir& d) { d.write("kavrenxfer.tmp", "this copy's"); }, false},
        Meanwhile{"removed", [](TempDir& d) { fs::remove(d / "kavrenxfer.tmp"); }, false},
        Meanwhile{"aFolderInItsPlace",
                  [](TempDir& d) {
                      fs::remove(d / "kavrenxfer.tmp");
                      fs::create_directory(d / "kavrenxfer.tmp");
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// The lock is held from the write to the read-back: another copy's write
// waits for it (a bounded time), and goes on when the first has read back.
TEST(TransferFile, AnotherCopysWriteWaitsForTheReadBack)
{
    TempDir dir;
    TransferFile first(dir.path());
    ASSERT_TRUE(first.write("first"));
    std::optional<std::string> firstBack;
    AnotherCopyClock clock;
    clock.during = [&] { firstBack = first.readBack(); };
    TransferFile second(dir.path(), &clock);
    ASSERT_TRUE(second.write("second"));
    EXPECT_GT(clock.waited, 0);
    EXPECT_EQ(firstBack, std::optional<std::string>("first"));
    EXPECT_EQ(second.readBack(), std::optional<std::string>("second"));

    // A copy that keeps the lock past the wait: this one writes all the same
    // (its read-back takes only its own), and the keeper's read-back is refused.
    TransferFile keeper(dir.path());
    ASSERT_TRUE(keeper.write("kept"));
    AnotherCopyClock patient;
    TransferFile third(dir.path(), &patient);
    ASSERT_TRUE(third.write("third"));
    EXPECT_EQ(patient.waited, SharedFile::kLockTries * SharedFile::kLockPauseMs);
    EXPECT_EQ(third.readBack(), std::optional<std::string>("third"));
    EXPECT_EQ(keeper.readBack(), std::nullopt);
}

// A write that cannot be made leaves the file as it was and says why; there
// is nothing to read back.
TEST(TransferFile, AWriteThatFailsKeepsTheFileAndReadsNothingBack)
{
    TempDir dir;
    dir.write("kavrenxfer.tmp", "earlier");
    TransferFile missing(dir / "no-such-folder");
    std::string why;
    EXPECT_FALSE(missing.write("x", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(missing.readBack(), std::nullopt);
    TransferFile none(fs::path{});
    EXPECT_FALSE(none.write("x"));
    EXPECT_EQ(dir.read("kavrenxfer.tmp"), "earlier");
}

} // namespace
