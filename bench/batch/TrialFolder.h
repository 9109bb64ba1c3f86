#pragma once
// The folder the batch benchmarks run over: 10,000 six-step trials, each the
// walk of a synthetic client of its own (body weight, stance and swing times,
// side, level and lean vary), made once in the temporary folder and removed
// afterwards. Its files are in the page cache while a run is timed, so a
// figure is the work of the program rather than of the disk.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/SynthRecords.h"

namespace BatchBench {

inline constexpr int kRecords = 10'000;

class TrialFolder {
public:
    TrialFolder()
        : path_(std::filesystem::temp_directory_path() / ("kavren-batch-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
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
        std::filesystem::remove_all(path_, ec);
    }
    TrialFolder(const TrialFolder&) = delete;
    TrialFolder& operator=(const TrialFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::uintmax_t bytes() const { return bytes_; }

private:
    std::filesystem::path path_;
    std::uintmax_t bytes_ = 0;
};

} // namespace BatchBench
