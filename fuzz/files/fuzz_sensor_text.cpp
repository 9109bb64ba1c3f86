// Any text of up to kLongestText bytes as a trial fetched from the sensor
// unit's memory (version 3), then the record made into the sensor unit's text
// again and read back.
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
    if (!RecordCodec::decodeText3(rec, text).ok())
        return 0;
    checkRecord(rec);
    int64_t rows = 0;
    if (const auto again = RecordCodec::encodeText3Device(rec, rows)) {
        cData back(shared.context());
        if (!RecordCodec::decodeText3(back, *again).ok())
            __builtin_trap();
        checkRecord(back);
    }
    return 0;
}
