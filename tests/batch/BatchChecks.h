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

// A folder made read-only for as long as this lives, as a folder on a
// colleague's share or a copied disc is: no one may create or replace a file
// in it. Where the tests run as root, whom permission bits do not stop, the
// process also acts as an unprivileged user (nobody) meanwhile, so the folder
// is read-only for it too; the folders above it must let that user through
// (a TempDir's do), and its files be readable by all (as files are written).
// holds() says whether the folder is read-only for this process now, why()
// why not.
class ReadOnlyFolder {
public:
    static constexpr uid_t kNobody = 65534;

    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder))
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        previous_ = fs::status(folder_, ec).permissions();
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                        ec);
        if (ec) {
            why_ = "the folder's permissions could not be changed";
            return;
        }
        if (::geteuid() == 0) {
            if (::setresgid(kNobody, kNobody, 0) != 0 || ::setresuid(kNobody, kNobody, 0) != 0) {
                restore();
                why_ = "this root process cannot act as an unprivileged user";
                return;
            }
            switched_ = true;
        }
        if (::access(folder_.c_str(), W_OK) == 0)
            why_ = "the folder stays writable for this process";
    }
    ~ReadOnlyFolder() { restore(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool holds() const { return why_.empty(); }
    const std::string& why() const { return why_; }

private:
    void restore()
    {
        if (switched_) {
            // Back to root: the saved user is root's, so this is allowed.
            [[maybe_unused]] const int u = ::setresuid(0, 0, 0);
            [[maybe_unused]] const int g = ::setresgid(0, 0, 0);
            switched_ = false;
        }
        std::error_code ec;
        std::filesystem::permissions(folder_, previous_, ec);
    }

    std::filesystem::path folder_;
    std::filesystem::perms previous_ = std::filesystem::perms::owner_all;
    bool switched_ = false;
    std::string why_;
};

} // namespace BatchChecks
