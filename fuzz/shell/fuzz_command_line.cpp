// Arbitrary bytes as the records product's command line: every field is
// taken over, and what it writes must be usable numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/RecordsCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    Globals::ClientFields fields;
    std::string setup;
    Globals::takeOverCommandLine(line, setup, fields, ".");
    if (!std::isfinite(fields.bodywt) || !std::isfinite(fields.sensorHt) || !setup.empty())
        std::abort();
    return 0;
}
