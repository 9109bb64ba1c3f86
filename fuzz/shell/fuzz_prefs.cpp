// Arbitrary bytes as a preferences file: every line is applied, the settings
// are mended, and the file written from them must read back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Host.h"
#include "cPrefs.h"

namespace {
class QuietHost final : public Host {
public:
    void alert(int, const std::string&) override {}
    void modalalert(int, const std::string&) override {}
    void popupmessage(int, const std::string&) override {}
    void messageBox(const std::string&) override {}
    void beep() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietHost host;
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
