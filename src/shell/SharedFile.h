#pragma once
// A file that every copy of Kavren on one folder shares, and that people and
// the next run may change too: the sensor units' notes, the preferences, the
// records export's settings and what was handed over to it. One road keeps
// every such file:
//
//   take the lock file beside it ("<name>.lock"), waiting a bounded time for
//   another copy that holds it; read the file again; apply this copy's own
//   change to what it holds now; write the result to a temporary name,
//   through to the disk, and rename it into place; let the lock go.
//
// So two copies never undo each other's change, and a copy ended at any
// instant leaves either the old file or the new one, never a mix. A
// temporary file found beside the file while the lock is held was left by a
// copy that ended before its rename (every write happens under the lock):
// it never took effect, and it is removed.
//
// The lock file is an ordinary empty file. Anything else in its place (a
// folder, a named pipe, a link, a device) is never opened in a way that could
// block or write elsewhere: the lock is then refused, naming the lock file
// and what is in the way.
//
//   SharedFile prefs(folder / "Kavren Prefs", &clock);
//   const auto done = prefs.update(64 * 1024, [&](const SharedFile::Current& now) {
//       return mergedText(now);          // nothing: leave the file as it is
//   });
//   if (!done.settled) say(done.why);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/RegularFile.h"

class Clock;

class SharedFile {
public:
    // `clock` paces the wait for a lock another copy holds; without one a
    // held lock is not waited for.
    explicit SharedFile(std::filesystem::path file, Clock* clock = nullptr);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path lockFile() const;

    // How long a lock another copy holds is waited for: it holds it only to
    // read and write a few lines.
    static constexpr int kLockTries = 40;
    static constexpr double kLockPauseMs = 50;

    // Told true once, as a wait for another copy's lock begins, and false as
    // it ends, so that a window can show that it waits.
    void setWaitIndicator(std::function<void(bool)> indicator) { indicator_ = std::move(indicator); }

    // The lock, held for as long as this lives.
    class Lock {
    public:
        Lock(Lock&& other) noexcept;
        Lock& operator=(Lock&&) = delete;
        Lock(const Lock&) = delete;
        ~Lock();
        bool held() const { return fd_ >= 0 && held_; }
        // Why it is not held, naming the lock file ("its lock file "Kavren
        // Prefs.lock" is a folder"); empty when it is.
        const std::string& why() const { return why_; }

    private:
        friend class SharedFile;
        Lock() = default;
        int fd_ = -1;
        bool held_ = false;
        std::string why_;
    };
    Lock lock();

    // Changes that belong together (the notes of one write to a unit): within
    // a round, once a wait for another copy's lock has run out, later changes
    // try the lock once and do not wait again. Rounds may nest; the outermost
    // one ends the round.
    class Round {
    public:
        explicit Round(SharedFile& file);
        ~Round();
        Round(const Round&) = delete;
        Round& operator=(const Round&) = delete;

    private:
        SharedFile& file_;
    };

    // What the file holds now.
    struct Current {
        bool missing = false;   // nothing of that name
        bool readable = false;  // a regular file that was read
        bool cut = false;       // larger than the reader takes: `bytes` holds its start
        std::string bytes;
        // For a file that is there but could not be read: why (RegularFile.h).
        RegularFile::Refusal refusal = RegularFile::Refusal::none;
        std::string why;
    };
    // Reads the file (at most `maxBytes` of it). Anything but a regular file
    // is refused by its status, never opened.
    Current read(std::uintmax_t maxBytes) const;
    // Writes the file in one step, through to the disk. The caller holds the lock.
    bool write(std::string_view bytes, std::string* why) const;
    // Removes the temporary files a copy that ended left beside the file.
    // The caller holds the lock.
    void removeLeftovers() const;

    struct Outcome {
        bool settled = false; // the file holds the change (or needed none)
        bool wrote = false;   // it was written
        std::string why;      // why it could not be, when not settled
        Current before;       // what it held under the lock
    };
    // The whole road above. `change` sees what the file holds under the lock
    // and answers the text to write, or nothing to leave it as it is.
    using Change = std::function<std::optional<std::string>(const Current&)>;
    Outcome update(std::uintmax_t maxBytes, const Change& change);

    // One value of a file of settings, as a change settles it under the
    // lock: `saw` is what this copy's change of it saw, `mine` what this copy
    // holds, `now` what the file holds. A value this copy did not change
    // takes the file's; one it changed applies where the file still holds
    // what the change saw (or holds this copy's value already); a value both
    // changed, each to its own, is the caller's to decide.
    enum class Settled { theirs, mine, both };
    template <typename T>
    static Settled settle(const T& saw, const T& mine, const T& now)
    {
        if (mine == saw)
            return Settled::theirs;
        if (now == saw || now == mine)
            return Settled::mine;
        return Settled::both;
    }

private:
    std::filesystem::path file_;
    Clock* clock_;
    std::function<void(bool)> indicator_;
    int rounds_ = 0;
    bool waitedOut_ = false;
};
