#pragma once
// Small helpers of the batch tests: records made by hand and written to a
// folder, and the batch table cut into lines and fields.

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/RecordCodec.h"
#include "record/cData.h"
#include "support/RecordBuilder.h"
#include "support/ReadOnlyFolder.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"

namespace BatchChecks {

// The bytes of a version-5 record: the six-step trial of RecordBuilder with
// the given client id and time.
inline std::string sixStepBytes(RecordFixture& f, const std::string& id, double when)
{
    cData& rec = f.record();
    RecordBuilder::fillSixSteps(rec);
    rec.id = id;
    rec.trialident = when;
    int64_t rows = 0;
    return *RecordCodec::encodeBinary5(rec, rows);
}

// Lines without their LF; a last line without one counts too.
inline std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            out.emplace_back(text.substr(pos));
            break;
        }
        out.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

inline std::vector<std::string> fields(std::string_view line)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = line.find('\t', pos);
        out.emplace_back(line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos)
            return out;
        pos = end + 1;
    }
}

// A field read back as a double, whatever the locale; the whole field must be the number.
inline bool readNumber(const std::string& field, double& value)
{
    const auto r = std::from_chars(field.data(), field.data() + field.size(), value);
    return r.ec == std::errc() && r.ptr == field.data() + field.size();
}

using ::ReadOnlyFolder;

} // namespace BatchChecks
