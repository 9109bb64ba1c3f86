// Arbitrary bytes as a records-export settings file: every line is applied,
// and the file written from the settings must read back the same, saying
// nothing is wrong with it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "export/QuilSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QUIL::Settings once;
    QUIL::applySettingsText(std::string_view(reinterpret_cast<const char*>(data), size), once);
    QUIL::Settings again;
    if (!QUIL::applySettingsText(QUIL::settingsText(once), again).empty() || !(again == once))
        std::abort();
    return 0;
}
