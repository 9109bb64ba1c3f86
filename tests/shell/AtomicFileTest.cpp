#include <gtest/gtest.h>

#include "shell/AtomicFile.h"
#include "support/TempDir.h"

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
