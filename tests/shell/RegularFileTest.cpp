// What a reader is given to open: a regular file it may read, or what else
// the name stands for, said in words a user can act on. Looked at without
// opening anything, so a named pipe never holds the caller up.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "shell/AtomicFile.h"
#include "shell/RegularFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using RegularFile::Refusal;

// A socket bound to a name in the folder, as a program listening there leaves one.
class BoundSocket {
public:
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = path.string();
        if (fd_ < 0 || name.size() >= sizeof address.sun_path)
            return;
        name.copy(address.sun_path, name.size());
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

// While this lives, the process acts as an unprivileged user (nobody), whom
// permission bits stop as they stop a clinician's account; the tests run as
// root where they run in a container. Its folder must let that user through.
class ActingAsNobody {
public:
    ActingAsNobody()
    {
        if (::geteuid() != 0)
            return;
        if (::setresgid(kNobody, kNobody, 0) != 0 || ::setresuid(kNobody, kNobody, 0) != 0) {
            restore();
            failed_ = true;
            return;
        }
        switched_ = true;
    }
    ~ActingAsNobody() { restore(); }
    ActingAsNobody(const ActingAsNobody&) = delete;
    ActingAsNobody& operator=(const ActingAsNobody&) = delete;
    bool holds() const { return !failed_; }

private:
    static constexpr uid_t kNobody = 65534;
    void restore()
    {
        if (!switched_)
            return;
        // The saved user is root, so this is allowed.
        [[maybe_unused]] const int u = ::setresuid(0, 0, 0);
        [[maybe_unused]] const int g = ::setresgid(0, 0, 0);
        switched_ = false;
    }
    bool switched_ = false;
    bool failed_ = false;
};

TEST(RegularFile, SaysWhatANameStandsForWithoutOpeningIt)
{
    TempDir dir;
    // Open to everyone, so that the rows read as an unprivileged user get
    // as far as the file itself.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const fs::path record = dir.write("walk.KVB", "record");
    fs::permissions(record, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    fs::create_directory(dir / "Trials.KVB");
    ASSERT_EQ(::mkfifo((dir / "pipe.KVB").c_str(), 0644), 0);
    fs::create_symlink(dir / "walk.KVB", dir / "link.KVB");
    fs::create_symlink(dir / "Trials.KVB", dir / "folder link.KVB");
    fs::create_symlink(dir / "gone.KVB", dir / "dangling.KVB");
    fs::create_symlink(dir / "loop b.KVB", dir / "loop a.KVB");
    fs::create_symlink(dir / "loop a.KVB", dir / "loop b.KVB");
    const fs::path locked = dir.write("locked.KVB", "record");
    fs::permissions(locked, fs::perms::owner_write);
    fs::create_directory(dir / "closed");
    dir.write("closed/walk.KVB", "record");
    fs::permissions(dir / "closed", fs::perms::owner_read | fs::perms::owner_write);
    const BoundSocket socket(dir / "socket.KVB");

    struct Case {
        fs::path path;
        Refusal refusal;
        std::string reason;
        bool asUser = false; // read as an unprivileged user
    };
    std::vector<Case> cases = {
        {record, Refusal::none, ""},
        {dir / "link.KVB", Refusal::none, ""},
        {dir / "Trials.KVB", Refusal::folder, "it is a folder."},
        {dir / "folder link.KVB", Refusal::folder, "it is a folder."},
        {dir / "pipe.KVB", Refusal::pipe, "it is not a regular file (a pipe)."},
        {"/dev/null", Refusal::device, "it is not a regular file (a device)."},
        {dir / "dangling.KVB", Refusal::danglingLink, "it is a link that leads nowhere."},
        {dir / "loop a.KVB", Refusal::linkLoop, "it is a loop of links."},
        {dir / "loop a.KVB" / "walk.KVB", Refusal::linkLoop, "it is a loop of links."},
        {dir / "missing.KVB", Refusal::missing, "it is missing."},
        {dir / "no folder" / "walk.KVB", Refusal::missing, "it is missing."},
        {dir / "walk.KVB" / "walk.KVB", Refusal::missing, "it is missing."},
        {"", Refusal::missing, "it is missing."},
        {record, Refusal::none, "", true},
        {locked, Refusal::notPermitted, "this account may not read it.", true},
        {dir / "closed" / "walk.KVB", Refusal::notPermitted, "this account may not read it.", true},
    };
    if (socket.bound())
        cases.push_back({dir / "socket.KVB", Refusal::socket, "it is not a regular file (a socket)."});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + (c.asUser ? " (as a user)" : ""));
        std::optional<ActingAsNobody> user;
        if (c.asUser) {
            user.emplace();
            if (!user->holds()) {
                ADD_FAILURE() << "this root process cannot act as an unprivileged user";
                continue;
            }
        }
        EXPECT_EQ(RegularFile::refusal(c.path), c.refusal);
        EXPECT_EQ(RegularFile::reason(c.refusal), c.reason);
        // The readers refuse it so too, and read what may be read.
        const FileContents whole = readWholeFile(c.path, 100);
        EXPECT_EQ(whole.refusal, c.refusal);
        EXPECT_EQ(whole.error, c.refusal == Refusal::none ? FileReadError::none : FileReadError::unreadable);
        EXPECT_EQ(whole.bytes, c.refusal == Refusal::none ? "record" : "");
        const FileContents start = readFileStart(c.path, 3);
        EXPECT_EQ(start.refusal, c.refusal);
        EXPECT_EQ(start.bytes, c.refusal == Refusal::none ? "rec" : "");
    }
    fs::permissions(dir / "closed", fs::perms::owner_all);
}

} // namespace
