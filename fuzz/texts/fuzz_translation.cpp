// Arbitrary bytes as a translation file.
#include <cstdint>
#include <string_view>

#include "shell/TranslationFile.h"

// Reads the input into t under the language code "xx". The lookup after it then queries t in that
// same code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LocalizationStrings::Translations t;
    LocalizationStrings::readTranslation(std::string_view(reinterpret_cast<const char*>(data), size), "xx", t);
    (void)t.lookup("LocalizationStrings.OKStr", "OK", "xx");
    return 0;
}
