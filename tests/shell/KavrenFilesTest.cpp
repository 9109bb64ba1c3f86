/*
 * Checks the three record file types. It covers their fixed descriptions and their order in the
 * shared list, and how a name's extension gives its record kind with case ignored. It also shows
 * that matching on disk accepts only regular files, and that a saved name always ends in its own
 * kind's extension. The types are shared objects, compared by address, and TempDir supplies real
 * files and folders.
 */
#include <gtest/gtest.h>

#include "shell/KavrenFiles.h"
#include "support/TempDir.h"

using KavrenFiles::RecordKind;

TEST(FileTypes, DescribeTheThreeKinds)
{
    const auto& all = KavrenFiles::all();
    // The list is ordered text, preferences, binary, and its entries are the very objects the
    // accessors return.
    ASSERT_EQ(all[0], &KavrenFiles::textdatafile());
    ASSERT_EQ(all[1], &KavrenFiles::prefsfile());
    ASSERT_EQ(all[2], &KavrenFiles::binarydatafile());
    EXPECT_EQ(KavrenFiles::textdatafile().name, "Text/Kavren");
    // suffix() gives the letters with no point, while extension keeps the point, as ".KVP" shows.
    EXPECT_EQ(KavrenFiles::textdatafile().suffix(), "XLS");
    EXPECT_EQ(KavrenFiles::textdatafile().typeCode, "KVRN");
    EXPECT_EQ(KavrenFiles::binarydatafile().suffix(), "KVB");
    EXPECT_EQ(KavrenFiles::binarydatafile().typeCode, "KVRB");
    EXPECT_EQ(KavrenFiles::prefsfile().extension, ".KVP");
    for (const FileType* t : all) {
        EXPECT_EQ(t->creatorCode, "VELM");
        EXPECT_TRUE(t->mimeType.empty());
        EXPECT_FALSE(t->imported);
    }
}

TEST(FileTypes, RecogniseRecordsByExtensionIgnoringCase)
{
    // Only the last extension decides, and a name must come before it. A bare "KVB", ".KVB" alone
    // and "a.KVB.bak" are none, and the preferences extension is no record kind.
    const std::pair<const char*, RecordKind> cases[] = {
        {"run1.KVB", RecordKind::binary}, {"run1.kvb", RecordKind::binary}, {"run1.Kvb", RecordKind::binary},
        {"run1.XLS", RecordKind::text},   {"run1.xls", RecordKind::text},   {"notes.txt", RecordKind::none},
        {"KVB", RecordKind::none},        {".KVB", RecordKind::none},       {"a.KVB.bak", RecordKind::none},
        {"run1.KVP", RecordKind::none},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(KavrenFiles::recordKindOf(name), kind) << name;
}

TEST(FileTypes, OnlyRegularFilesMatchOnDisk)
{
    // A folder with the right extension and a path that does not exist both fail, so matching
    // looks at the disk and not only at the name.
    TempDir dir;
    const auto file = dir.write("walk.KVB", "x");
    std::filesystem::create_directory(dir / "folder.KVB");
    EXPECT_TRUE(KavrenFiles::binarydatafile().matches(file));
    EXPECT_FALSE(KavrenFiles::binarydatafile().matches(dir / "folder.KVB"));
    EXPECT_FALSE(KavrenFiles::binarydatafile().matches(dir / "missing.KVB"));
    EXPECT_FALSE(KavrenFiles::textdatafile().matches(file));
}

// A saved record always carries its own kind's extension, so it is opened
// as what it is later.
TEST(FileTypes, SavedNameCarriesItsKindsExtension)
{
    const FileType& bin = KavrenFiles::binarydatafile();
    const FileType& text = KavrenFiles::textdatafile();
    struct Case {
        const char* typed;
        const FileType* type;
        const char* saved;
    };
    // A name that already ends in its kind's extension, in any case, is kept as typed. The other
    // kind's extension is replaced. Any other ending, or a name made only of a point and letters
    // such as ".KVB", gets the kind's extension added, and a point in a folder name is not an
    // extension.
    const Case cases[] = {
        {"/r/walk", &bin, "/r/walk.KVB"},          {"/r/walk.KVB", &bin, "/r/walk.KVB"},
        {"/r/walk.kvb", &bin, "/r/walk.kvb"},      {"/r/walk.XLS", &bin, "/r/walk.KVB"},
        {"/r/walk.xls", &bin, "/r/walk.KVB"},      {"/r/walk.v2", &bin, "/r/walk.v2.KVB"},
        {"/r/walk.KVB", &text, "/r/walk.XLS"},     {"/r/walk", &text, "/r/walk.XLS"},
        {"/r/walk.Xls", &text, "/r/walk.Xls"},     {"/r/.KVB", &bin, "/r/.KVB.KVB"},
        {"/r/a.b/walk", &text, "/r/a.b/walk.XLS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KavrenFiles::savedName(c.typed, *c.type), std::filesystem::path(c.saved)) << c.typed;
}
