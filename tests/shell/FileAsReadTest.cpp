// Whether a file still holds what was read from it, and a write over it made
// only while it does: the file saved over (same size, other size), moved,
// removed, replaced by something that cannot be read, and changed at the last
// moment, right before the new file would take its place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "shell/AtomicFile.h"
#include "shell/FileAsRead.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kRead = "the record as it was read";

// How the file "a.rec", holding kRead, is changed after it was read.
struct Change {
    const char* name;
    std::function<void(TempDir&)> make;
    SinceRead since;
};

const std::vector<Change>& changes()
{
    static const std::vector<Change> all{
        {"left alone", [](TempDir&) {}, SinceRead::same},
        {"saved over, same size", [](TempDir& d) { d.write("a.rec", "THE record as it was read"); },
         SinceRead::changed},
        {"saved over, shorter", [](TempDir& d) { d.write("a.rec", "the record"); }, SinceRead::changed},
        {"saved over, longer", [](TempDir& d) { d.write("a.rec", kRead + " and more"); }, SinceRead::changed},
        {"emptied", [](TempDir& d) { d.write("a.rec", ""); }, SinceRead::changed},
        {"replaced by a copy holding the same",
         [](TempDir& d) {
             d.write("b.rec", kRead);
             fs::rename(d / "b.rec", d / "a.rec");
         },
         SinceRead::same},
        {"moved out of the folder",
         [](TempDir& d) {
             fs::create_directory(d / "elsewhere");
             fs::rename(d / "a.rec", d / "elsewhere" / "a.rec");
         },
         SinceRead::gone},
        {"removed", [](TempDir& d) { fs::remove(d / "a.rec"); }, SinceRead::gone},
        {"a folder in its place",
         [](TempDir& d) {
             fs::remove(d / "a.rec");
             fs::create_directory(d / "a.rec");
         },
         SinceRead::unreadable},
        {"a link that leads nowhere in its place",
         [](TempDir& d) {
             fs::remove(d / "a.rec");
             fs::create_symlink(d / "nowhere", d / "a.rec");
         },
         SinceRead::unreadable},
    };
    return all;
}

} // namespace

TEST(FileAsRead, WhatAFileHoldsNowAgainstWhatWasRead)
{
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const fs::path file = d.write("a.rec", kRead);
        c.make(d);
        EXPECT_EQ(sinceRead(file, kRead), c.since);
        EXPECT_EQ(sinceRead(kRead, readWholeFile(file, 1 << 20)), c.since);
    }
    // Not readable by this account (where the account is held to permissions).
    TempDir d;
    const fs::path file = d.write("a.rec", kRead);
    fs::permissions(file, fs::perms::none);
    if (::access(file.c_str(), R_OK) != 0) {
        EXPECT_EQ(sinceRead(file, kRead), SinceRead::unreadable);
    }
}

// Written only over a file that still holds what was read: every other file
// is left exactly as it is, with no temporary file beside it.
TEST(FileAsRead, AWriteGoesOverAFileOnlyWhileItHoldsWhatWasRead)
{
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const fs::path file = d.write("a.rec", kRead);
        c.make(d);
        const bool wasFolder = fs::is_directory(file);
        const std::string before = d.read("a.rec");
        const auto namesBefore = d.names();
        const WriteOverRead w = writeOverRead(file, Expected::holding(kRead), "new");
        EXPECT_EQ(w.found, c.since);
        EXPECT_EQ(w.written, c.since == SinceRead::same);
        EXPECT_TRUE(w.error.empty()) << w.error;
        if (w.written) {
            EXPECT_EQ(d.read("a.rec"), "new");
        } else {
            EXPECT_EQ(d.read("a.rec"), before);
            EXPECT_EQ(fs::is_directory(file), wasFolder);
        }
        EXPECT_EQ(d.names(), namesBefore);
    }
}

// The file chosen to be replaced, as the user saw it when answering: its
// bytes, nothing where it is gone (a file put back takes the name only
// while no other has it), anything where it cannot be read.
TEST(FileAsRead, AReplaceHoldsTheFileToWhatItHeldWhenTheUserAnswered)
{
    TempDir d;
    const fs::path file = d.write("a.rec", "theirs");
    const Expected seen = Expected::now(file);
    EXPECT_EQ(seen.kind, Expected::Kind::bytes);
    EXPECT_EQ(seen.bytes, "theirs");
    EXPECT_TRUE(writeOverRead(file, seen, "mine").written);
    EXPECT_EQ(d.read("a.rec"), "mine");

    fs::remove(file);
    const Expected gone = Expected::now(file);
    EXPECT_EQ(gone.kind, Expected::Kind::nothing);
    d.write("a.rec", "came back meanwhile");
    WriteOverRead w = writeOverRead(file, gone, "mine");
    EXPECT_FALSE(w.written);
    EXPECT_EQ(w.found, SinceRead::changed);
    EXPECT_EQ(d.read("a.rec"), "came back meanwhile");
    fs::remove(file);
    w = writeOverRead(file, gone, "put back");
    EXPECT_TRUE(w.written);
    EXPECT_EQ(d.read("a.rec"), "put back");

    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(Expected::now(file).kind, Expected::Kind::anything);
}

// The last look comes after the new file is written whole, right before the
// rename: a file changed then is still left as the other hand wrote it, and
// a name taken then is not taken over.
TEST(FileAsRead, AFileChangedAtTheLastMomentIsNotReplaced)
{
    {
        TempDir d;
        const fs::path file = d.write("a.rec", kRead);
        AtomicFileWriter w(file);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.append("mine"));
        EXPECT_FALSE(w.commitIf(
            [&] {
                d.write("a.rec", "another copy's");
                return sinceRead(file, kRead) == SinceRead::same;
            },
            false));
        EXPECT_TRUE(w.refused());
        EXPECT_EQ(d.read("a.rec"), "another copy's");
        EXPECT_EQ(d.names(), std::vector<std::string>{"a.rec"});
    }
    {
        TempDir d;
        const fs::path file = d / "a.rec";
        AtomicFileWriter w(file);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.append("put back"));
        // The check passes, then another hand takes the name before the rename.
        EXPECT_FALSE(w.commitIf(
            [&] {
                d.write("a.rec", "another copy's");
                return true;
            },
            true));
        EXPECT_TRUE(w.refused());
        EXPECT_EQ(d.read("a.rec"), "another copy's");
        EXPECT_EQ(d.names(), std::vector<std::string>{"a.rec"});
    }
}

TEST(FileAsRead, TwoPathsOfOneFile)
{
    TempDir d;
    const fs::path file = d.write("a.rec", kRead);
    fs::create_symlink(file, d / "link.rec");
    EXPECT_TRUE(sameFile(file, d.path() / "." / "a.rec"));
    EXPECT_TRUE(sameFile(file, d / "link.rec"));
    EXPECT_TRUE(sameFile(d / "gone.rec", d.path() / "x" / ".." / "gone.rec"));
    EXPECT_FALSE(sameFile(file, d / "b.rec"));
    EXPECT_FALSE(sameFile(file, {}));
}
