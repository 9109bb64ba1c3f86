#pragma once
// The record file layouts themselves, on bytes in memory: what each version
// holds and in what order. The file operations (RecordFiles.h) read and write
// whole files around these and give the user the system's messages.
//
// Decoders fill the record field by field in file order. A damaged file stops
// the decoding at the first field that is missing or does not fit the record
// (more than six steps, more than 300 rows or stance samples, a count or value
// that is not a number); the fields before it keep their new values and nothing
// is ever written outside the record's arrays. A swing count that reaches past
// its step's 300 samples is taken as far as the step reaches (StepCounts.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/IncludeString.h"
#include "files/StepCounts.h"

class cData;

namespace RecordCodec {

enum class ReadError {
    none,
    outOfBounds,    // the file ends too soon, or its counts do not fit the record
    typeMismatch,   // a number that is not one (NaN, infinity, a count beyond any integer)
    unknownVersion, // a version no reader handles
};

struct ReadResult {
    ReadError error = ReadError::none;
    std::string detail; // what was wrong and where, for developers

    bool ok() const { return error == ReadError::none; }
};

// --- Binary records ---
// Dispatches on byte 0 (stored in dversion) to the reader of versions 2 to 5.
ReadResult decodeBinary(cData& rec, std::string_view bytes);
ReadResult decodeBinary5(cData& rec, std::string_view bytes);
ReadResult decodeBinary4(cData& rec, std::string_view bytes);
ReadResult decodeBinary3(cData& rec, std::string_view bytes);
ReadResult decodeBinary2(cData& rec, std::string_view bytes);

// The bytes of a record in each layout, and in `rows` the number of sample
// rows they hold. Nothing for a record with more than six steps or counts that
// cannot describe a step (StepCounts.h); each swing count is stored as far as
// its step reaches.
//
// Versions 4 and 5 store L = the larger of lastindex and the longest step
// (stance plus swing), at most 300, so that every swing sample is in the file;
// their readers take max(L, longest stance) rows, which is then L. `rows` is
// the record's lastindex after the save. Versions 2 and 3 hold L rows for
// every step, with L found the same way.
std::optional<std::string> encodeBinary5(const cData& rec, int64_t& rows);
std::optional<std::string> encodeBinary4(const cData& rec, int64_t& rows);
std::optional<std::string> encodeBinary3(const cData& rec, int64_t& rows);
std::optional<std::string> encodeBinary2(const cData& rec, int64_t& rows);

// --- Text records ---
// The version of a text record: its first line read as a number, truncated.
int64_t textVersion(std::string_view text);
// Dispatches on the version line to the reader of versions 1 to 4.
ReadResult decodeText(cData& rec, std::string_view text);
ReadResult decodeText4(cData& rec, std::string_view text);
ReadResult decodeText3(cData& rec, std::string_view text);
ReadResult decodeText2(cData& rec, std::string_view text);
ReadResult decodeText1(cData& rec, std::string_view text);

// Text records end every line with LF. `rows` is L, the longest step (stance
// plus swing, each swing as far as its step reaches) or 0 without steps, which
// the writers store in lastindex. Nothing for a record with more than six
// steps or counts that cannot describe a step.
std::optional<std::string> encodeText4(const cData& rec, int64_t& rows);
// Version 3 as the sensor unit stores it (the transfer text).
std::optional<std::string> encodeText3Device(const cData& rec, int64_t& rows);
// Version 3 as written to a chosen file.
std::optional<std::string> encodeText3File(const cData& rec, int64_t& rows);
std::optional<std::string> encodeText2(const cData& rec, int64_t& rows);

} // namespace RecordCodec
