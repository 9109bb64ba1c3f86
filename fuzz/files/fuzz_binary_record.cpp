// Any bytes through the binary record dispatcher (versions 2 to 5), then the
// record written again as version 5 and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzRecord.h"
#include "files/RecordCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzShared shared;
    cData rec(shared.context());
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!RecordCodec::decodeBinary(rec, bytes).ok())
        return 0;
    checkRecord(rec);
    int64_t rows = 0;
    if (const auto again = RecordCodec::encodeBinary5(rec, rows)) {
        cData back(shared.context());
        if (!RecordCodec::decodeBinary(back, *again).ok())
            __builtin_trap(); // what the writer writes, the reader must read
        checkRecord(back);
    }
    return 0;
}
