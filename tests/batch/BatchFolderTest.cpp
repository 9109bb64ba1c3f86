#include <gtest/gtest.h>

#include <filesystem>

#include "batch/BatchFolder.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> names(const std::vector<fs::path>& files)
{
    std::vector<std::string> out;
    for (const fs::path& f : files)
        out.push_back(f.filename().string());
    return out;
}

} // namespace

TEST(BatchFolder, ListsTheBinaryRecordFilesByNameWhateverTheirCase)
{
    TempDir dir;
    dir.write("b.KVB", "x");
    dir.write("a.KVB", "x");
    dir.write("C.kvb", "x");
    dir.write("d.Kvb", "x");
    dir.write("notes.XLS", "x");
    dir.write("a.KVB.tmp-abc123", "x"); // what an interrupted write leaves
    dir.write(".KVB", "x");             // a hidden file with no name
    dir.write(".hidden.KVB", "x");
    fs::create_directory(dir / "sub");
    fs::create_directory(dir / "x.KVB"); // a folder is no record, whatever its name
    dir.write("sub/inner.KVB", "x");     // folders are not entered

    const Batch::FolderScan scan = Batch::scanFolder(dir.path());
    EXPECT_EQ(scan.outcome, Batch::FolderScan::Outcome::listed);
    EXPECT_EQ(names(scan.files), (std::vector<std::string>{"a.KVB", "b.KVB", "C.kvb", "d.Kvb"}));
    for (const fs::path& f : scan.files)
        EXPECT_EQ(f.parent_path(), dir.path());
    // Hidden items are not counted.
    EXPECT_EQ(scan.itemCount, 8u);
    EXPECT_TRUE(scan.unexamined.empty());
    EXPECT_EQ(Batch::readyStatus(scan.files.size()), "4 Kavren files ready to review, export or analyze.");
}

TEST(BatchFolder, AFolderOfOtherItemsIsNotEmpty)
{
    TempDir dir;
    dir.write("a.XLS", "x");
    fs::create_directory(dir / "sub");
    const Batch::FolderScan scan = Batch::scanFolder(dir.path());
    EXPECT_EQ(scan.outcome, Batch::FolderScan::Outcome::listed);
    EXPECT_TRUE(scan.files.empty());
    EXPECT_EQ(Batch::readyStatus(0), "0 Kavren files ready to review, export or analyze.");
}

TEST(BatchFolder, AnEmptyOrUnreadableFolderListsNothingAndSaysWhy)
{
    TempDir dir;
    fs::create_directory(dir / "empty");
    dir.write("empty/.only-hidden", "x");
    Batch::FolderScan scan = Batch::scanFolder(dir / "empty");
    EXPECT_EQ(scan.outcome, Batch::FolderScan::Outcome::empty);
    EXPECT_EQ(scan.message, "No files in folder.");

    for (const fs::path& bad : {dir / "missing", dir / "file"}) {
        dir.write("file", "x");
        scan = Batch::scanFolder(bad);
        EXPECT_EQ(scan.outcome, Batch::FolderScan::Outcome::unreadable) << bad;
        EXPECT_EQ(scan.message, "Unable to read the folder " + bad.string() + ".");
        EXPECT_TRUE(scan.files.empty());
    }
}

TEST(BatchFolder, LinksAreFollowedAndAnItemThatCannotBeExaminedIsSkipped)
{
    TempDir dir;
    dir.write("real.KVB", "x");
    fs::create_directory(dir / "elsewhere");
    dir.write("elsewhere/far.KVB", "x");
    fs::create_symlink(dir / "elsewhere" / "far.KVB", dir / "link.KVB");
    fs::create_symlink(dir / "gone.KVB", dir / "dangling.KVB");
    fs::create_symlink("loop.KVB", dir / "loop.KVB"); // examining it never ends

    const Batch::FolderScan scan = Batch::scanFolder(dir.path());
    EXPECT_EQ(names(scan.files), (std::vector<std::string>{"link.KVB", "real.KVB"}));
    EXPECT_EQ(names(scan.unexamined), (std::vector<std::string>{"loop.KVB"}));
}

TEST(BatchFolder, RecordNames)
{
    for (const char* yes : {"a.KVB", "a.kvb", "a.b.KVB", "trial one.KvB"})
        EXPECT_TRUE(Batch::isBinaryRecordName(yes)) << yes;
    for (const char* no : {"", ".KVB", "a.KVB.tmp-1", "a.XLS", "aKVB", "a.KVBX"})
        EXPECT_FALSE(Batch::isBinaryRecordName(no)) << no;
}
