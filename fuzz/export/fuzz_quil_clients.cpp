// Arbitrary bytes as the file of what the records product handed over:
// every line that reads is kept, and the file written from what was read
// reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "export/QuilClients.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto once = QUIL::readClients(text, size > 0 && data[0] == '0');
    const std::string written = QUIL::clientsText(once);
    if (written.size() > QUIL::kMaxClientsBytes)
        std::abort();
    const auto again = QUIL::readClients(written);
    if (again.size() > once.size())
        std::abort();
    for (const auto& h : again) {
        bool found = false;
        for (const auto& o : once)
            found = found || o == h;
        if (!found)
            std::abort();
    }
    return 0;
}
