#include "kavren-emulator/Pty.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

namespace emulator {

namespace {

void setRaw(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return;
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B115200);
    ::cfsetospeed(&t, B115200);
    t.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(fd, TCSANOW, &t);
}

std::string lastError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

} // namespace

Pty::~Pty() { close(); }

bool Pty::open(std::string* error)
{
    close();
    const auto fail = [&](const char* what) {
        if (error)
            *error = lastError(what);
        close();
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0)
        return fail("posix_openpt");
    if (::grantpt(master_) != 0)
        return fail("grantpt");
    if (::unlockpt(master_) != 0)
        return fail("unlockpt");
    char name[256];
    if (::ptsname_r(master_, name, sizeof name) != 0)
        return fail("ptsname_r");
    path_ = name;
    setRaw(master_);

    // A fresh pseudo-terminal reports no hang-up until its device has been
    // opened once and closed again: do that now, so that the hang-up says
    // "no one has it open" from the start.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0)
        return fail("open the device");
    setRaw(slave);
    ::close(slave);

    notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify_ >= 0 && ::inotify_add_watch(notify_, name, IN_OPEN | IN_CLOSE) < 0) {
        // Without the watch, the hang-up alone tells opening and closing.
        ::close(notify_);
        notify_ = -1;
    }
    return true;
}

void Pty::close()
{
    if (notify_ >= 0)
        ::close(notify_);
    if (master_ >= 0)
        ::close(master_);
    notify_ = master_ = -1;
    path_.clear();
}

bool Pty::deviceOpen() const
{
    if (master_ < 0)
        return false;
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0)
        return true; // interrupted: look again next time
    return (p.revents & POLLHUP) == 0;
}

Pty::Notes Pty::readNotes()
{
    Notes notes;
    if (notify_ < 0)
        return notes;
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(notify_, buf, sizeof buf);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event e{};
            std::memcpy(&e, buf + i, sizeof e);
            if (e.mask & IN_OPEN)
                notes.opened = true;
            if (e.mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE))
                notes.closed = true;
            i += static_cast<ssize_t>(sizeof(inotify_event) + e.len);
        }
    }
    return notes;
}

void Pty::reset()
{
    if (master_ < 0)
        return;
    // What the application left unread waits in the device's own input
    // queue, which only a flush through the device empties (a flush of the
    // master side does not reach it). A serial port starts empty when it is
    // opened, so empty it here. When the application holds the device open
    // in exclusive mode this open may be refused; there is then nothing
    // else to do.
    const int slave = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave >= 0) {
        ::tcflush(slave, TCIFLUSH);
        ::close(slave);
    }
    ::tcflush(master_, TCIFLUSH);
    setRaw(master_);
    // Our own opening and closing are not the application's.
    readNotes();
}

} // namespace emulator
