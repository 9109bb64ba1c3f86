#include "shell/SharedFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FakeClock.h"
#include "support/OtherCopysLock.h"
#include "support/TempDir.h"
#include "shell/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) { return readWholeFile(path).value_or("<unreadable>"); }

void put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A change that appends one line to whatever the file holds under the lock.
SharedFile::Change appending(const std::string& line)
{
    return [line](const SharedFile::Current& now) { return now.bytes + line + "\n"; };
}

} // namespace

// Two copies changing one file in turn, each from what it last saw: each
// change is applied over what the file holds when it is made, so neither
// copy undoes the other's.
TEST(SharedFile, TwoCopiesChangingInTurnKeepEachOthersChanges)
{
    TempDir dir;
    const fs::path file = dir.path() / "Kavren Prefs";
    SharedFile first(file), second(file);
    EXPECT_TRUE(first.update(4096, appending("a")).settled);
    EXPECT_TRUE(second.update(4096, appending("b")).settled);
    EXPECT_TRUE(first.update(4096, appending("c")).settled);
    EXPECT_EQ(contents(file), "a\nb\nc\n");

    // A change that asks for nothing, or for what is there already, writes nothing.
    const auto before = fs::last_write_time(file);
    const auto unchanged = second.update(4096, [](const SharedFile::Current& now) { return now.bytes; });
    EXPECT_TRUE(unchanged.settled);
    EXPECT_FALSE(unchanged.wrote);
    EXPECT_EQ(unchanged.before.bytes, "a\nb\nc\n");
    EXPECT_FALSE(second.update(4096, [](const SharedFile::Current&) { return std::nullopt; }).wrote);
    EXPECT_EQ(fs::last_write_time(file), before);
}

// What the reader is handed: a missing file, a file cut at the reader's
// limit, and anything but a regular file refused without being opened.
TEST(SharedFile, WhatTheFileHoldsIsReadDefensively)
{
    TempDir dir;
    const fs::path file = dir.path() / "notes";
    SharedFile shared(file);
    EXPECT_TRUE(shared.read(16).missing);

    put(file, "0123456789abcdefXYZ");
    const auto cut = shared.read(16);
    EXPECT_TRUE(cut.readable);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.bytes, "0123456789abcdef");

    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const auto pipe = shared.read(16); // would block if it were opened
    EXPECT_FALSE(pipe.readable);
    EXPECT_FALSE(pipe.missing);
    EXPECT_NE(pipe.why.find("pipe"), std::string::npos) << pipe.why;
}

// Whatever stands in the lock file's place, nothing hangs, nothing is made
// elsewhere, the file is left as it was, and what is said names the lock
// file and what is in its way, not the file it guards.
TEST(SharedFile, ALockFileThatIsNotAFileIsRefusedByName)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& lock, const fs::path& elsewhere)> make;
        const char* said;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }, "folder"},
        {"a pipe nobody may write",
         [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0400), 0); }, "pipe"},
        {"a pipe", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
         "pipe"},
        {"a link that leads nowhere",
         [](const fs::path& lock, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "made", lock); },
         "link"},
        {"a link to a file",
         [](const fs::path& lock, const fs::path& elsewhere) {
             put(elsewhere / "real", "");
             fs::create_symlink(elsewhere / "real", lock);
         },
         "link"},
    };
    for (const Case& c : cases) {
        TempDir dir, other;
        const fs::path file = dir.path() / "Kavren Sensor Notes";
        put(file, "as it was\n");
        SharedFile shared(file);
        c.make(shared.lockFile(), other.path());
        const auto outcome = shared.update(4096, appending("more"));
        EXPECT_FALSE(outcome.settled) << c.name;
        EXPECT_NE(outcome.why.find("\"Kavren Sensor Notes.lock\""), std::string::npos) << c.name << ": " << outcome.why;
        EXPECT_NE(outcome.why.find(c.said), std::string::npos) << c.name << ": " << outcome.why;
        EXPECT_EQ(contents(file), "as it was\n") << c.name;
        EXPECT_FALSE(fs::exists(other.path() / "made")) << c.name << ": a file was made where the link leads";
    }
}

// A lock another copy holds is waited for a bounded time, and the wait is
// shown while it lasts. Within one round of changes, once a wait ran out,
// later changes do not wait again; the next round waits afresh.
TEST(SharedFile, ALockAnotherCopyHoldsIsWaitedForOncePerRound)
{
    TempDir dir;
    const fs::path file = dir.path() / "notes";
    FakeClock clock;
    SharedFile shared(file, &clock);
    std::vector<bool> shown;
    shared.setWaitIndicator([&](bool waiting) { shown.push_back(waiting); });
    OtherCopysLock other(shared.lockFile());
    ASSERT_TRUE(other.locked());
    const auto total = [&] { return std::accumulate(clock.waits.begin(), clock.waits.end(), 0.0); };
    {
        SharedFile::Round round(shared);
        const auto first = shared.update(4096, appending("a"));
        EXPECT_FALSE(first.settled);
        EXPECT_NE(first.why.find("another copy of Kavren kept it locked"), std::string::npos) << first.why;
        EXPECT_EQ(total(), SharedFile::kLockTries * SharedFile::kLockPauseMs);
        EXPECT_EQ(shown, (std::vector<bool>{true, false}));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(shared.update(4096, appending("b")).settled);
        EXPECT_EQ(total(), SharedFile::kLockTries * SharedFile::kLockPauseMs) << "waited again in the same round";
    }
    EXPECT_FALSE(shared.update(4096, appending("c")).settled);
    EXPECT_EQ(total(), 2 * SharedFile::kLockTries * SharedFile::kLockPauseMs);
    EXPECT_FALSE(fs::exists(file));

    other.release();
    EXPECT_TRUE(shared.update(4096, appending("d")).settled);
    EXPECT_EQ(contents(file), "d\n");
}

// A temporary file beside the shared file, found while the lock is held,
// was left by a copy that ended before renaming it into place: it never
// took effect and is removed. Other files of the folder stay.
TEST(SharedFile, ATemporaryFileLeftByACopyThatEndedIsRemoved)
{
    TempDir dir;
    const fs::path file = dir.path() / "Kavren Sensor Notes";
    put(file, "kept\n");
    put(dir.path() / "Kavren Sensor Notes.tmp-Ab3xYz", "stranded\n");
    put(dir.path() / "Kavren Sensor Notes.damaged", "for a person\n");
    put(dir.path() / "Kavren Prefs.tmp-Ab3xYz", "another file's\n");
    SharedFile shared(file);
    EXPECT_TRUE(shared.update(4096, [](const SharedFile::Current& now) { return now.bytes; }).settled);
    EXPECT_FALSE(fs::exists(dir.path() / "Kavren Sensor Notes.tmp-Ab3xYz"));
    EXPECT_TRUE(fs::exists(dir.path() / "Kavren Sensor Notes.damaged"));
    EXPECT_TRUE(fs::exists(dir.path() / "Kavren Prefs.tmp-Ab3xYz"));
    EXPECT_EQ(contents(file), "kept\n");

    // Not while another copy holds the lock: that one may be writing it now.
    put(dir.path() / "Kavren Sensor Notes.tmp-Cd4uVw", "being written\n");
    OtherCopysLock other(shared.lockFile());
    EXPECT_TRUE(shared.update(4096, [](const SharedFile::Current& now) { return now.bytes; }).settled);
    EXPECT_TRUE(fs::exists(dir.path() / "Kavren Sensor Notes.tmp-Cd4uVw"));
}
