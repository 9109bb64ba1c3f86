// Any text of up to kLongestText bytes through the text record dispatcher
// (versions 1 to 4), then the record exported again as version 4 and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzRecord.h"
#include "files/RecordCodec.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    boundInputLength(argc, argv, kLongestText);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > kLongestText)
        return 0;
    FuzzShared shared;
    cData rec(shared.context());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!RecordCodec::decodeText(rec, text).ok())
        return 0;
    checkRecord(rec);
    int64_t rows = 0;
    if (const auto again = RecordCodec::encodeText4(rec, rows)) {
        cData back(shared.context());
        if (!RecordCodec::decodeText(back, *again).ok())
            __builtin_trap();
        checkRecord(back);
    }
    return 0;
}
