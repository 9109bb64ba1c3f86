// A folder of the synthetic client's trials through the whole batch: the
// table must hold, for every included step of every record, the statistics
// of that step as computed here from its samples; and over a folder of
// 10,000 trials, every record's rows, checked value for value for a sample
// of the records spread over the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "BatchChecks.h"
#include "batch/BatchFolder.h"
#include "batch/BatchRun.h"
#include "files/RecordFiles.h"
#include "support/SynthRecords.h"

namespace fs = std::filesystem;

namespace {

// The seventeen statistics of one stance of n samples, straight from their
// definitions, in the table's column order (StanceT ... ML75).
std::vector<double> statisticsOf(const cData& rec, int64_t step)
{
    const auto s = static_cast<std::size_t>(step);
    const int64_t n = rec.STANCEindex[s];
    const double nd = static_cast<double>(n);
    const double b = nd / 100.0;
    auto AP = [&](double i) { return rec.APstepdata[s][static_cast<std::size_t>(std::trunc(i))]; };
    auto LR = [&](double i) { return rec.LRstepdata[s][static_cast<std::size_t>(std::trunc(i))]; };

    double apMax = 0, apMaxPct = 0, minus5 = 0, plus5 = 0;
    for (int64_t j = 1; j <= n; ++j) {
        const double jd = static_cast<double>(j);
        if (AP(jd) > apMax) {
            apMax = AP(jd);
            apMaxPct = jd / nd;
            if (jd - 5 * b > 0)
                minus5 = AP(jd - 5 * b);
            plus5 = jd + 5 * b <= nd ? AP(jd + 5 * b) : AP(nd);
        }
    }
    double apMin = 0, apMinPct = 0;
    for (int64_t c = 1; static_cast<double>(c) <= nd * 0.5; ++c) {
        if (AP(static_cast<double>(c)) < apMin) {
            apMin = AP(static_cast<double>(c));
            apMinPct = static_cast<double>(c) / nd;
        }
    }
    const double stanceT = nd * rec.sampleTime;
    const double cycleT = static_cast<double>(rec.SWINGindex[s] + n) * rec.sampleTime;
    double crossing = 0;
    for (auto k = static_cast<int64_t>(std::trunc(nd * apMinPct)); k <= n; ++k) {
        if (AP(static_cast<double>(k)) >= 0) {
            crossing = static_cast<double>(k) / nd;
            break;
        }
    }
    const double ap45 = AP(b * 45);
    const double side = rec.ampside == Globals::amputationside::right ? 1.0 : -1.0;
    return {stanceT,
            cycleT,
            1.0 / cycleT,
            AP(2),
            apMin,
            apMinPct,
            crossing,
            ap45,
            (ap45 - apMin) / ((0.45 - apMinPct) * b),
            (apMax - apMin) / ((apMaxPct - apMinPct) * b),
            apMax,
            apMaxPct,
            minus5,
            plus5,
            AP(nd),
            LR(b * 30) * side,
            LR(b * 75) * side};
}

// Writes `count` trials of the synthetic client, each a gait of its own, runs
// the batch over them and checks the table: a row for every included step of
// every record, grouped by record in list order, and for every `sampleEvery`th
// record (and the last) its rows value for value.
void checkTableOfSynthFolder(int count, int sampleEvery)
{
    RecordFixture f;
    TempDir dir;
    for (int n = 0; n < count; ++n) {
        const auto bytes = SynthRecords::sixStepRecord(SynthRecords::variedGait(n), 3.9e9 + 86400.0 * n,
                                                       "C" + std::to_string(n));
        ASSERT_TRUE(bytes) << "walk " << n << " gave no six steps";
        char name[32];
        std::snprintf(name, sizeof name, "walk%05d.KVB", n);
        dir.write(name, *bytes);
    }

    const Batch::FolderScan scan = Batch::scanFolder(dir.path());
    ASSERT_EQ(scan.files.size(), static_cast<std::size_t>(count));
    Batch::Run run(scan.files, dir / "table.XLS", f.context(), {2024, 1, 1, 0, 0, 0});
    ASSERT_TRUE(run.start());
    run.finish();
    ASSERT_EQ(run.state(), Batch::Run::State::finished);
    EXPECT_EQ(run.recordsRead(), static_cast<std::size_t>(count));

    // Every record read back on its own for its count of included steps; the
    // sampled ones are kept for their values.
    std::map<std::string, cData*> sampled;
    std::map<std::string, std::size_t> rowsOf;
    std::size_t expectedRows = 0;
    cData& scratch = f.record();
    for (std::size_t i = 0; i < scan.files.size(); ++i) {
        const fs::path& file = scan.files[i];
        const bool sample = i % static_cast<std::size_t>(sampleEvery) == 0 || i + 1 == scan.files.size();
        cData& rec = sample ? f.record() : scratch;
        ASSERT_TRUE(readBinary(rec, file)) << file;
        ASSERT_EQ(rec.StanceComplete, 6) << file;
        std::size_t rows = 0;
        for (int64_t s = 1; s <= 6; ++s)
            rows += rec.StepActive(s) ? 1 : 0;
        rowsOf[file.filename().string()] = rows;
        expectedRows += rows;
        if (sample)
            sampled[file.filename().string()] = &rec;
    }

    const auto table = BatchChecks::lines(dir.read("table.XLS"));
    ASSERT_EQ(table.size(), 3 + expectedRows);
    EXPECT_EQ(run.rowsWritten(), expectedRows);
    std::vector<std::string> order;
    std::map<std::string, std::size_t> rowsSeen;
    std::set<std::string> checked;
    for (std::size_t i = 3; i < table.size(); ++i) {
        const auto row = BatchChecks::fields(table[i]);
        ASSERT_EQ(row.size(), 21u) << table[i];
        if (order.empty() || order.back() != row[0])
            order.push_back(row[0]);
        ++rowsSeen[row[0]];
        const auto s = sampled.find(row[0]);
        if (s == sampled.end())
            continue;
        const cData& rec = *s->second;
        checked.insert(row[0]);
        double ident = 0;
        ASSERT_TRUE(BatchChecks::readNumber(row[1], ident));
        EXPECT_EQ(ident, rec.trialident);
        const int64_t step = std::stoll(row[3]);
        ASSERT_TRUE(step >= 1 && step <= 6 && rec.StepActive(step)) << table[i];
        const std::vector<double> expected = statisticsOf(rec, step);
        for (std::size_t c = 0; c < expected.size(); ++c) {
            double v = 0;
            ASSERT_TRUE(BatchChecks::readNumber(row[4 + c], v)) << row[4 + c];
            if (std::isnan(expected[c]))
                EXPECT_TRUE(std::isnan(v)) << row[0] << " step " << step << " " << Batch::kColumnNames[4 + c];
            else
                EXPECT_DOUBLE_EQ(v, expected[c]) << row[0] << " step " << step << " " << Batch::kColumnNames[4 + c];
        }
    }
    // Grouped by record in list order, each with all its rows, and every
    // sampled record met in the table.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(rowsSeen, rowsOf);
    EXPECT_EQ(checked.size(), sampled.size());
}

} // namespace

TEST(BatchSynth, TheTableHoldsEachIncludedStepsStatistics)
{
    checkTableOfSynthFolder(10, 1);
}

// Ten thousand trials take minutes under the sanitizers; the build without
// them (the core preset) runs the whole folder.
TEST(BatchSynthScale, TenThousandTrialsEachHaveTheirRowsAndASampleTheirStatistics)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "run by the build without sanitizers";
#else
    checkTableOfSynthFolder(10'000, 97);
#endif
}
