#pragma once
// The include string of binary records of version 5 and text records of
// version 4: the step count in decimal, then for each step a comma and "1"
// (included) or "0" (left out). "6,0,1,1,1,1,0" is six steps of which steps 2
// to 5 take part; a record without steps gives "0".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class cData;

namespace RecordCodec {

// The include string of a record's StanceComplete (taken within 0 to 6) and
// include flags.
std::string includeString(const cData& rec);

// Reads an include string into the record. StanceComplete takes field 1,
// truncated; each later field sets the flag of its step when it reads as
// exactly 1 (truncated) and clears it otherwise. The flags follow the fields
// present, not the step count, and the flag of step 0 is never touched.
// Answers what does not fit the record (a step count outside 0 to 6, more
// than six flags), nothing when all is well; a step count that does not fit
// is not taken, and the flags before a seventh are.
std::optional<std::string> readIncludeString(cData& rec, std::string_view text);

// A bare step count, in the layouts that carry no include flags:
// StanceComplete takes it and the flags their defaults (initincludelist).
// Answers what does not fit, as readIncludeString does, and then takes nothing.
std::optional<std::string> takeStepCount(cData& rec, int64_t steps);

} // namespace RecordCodec
