// Arbitrary bytes as the port alias file: it must read without harm, and
// what it writes back must read as the same aliases.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "link/PortAliases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PortTable aliases = PortAliases::parse(text);
    const PortTable again = PortAliases::parse(PortAliases::serialise(aliases));
    if (!(again == aliases))
        std::abort();
    PortList::build(aliases, text.substr(0, 16));
    return 0;
}
