// Arbitrary bytes as the four component strings of a record (cut at line
// feeds: flag, foot, knee, suspension), and as a typed number. Whatever they
// hold, the components read from them choose rows the pop-up menus have, and
// writing them back gives strings a record file holds whole, which read back
// the same once written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "setup/ComponentDetails.h"
#include "setup/SetupNumbers.h"

namespace {

bool validRow(int64_t row, int64_t items) { return row >= -1 && row < items; }

void check(const Setup::ComponentStrings& s)
{
    for (const std::string* text : {&s.foot, &s.knee, &s.suspension})
        if (text->size() > Setup::kMaxComponentBytes)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Setup::ComponentStrings in;
    std::string* parts[] = {&in.flag, &in.foot, &in.knee, &in.suspension};
    std::size_t start = 0;
    for (std::string* part : parts) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        if (start <= bytes.size())
            *part = std::string(bytes.substr(start, end - start));
        start = end + 1;
    }

    // A typed angle is a finite number or none, and is one only when the
    // whole text is (at most blanks and the degree sign around it).
    const std::optional<double> angle = Setup::typedAngle(in.flag, ",");
    if (angle && !std::isfinite(*angle))
        std::abort();
    if (angle && std::any_of(in.flag.begin(), in.flag.end(),
                             [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
        std::abort();

    const auto d = Setup::decodeComponents(in);
    if (!d)
        return 0;
    if (!validRow(d->footType, Setup::kFootTypes) || !validRow(d->kneeType, Setup::kKneeTypes) ||
        !validRow(d->suspensionType, Setup::kSuspensionTypes) || !validRow(d->functionLevel, Setup::kFunctionLevels))
        std::abort();
    const Setup::ComponentStrings once = Setup::encodeComponents(d);
    check(once);
    const auto back = Setup::decodeComponents(once);
    if (!back)
        std::abort();
    if (Setup::encodeComponents(back) != once)
        std::abort();
    return 0;
}
