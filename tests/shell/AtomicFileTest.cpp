#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "shell/AtomicFile.h"
#include "support/ReadOnlyDisk.h"
#include "support/TempDir.h"
#include "support/Umask.h"

namespace {
mode_t modeOf(const std::filesystem::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
} // namespace

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    TempDir dir;
    dir.write("f", "old contents that are longer");
    ASSERT_TRUE(writeFileAtomically(dir / "f", "new"));
    EXPECT_EQ(dir.read("f"), "new");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"f"}));
}

TEST(AtomicFile, AFailureLeavesTheOldFileAndSaysWhy)
{
    TempDir dir;
    dir.write("plain", "x");
    std::string error;
    // A folder below a regular file can never be written, even by root.
    EXPECT_FALSE(writeFileAtomically(dir / "plain" / "f", "new", &error));
    EXPECT_FALSE(error.empty());

    // A target that is a folder cannot be replaced by a file.
    std::filesystem::create_directory(dir / "sub");
    EXPECT_FALSE(writeFileAtomically(dir / "sub", "new", &error));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"plain", "sub"}));
}

TEST(AtomicFile, AReadOnlyFileIsNotReplaced)
{
    TempDir dir;
    dir.write("trial.KVB", "the saved trial");
    // No write permission for anyone: refused for root as well.
    std::filesystem::permissions(dir / "trial.KVB", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
    EXPECT_FALSE(isWritableFile(dir / "trial.KVB"));
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir / "trial.KVB", "new", &error));
    EXPECT_EQ(error, "the file is read-only");
    EXPECT_EQ(dir.read("trial.KVB"), "the saved trial");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"trial.KVB"}));
}

// A new file gets what the umask allows of 0666; a replaced one keeps its
// mode, whatever the umask. Both writers, and what the PDF's writer asks.
TEST(AtomicFile, ANewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode)
{
    struct Case {
        mode_t umask;
        mode_t existing; // 0: no file yet
        mode_t expected;
    };
    const Case cases[] = {
        {077, 0, 0600}, {022, 0, 0644}, {002, 0, 0664}, {027, 0, 0640},
        {077, 0644, 0644}, {022, 0600, 0600}, {000, 0640, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << "umask " << c.umask << " existing " << c.existing);
        TempDir dir;
        ScopedUmask mask(c.umask);
        for (const char* name : {"whole.KVB", "pieces.KVB", "asked.pdf"}) {
            if (c.existing != 0) {
                dir.write(name, "earlier");
                ::chmod((dir / name).c_str(), c.existing);
            }
        }
        EXPECT_EQ(static_cast<mode_t>(permissionsForWriting(dir / "asked.pdf")), c.expected);
        ASSERT_TRUE(writeFileAtomically(dir / "whole.KVB", "new"));
        EXPECT_EQ(modeOf(dir / "whole.KVB"), c.expected);
        AtomicFileWriter w(dir / "pieces.KVB");
        ASSERT_TRUE(w.open() && w.append("new") && w.commit());
        EXPECT_EQ(modeOf(dir / "pieces.KVB"), c.expected);
    }
}

// What a failed write says names what the user can put right.
TEST(AtomicFile, AFailureSaysWhyInTheUsersWords)
{
    TempDir dir;
    dir.write("plain", "x");
    std::filesystem::create_directory(dir / "taken.KVB");
    dir.write("locked.KVB", "kept");
    std::filesystem::permissions(dir / "locked.KVB", std::filesystem::perms::owner_read);
    struct Case {
        std::filesystem::path target;
        std::string reason;
    };
    std::vector<Case> cases = {
        {dir / "no such folder" / "f.KVB", "the folder does not exist"},
        {dir / "plain" / "f.KVB", "part of the folder's path is a file, not a folder"},
        {dir / "taken.KVB", "a folder of that name is in the way"},
        {dir / "locked.KVB", "the file is read-only"},
        {dir / (std::string(250, 'n') + ".KVB"), "the name is too long"},
    };
    // Permission bits do not stop the administrator: a read-only folder is
    // only a failure for anyone else.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(dir / "read-only");
        std::filesystem::permissions(dir / "read-only", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
        cases.push_back({dir / "read-only" / "f.KVB", "you are not allowed to write in the folder"});
    }
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(writeFileAtomically(c.target, "new", &error)) << c.target;
        EXPECT_EQ(error, c.reason) << c.target;
    }
    EXPECT_EQ(fileNotWrittenText("Error saving data to file.", "/clinic/walk.KVB", "the folder does not exist"),
              "Error saving data to file. /clinic/walk.KVB: the folder does not exist.");
    EXPECT_EQ(dir.read("locked.KVB"), "kept");
    for (const std::string& name : dir.names())
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary file was left: " << name;
    if (::geteuid() != 0)
        std::filesystem::permissions(dir / "read-only", std::filesystem::perms::owner_all);
}

// Each reason the system gives has its own words: a read-only disk is said
// as such, not as a folder this account may not write in.
TEST(AtomicFile, EachSystemErrorHasItsOwnWords)
{
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOENT, "the folder does not exist"},
        {ENOTDIR, "part of the folder's path is a file, not a folder"},
        {EACCES, "you are not allowed to write in the folder"},
        {EPERM, "you are not allowed to write in the folder"},
        {EROFS, "the folder is on a read-only disk"},
        {EISDIR, "a folder of that name is in the way"},
        {ENOSPC, "the disk is full"},
        {EDQUOT, "the disk is full"},
        {ENAMETOOLONG, "the name is too long"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileErrorReason(c.error), c.reason) << c.error;
}

// On a disk mounted read-only nothing can be written, by root either: a new
// file, a file replaced, one written piece by piece. Each says the disk is
// read-only, and the folder's own error says so too.
TEST(AtomicFile, AReadOnlyDiskIsSaidAsSuch)
{
    ReadOnlyDisk disk({{"trial.KVB", "the saved trial"}});
    if (!disk.holds())
        GTEST_SKIP() << disk.why();
    EXPECT_EQ(folderWriteError(disk.path()), EROFS);
    EXPECT_FALSE(isWritableFolder(disk.path()));
    EXPECT_FALSE(isWritableFile(disk / "trial.KVB"));
    EXPECT_FALSE(isWritableFile(disk / "new.KVB"));
    for (const char* name : {"trial.KVB", "new.KVB"}) {
        std::string error;
        EXPECT_FALSE(writeFileAtomically(disk / name, "new", &error)) << name;
        EXPECT_EQ(error, "the folder is on a read-only disk") << name;
        AtomicFileWriter pieces(disk / name);
        error.clear();
        EXPECT_FALSE(pieces.open(&error)) << name;
        EXPECT_EQ(error, "the folder is on a read-only disk") << name;
    }
    EXPECT_EQ(readWholeFile(disk / "trial.KVB").value_or(""), "the saved trial");
}

// Why a file cannot be written is known before writing, in the writer's own
// words: a file is replaced through a new one beside it, so a writable file
// in a folder that is not writable cannot be written either.
TEST(AtomicFile, WhyAFileCannotBeWrittenIsTheWritersReason)
{
    TempDir dir;
    dir.write("plain", "x");
    dir.write("locked", "x");
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_read);
    std::filesystem::create_directory(dir / "sub");
    ReadOnlyDisk disk({{"trial.KVB", "the saved trial"}});
    const struct {
        std::filesystem::path file;
        std::optional<std::string> why;
    } rows[] = {
        {dir / "plain", std::nullopt},
        {dir / "new", std::nullopt},
        {dir / "locked", "the file is read-only"},
        {dir / "sub", "a folder of that name is in the way"},
        {dir / "missing" / "new", "the folder does not exist"},
        {dir / "plain" / "new", "part of the folder's path is a file, not a folder"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file.string());
        EXPECT_EQ(whyNotWritable(r.file), r.why);
        std::string error;
        EXPECT_EQ(writeFileAtomically(r.file, "new", &error), !r.why);
        if (r.why) {
            EXPECT_EQ(error, *r.why) << "the writer says the same";
        }
    }
    if (!disk.holds())
        GTEST_SKIP() << disk.why();
    EXPECT_EQ(whyNotWritable(disk / "trial.KVB"), "the folder is on a read-only disk");
    EXPECT_EQ(whyNotWritable(disk / "new.KVB"), "the folder is on a read-only disk");
}

TEST(AtomicFile, LinesEndInCrLfOrCrlf)
{
    std::vector<std::string> lines;
    forEachLine("a\rb\nc\r\nd\n\ne", [&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
}

TEST(AtomicFile, WritabilityOfFoldersAndFiles)
{
    TempDir dir;
    dir.write("plain", "x");
    EXPECT_TRUE(isWritableFolder(dir.path()));
    EXPECT_FALSE(isWritableFolder(dir / "plain"));
    EXPECT_FALSE(isWritableFolder(dir / "missing"));
    EXPECT_FALSE(isWritableFolder(""));
    EXPECT_EQ(folderWriteError(dir.path()), 0);
    EXPECT_EQ(folderWriteError(dir / "plain"), ENOTDIR);
    EXPECT_EQ(folderWriteError(dir / "missing"), ENOENT);
    EXPECT_TRUE(isWritableFile(dir / "plain"));
    EXPECT_TRUE(isWritableFile(dir / "new"));
    EXPECT_FALSE(isWritableFile(dir / "plain" / "new"));
    std::filesystem::create_directory(dir / "sub");
    EXPECT_FALSE(isWritableFile(dir / "sub"));
}

TEST(AtomicFile, ReadsAWholeRegularFileWithinItsLimit)
{
    TempDir dir;
    const std::string bytes("with\0zero\r\n", 11);
    dir.write("f", bytes);
    std::filesystem::create_directory(dir / "sub");
    struct Case {
        const char* what;
        std::filesystem::path path;
        std::uintmax_t limit;
        FileReadError error;
    };
    const Case cases[] = {
        {"exactly at the limit", dir / "f", 11, FileReadError::none},
        {"one byte over", dir / "f", 10, FileReadError::tooLarge},
        {"missing", dir / "missing", 100, FileReadError::unreadable},
        {"a folder", dir / "sub", 100, FileReadError::unreadable},
    };
    for (const Case& c : cases) {
        const FileContents got = readWholeFile(c.path, c.limit);
        EXPECT_EQ(got.error, c.error) << c.what;
        EXPECT_EQ(got.bytes, c.error == FileReadError::none ? bytes : "") << c.what;
    }
    EXPECT_EQ(readWholeFile(dir / "f"), bytes);
    EXPECT_FALSE(readWholeFile(dir / "sub").has_value());
}

TEST(AtomicFile, AFileWrittenPieceByPieceAppearsOnlyWhenCommitted)
{
    TempDir dir;
    dir.write("table", "the old table");
    {
        AtomicFileWriter w(dir / "table");
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.append("header\n"));
        ASSERT_TRUE(w.append("row\n"));
        EXPECT_EQ(dir.read("table"), "the old table");
        EXPECT_EQ(dir.names().size(), 2u); // the table and its temporary file
        ASSERT_TRUE(w.commit());
        EXPECT_FALSE(w.isOpen());
    }
    EXPECT_EQ(dir.read("table"), "header\nrow\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"table"}));

    // Abandoned, or dropped uncommitted: the file keeps what it held, and
    // nothing else is left.
    {
        AtomicFileWriter w(dir / "table");
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.append("half"));
        w.abandon();
        EXPECT_FALSE(w.append("more"));
        EXPECT_FALSE(w.commit());
    }
    {
        AtomicFileWriter w(dir / "table");
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.append("half"));
    }
    EXPECT_EQ(dir.read("table"), "header\nrow\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"table"}));
}

TEST(AtomicFile, APieceByPieceWriterRefusesWhatTheWholeFileWriterRefuses)
{
    TempDir dir;
    dir.write("locked", "kept");
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_read);
    std::string error;
    AtomicFileWriter locked(dir / "locked");
    EXPECT_FALSE(locked.open(&error));
    EXPECT_EQ(error, "the file is read-only");
    AtomicFileWriter nowhere(dir / "missing" / "f");
    EXPECT_FALSE(nowhere.open(&error));
    EXPECT_FALSE(nowhere.append("x", &error));
    EXPECT_EQ(error, "the file is not open");
    EXPECT_EQ(dir.read("locked"), "kept");
}

// A copy ended while it wrote a file (before its rename) leaves the whole new
// text under a temporary name beside it. The next write of that file removes
// it; a temporary file another writer still holds, and those of other files,
// stay, and that writer's file still goes into place.
TEST(AtomicFile, ATemporaryFileLeftByACopyThatEndedGoesAtTheNextWriteOfItsFile)
{
    TempDir dir;
    dir.write("walk.KVB", "the saved trial");
    dir.write("walk.KVB.tmp-ab12CD", "left by an older run");
    dir.write("other.KVB.tmp-ab12CD", "another file's");
    dir.write("walk.KVB.tmp-notmine", "not a temporary name");
    // A copy ended in the middle of its save.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFileWriter w(dir / "walk.KVB");
        const bool opened = w.open() && w.append("the trial changed in the copy that ends");
        ::_exit(opened ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child's own write removed what the older run left; its own stays.
    const std::vector<std::string> afterChild = dir.names();
    ASSERT_EQ(afterChild.size(), 4u);
    EXPECT_EQ(std::count(afterChild.begin(), afterChild.end(), "walk.KVB.tmp-ab12CD"), 0);

    // A writer of the same file at work meanwhile.
    AtomicFileWriter working(dir / "walk.KVB");
    ASSERT_TRUE(working.open());
    ASSERT_TRUE(working.append("the trial saved by the copy still at work"));

    ASSERT_TRUE(writeFileAtomically(dir / "walk.KVB", "saved again"));
    EXPECT_EQ(dir.read("walk.KVB"), "saved again");
    EXPECT_EQ(dir.names().size(), 4u); // walk.KVB, the working writer's, other's, the odd name
    EXPECT_EQ(dir.read("other.KVB.tmp-ab12CD"), "another file's");
    EXPECT_EQ(dir.read("walk.KVB.tmp-notmine"), "not a temporary name");

    ASSERT_TRUE(working.commit());
    EXPECT_EQ(dir.read("walk.KVB"), "the trial saved by the copy still at work");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"other.KVB.tmp-ab12CD", "walk.KVB", "walk.KVB.tmp-notmine"}));
}
