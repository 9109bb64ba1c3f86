#pragma once
// The shared objects a record needs, for the fuzz targets: a record built on
// them has nowhere to send its messages but a silent Host.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Clock.h"
#include "shell/GlobalsEnums.h"
#include "shell/Host.h"
#include "record/cData.h"
#include "record/ZeroSource.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

struct FuzzShared {
    SilentHost host;
    StoppedClock clock;
    NoZeroSource noZeroSource;
    cSensor sensor;
    cMaster master;
    cPrefs prefs{"", host};
    Globals::DAQmode mode = Globals::DAQmode::idle;
    RecordContext context() { return RecordContext{sensor, master, prefs, mode, host, clock, noZeroSource}; }
};

// After any read, accepted or not, the record must still fit its arrays and
// be writable again without reading past them.
inline void checkRecord(const cData& rec)
{
    if (rec.StanceComplete < 0 || rec.StanceComplete > 6)
        __builtin_trap();
    for (int64_t s = 1; s <= rec.StanceComplete; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (rec.STANCEindex[i] < 0 || rec.SWINGindex[i] < 0 || rec.STANCEindex[i] + rec.SWINGindex[i] > 300)
            __builtin_trap();
    }
}

// The longest text the text records' targets try: room for every layout, a
// few steps of samples and counts that claim more rows than the text holds,
// and short enough that the fuzzer tries thousands of inputs a second. (The
// cost of an input grows with its rows, each number read and written again.)
constexpr std::size_t kLongestText = 4096;

// Tells libFuzzer not to make inputs longer than `longest` (-max_len), unless
// it was given a bound of its own. For LLVMFuzzerInitialize, which may add
// flags before libFuzzer reads them.
inline void boundInputLength(int* argc, char*** argv, std::size_t longest)
{
    for (int i = 1; i < *argc; ++i)
        if (std::string_view((*argv)[i]).starts_with("-max_len="))
            return;
    static std::string flag;
    static std::vector<char*> args;
    flag = "-max_len=" + std::to_string(longest);
    args.assign(*argv, *argv + *argc);
    args.push_back(flag.data());
    args.push_back(nullptr);
    *argv = args.data();
    ++*argc;
}
