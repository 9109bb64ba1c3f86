/*
 * Carries out SharedFile's cycle of lock, read, change and write. lock() judges the lock file by
 * its status through inTheWay() before opening it without following links or blocking. It then
 * confirms with fstat what it opened and tries a non-blocking flock repeatedly, pausing through
 * clock_. Round objects count nesting in rounds_, and together with waitedOut_ they let later
 * locks in a round skip the wait once one wait has run out. update() takes the lock, clears
 * leftovers only while the lock is held, reads, asks the change, and writes only when the lock is
 * held and the text differs.
 */
#include "shell/SharedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "shell/AtomicFile.h"
#include "shell/Clock.h"

namespace fs = std::filesystem;

namespace {

// The end of a sentence without its stop ("it is a folder").
std::string withoutStop(std::string text)
{
    // Drops one trailing stop so the reason can end another sentence. An empty text stays empty.
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// What stands in the lock file's place when it is not a regular file: the
// end of a sentence; nothing when a regular file (or nothing) is there.
std::optional<std::string> inTheWay(const fs::path& lock)
{
    struct stat st {};
    // lstat does not follow links, so a link is reported as a link rather than as its target. A
    // failed lstat, such as nothing being there, leaves the way clear for open to create the file.
    if (::lstat(lock.c_str(), &st) != 0)
        return std::nullopt;
    if (S_ISLNK(st.st_mode))
        return std::string("it is a link");
    if (S_ISREG(st.st_mode))
        return std::nullopt;
    return withoutStop(RegularFile::reason(RegularFile::refusal(lock)));
}

std::string lockProblem(const fs::path& lock, const std::string& what)
{
    return "its lock file \"" + lock.filename().string() + "\" cannot be used: " + what;
}

} // namespace

SharedFile::SharedFile(fs::path file, Clock* clock) : file_(std::move(file)), clock_(clock) {}

fs::path SharedFile::lockFile() const
{
    // The lock's path is the file's whole name with ".lock" appended: "Prefs" gives "Prefs.lock".
    fs::path lock = file_;
    lock += ".lock";
    return lock;
}

// The moved-from lock is left with fd -1 and not held, so its destructor closes nothing.
SharedFile::Lock::Lock(Lock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), held_(std::exchange(other.held_, false)), why_(std::move(other.why_))
{
}

SharedFile::Lock::~Lock()
{
    if (fd_ >= 0)
        ::close(fd_); // and the lock goes with it
}

SharedFile::Lock SharedFile::lock()
{
    Lock l;
    const fs::path path = lockFile();
    // Never opened where opening could block (a named pipe) or make a file
    // elsewhere (a link that leads nowhere).
    if (const auto what = inTheWay(path)) {
        l.why_ = lockProblem(path, *what);
        return l;
    }
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps open from waiting on a named
    // pipe.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    l.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    if (l.fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // One made before, in a folder this copy may no longer write in, still locks.
        const int created = errno;
        l.fd_ = ::open(path.c_str(), O_RDONLY | kFlags);
        // The first open's errno is restored, so the reason describes the failure to create rather
        // than the read-only retry.
        if (l.fd_ < 0)
            errno = created;
    }
    if (l.fd_ < 0) {
        const int err = errno;
        // The status is checked again because something may have taken the lock file's place since
        // the first look. ENOENT and ENOTDIR mean the folder is missing, so the message does not
        // blame the lock file.
        if (const auto what = inTheWay(path))
            l.why_ = lockProblem(path, *what);
        else if (err == ENOENT || err == ENOTDIR)
            l.why_ = fileErrorReason(err); // the folder itself is missing
        else if (err == ELOOP)
            l.why_ = lockProblem(path, "it is a link");
        else
            l.why_ = lockProblem(path, fileErrorReason(err));
        return l;
    }
    struct stat st {};
    // fstat looks at what was actually opened, not at the path.
    if (::fstat(l.fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Put there between the look and the opening.
        ::close(l.fd_);
        l.fd_ = -1;
        l.why_ = lockProblem(path, inTheWay(path).value_or("it is not a regular file"));
        return l;
    }
    // The lock is waited for only with a clock, and not inside a round whose earlier wait already
    // ran out.
    const bool patient = clock_ && !(rounds_ > 0 && waitedOut_);
    bool waiting = false;
    // Each busy answer below kLockTries pauses kLockPauseMs: up to 40 pauses of 50 ms, about 2 s,
    // before giving up.
    for (int tries = 0;; ++tries) {
        if (::flock(l.fd_, LOCK_EX | LOCK_NB) == 0) {
            l.held_ = true;
            break;
        }
        const int err = errno;
        // An interrupted flock is tried again at once, with no pause, but the try still counts.
        if (err == EINTR)
            continue;
        // Any failure other than busy ends the attempt at once.
        if (err != EWOULDBLOCK) {
            l.why_ = lockProblem(path, std::strerror(err));
            break;
        }
        if (!patient || tries >= kLockTries) {
            l.why_ = "another copy of Kavren kept it locked (\"" + path.filename().string() + "\")";
            // waitedOut_ is set only inside a round. Outside one, each lock() waits afresh.
            if (rounds_ > 0)
                waitedOut_ = true;
            break;
        }
        // The indicator hears true once, just before the first pause, and false after the loop
        // only if true was sent.
        if (!waiting && indicator_) {
            waiting = true;
            indicator_(true);
        }
        clock_->wait(kLockPauseMs);
    }
    if (waiting)
        indicator_(false);
    return l;
}

SharedFile::Round::Round(SharedFile& file) : file_(file) { ++file_.rounds_; }

SharedFile::Round::~Round()
{
    // Only the outermost Round's end clears waitedOut_, so nested rounds share one run-out wait.
    if (--file_.rounds_ == 0)
        file_.waitedOut_ = false;
}

SharedFile::Current SharedFile::read(std::uintmax_t maxBytes) const
{
    Current c;
    const auto refusal = RegularFile::refusal(file_);
    if (refusal == RegularFile::Refusal::missing) {
        c.missing = true;
        return c;
    }
    if (refusal != RegularFile::Refusal::none) {
        c.refusal = refusal;
        c.why = withoutStop(RegularFile::reason(refusal));
        return c;
    }
    // One byte more than maxBytes is asked for, to tell a longer file apart. With maxBytes 10, a
    // file of 11 or more bytes reads 11, is marked cut and is trimmed to 10. The SIZE_MAX test
    // keeps the +1 from overflowing.
    const std::size_t limit = maxBytes >= SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(maxBytes) + 1;
    FileContents contents = readFileStart(file_, limit);
    // The file was there when refusal() looked but was gone when it was read, so it counts as
    // missing, not as a failure.
    if (contents.error == FileReadError::unreadable && contents.refusal == RegularFile::Refusal::missing) {
        c.missing = true; // gone meanwhile
        return c;
    }
    if (contents.error != FileReadError::none) {
        c.refusal = contents.refusal;
        c.why = withoutStop(RegularFile::reason(contents.refusal));
        // The fallback covers a read error that carries no refusal, whose reason would be empty.
        if (c.why.empty())
            c.why = "it cannot be read";
        return c;
    }
    c.readable = true;
    c.cut = contents.bytes.size() > maxBytes;
    if (c.cut)
        contents.bytes.resize(static_cast<std::size_t>(maxBytes));
    c.bytes = std::move(contents.bytes);
    return c;
}

bool SharedFile::write(std::string_view bytes, std::string* why) const
{
    return writeFileAtomically(file_, bytes, why);
}

void SharedFile::removeLeftovers() const { removeAbandonedTemporaries(file_); }

SharedFile::Outcome SharedFile::update(std::uintmax_t maxBytes, const Change& change)
{
    Outcome out;
    // The lock stays held across read, change and write, and is released when `held` goes out of
    // scope.
    const Lock held = lock();
    // Leftover temporaries are removed only under the lock, since another copy's temporary may be
    // mid-write otherwise.
    if (held.held())
        removeLeftovers();
    out.before = read(maxBytes);
    const std::optional<std::string> next = change(out.before);
    // No write is needed when the change answers nothing, or the same bytes as a whole readable
    // file. A cut file is always rewritten, because its bytes are only its start. This settles
    // even without the lock.
    if (!next || (out.before.readable && !out.before.cut && *next == out.before.bytes)) {
        out.settled = true;
        return out;
    }
    if (!held.held()) {
        out.why = held.why();
        return out;
    }
    // A write that succeeds is the only way a needed change settles.
    out.settled = out.wrote = write(*next, &out.why);
    return out;
}
