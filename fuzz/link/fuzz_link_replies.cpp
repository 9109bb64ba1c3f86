// Arbitrary bytes from the master unit, read by every reader of its answers:
// the reply value, the end marks, the banner, the identity, a block read's
// echo and data, the error naming and the numbers in replies.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "link/LinkProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string value = LinkProtocol::reply(bytes);
    if (value.size() > bytes.size())
        std::abort();
    LinkProtocol::hasEndMark(bytes);
    if (LinkProtocol::bannerFirmware(bytes).size() > bytes.size())
        std::abort();
    LinkProtocol::identify(bytes, "/dev/ttyS0");
    LinkProtocol::hexValue(value);
    LinkProtocol::decimalValue(value);
    LinkProtocol::mapError(size > 0 ? data[0] * 8 : 0, bytes);

    // A block read of a length taken from the input, over the rest of it.
    const std::size_t length = size > 1 ? (data[0] | (data[1] << 8)) % 600 + 1 : 1;
    const auto command = LinkProtocol::blockReadCommand(size > 2 ? data[2] * 64 : 0, static_cast<int64_t>(length));
    if (!command)
        std::abort();
    const std::string echo = *command + "(";
    const auto scan = LinkProtocol::scanBlock(bytes, echo, length);
    const auto block = LinkProtocol::blockData(bytes, echo, length);
    if (block.has_value() != scan.complete || (block && block->size() != length))
        std::abort();
    return 0;
}
