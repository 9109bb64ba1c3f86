#pragma once
// A folder made read-only for as long as this lives, as a folder on a
// colleague's share or a copied disc is: no one may create or replace a file
// in it. Where the tests run as root, whom permission bits do not stop, the
// process also acts as an unprivileged user (nobody) meanwhile, so the folder
// is read-only for it too; the folders above it must let that user through
// (a TempDir's do), and its files be readable by all (as files are written).
// holds() says whether the folder is read-only for this process now, why()
// why not.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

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
