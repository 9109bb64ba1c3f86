// The batch table of the folder of 10,000 synthetic trials (TrialFolder.h),
// in records per second, in the core alone: the folder scan, every record
// read, its step statistics computed and its rows written, and the table put
// in place. bench_batch_window runs the same folder through the batch window.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "TrialFolder.h"
#include "batch/BatchFolder.h"
#include "batch/BatchRun.h"
#include "support/RecordFixture.h"

namespace fs = std::filesystem;

namespace {

void BM_BatchTable(benchmark::State& state)
{
    static BatchBench::TrialFolder folder;
    RecordFixture shared; // the application's shared objects, as fakes
    const fs::path table = folder.path() / "Kavren Gait Analysis.XLS";
    std::size_t records = 0, rows = 0;
    for (auto _ : state) {
        const Batch::FolderScan scan = Batch::scanFolder(folder.path());
        Batch::Run run(scan.files, table, shared.context(), {2024, 1, 1, 0, 0, 0});
        run.start();
        run.finish();
        if (run.state() != Batch::Run::State::finished ||
            run.recordsRead() != static_cast<std::size_t>(BatchBench::kRecords)) {
            state.SkipWithError("the batch did not read every record");
            break;
        }
        records += run.recordsRead();
        rows = run.rowsWritten();
    }
    state.counters["records_per_second"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["folder_MB"] = static_cast<double>(folder.bytes()) / 1e6;
}
BENCHMARK(BM_BatchTable)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
