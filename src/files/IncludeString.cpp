/*
 * Converts between a record's step count plus include flags and the comma-separated include
 * string. Both readers check the count with stepCountFits before storing it.
 */
#include "files/IncludeString.h"

#include <algorithm>
#include <vector>

#include "files/StepCounts.h"
#include "files/TextLines.h"
#include "record/cData.h"
#include "shell/GlobalsEnums.h"
#include "shell/Numbers.h"

namespace RecordCodec {

std::string includeString(const cData& rec)
{
    // Clamped to 0..kMaxSteps, so a count of -2 writes "0" and no flags.
    const int64_t steps = std::clamp<int64_t>(rec.StanceComplete, 0, kMaxSteps);
    std::string s = Globals::Str(steps);
    for (int64_t i = 1; i <= steps; ++i)
        s += rec.includestep[static_cast<std::size_t>(i)] ? ",1" : ",0";
    return s;
}

std::optional<std::string> readIncludeString(cData& rec, std::string_view text)
{
    std::vector<std::string_view> fields;
    splitFields(text, fields, ',');
    const int64_t steps = Globals::ValInt(fields[0]);
    if (!stepCountFits(steps))
        return stepCountDetail(steps);
    rec.StanceComplete = steps;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        // The field index is the step number. This stops at the first field past kMaxSteps, and
        // the flags set before it stay set.
        if (static_cast<int64_t>(i) > kMaxSteps)
            return "the include string holds more than six flags";
        // Field index i is used directly as the flag index, so flag 0 is never written.
        rec.includestep[i] = Globals::INTTOBOOL(Globals::ValInt(fields[i]));
    }
    return std::nullopt;
}

std::optional<std::string> takeStepCount(cData& rec, int64_t steps)
{
    if (!stepCountFits(steps))
        return stepCountDetail(steps);
    rec.StanceComplete = steps;
    rec.initincludelist();
    return std::nullopt;
}

} // namespace RecordCodec
