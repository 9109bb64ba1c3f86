// Arbitrary bytes as a preferences file: every line is applied, the settings
// are mended, and the file written from them must read back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/Host.h"
#include "shell/cPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilentHost host;
    cPrefs p("/nonexistent", host);
    p.parseText(std::string_view(reinterpret_cast<const char*>(data), size));
    p.checkprefsinited();
    const std::string once = p.contents();

    cPrefs again("/nonexistent", host);
    again.parseText(once);
    again.checkprefsinited();
    // A port name holding a line end or "#" cannot survive the file; all else must.
    if (p.pPortname.find_first_of("\r\n#") == std::string::npos && again.contents() != once)
        std::abort();
    return 0;
}
