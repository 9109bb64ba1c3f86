// Reading and writing a six-step trial as a version-5 binary record and a
// version-4 text record, in memory and through a file; "bytes" is the size of
// the record file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "shell/Clock.h"
#include "shell/Host.h"
#include "files/RecordCodec.h"
#include "files/RecordFiles.h"
#include "record/cData.h"
#include "record/ZeroSource.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

namespace {

// The objects a record's context is made from; each benchmark declares one before its records, so
// they outlive every record built from context().
struct Shared {
    StderrHost host;
    SteadyClock clock;
    NoZeroSource noZeroSource;
    cSensor sensor;
    cMaster master;
    cPrefs prefs{"", host};
    Globals::DAQmode mode = Globals::DAQmode::idle;
    // Each call assembles a new context from the same members, so all records in one benchmark
    // share one sensor, master and prefs.
    RecordContext context() { return RecordContext{sensor, master, prefs, mode, host, clock, noZeroSource}; }
};

// Six steps of 180 stance and 100 swing samples: a slow walk at 100 samples a second.
void fill(cData& rec)
{
    rec.id = "A17";
    rec.trialname = "bench";
    rec.StanceComplete = 6;
    for (std::size_t s = 1; s <= 6; ++s) {
        rec.STANCEindex[s] = 180;
        rec.SWINGindex[s] = 100;
        rec.dataIndex[s] = {180, 100};
        // Steps 2 to 5 are included; the first and the sixth are not.
        rec.includestep[s] = s >= 2 && s <= 5;
        // The three moduli differ, so the channels repeat at different periods: ML runs 0 to about
        // 13.7, AP 0 to about -29.3, axial 0 to 90.2.
        for (std::size_t k = 1; k <= 300; ++k) {
            rec.LRstepdata[s][k] = static_cast<double>(k % 97) / 7.0;
            rec.APstepdata[s][k] = -static_cast<double>(k % 89) / 3.0;
            rec.AXstepdata[s][k] = static_cast<double>(k % 83) * 1.1;
        }
    }
}

using Encoder = std::optional<std::string> (*)(const cData&, int64_t&);
using Decoder = RecordCodec::ReadResult (*)(cData&, std::string_view);

void encode(benchmark::State& state, Encoder e)
{
    Shared sh;
    cData rec(sh.context());
    fill(rec);
    int64_t rows = 0;
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = e(rec, rows);
        // The size of the last encoding is kept for the counters after the loop.
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void decode(benchmark::State& state, Encoder e, Decoder d)
{
    Shared sh;
    cData source(sh.context());
    fill(source);
    int64_t rows = 0;
    // Encoded once before the loop; only decoding is timed.
    const std::string bytes = *e(source, rows);
    for (auto _ : state) {
        // A fresh record each iteration, so every decode starts from an unfilled record.
        cData rec(sh.context());
        benchmark::DoNotOptimize(d(rec, bytes).ok());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Through a file in the temporary folder: the atomic write and the whole-file read.
void fileRoundTrip(benchmark::State& state, bool binary)
{
    Shared sh;
    cData rec(sh.context());
    fill(rec);
    int64_t trialID = 0;
    std::filesystem::path lastDir;
    FileShared shared{trialID, lastDir};
    // The process id keeps concurrent runs from writing the same file; the extension follows the
    // format.
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string("kavren-bench-") + std::to_string(::getpid()) + (binary ? ".KVB" : ".XLS"));
    for (auto _ : state) {
        // Each iteration saves the record and reads it back into a fresh one.
        const bool saved = binary ? SaveBinary5(rec, path, shared) : SaveText4(rec, path, shared);
        cData back(sh.context());
        const bool read = binary ? readBinary(back, path) : readtext(back, path);
        benchmark::DoNotOptimize(saved && read);
    }
    std::error_code ec;
    // The error code keeps a missing file from throwing when its size is read and when it is
    // removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    std::filesystem::remove(path, ec);
}

} // namespace

BENCHMARK_CAPTURE(encode, binary_v5, RecordCodec::encodeBinary5);
BENCHMARK_CAPTURE(encode, text_v4, RecordCodec::encodeText4);
// Each decoder is paired with the encoder of its own format, which supplies its input.
BENCHMARK_CAPTURE(decode, binary_v5, RecordCodec::encodeBinary5, RecordCodec::decodeBinary5);
BENCHMARK_CAPTURE(decode, text_v4, RecordCodec::encodeText4, RecordCodec::decodeText4);
BENCHMARK_CAPTURE(fileRoundTrip, binary_v5, true);
BENCHMARK_CAPTURE(fileRoundTrip, text_v4, false);
