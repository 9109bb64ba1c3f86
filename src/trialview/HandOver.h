#pragma once
// The hand-over of a finished recording to a new trial window (the control
// panel's Process): the live record is stamped and completed, written to the
// transfer file "kavrenxfer.tmp" in the preferences folder as a binary record,
// and read back into the new window's own record, so that the two share
// nothing. The stream is not touched: the next trial is collected at once.

#include <filesystem>

class cData;

namespace HandOver {

// The transfer file in the preferences folder.
std::filesystem::path transferFile(const std::filesystem::path& prefsFolder);

// Completes the live record for the hand-over: its date (`now`, seconds
// since 1904 in local time), the sensor unit's zero corrections and the
// master unit's sample time as they stand, the default include flags (the
// first and the last recorded step left out) and the symmetry of the steps.
void completeLiveRecord(cData& live, double now);

// Writes the completed live record to the transfer file, replacing the file
// of the previous hand-over in one step; the last-used folder of record files
// stays where the user left it. False when it could not be written.
bool writeTransferFile(cData& live, const std::filesystem::path& prefsFolder);

// Reads the transfer file back into a new window's record; false (the reader
// has said why) when it could not. The trial takes from the live record
// whether it was recorded while no zero was taken (cData::notZeroed), which
// no record file holds.
bool readTransferFile(cData& trial, const cData& live, const std::filesystem::path& prefsFolder);

// The question Process asks before it hands over a recording that is not
// zeroed (cData::notZeroed): nothing is processed from such figures without
// a word. The answer that processes it is kProcessAnyway; Cancel keeps the
// recording in the live record.
inline constexpr const char* kNotZeroedQuestion =
    "This recording is not zeroed: no zero of the Dorvan was taken with the limb unloaded, so its moments may "
    "carry a load as an offset, and the advice drawn from them may be wrong.\n\n"
    "To zero it, take the load off the limb, press Reset Zero and record again. Process it as it is?";
inline constexpr const char* kProcessAnyway = "Process Not Zeroed";

} // namespace HandOver
