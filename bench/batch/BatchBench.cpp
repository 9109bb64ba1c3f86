// The batch table of a folder of 10,000 six-step trials, each the walk of a
// synthetic client of its own (body weight, stance and swing times, side,
// level and lean vary), in records per second: the folder scan, every record
// read, its step statistics computed and its rows written, and the table put
// in place. The folder is made once, in the temporary folder, and removed
// afterwards; its files are in the page cache while the run is timed, so the
// figure is the work of the program rather than of the disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "batch/BatchFolder.h"
#include "batch/BatchRun.h"
#include "support/SynthRecords.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 10'000;

// The folder of trials, made on first use.
class TrialFolder {
public:
    TrialFolder() : path_(fs::temp_directory_path() / ("kavren-batch-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(path_);
        int made = 0;
        for (int64_t n = 0; made < kRecords; ++n) {
            std::string id = "C";
            id += std::to_string(n);
            const auto bytes =
                SynthRecords::sixStepRecord(SynthRecords::variedGait(n), 3.9e9 + 600.0 * static_cast<double>(n), id);
            if (!bytes)
                continue;
            char name[32];
            std::snprintf(name, sizeof name, "walk%05d.KVB", made++);
            std::ofstream(path_ / name, std::ios::binary) << *bytes;
            bytes_ += bytes->size();
        }
    }
    ~TrialFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::uintmax_t bytes() const { return bytes_; }

private:
    fs::path path_;
    std::uintmax_t bytes_ = 0;
};

void BM_BatchTable(benchmark::State& state)
{
    static TrialFolder folder;
    RecordFixture shared; // the application's shared objects, as fakes
    const fs::path table = folder.path() / "Kavren Gait Analysis.XLS";
    std::size_t records = 0, rows = 0;
    for (auto _ : state) {
        const Batch::FolderScan scan = Batch::scanFolder(folder.path());
        Batch::Run run(scan.files, table, shared.context(), {2024, 1, 1, 0, 0, 0});
        run.start();
        run.finish();
        if (run.state() != Batch::Run::State::finished || run.recordsRead() != static_cast<std::size_t>(kRecords)) {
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
