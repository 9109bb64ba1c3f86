// Arbitrary bytes from the master unit, read by every reader of its answers:
// the reply value, the end marks, the banner, the identity, a block read's
// echo and data, the error naming and the numbers in replies; and a block
// of the sensor unit's memory read as a directory entry, the head of a
// stored text and a row's tag.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "link/LinkProtocol.h"
#include "link/TrialDirectory.h"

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

    LinkProtocol::refused(bytes);
    LinkProtocol::hasBulkAcceptance(bytes);
    LinkProtocol::hasBulkEnd(bytes);
    if (const auto count = LinkProtocol::hexByte(bytes); count && (*count < 0 || *count > 255))
        std::abort();
    if (const auto entry = TrialDirectory::decodeEntry(bytes)) {
        if (entry->start < 0 || entry->start > 0xFFFFFF || entry->length < 0 || entry->length > 0xFFFF)
            std::abort();
        const int64_t head = TrialDirectory::nameBytes(*entry);
        if (head < 0 || head > TrialDirectory::kNameBytes)
            std::abort();
        if (TrialDirectory::inTextArea(*entry) && entry->start + head > TrialDirectory::kLastAddress + 1)
            std::abort();
    }
    if (TrialDirectory::trialName(bytes).size() > bytes.size())
        std::abort();
    TrialDirectory::parseRowTag(bytes);
    return 0;
}
