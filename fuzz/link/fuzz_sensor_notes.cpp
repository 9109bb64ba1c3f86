// Arbitrary bytes as the sensor units' notes file: it must read without
// harm, every note it keeps must be written back and read again as the same
// note, and a unit named by a refused line must name a serial number.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/SensorNotes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SensorNotes::Reading reading = SensorNotes::read(text);
    const SensorNotes::Reading again = SensorNotes::read(SensorNotes::format(reading.units));
    if (!(again.units == reading.units) || !again.refused.empty())
        std::abort();
    for (const SensorNotes::Refusal& r : reading.refused)
        if (r.why.empty() || (r.serial && (*r.serial < 0 || *r.serial > 65535)))
            std::abort();
    for (const auto& [serial, notes] : reading.units)
        for (const SensorNotes::Note& n : notes)
            SensorNotes::describe(n);
    return 0;
}
