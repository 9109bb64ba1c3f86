/*
 * Tests Batch::Run, which reads a list of trial records one at a time and writes one table row per
 * included step to a chosen file. Each test writes records into a TempDir through RecordFixture
 * and BatchChecks and builds a Run. It calls start() first, then drives the run with step() while
 * running(), with finish(), or with cancel(). It then checks state(), the counters, message() and
 * what the folder holds. Together the tests require that unreadable records are skipped with a
 * reason, that the chosen file changes only once the table is complete, and that failed creation
 * or writing leaves the old file alone with nothing extra beside it.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "BatchChecks.h"
#include "batch/BatchRun.h"
#include "support/FakeHost.h"

namespace fs = std::filesystem;
using BatchChecks::fields;
using BatchChecks::lines;
using Kind = Batch::Run::Step::Kind;
using State = Batch::Run::State;

namespace {

// The run date each Run is given; the table's second header line is written from it, as "Tuesday 5
// March 2024".
constexpr Globals::DateTime kToday{2024, 3, 5, 10, 30, 0};
// An empty list yields exactly this many lines, so a table's data rows are its line count minus
// this.
constexpr std::size_t kHeaderLines = 3;

// Holds the size a file of this process may grow to, so that writing a file
// fails part-way as a full disk makes it fail (also for root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the test
        // process; the old handler is kept for the destructor.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // The current limits are copied so that only the soft limit changes and the hard limit
        // stays as it was.
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the handler, so by the time the default SIGXFSZ action is
        // back no lowered limit remains.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

class BatchRunTest : public ::testing::Test {
protected:
    RecordFixture f;
    TempDir dir;

    // Writes a six-step record with the given id and time into the temporary folder and returns
    // its path.
    fs::path record(const std::string& name, const std::string& id, double when)
    {
        return dir.write(name, BatchChecks::sixStepBytes(f, id, when));
    }
};

} // namespace

TEST_F(BatchRunTest, RecordsThatCannotBeReadAreNamedAndSkippedAndTheRunGoesOn)
{
    const std::string good = BatchChecks::sixStepBytes(f, "A17", 3'600'000'000.0);
    std::string newer = good;
    // The first byte holds the record's version, as the newerVersion reason expected for b.KVB
    // shows.
    newer[0] = 7; // a version no reader knows
    const std::vector<fs::path> files{
        dir.write("a.KVB", good),
        dir.write("b.KVB", newer),
        dir.write("c.KVB", good.substr(0, good.size() / 2)), // truncated
        dir.write("d.KVB", BatchChecks::sixStepBytes(f, "B2", 3'700'000'000.0)),
        dir.write("e.KVB", ""),
    };
    Batch::Run r(files, dir / "table.XLS", f.context(), kToday);
    ASSERT_TRUE(r.start());
    EXPECT_EQ(r.total(), 5u);

    std::vector<Batch::Run::Step> steps;
    std::vector<std::size_t> progress;
    while (r.running()) {
        steps.push_back(r.step());
        // done() counts every step taken, skipped ones included, so it runs 1 to 5.
        progress.push_back(r.done());
    }
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
    ASSERT_EQ(steps.size(), 5u);
    const std::vector<Kind> kinds{Kind::read, Kind::skipped, Kind::skipped, Kind::read, Kind::skipped};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, kinds[i]) << i;
        EXPECT_EQ(steps[i].file, files[i]);
    }
    // Each six-step record gives 4 rows, so the two readable records make 8 rows, the table holds
    // 3 + 8 lines and rowsWritten() is 8.
    EXPECT_EQ(steps[0].rows, 4u); // steps 2 to 5 are included
    // Each skipped record is kept with why, in the clinician's words only,
    // to be named together at the end.
    EXPECT_EQ(steps[1].reason, ReadFailure::Reason::newerVersion);
    EXPECT_EQ(steps[2].reason, ReadFailure::Reason::damaged);
    EXPECT_NE(steps[4].reason, ReadFailure::Reason::none);
    // skipped() keeps the skipped files in list order, each paired with a sentence that completes
    // the heading below.
    EXPECT_EQ(r.skipped(), (std::vector<Batch::LeftOut>{
                               {files[1], "it was saved by a newer version of Kavren."},
                               {files[2], "the trial in it is damaged."},
                               {files[4], "it is not a Kavren trial record."},
                           }));
    // The heading follows the count: 3 gives "records … they", 1 gives "record … it".
    EXPECT_EQ(Batch::skippedHeading(r.skipped().size()),
              "3 records are not in the table, because they could not be read:");
    EXPECT_EQ(Batch::skippedHeading(1), "1 record is not in the table, because it could not be read:");

    EXPECT_EQ(r.state(), State::finished);
    EXPECT_EQ(r.recordsRead(), 2u);
    EXPECT_EQ(r.recordsSkipped(), 3u);
    EXPECT_EQ(r.rowsWritten(), 8u);
    // The end says where the table is.
    EXPECT_EQ(r.message(), "Batch processing is complete.\nFiles read: 2. Files skipped: 3.\nThe table is saved as "
                           "table.XLS in the folder " +
                               dir.path().string() + ".");
    // The readers' messages came with the steps; none reached the application.
    EXPECT_TRUE(f.host.messages.empty());

    const auto table = lines(dir.read("table.XLS"));
    ASSERT_EQ(table.size(), kHeaderLines + 8);
    EXPECT_EQ(table[1], "Analysis Generated: Tuesday 5 March 2024");
    std::vector<std::string> who;
    for (std::size_t i = kHeaderLines; i < table.size(); ++i) {
        const auto row = fields(table[i]);
        ASSERT_EQ(row.size(), 21u);
        // Column 0 is the record's file name and column 3 its step number, so this checks that
        // rows are grouped by record in list order.
        who.push_back(row[0] + " " + row[3]);
    }
    EXPECT_EQ(who, (std::vector<std::string>{"a.KVB 2", "a.KVB 3", "a.KVB 4", "a.KVB 5", "d.KVB 2", "d.KVB 3",
                                             "d.KVB 4", "d.KVB 5"}));
    // Only the records and the table are present, so no temporary file is left behind.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.KVB", "b.KVB", "c.KVB", "d.KVB", "e.KVB", "table.XLS"}));
    // No record was touched.
    EXPECT_EQ(dir.read("b.KVB"), newer);
}

TEST_F(BatchRunTest, NoListedFileGivesTheHeaderAlone)
{
    // With no files, start() writes the header and the run is finished at once.
    Batch::Run r({}, dir / "t.XLS", f.context(), kToday);
    ASSERT_TRUE(r.start());
    EXPECT_EQ(r.state(), State::finished);
    EXPECT_EQ(r.total(), 0u);
    EXPECT_EQ(lines(dir.read("t.XLS")).size(), kHeaderLines);
    EXPECT_EQ(r.message(), "Batch processing is complete.\nFiles read: 0. Files skipped: 0.\nThe table is saved as "
                           "t.XLS in the folder " +
                               dir.path().string() + ".");
}

TEST_F(BatchRunTest, TheChosenFileChangesOnlyWhenTheTableIsComplete)
{
    // Existing content shows whether the chosen file was replaced or left alone.
    dir.write("t.XLS", "an older table");
    const std::vector<fs::path> files{record("a.KVB", "A", 3.6e9), record("b.KVB", "B", 3.7e9)};

    // Cancelled half-way: the old table stays, and nothing else is left.
    Batch::Run cancelled(files, dir / "t.XLS", f.context(), kToday);
    ASSERT_TRUE(cancelled.start());
    // After one step the old table is still in place, so rows being written do not go into the
    // chosen file.
    cancelled.step();
    EXPECT_EQ(dir.read("t.XLS"), "an older table");
    cancelled.cancel();
    EXPECT_EQ(cancelled.state(), State::cancelled);
    EXPECT_EQ(cancelled.message(), "");
    EXPECT_EQ(dir.read("t.XLS"), "an older table");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.KVB", "b.KVB", "t.XLS"}));
    EXPECT_FALSE(cancelled.running());
    // After cancel() there is nothing more to do, and step() returns Kind::none.
    EXPECT_EQ(cancelled.step().kind, Kind::none);

    // Run to its end: the old content is replaced, not added to.
    Batch::Run full(files, dir / "t.XLS", f.context(), kToday);
    ASSERT_TRUE(full.start());
    // finish() takes all remaining steps in one call.
    full.finish();
    EXPECT_EQ(full.state(), State::finished);
    const auto table = lines(dir.read("t.XLS"));
    EXPECT_EQ(table.front(), "Kavren Gait Analysis 1.5 Batch Processed FIles");
    EXPECT_EQ(table.size(), kHeaderLines + 8);
}

// The message names the table, its folder and why, in a clinician's words.
TEST_F(BatchRunTest, ATableThatCannotBeCreatedIsSaidAtOnce)
{
    dir.write("locked.XLS", "kept");
    fs::permissions(dir / "locked.XLS", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string folder = dir.path().string();
    // Three ways creation fails (read-only file, absent folder, empty path), each with its own
    // message.
    const std::pair<fs::path, std::string> cases[] = {
        {dir / "locked.XLS", "Error creating file: locked.XLS in the folder " + folder +
                                 ". The file is marked read-only."},
        {dir / "missing" / "t.XLS", "Error creating file: t.XLS in the folder " + folder +
                                        "/missing. That folder is not there."},
        {fs::path(), "Error creating file: no name was given for the table."},
    };
    for (const auto& [table, message] : cases) {
        Batch::Run r({record("a.KVB", "A", 3.6e9)}, table, f.context(), kToday);
        // start() reports the failure itself, leaving state failed and no step to take.
        EXPECT_FALSE(r.start()) << table;
        EXPECT_EQ(r.state(), State::failed);
        EXPECT_EQ(r.message(), message);
        EXPECT_EQ(r.step().kind, Kind::none);
    }
    EXPECT_EQ(dir.read("locked.XLS"), "kept");
    // None of the failed starts created a file.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.KVB", "locked.XLS"}));
}

TEST_F(BatchRunTest, ATableInAReadOnlyFolderIsRefusedWithTheFolderNamed)
{
    const fs::path a = record("a.KVB", "A", 3.6e9);
    BatchChecks::ReadOnlyFolder readOnly(dir.path());
    // When the folder cannot be made read-only here, the test is skipped with the reason
    // ReadOnlyFolder gives.
    if (!readOnly.holds())
        GTEST_SKIP() << readOnly.why();
    Batch::Run r({a}, dir / "Kavren Gait Analysis.XLS", f.context(), kToday);
    EXPECT_FALSE(r.start());
    EXPECT_EQ(r.message(), "Error creating file: Kavren Gait Analysis.XLS in the folder " + dir.path().string() +
                               ". This account may not write in that folder.");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.KVB"}));
}

TEST_F(BatchRunTest, TheTableCannotReplaceARecordOfTheBatch)
{
    const std::string bytes = BatchChecks::sixStepBytes(f, "A", 3.6e9);
    const fs::path a = dir.write("a.KVB", bytes);
    // The link makes alias.XLS name the same file as a.KVB, so both the direct path and the alias
    // must be refused.
    fs::create_symlink(a, dir / "alias.XLS");
    for (const fs::path& table : {a, dir / "alias.XLS"}) {
        Batch::Run r({a}, table, f.context(), kToday);
        EXPECT_FALSE(r.start()) << table;
        EXPECT_EQ(r.state(), State::failed);
        EXPECT_EQ(r.message(),
                  "The table cannot take the place of the record a.KVB of this batch. Choose another name.");
    }
    EXPECT_EQ(dir.read("a.KVB"), bytes);
}

TEST_F(BatchRunTest, AFailedWriteStopsTheRunWithoutTheCompletionMessage)
{
    dir.write("t.XLS", "an older table");
    std::vector<fs::path> files;
    // Six records with distinct ids and times give enough rows to pass the 2000-byte limit.
    for (int i = 0; i < 6; ++i)
        files.push_back(record("r" + std::to_string(i) + ".KVB", "C" + std::to_string(i), 3.6e9 + i));
    Batch::Run r(files, dir / "t.XLS", f.context(), kToday);
    {
        // Room for the header and a record's rows, not for six.
        FileSizeLimit limit(2000);
        ASSERT_TRUE(r.start());
        while (r.running())
            r.step();
    }
    EXPECT_EQ(r.state(), State::failed);
    // The run stopped before every record was taken.
    EXPECT_LT(r.done(), files.size());
    EXPECT_EQ(r.message(), "Error writing file: t.XLS. Batch processing stopped, and the table was not saved.");
    EXPECT_EQ(r.message().find("complete"), std::string::npos);
    EXPECT_EQ(dir.read("t.XLS"), "an older table");
    // Only the six records and the old table remain.
    EXPECT_EQ(dir.names().size(), files.size() + 1); // no temporary file is left
}

TEST_F(BatchRunTest, ATableWhoseFolderGoesAwayIsNotReportedAsWritten)
{
    fs::create_directory(dir / "out");
    Batch::Run r({record("a.KVB", "A", 3.6e9)}, dir / "out" / "t.XLS", f.context(), kToday);
    ASSERT_TRUE(r.start());
    // The folder is moved between start() and finish(), so the table can no longer be placed where
    // it was chosen; the run must fail with the write message, and no t.XLS may appear in the
    // moved folder.
    fs::rename(dir / "out", dir / "moved");
    r.finish();
    EXPECT_EQ(r.state(), State::failed);
    EXPECT_EQ(r.message(), Batch::tableWriteErrorMessage("t.XLS"));
    EXPECT_FALSE(fs::exists(dir / "moved" / "t.XLS"));
}
