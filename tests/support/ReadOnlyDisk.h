#pragma once
// A folder on a read-only disk, as a CD or a share mounted read-only is: for
// as long as this lives, creating or replacing a file there fails with EROFS,
// for root as well. It is a small in-memory file system mounted over a new
// folder, holding the files given, then made read-only. The mount is made in
// a mount namespace that the calling thread takes for itself the first time
// (the tests' main thread, which does their file work), so nothing outside
// the test sees it. Mounting needs root; holds() says whether the disk could
// be made, why() why not.
//
//   ReadOnlyDisk disk({{"a.KVB", bytes}});
//   if (!disk.holds()) GTEST_SKIP() << disk.why();
//   ... disk.path() / "a.KVB" ...

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "support/TempDir.h"

class ReadOnlyDisk {
public:
    // The files put on it: name and bytes.
    using Files = std::initializer_list<std::pair<std::string, std::string>>;

    explicit ReadOnlyDisk(Files files = {})
        : path_(parent_.path() / "disk")
    {
        namespace fs = std::filesystem;
        if (!ownMountNamespace(why_))
            return;
        std::error_code ec;
        fs::create_directory(path_, ec);
        // Readable and searchable by everyone, like a disc: a test that acts
        // as an unprivileged user reads it too.
        fs::permissions(parent_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec,
                        ec);
        if (ec || ::mount("kavren-test", path_.c_str(), "tmpfs", 0, "size=8m,mode=0755") != 0) {
            why_ = std::string("a disk could not be mounted: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        for (const auto& [name, bytes] : files) {
            std::ofstream out(path_ / name, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            why_ = std::string("the disk could not be made read-only: ") + std::strerror(errno);
    }
    ~ReadOnlyDisk()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    ReadOnlyDisk(const ReadOnlyDisk&) = delete;
    ReadOnlyDisk& operator=(const ReadOnlyDisk&) = delete;

    bool holds() const { return mounted_ && why_.empty(); }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    // The calling thread's own mount namespace, in which mounts reach no other.
    static bool ownMountNamespace(std::string& why)
    {
        static std::string failed = [] {
            if (::geteuid() != 0)
                return std::string("mounting a disk needs root");
            if (::unshare(CLONE_NEWNS) != 0)
                return std::string("no mount namespace of the test's own: ") + std::strerror(errno);
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("the test's mounts could not be kept to itself: ") + std::strerror(errno);
            return std::string();
        }();
        why = failed;
        return failed.empty();
    }

    TempDir parent_;
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};
