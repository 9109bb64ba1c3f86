/*
 * Tests the folder scan of a batch: which entries count as binary record files, their order, the
 * count of visible items, the outcomes for empty or unreadable folders, symbolic links, and the
 * texts shown to the user. Each test builds a throwaway folder with TempDir, calls
 * Batch::scanFolder, and compares file names through the local names helpers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/BatchFolder.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Reduces full paths to bare file names, in the order given, so expectations can list names and
// still check the order of the scan.
std::vector<std::string> names(const std::vector<fs::path>& files)
{
    std::vector<std::string> out;
    for (const fs::path& f : files)
        out.push_back(f.filename().string());
    return out;
}

// Same as above for the items left out, whose path sits in their file member.
std::vector<std::string> names(const std::vector<Batch::LeftOut>& items)
{
    std::vector<std::string> out;
    for (const Batch::LeftOut& i : items)
        out.push_back(i.file.filename().string());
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

    // Eight items are counted: the six visible files plus the folders sub and x.KVB; the two names
    // that start with a dot are not counted, and sub/inner.KVB lies inside sub.
    const Batch::FolderScan scan = Batch::scanFolder(dir.path());
    EXPECT_EQ(scan.outcome, Batch::FolderScan::Outcome::listed);
    // Sorted regardless of case: a byte-order sort would put "C.kvb" before "a.KVB".
    EXPECT_EQ(names(scan.files), (std::vector<std::string>{"a.KVB", "b.KVB", "C.kvb", "d.Kvb"}));
    for (const fs::path& f : scan.files)
        EXPECT_EQ(f.parent_path(), dir.path());
    // Hidden items are not counted.
    EXPECT_EQ(scan.itemCount, 8u);
    EXPECT_TRUE(scan.unexamined.empty());
    EXPECT_EQ(Batch::readyStatus(scan.files.size()), "4 Kavren files ready to review, export or analyze.");
}

// A folder that holds only other items still counts as listed, with no files; empty is kept for a
// folder with no visible item at all.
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
    // The only item is hidden, so this folder counts as empty rather than listed.
    dir.write("empty/.only-hidden", "x");
    Batch::FolderScan scan = Batch::scanFolder(dir / "empty");
    EXPECT_EQ(scan.outcome, Batch::FolderScan::Outcome::empty);
    EXPECT_EQ(scan.message, "No files in folder.");

    // A path that does not exist and a path that names a regular file both give the unreadable
    // outcome. The file is written before each scan, so it exists by the second pass.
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
    // The link is listed under its own name, although its target lies outside the folder. Dangling
    // and looping links are reported instead, sorted by name.
    EXPECT_EQ(names(scan.files), (std::vector<std::string>{"link.KVB", "real.KVB"}));
    EXPECT_EQ(names(scan.unexamined), (std::vector<std::string>{"dangling.KVB", "loop.KVB"}));
}

// What the window says with its listing about the items it could not
// examine: which, and why, in a clinician's words.
TEST(BatchFolder, ItemsThatCannotBeExaminedAreNamedWithWhy)
{
    TempDir dir;
    dir.write("real.KVB", "x");
    fs::create_symlink("loop.KVB", dir / "loop.KVB");
    fs::create_symlink("round.KVB", dir / "about.KVB");
    fs::create_symlink("about.KVB", dir / "round.KVB");
    fs::create_symlink(dir / "moved away.KVB", dir / "gone.KVB");
    // This link dangles too, but it is left out of the four unexamined items because its name is
    // not a record name.
    fs::create_symlink(dir / "nowhere.XLS", dir / "notes.XLS"); // not a record's name: not counted as one
    const Batch::FolderScan scan = Batch::scanFolder(dir.path());
    ASSERT_EQ(scan.unexamined.size(), 4u);
    EXPECT_EQ(Batch::unexaminedHeading(dir.path(), scan.unexamined.size()),
              "4 items of the folder " + dir.path().string() + " could not be examined, and are not listed:");
    EXPECT_EQ(Batch::leftOutLines(scan.unexamined), "about.KVB: it is a link that leads round in a circle.\n"
                                                    "gone.KVB: it is a link to a file that is not there.\n"
                                                    "loop.KVB: it is a link that leads round in a circle.\n"
                                                    "round.KVB: it is a link that leads round in a circle.");
    // With a count of one, the heading switches to "item" and "is".
    EXPECT_EQ(Batch::unexaminedHeading(dir.path(), 1),
              "1 item of the folder " + dir.path().string() + " could not be examined, and is not listed:");

    EXPECT_EQ(Batch::whyNotExamined(std::make_error_code(std::errc::permission_denied)),
              "this account may not look at it.");
    EXPECT_EQ(Batch::whyNotExamined(std::make_error_code(std::errc::io_error)), "it could not be examined.");
}

TEST(BatchFolder, RecordNames)
{
    // The extension is matched regardless of case and needs a non-empty name before it. A bare
    // ".KVB", a trailing suffix, or a missing dot is rejected.
    for (const char* yes : {"a.KVB", "a.kvb", "a.b.KVB", "trial one.KvB"})
        EXPECT_TRUE(Batch::isBinaryRecordName(yes)) << yes;
    for (const char* no : {"", ".KVB", "a.KVB.tmp-1", "a.XLS", "aKVB", "a.KVBX"})
        EXPECT_FALSE(Batch::isBinaryRecordName(no)) << no;
}
