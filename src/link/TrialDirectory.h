#pragma once
// The directory of trials stored in the sensor unit's memory, as bytes: a
// count at address 79 (255 when the directory was never set up) and one
// five-byte entry per trial from address 80 (start address in 3 bytes, then
// length in 2 bytes, high bytes first). The texts lie from address 1000 up to
// 131071, in the order they were stored, each 255 bytes after the end of
// the one before.
//
// Every function here is pure: the link reads and writes the bytes, this
// says what they mean and whether a new trial fits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/cSensor.h"

namespace TrialDirectory {

constexpr int64_t kCountAddress = 0x4F;   // 79
constexpr int64_t kEntriesAddress = 80;
constexpr int64_t kEntryBytes = 5;
constexpr int64_t kFirstTrial = 1000;
constexpr int64_t kGap = 255;
// A stored text ends at or below this address: start + length <= it.
constexpr int64_t kLastAddress = 0x1FFFF; // 131071
// The entries lie between address 80 and the first text: slots 0 to 183.
constexpr int64_t kMaxTrials = (kFirstTrial - kEntriesAddress) / kEntryBytes;
// The count byte of a directory that was never set up (erased memory).
constexpr int64_t kErasedCount = 255;
// A length field holds at most this.
constexpr int64_t kMaxLength = 65535;
// The list of stored trials reads at most this much of each text for its name.
constexpr int64_t kNameBytes = 255;

// Where slot `slot`'s entry lies: its start field (the whole entry) and its
// length field.
int64_t ADDRslot(int64_t slot);
int64_t BLOCKslot(int64_t slot);
int64_t LENGTHslot(int64_t slot);

struct Entry {
    int64_t start = 0;
    int64_t length = 0;
    bool operator==(const Entry&) const = default;
};

// The entry in five bytes read from BLOCKslot; nothing for fewer bytes.
std::optional<Entry> decodeEntry(std::string_view bytes);
// The three bytes of a start address and the two of a length, high first.
std::string addressBytes(int64_t address);
std::string lengthBytes(int64_t length);

// The number of stored trials a count byte stands for: 255 is an empty directory.
int64_t trialCount(int64_t countByte);
// Whether an entry describes a text that lies where texts are stored.
bool inTextArea(const Entry& e);
// Where the trial after `last` starts: 255 bytes after its end.
int64_t nextStart(const Entry& last);

// Whether a text of `length` bytes can be stored at `start` as slot `slot`:
// the slot must be one the directory has room for, the length one its field
// holds, and the text must end within memory.
enum class Fit { fits, empty, directoryFull, tooLong, memoryFull };
Fit placement(int64_t slot, int64_t start, int64_t length);

// A stored trial's name from the first bytes of its text: its second line,
// whatever its line ends (CR, LF or CR LF); up to the end of the bytes when
// no line end follows it; "" when the bytes hold no line end at all.
std::string trialName(std::string_view head);
// How much of a stored text the list reads for its name: at most 255 bytes,
// never beyond the text itself nor beyond the end of memory.
int64_t nameBytes(const Entry& e);

// A row of the list of stored trials: the trial's name, and a tag that
// holds its start and length ("6255,4100").
std::string rowTag(const Entry& e);
// The start and length of a tag: the whole numbers before and after its comma.
Entry parseRowTag(std::string_view tag);

struct Row {
    std::string name;
    std::string tag;
    bool operator==(const Row&) const = default;
};

// What the stored-trials window's buttons leave in the sensor unit's
// selectedTrial (slot, start, length; a slot of -1 means nothing chosen).
// Read, with the row selected (-1 for none) and its tag: the row, and the
// tag's start and length; with no row, -1 in all three.
void chooseRead(std::array<int64_t, 3>& selected, int64_t row, std::string_view tag);
// Cancel and Erase All: nothing chosen; the last start and length stay.
void chooseNothing(std::array<int64_t, 3>& selected);

// The question Erase All asks before it empties the directory, naming how
// many trials would be lost: "Erase all 5 trials stored on the sensor unit?
// They cannot be recovered."
std::string eraseAllQuestion(std::size_t trials);

// What Erase All left on the sensor unit, as read back after it: only a
// count that reads 0 is an erased directory.
struct Erasure {
    // erased: the count reads 0; notErased: it reads the trials the unit
    // still holds; unconfirmed: it could not be read back; notSent: the
    // erase was never sent, for the unit under the link is not known to be
    // the one the list was read from at this connection (`why` says so).
    enum class Result { erased, notErased, unconfirmed, notSent };
    Result result = Result::unconfirmed;
    std::optional<int64_t> count;
    // After notErased: the list of stored trials read again, for the
    // window to show; none when it could not be read.
    std::optional<std::vector<Row>> rows;
    std::string why;
};
// What a count read back (none: unreadable) says of the erase.
Erasure::Result erasureOf(std::optional<int64_t> count);

// The one message after Erase All; "" when the count reads 0. What the link
// said meanwhile (`held`), one a line, then what the unit holds: the count
// it still holds (refused: the unit answered the erase with a refusal), or
// that the erase is unconfirmed, because the count could not be read or
// because the link was lost first (`linkLost`).
std::string erasureReport(const Erasure& e, bool refused, bool linkLost, const std::vector<std::string>& held);

// An erase or a read-back is made only on the sensor unit the list of
// stored trials was read from, at this connection: its addresses mean
// nothing in another unit's memory, and what a unit holds may have changed
// while it was away from this link. What is said when the unit under the
// link is not known to be that one (`check`, made just before), naming
// both units; "" when it is.
enum class ListAct { erase, retrieve };
std::string otherUnitRefusal(const SensorMemory::UnitCheck& check, ListAct act);

// What the stored-trials window shows in place of its list after an erase
// whose list could not be read back.
constexpr const char* kListUnread = "The list of trials stored on the sensor unit could not be read.";

} // namespace TrialDirectory
