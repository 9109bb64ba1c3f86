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
