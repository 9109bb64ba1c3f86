// The port list's model: its rows from the ports and the alias file, the
// saved port it selects, and the saving of a new alias.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "link/ConnectionList.h"
#include "shell/AtomicFile.h"
#include "shell/SharedFile.h"
#include "shell/cPrefs.h"
#include "support/AnotherCopyClock.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

struct ListFixture {
    ListFixture() : prefs("/nonexistent-prefs-folder", host), list(prefs, host, folder(), [this] { return ports; }) {}

    fs::path folder() const { return dir.path() / "Velmora"; }
    void writeAliases(const std::string& text)
    {
        fs::create_directories(folder());
        std::ofstream(folder() / "Port Aliases", std::ios::binary) << text;
    }
    std::string aliasFile() const
    {
        std::ifstream in(folder() / "Port Aliases", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A build, and the selection of its row, as the pop-up does it.
    const PortList::Menu& build()
    {
        const PortList::Menu& menu = list.build();
        list.choose(menu.selected);
        return menu;
    }
    Strings rows() const
    {
        Strings out;
        for (const auto& row : list.menu().rows)
            out.push_back(row.text);
        return out;
    }

    TempDir dir;
    FakeHost host;
    cPrefs prefs;
    Strings ports;
    ConnectionList list;
};

struct RowsCase {
    const char* name;
    Strings ports;
    std::string aliases; // the alias file; empty: none
    std::string saved;
    Strings rows;
    int selected;
    bool enabled;
    std::string portname;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class Rows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(Rows, ShowAliasesAndSelectTheSavedPort)
{
    const RowsCase& c = GetParam();
    ListFixture f;
    f.ports = c.ports;
    if (!c.aliases.empty())
        f.writeAliases(c.aliases);
    f.prefs.pPortname = c.saved;
    const PortList::Menu& menu = f.build();
    EXPECT_EQ(f.rows(), c.rows);
    EXPECT_EQ(menu.selected, c.selected);
    EXPECT_EQ(menu.enabled, c.enabled);
    EXPECT_EQ(f.prefs.pPortname, c.portname);
    EXPECT_TRUE(f.host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Link, Rows,
    ::testing::Values(
        RowsCase{"noPort", {}, "", "", {"None Found."}, 0, false, ""},
        RowsCase{"theSavedPortInAnotherLetterCase", {"/dev/ttyS0", "/dev/ttyUSB0"}, "", "/DEV/TTYUSB0",
                 {"/dev/ttyS0", "/dev/ttyUSB0"}, 1, true, "/dev/ttyUSB0"},
        RowsCase{"aliasesAndOneOfAnAbsentPort", {"/dev/ttyS0", "/dev/ttyUSB0"},
                 "/dev/ttyUSB0\tMaster\n/dev/gone\tOld\n/dev/ttyS0\n", "", {"", "Master"}, 0, true, "/dev/ttyS0"},
        // A saved port that has gone is not offered: the first port is
        // selected and stored, and without any port the stored name is "".
        RowsCase{"aSavedPortThatHasGoneLeavesTheFirstPortChosen", {"/dev/ttyS0"}, "/dev/kavren-gone\tLab unit\n",
                 "/dev/kavren-gone", {"/dev/ttyS0"}, 0, true, "/dev/ttyS0"},
        RowsCase{"aSavedPortThatHasGoneAndNoOther", {}, "", "/dev/kavren-gone", {"None Found."}, 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortList, ASavedPortThatIsAnExistingDeviceIsOfferedToo)
{
    ListFixture f;
    f.ports = {"/dev/ttyS0"};
    const fs::path device = f.dir.write("pts-7", ""); // a device the platform does not list
    f.prefs.pPortname = device.string();
    const PortList::Menu& menu = f.build();
    EXPECT_EQ(f.rows(), (Strings{"/dev/ttyS0", device.string()}));
    EXPECT_EQ(menu.selected, 1);
    EXPECT_EQ(f.prefs.pPortname, device.string());
}

TEST(PortList, TheSavedPortFollowsTheChosenRow)
{
    ListFixture f;
    f.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    f.build();
    f.list.choose(1);
    EXPECT_EQ(f.prefs.pPortname, "/dev/ttyUSB0");
    f.list.choose(-1);
    EXPECT_EQ(f.prefs.pPortname, "");
    f.list.choose(2);
    EXPECT_EQ(f.prefs.pPortname, "");
}

TEST(PortList, AMissingFolderIsNotCreatedByLooking)
{
    ListFixture f;
    f.ports = {"/dev/ttyS0"};
    f.build();
    EXPECT_FALSE(fs::exists(f.folder()));
    EXPECT_EQ(f.rows(), Strings{"/dev/ttyS0"});
    // The first alias makes the folder and the file.
    EXPECT_TRUE(f.list.updatePortName(0, "Bench"));
    EXPECT_EQ(f.aliasFile(), "/dev/ttyS0\tBench\n");
    f.build();
    EXPECT_EQ(f.rows(), Strings{"Bench"});
}

TEST(PortList, AMissingFileIsCreatedEmpty)
{
    ListFixture f;
    fs::create_directories(f.folder());
    f.build();
    EXPECT_TRUE(fs::exists(f.folder() / "Port Aliases"));
    EXPECT_EQ(f.aliasFile(), "");
}

TEST(PortList, ANewAliasIsSavedWithEveryOtherOneLinePerPort)
{
    ListFixture f;
    f.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    f.writeAliases("/dev/gone\tOld\n/dev/ttyUSB0\tMaster\n/dev/ttyUSB0\tMaster 2\n");
    f.prefs.pPortname = "/dev/ttyUSB0";
    f.build();
    EXPECT_EQ(f.rows(), (Strings{"/dev/ttyS0", "Master 2"}));
    EXPECT_TRUE(f.list.updatePortName(1, "Clinic"));
    // One line per port; the absent port's alias is kept.
    EXPECT_EQ(f.aliasFile(), "/dev/gone\tOld\n/dev/ttyUSB0\tClinic\n");
    const PortList::Menu& menu = f.build();
    EXPECT_EQ(f.rows(), (Strings{"/dev/ttyS0", "Clinic"}));
    EXPECT_EQ(menu.selected, 1);
    EXPECT_EQ(f.prefs.pPortname, "/dev/ttyUSB0");
}

TEST(PortList, ALetterCaseChangeIsSaved)
{
    ListFixture f;
    f.ports = {"/dev/ttyUSB0"};
    f.writeAliases("/dev/ttyUSB0\tMaster\n");
    f.build();
    EXPECT_TRUE(f.list.updatePortName(0, "master"));
    EXPECT_EQ(f.aliasFile(), "/dev/ttyUSB0\tmaster\n");
}

TEST(PortList, AnAliasCannotSplitTheFile)
{
    ListFixture f;
    f.ports = {"/dev/ttyUSB0"};
    f.build();
    EXPECT_TRUE(f.list.updatePortName(0, "Lab\tone\nttyFAKE\tx"));
    EXPECT_EQ(f.aliasFile(), "/dev/ttyUSB0\tLabonettyFAKEx\n");
}

TEST(PortList, AnUnreadableFileIsNeverOverwritten)
{
    ListFixture f;
    f.ports = {"/dev/ttyUSB0"};
    // A folder where the file should be: it cannot be read as a file.
    fs::create_directories(f.folder() / "Port Aliases");
    f.build();
    EXPECT_EQ(f.rows(), Strings{"/dev/ttyUSB0"});
    EXPECT_FALSE(f.list.updatePortName(0, "Lab"));
    EXPECT_TRUE(fs::is_directory(f.folder() / "Port Aliases"));
    EXPECT_EQ(f.host.messages, (std::vector<FakeHost::Message>{{"alert", 1, "Port Aliases not writeable"},
                                                              {"box", 0, "Sorry, I was unable to save that alias."}}));
}

TEST(PortList, AFolderThatCannotBeMadeFailsTheSave)
{
    TempDir dir;
    FakeHost host;
    cPrefs prefs("/nonexistent-prefs-folder", host);
    std::ofstream(dir.path() / "plain file") << "x";
    ConnectionList list(prefs, host, dir.path() / "plain file" / "Velmora",
                        [] { return std::vector<std::string>{"/dev/ttyS0"}; });
    list.build();
    EXPECT_FALSE(list.updatePortName(0, "Lab"));
    EXPECT_EQ(host.messages, (std::vector<FakeHost::Message>{{"alert", 1, "The file could not be opened."},
                                                            {"box", 0, "Sorry, I was unable to save that alias."}}));
}

TEST(PortList, AFailedSaveIsTakenUpByTheNextOne)
{
    ListFixture f;
    f.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    fs::create_directories(f.folder());
    f.build();
    fs::permissions(f.folder(), fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = isWritableFolder(f.folder()); // root writes anyway
    EXPECT_EQ(f.list.updatePortName(0, "First"), writable);
    fs::permissions(f.folder(), fs::perms::owner_all);
    // No build in between: the earlier alias still differs from its row, and is saved too.
    EXPECT_TRUE(f.list.updatePortName(1, "Second"));
    EXPECT_EQ(f.aliasFile(), "/dev/ttyS0\tFirst\n/dev/ttyUSB0\tSecond\n");
}


// Another copy of Kavren on the same maker's folder: its own preferences,
// its own list, the same alias file.
struct OtherCopy {
    OtherCopy(const fs::path& folder, Strings ports, Clock* clock = nullptr)
        : prefs("/nonexistent-prefs-folder", host), list(prefs, host, folder, [ports] { return ports; }, clock)
    {
    }
    FakeHost host;
    cPrefs prefs;
    ConnectionList list;
};

// Two copies name ports in turn, each from the list it built earlier: each
// save re-reads the file and adds only its own alias, so neither copy's
// alias is lost, whatever the file held when the other looked (the file
// another copy made after this one looked is never emptied).
struct TwoCopiesCase {
    const char* name;
    std::string aliasesAtStart; // "-": no file; "--": no folder either
    std::string afterBoth;
};

void PrintTo(const TwoCopiesCase& c, std::ostream* os) { *os << c.name; }

class TwoCopies : public ::testing::TestWithParam<TwoCopiesCase> {};

TEST_P(TwoCopies, EachCopysAliasStays)
{
    const TwoCopiesCase& c = GetParam();
    ListFixture first;
    first.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    if (c.aliasesAtStart != "--")
        fs::create_directories(first.folder());
    if (c.aliasesAtStart != "-" && c.aliasesAtStart != "--")
        first.writeAliases(c.aliasesAtStart);
    OtherCopy second(first.folder(), {"/dev/ttyS0", "/dev/ttyUSB0"});
    // Both look before either saves.
    first.build();
    second.list.build();
    second.list.choose(second.list.menu().selected);
    EXPECT_TRUE(first.list.updatePortName(0, "Bench"));
    EXPECT_TRUE(second.list.updatePortName(1, "Clinic"));
    EXPECT_EQ(first.aliasFile(), c.afterBoth);
    // Each copy's next look shows both.
    first.build();
    EXPECT_EQ(first.rows(), (Strings{"Bench", "Clinic"}));
    EXPECT_TRUE(first.host.messages.empty());
    EXPECT_TRUE(second.host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    PortList, TwoCopies,
    ::testing::Values(TwoCopiesCase{"overOneFile", "/dev/gone\tOld\n",
                                    "/dev/gone\tOld\n/dev/ttyS0\tBench\n/dev/ttyUSB0\tClinic\n"},
                      TwoCopiesCase{"theFileMissingWhenBothLooked", "-", "/dev/ttyS0\tBench\n/dev/ttyUSB0\tClinic\n"},
                      TwoCopiesCase{"theFolderMissingWhenBothLooked", "--",
                                    "/dev/ttyS0\tBench\n/dev/ttyUSB0\tClinic\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same port named by two copies: the name saved last is the port's, and
// every other alias the file holds stays.
TEST(PortList, ThePortNamedLastByEitherCopyKeepsThatName)
{
    ListFixture first;
    first.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    first.writeAliases("/dev/ttyUSB0\tMaster\n");
    OtherCopy second(first.folder(), first.ports);
    first.build();
    second.list.build();
    EXPECT_TRUE(second.list.updatePortName(0, "Lab"));
    EXPECT_TRUE(first.list.updatePortName(0, "Bench"));
    EXPECT_EQ(first.aliasFile(), "/dev/ttyUSB0\tMaster\n/dev/ttyS0\tBench\n");
}


// Another copy holds the alias file's lock while it writes its own alias:
// a save waits for it (a bounded time), then adds its alias to what that
// copy wrote; a copy that keeps the lock is named and nothing is written.
TEST(PortList, ASaveWaitsForAnotherCopysLockAndKeepsWhatItWrote)
{
    TempDir dir;
    const fs::path folder = dir.path() / "Velmora";
    fs::create_directories(folder);
    AnotherCopyClock clock;
    OtherCopy copy(folder, {"/dev/ttyS0"}, &clock);
    copy.list.build();
    SharedFile other(folder / "Port Aliases");
    std::optional<SharedFile::Lock> held(other.lock());
    ASSERT_TRUE(held->held());
    clock.during = [&] {
        ASSERT_TRUE(writeFileAtomically(folder / "Port Aliases", "/dev/ttyUSB0\tMaster\n"));
        held.reset();
    };
    EXPECT_TRUE(copy.list.updatePortName(0, "Bench"));
    EXPECT_GT(clock.waited, 0);
    EXPECT_EQ(readWholeFile(folder / "Port Aliases"), "/dev/ttyUSB0\tMaster\n/dev/ttyS0\tBench\n");
    EXPECT_TRUE(copy.host.messages.empty());

    // Kept past the wait: said, naming the lock, and the file stays as it is.
    held.emplace(other.lock());
    ASSERT_TRUE(held->held());
    clock.waited = 0;
    copy.list.build();
    EXPECT_FALSE(copy.list.updatePortName(0, "Lab"));
    EXPECT_EQ(clock.waited, SharedFile::kLockTries * SharedFile::kLockPauseMs);
    EXPECT_EQ(readWholeFile(folder / "Port Aliases"), "/dev/ttyUSB0\tMaster\n/dev/ttyS0\tBench\n");
    EXPECT_EQ(copy.host.messages,
              (std::vector<FakeHost::Message>{
                  {"alert", 1,
                   "Port Aliases not writeable: another copy of Kavren kept it locked (\"Port Aliases.lock\")."},
                  {"box", 0, "Sorry, I was unable to save that alias."}}));
}

// A build that finds no alias file makes it empty, under the lock: a file
// another copy makes meanwhile is read, never emptied.
TEST(PortList, AFileAnotherCopyMakesWhileThisOneLooksIsReadNotEmptied)
{
    TempDir dir;
    const fs::path folder = dir.path() / "Velmora";
    fs::create_directories(folder);
    AnotherCopyClock clock;
    OtherCopy copy(folder, {"/dev/ttyS0"}, &clock);
    SharedFile other(folder / "Port Aliases");
    std::optional<SharedFile::Lock> held(other.lock());
    clock.during = [&] {
        ASSERT_TRUE(writeFileAtomically(folder / "Port Aliases", "/dev/ttyS0\tBench\n"));
        held.reset();
    };
    copy.list.build();
    EXPECT_EQ(readWholeFile(folder / "Port Aliases"), "/dev/ttyS0\tBench\n");
    ASSERT_EQ(copy.list.menu().rows.size(), 1u);
    EXPECT_EQ(copy.list.menu().rows[0].text, "Bench");
}

} // namespace
