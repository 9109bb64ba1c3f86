#pragma once
// The directory of trials stored in the sensor unit's memory, read and
// written through the master unit: where a new trial goes, how it is entered,
// how the directory is emptied, and the list from which the user picks a
// trial to read back.
//
// The directory is the only record of what is stored, so every read is
// checked and every write read back: an entry is written before the count
// that makes it count, and the first failure stops the writing, so a failed
// store leaves the directory as it was.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/TrialDirectory.h"
#include "link/cSensor.h"

class Host;
class LinkLamps;
class cCom;
class cSensor;

class SensorDirectory {
public:
    // The stored-trials window, shown modally with one row per stored trial
    // in slot order; its buttons leave the choice in the sensor unit's
    // selectedTrial (its Erase All calls EraseDirectory).
    using TrialChooser = std::function<void(const std::vector<TrialDirectory::Row>& rows)>;

    SensorDirectory(cCom& com, LinkLamps& lamps, Host& host, cSensor& sensor);

    // The number of stored trials by the byte read "E4F" (an erased
    // directory counts 0); nothing when it could not be read or is no count.
    std::optional<int64_t> readCount();
    // Where a new trial in `slot` starts: 1000 for slot 0, else 255 bytes
    // after the end of the trial in slot - 1, whose entry is read. Nothing
    // when that entry cannot be read or describes no stored text.
    std::optional<int64_t> nextAvailableAddress(int64_t slot);
    // Enters a stored trial in `slot`: its entry (start and length), read
    // back, then the count slot + 1, read back. The name travels in the
    // stored text, not in the directory. False at the first failure.
    bool AddFileToDirectory(int64_t slot, int64_t address, int64_t length, const std::string& name);
    // Erase All: empties the directory (count 0; the texts stay in memory)
    // and reads the count back, which alone says what became of it. Only
    // on the unit the list was read from at this connection (checkListedUnit):
    // on any other nothing is sent, and the answer (notSent) says why, for
    // the window to show; what the link said meanwhile is said in a
    // message. One
    // message says what the unit holds when it is not an empty directory
    // (TrialDirectory::erasureReport); after an erase that left trials the
    // list is read again for the window. A unit that heard nothing of the
    // erase nor of the read after it has gone: the link is given up
    // (cCom::lostUnit), and the erase is unconfirmed; so is a unit that
    // falls silent while the list is read again.
    TrialDirectory::Erasure EraseDirectory();
    // Reads the directory and the stored trials' names, then the unit's
    // serial number (which unit this is the list of), shows them in the
    // stored-trials window and answers whether the user chose a trial to read
    // (slot, start and length in the sensor unit's selectedTrial).
    bool ShowDirectory(const TrialChooser& choose);
    // The unit the last list was read from, and at which connection
    // (connection 0: no list yet).
    const SensorMemory::ReadFrom& listedFrom() const { return listed_; }
    // Whether the unit under the link now is the one the list was read
    // from, at this connection: its serial number is read to tell (a unit
    // that falls silent meanwhile is given up by the link's one rule). The
    // one gate of every act on the stored trials a list was read for.
    SensorMemory::UnitCheck checkListedUnit();

    // An operation on the stored trials through the link (cCom::operation):
    // what is said meanwhile is held and said once each; after a failed
    // `run` a unit that heard nothing of its last exchange is asked for the
    // count once, and silent again it has gone and the link is given up.
    // Every operation on the stored trials ends through here or, for Erase
    // All, through the same rule (stillAnswers).
    bool onUnit(const std::function<bool()>& run);
    // The link's one rule, with the count's read as its probe.
    bool stillAnswers();

private:
    // The directory and the names for the stored-trials window; false, having
    // said why, when there is nothing to list or it could not be read.
    bool readList(std::vector<TrialDirectory::Row>& rows);
    // Sets up a directory that was never set up (count 255) as an empty one.
    // A unit that does not take it says "Command Error"; it still reads as empty.
    void setUp();
    // The count after an erase: read once more when the first read fails
    // while the unit still answers; none when it cannot be read.
    std::optional<int64_t> readCountBack();
    // The stored trials' entries (into the sensor unit's DVfileptr and
    // DVfilesize) and names, under the wait cursor; none when an entry or a
    // name could not be read.
    std::optional<std::vector<TrialDirectory::Row>> readRows(int64_t n);
    // A message about the sensor unit's memory; none once the port is gone,
    // whose loss has said all there is to say.
    void say(const std::string& text);
    // "Error Reading Memory", unless the user cancelled the read.
    void unreadable();
    // The unit's serial number, a byte at a time; none when either byte
    // could not be read.
    std::optional<int64_t> readSerial();

    cCom& com_;
    LinkLamps& lamps_;
    Host& host_;
    cSensor& sensor_;
    SensorMemory::ReadFrom listed_;
};
