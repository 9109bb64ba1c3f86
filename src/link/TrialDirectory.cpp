/*
 * Reads and writes the byte form of the trial directory, decides whether a new trial fits, takes
 * names from text heads, and builds the messages the stored-trials window shows. The functions
 * keep no state. parseRowTag reverses rowTag and feeds chooseRead. erasureOf settles the result
 * that erasureReport words, and otherUnitRefusal words a UnitCheck verdict.
 */
#include "link/TrialDirectory.h"

#include <algorithm>

#include "shell/GlobalsHelpers.h"
#include "shell/MaskFormat.h"
#include "shell/Numbers.h"

namespace TrialDirectory {

// Slot 0 lies at 80 and slot 3 at 95. The length field follows the 3-byte start, so slot 3's
// length lies at 98.
int64_t ADDRslot(int64_t slot) { return kEntriesAddress + kEntryBytes * slot; }
int64_t BLOCKslot(int64_t slot) { return ADDRslot(slot); }
int64_t LENGTHslot(int64_t slot) { return ADDRslot(slot) + 3; }

std::optional<Entry> decodeEntry(std::string_view bytes)
{
    if (bytes.size() < static_cast<std::size_t>(kEntryBytes))
        return std::nullopt;
    Entry e;
    // For example, bytes 0x00 0x18 0x6F give start 6255, and 0x10 0x04 give length 4100.
    e.start = Globals::byte1(bytes) * 65536 + Globals::byte2(bytes) * 256 + Globals::byte3(bytes);
    e.length = Globals::byte4(bytes) * 256 + Globals::byte5(bytes);
    return e;
}

std::string addressBytes(int64_t address)
{
    const auto a = static_cast<uint64_t>(address);
    // Only the low three bytes are kept, so 6255 becomes 0x00 0x18 0x6F.
    return {static_cast<char>((a >> 16) & 0xFFu), static_cast<char>((a >> 8) & 0xFFu), static_cast<char>(a & 0xFFu)};
}

std::string lengthBytes(int64_t length)
{
    const auto n = static_cast<uint64_t>(length);
    // Only the low two bytes are kept, matching the 2-byte length field.
    return {static_cast<char>((n >> 8) & 0xFFu), static_cast<char>(n & 0xFFu)};
}

int64_t trialCount(int64_t countByte) { return countByte == kErasedCount ? 0 : countByte; }

bool inTextArea(const Entry& e)
{
    // A negative length is rejected. The end test is start plus length, so a text may not reach
    // past 131071.
    return e.start >= kFirstTrial && e.length >= 0 && e.start + e.length <= kLastAddress;
}

// For example, an entry at 6255 of 4100 bytes gives 10610.
int64_t nextStart(const Entry& last) { return last.start + last.length + kGap; }

// The tests run in this order, so the first that applies is the reason given: an empty text, then
// a slot outside 0 to 183, then a length over 65535, then memory.
Fit placement(int64_t slot, int64_t start, int64_t length)
{
    if (length < 1)
        return Fit::empty;
    if (slot < 0 || slot >= kMaxTrials)
        return Fit::directoryFull;
    if (length > kMaxLength)
        return Fit::tooLong;
    // The end test is written as a subtraction. For example, start 130000 with length 2000 exceeds
    // 131071 − 130000 = 1071, so it gives memoryFull.
    if (start < kFirstTrial || start > kLastAddress || length > kLastAddress - start)
        return Fit::memoryFull;
    return Fit::fits;
}

std::string trialName(std::string_view head)
{
    // The first line end, whichever it is, then the second.
    const std::size_t first = head.find_first_of("\r\n");
    if (first == std::string_view::npos)
        return {};
    std::size_t from = first + 1;
    // A CR directly followed by LF counts as one line end, so CR LF files do not yield an empty
    // second line.
    if (head[first] == '\r' && from < head.size() && head[from] == '\n')
        ++from;
    const std::string_view rest = head.substr(from);
    const std::size_t end = rest.find_first_of("\r\n");
    // For example, "Header\r\nTrial 3\r\nmore" gives "Trial 3".
    return std::string(end == std::string_view::npos ? rest : rest.substr(0, end));
}

int64_t nameBytes(const Entry& e)
{
    // For example, a start of 131000 leaves 72 bytes to the end of memory. A start past the end
    // gives a negative value, which the max turns into 0.
    const int64_t toEnd = kLastAddress + 1 - e.start;
    return std::max<int64_t>(0, std::min({kNameBytes, e.length, toEnd}));
}

std::string rowTag(const Entry& e) { return Globals::Str(e.start) + "," + Globals::Str(e.length); }

Entry parseRowTag(std::string_view tag)
{
    const std::size_t comma = tag.find(',');
    Entry e;
    e.start = Globals::ValInt(tag.substr(0, comma));
    // A tag without a comma gives length 0, and its whole text is read as the start.
    e.length = comma == std::string_view::npos ? 0 : Globals::ValInt(tag.substr(comma + 1));
    return e;
}

void chooseRead(std::array<int64_t, 3>& selected, int64_t row, std::string_view tag)
{
    // A negative row clears all three values, not only the slot.
    if (row < 0) {
        selected = {-1, -1, -1};
        return;
    }
    const Entry e = parseRowTag(tag);
    selected = {row, e.start, e.length};
}

// Only the slot is reset; the start and length of the last choice stay.
void chooseNothing(std::array<int64_t, 3>& selected) { selected[0] = -1; }

std::string eraseAllQuestion(std::size_t trials)
{
    if (trials == 1)
        return "Erase the one trial stored on the sensor unit? It cannot be recovered.";
    return "Erase all " + std::to_string(trials) + " trials stored on the sensor unit? They cannot be recovered.";
}

Erasure::Result erasureOf(std::optional<int64_t> count)
{
    // An unreadable count is unconfirmed; any count other than 0 means the unit still holds
    // trials.
    if (!count)
        return Erasure::Result::unconfirmed;
    return *count == 0 ? Erasure::Result::erased : Erasure::Result::notErased;
}

std::string erasureReport(const Erasure& e, bool refused, bool linkLost, const std::vector<std::string>& held)
{
    // A confirmed erase reports nothing, even when lines are held.
    if (e.result == Erasure::Result::erased)
        return {};
    std::string said;
    // With a count read back, the count is named and `refused` picks the wording. Without one,
    // `linkLost` picks between the two unconfirmed texts.
    if (e.count) {
        const std::string trials = *e.count == 1 ? "1 stored trial" : std::to_string(*e.count) + " stored trials";
        said = refused ? "The sensor unit refused the erase: it still holds " + trials + "."
                       : "The stored trials were not erased: the sensor unit still holds " + trials + ".";
        if (linkLost)
            said += " The link to it was lost before the list could be read again.";
    } else if (linkLost) {
        said = "The erase of the stored trials is unconfirmed: the link to the sensor unit was lost before the "
               "count of stored trials could be read back. Connect again and retrieve a trial to see what the "
               "unit holds.";
    } else {
        said = "The erase of the stored trials is unconfirmed: the count of stored trials could not be read back "
               "from the sensor unit.";
    }
    std::string out;
    for (const std::string& line : held)
        out += line + "\n";
    // Each held line ends with a newline, and a blank line then separates them from the message.
    return held.empty() ? said : out + "\n" + said;
}

std::string otherUnitRefusal(const SensorMemory::UnitCheck& check, ListAct act)
{
    using Verdict = SensorMemory::UnitCheck::Verdict;
    // Both units' serial numbers are formatted through formatMask with the same mask.
    const auto serial = [](int64_t n) { return Globals::formatMask(static_cast<double>(n), "00000", "."); };
    const std::string from = serial(check.readFrom.serial);
    const std::string onLine = check.onLine ? serial(*check.onLine) : std::string();
    const std::string nothing = act == ListAct::erase ? " Nothing was erased." : " Nothing was read.";
    const std::string listAgain = " Retrieve Trial from Dorvan... lists the trials of the unit connected now.";
    switch (check.verdict) {
    case Verdict::sameUnit:
        return {};
    case Verdict::linkDown:
        return "The sensor unit is not connected." + nothing;
    case Verdict::serialUnread:
        return "The serial number of the sensor unit connected now could not be read, so it may not be the sensor "
               "unit " + from + " the list of stored trials was read from." + nothing;
    case Verdict::earlierConnection:
        // A connection of 0 means no list was read from any connection.
        if (check.readFrom.connection == 0)
            return "No list of stored trials was read from the sensor unit connected now, " + onLine + "." +
                   nothing + listAgain;
        // This compares the line's serial with the list's serial, so the same unit reconnected
        // gets its own wording; no serial on the line never matches.
        if (check.onLine == check.readFrom.serial)
            return "The list of stored trials was read from the sensor unit " + from +
                   " before it was connected again; what it holds may have changed since." + nothing + listAgain;
        return "The list of stored trials was read from the sensor unit " + from +
               " at an earlier connection; the sensor unit connected now is " + onLine + "." + nothing + listAgain;
    case Verdict::otherUnit:
        return "The list of stored trials was read from the sensor unit " + from +
               ", but the sensor unit connected now is " + onLine + "." + nothing + listAgain;
    }
    // Reached only by a verdict value outside the listed ones.
    return {};
}

} // namespace TrialDirectory
