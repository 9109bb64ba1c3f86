#pragma once
// The hand-over of a finished recording to a new trial window (the control
// panel's Process): the live record is stamped and completed, written to the
// transfer file "kavrenxfer.tmp" in the preferences folder as a binary record,
// and read back into the new window's own record, so that the two share
// nothing. The stream is not touched: the next trial is collected at once.
//
// Every copy of Kavren on the preferences folder hands over through the same
// file: the write and the read-back are one Transfer, made under the file's
// lock, and the read takes only the record this hand-over wrote (TransferFile).

#include <filesystem>
#include <string>

#include "files/TransferFile.h"

class Clock;
class cData;

namespace HandOver {

// The transfer file in the preferences folder.
std::filesystem::path transferFile(const std::filesystem::path& prefsFolder);

// Completes the live record for the hand-over: its date (`now`, seconds
// since 1904 in local time), the sensor unit's zero corrections and the
// master unit's sample time as they stand, the default include flags (the
// first and the last recorded step left out) and the symmetry of the steps.
void completeLiveRecord(cData& live, double now);

// What is said when the transfer file no longer held the recording as it was
// read back: the recording stays in the live record, and Process takes it again.
std::string changedMessage();

// The question Process asks before it hands over a recording that is not
// zeroed (cData::notZeroed): nothing is processed from such figures without
// a word. The answer that processes it is kProcessAnyway; Cancel keeps the
// recording in the live record.
inline constexpr const char* kNotZeroedQuestion =
    "This recording is not zeroed: no zero of the Dorvan was taken with the limb unloaded, so its moments may "
    "carry a load as an offset, and the advice drawn from them may be wrong.\n\n"
    "To zero it, take the load off the limb, press Reset Zero and record again. Process it as it is?";
inline constexpr const char* kProcessAnyway = "Process Not Zeroed";

// One hand-over through the transfer file of `prefsFolder`; `clock` paces
// the wait for another copy's hand-over (none: not waited for).
class Transfer {
public:
    explicit Transfer(const std::filesystem::path& prefsFolder, Clock* clock = nullptr);

    // Writes the completed live record to the transfer file, replacing the
    // file of the previous hand-over in one step; the last-used folder of
    // record files stays where the user left it. False when it could not be
    // written (the caller says so).
    bool write(cData& live);
    // Reads the record written back into a new window's record. False when it
    // could not: the reader has said why, or, when the file no longer held
    // what was written (another program changed it meanwhile), a plain
    // message box says so (changedMessage) and nothing of that file is taken.
    // The trial takes from the recording written whether it was recorded
    // while no zero was taken (cData::notZeroed), which no record file holds.
    bool read(cData& trial);

private:
    std::filesystem::path folder_;
    TransferFile file_;
    bool notZeroed_ = false;
};

} // namespace HandOver
