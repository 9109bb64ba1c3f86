#pragma once
// Holds a shared file's lock as another copy of Kavren would (a lock is one
// open file's), until released or gone.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

class OtherCopysLock {
public:
    explicit OtherCopysLock(const std::filesystem::path& lock)
    {
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherCopysLock() { release(); }
    OtherCopysLock(const OtherCopysLock&) = delete;
    OtherCopysLock& operator=(const OtherCopysLock&) = delete;
    bool locked() const { return locked_; }
    void release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool locked_ = false;
};
