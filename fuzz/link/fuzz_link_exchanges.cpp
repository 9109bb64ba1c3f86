// The serial link's exchanges against a unit that answers anything at any
// pace: arbitrary bytes arriving in arbitrary pieces after each opening and
// each write, a port that fails under an exchange, the banner of a
// connection (ScriptedLink.h says how the input reads). The seeds are real
// sessions with the device emulator (make_link_seeds).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ScriptedLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    ScriptedLink::Input in(std::string(reinterpret_cast<const char*>(data), size));
    ScriptedLink::run(in);
    return 0;
}
