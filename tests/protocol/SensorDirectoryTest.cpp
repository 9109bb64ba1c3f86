// The list of trials stored on the sensor unit, against the emulated units
// on the stepped clock: what is read, the names and tags of the rows, what
// the window's buttons leave, and what an erased or damaged directory gives.
#include <gtest/gtest.h>

#include "StorageFixture.h"

namespace {

using emulator::FaultKind;
using namespace TrialDirectory;
using Selected = std::array<int64_t, 3>;
using Globals::linkstatus;

// Three stored trials whose texts end their lines in CR, LF and CR LF.
void putThreeTrials(StorageFixture& f)
{
    f.putTrial(0, 1000, "3\rFirst     1/11/26\rA17\r" + std::string(400, 'a'));
    f.putTrial(1, 1678, "3\nSecond     1/11/26\nA17\n" + std::string(300, 'b'));
    f.putTrial(2, 2260, "3\r\nThird     1/11/26\r\nA17\r\n" + std::string(3000, 'c'));
}

TEST(ShowDirectory, ListsTheStoredTrialsByNameInSlotOrder)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    putThreeTrials(f);
    std::vector<Row> rows;
    std::vector<std::string> cursorWhenShown;
    const bool chosen = f.commands.directory.ShowDirectory([&](const std::vector<Row>& r) {
        rows = r;
        cursorWhenShown = f.observer.calls;
    });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(rows, (std::vector<Row>{{"First     1/11/26", "1000,424"},
                                      {"Second     1/11/26", "1678,325"},
                                      {"Third     1/11/26", "2260,3027"}}));
    EXPECT_EQ(f.sensor.DVfileptr, (std::vector<int64_t>{1000, 1678, 2260, 0}));
    EXPECT_EQ(f.sensor.DVfilesize, (std::vector<int64_t>{424, 325, 3027, 0}));
    // The count, every entry, the head of every text, then which unit this
    // is the list of.
    EXPECT_EQ(f.unitCommands(),
              (Strings{"K4F 0", "K50 4", "K55 4", "K5A 4", "K3E8 FE", "K68E FE", "K8D4 FE", "E12", "E13"}));
    EXPECT_EQ(cursorWhenShown, (Strings{"wait cursor", "arrow cursor"})) << "the arrow is back before the window";
    EXPECT_TRUE(f.host.messages.empty());
}

// What the window's buttons do, and what ShowDirectory then answers.
struct Choice {
    const char* name;
    std::function<void(const std::vector<Row>&, Selected&)> press;
    bool chosen;
    Selected selected;
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

class Choices : public ::testing::TestWithParam<Choice> {};

TEST_P(Choices, DecideWhatIsRead)
{
    const Choice& c = GetParam();
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    putThreeTrials(f);
    // An earlier retrieval chose the first trial.
    f.sensor.selectedTrial = {0, 1000, 424};
    const bool chosen = f.commands.directory.ShowDirectory(
        [&](const std::vector<Row>& rows) { c.press(rows, f.sensor.selectedTrial); });
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(f.sensor.selectedTrial, c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Directory, Choices,
    ::testing::Values(
        Choice{"readWithTheThirdRow", [](const auto& rows, Selected& s) { chooseRead(s, 2, rows[2].tag); }, true,
               {2, 2260, 3027}},
        Choice{"readWithNoRow", [](const auto&, Selected& s) { chooseRead(s, -1, ""); }, false, {-1, -1, -1}},
        Choice{"cancel", [](const auto&, Selected& s) { chooseNothing(s); }, false, {-1, 1000, 424}},
        // Closed by the window manager, without any button: the earlier
        // choice is not taken for a new one.
        Choice{"closedWithoutAButton", [](const auto&, Selected&) {}, false, {-1, 1000, 424}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowDirectory, AnErasedDirectoryIsSetUpAndEmpty)
{
    emulator::DeviceConfig config;
    config.sensor.erasedDirectory = true;
    StorageFixture f(config);
    ASSERT_TRUE(f.connected());
    bool shown = false;
    EXPECT_FALSE(f.commands.directory.ShowDirectory([&](const auto&) { shown = true; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(f.unitCommands(), (Strings{"K4F 0", "W4F 0"}));
    EXPECT_EQ(f.boxes(), Strings{"No Trials Found On Dorvan!"});
    EXPECT_EQ(f.count(), 0);
}

TEST(ShowDirectory, AnEmptyDirectoryOnlySaysSo)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    const std::string before = f.memory().image();
    EXPECT_FALSE(f.commands.directory.ShowDirectory([](const auto&) { FAIL() << "no window"; }));
    EXPECT_EQ(f.unitCommands(), Strings{"K4F 0"});
    EXPECT_EQ(f.boxes(), Strings{"No Trials Found On Dorvan!"});
    EXPECT_TRUE(f.memory().image() == before);
    EXPECT_EQ(f.sensor.DVfileptr.size(), 1u);
}

// A directory that cannot be read: what is said, that no window shows, and
// that a unit that fell silent takes the link down with it.
struct Unreadable {
    const char* name;
    std::function<void(StorageFixture&)> arrange;
    Strings boxes;
    bool linkUp = true;
};

void PrintTo(const Unreadable& c, std::ostream* os) { *os << c.name; }

class UnreadableDirectories : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableDirectories, ShowNoWindow)
{
    const Unreadable& c = GetParam();
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    putThreeTrials(f);
    c.arrange(f);
    bool shown = false;
    EXPECT_FALSE(f.commands.directory.ShowDirectory([&](const auto&) { shown = true; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(f.boxes(), c.boxes);
    EXPECT_EQ(f.commands.Bluetooth.connected, c.linkUp);
    EXPECT_EQ(f.commands.lamps.getMasterLink(), c.linkUp ? linkstatus::ready : linkstatus::error);
    EXPECT_EQ(f.commands.lamps.getSensorLink(), c.linkUp ? linkstatus::ready : linkstatus::off);
    const auto cursor = f.observer.starting("wait cursor").size();
    EXPECT_EQ(f.observer.starting("arrow cursor").size(), cursor) << "the arrow is back";
}

INSTANTIATE_TEST_SUITE_P(
    Directory, UnreadableDirectories,
    ::testing::Values(
        Unreadable{"theCount", [](StorageFixture& f) { f.device.fault(aimedAt(FaultKind::noReply, "K4F 0")); },
                   {"Communication time out.", "Error Reading Memory"}},
        Unreadable{"aDamagedCount", [](StorageFixture& f) { f.setCount(200); }, {"Error Reading Memory"}},
        Unreadable{"anEntry", [](StorageFixture& f) { f.device.fault(aimedAt(FaultKind::stall, "K55 4")); },
                   {"Communication time out.", "Error Reading Memory"}},
        // The link's own message is the only one.
        Unreadable{"aName", [](StorageFixture& f) { f.device.fault(aimedAt(FaultKind::noReply, "K68E FE")); },
                   {"Communication time out."}},
        Unreadable{"cancelled",
                   [](StorageFixture& f) { f.observer.cancel = [&f] { return f.observer.cancelAsks > 40; }; },
                   {"User Cancelled."}},
        // The unit falls silent at an entry: the count's read after it goes
        // unheard too, and the link is given up, its time-out said once.
        Unreadable{"theLinkDrops", [](StorageFixture& f) { f.device.fault("drop K55"); },
                   {"Communication time out.", "Error Reading Memory"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowDirectory, ATrialAtTheEndOfMemoryAndADamagedEntryStillList)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    f.putTrial(0, 1000, "3\nFirst\n" + std::string(500, 'a'));
    // A short trial that ends on the last address: its name is read within memory.
    f.putTrial(1, 131071 - 100, "3\nLast\n" + std::string(93, 'z'));
    // An entry that points among the entries has no name to read.
    f.device.poke(static_cast<uint32_t>(BLOCKslot(2)), addressBytes(500) + lengthBytes(20));
    f.setCount(3);
    std::vector<Row> rows;
    EXPECT_FALSE(f.commands.directory.ShowDirectory([&](const std::vector<Row>& r) { rows = r; }));
    EXPECT_EQ(rows, (std::vector<Row>{{"First", "1000,508"}, {"Last", "130971,100"}, {"", "500,20"}}));
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(EraseDirectory, EmptiesTheCountAndSaysWhenTheUnitRefuses)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    putThreeTrials(f);
    // Erase All in the window: the directory is emptied and nothing is chosen.
    EXPECT_FALSE(f.commands.directory.ShowDirectory([&](const auto&) {
        EXPECT_EQ(f.commands.directory.EraseDirectory().result, Erasure::Result::erased);
        chooseNothing(f.sensor.selectedTrial);
    }));
    EXPECT_EQ(f.count(), 0);
    EXPECT_EQ(f.entry(0), (Entry{1000, 424})) << "only the count changes";
    EXPECT_FALSE(f.commands.directory.ShowDirectory([](const auto&) {}));
    EXPECT_EQ(f.boxes(), Strings{"No Trials Found On Dorvan!"});

    f.setCount(3);
    f.device.fault("refuse W");
    const Erasure refused = f.commands.directory.EraseDirectory();
    EXPECT_EQ(refused.result, Erasure::Result::notErased);
    EXPECT_EQ(refused.count, 3);
    EXPECT_EQ(f.boxes().back(), "The sensor unit refused the erase: it still holds 3 stored trials.");
    EXPECT_EQ(f.count(), 3);
}

// Erase All against a unit that misbehaves at the count's write: what is
// said follows the count read back afterwards, and a unit that stops
// answering takes the link down with it.
struct EraseFault {
    const char* name;
    std::function<void(StorageFixture&)> arrange;
    Strings boxes;
    int countHeld; // the count byte the unit holds afterwards
    bool linkUp;   // the link is still there afterwards
    Strings sent;  // what the link sent
    Erasure::Result result;
};

void PrintTo(const EraseFault& c, std::ostream* os) { *os << c.name; }

class EraseFaults : public ::testing::TestWithParam<EraseFault> {};

const char* const kNotErasedOne = "The stored trials were not erased: the sensor unit still holds 1 stored trial.";
const char* const kUnconfirmedLinkLost =
    "The erase of the stored trials is unconfirmed: the link to the sensor unit was lost before the count of "
    "stored trials could be read back. Connect again and retrieve a trial to see what the unit holds.";

TEST_P(EraseFaults, SayWhatTheCountReadBackHolds)
{
    const EraseFault& c = GetParam();
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    f.putTrial(0, 1000, "3\rWalk 1\rA17\r" + std::string(400, 'a'));
    // Erase All is pressed in the list read from this unit.
    ASSERT_FALSE(f.commands.directory.ShowDirectory([](const auto&) {}));
    f.forget();
    c.arrange(f);
    const std::size_t before = f.port.written.size();
    const Erasure e = f.commands.directory.EraseDirectory();
    EXPECT_EQ(e.result, c.result);
    // After an erase that left the trial, the list as read again for the
    // window, while the link lasts.
    if (c.result == Erasure::Result::notErased && c.linkUp)
        EXPECT_EQ(e.rows, (std::vector<Row>{{"Walk 1", "1000,413"}}));
    else
        EXPECT_EQ(e.rows, std::nullopt);
    EXPECT_EQ(f.boxes(), c.boxes);
    EXPECT_EQ(f.count(), c.countHeld);
    EXPECT_EQ(f.commands.Bluetooth.connected, c.linkUp);
    const auto lamps = c.linkUp ? std::pair{linkstatus::ready, linkstatus::ready}
                                : std::pair{linkstatus::error, linkstatus::off};
    EXPECT_EQ(f.commands.lamps.getMasterLink(), lamps.first);
    EXPECT_EQ(f.commands.lamps.getSensorLink(), lamps.second);
    EXPECT_EQ(f.sent(), c.sent);
    // The erase itself goes out as it always has, once the unit's serial
    // number shows it is the unit listed.
    EXPECT_EQ(f.port.written.substr(before, 14), "E12\rE13\rW4F 0\r");
}

const Strings kListOfOne{"E12", "E13", "W4F 0", "E4F", "K50 4", "K3E8 FE"};

INSTANTIATE_TEST_SUITE_P(
    Directory, EraseFaults,
    ::testing::Values(
        EraseFault{"none", [](StorageFixture&) {}, {}, 0, true, {"E12", "E13", "W4F 0", "E4F"}, Erasure::Result::erased},
        // The unit refuses: nothing is erased, and the list is read again for the window.
        EraseFault{"refused", [](StorageFixture& f) { f.device.fault("refuse W4F"); },
                   {"The sensor unit refused the erase: it still holds 1 stored trial."}, 1, true, kListOfOne,
                   Erasure::Result::notErased},
        // Answered as done, but the count stays.
        EraseFault{"lost", [](StorageFixture& f) { f.device.fault("lose W4F"); }, {kNotErasedOne}, 1, true,
                   kListOfOne, Erasure::Result::notErased},
        // Not heard: the quick read that follows finds the unit still there.
        EraseFault{"noReply", [](StorageFixture& f) { f.device.fault("noreply W4F"); }, {kNotErasedOne}, 1, true,
                   kListOfOne, Erasure::Result::notErased},
        // The count cannot be read back, twice, though the unit answers.
        EraseFault{"countUnreadable", [](StorageFixture& f) { f.device.fault("value ZZ E4F 2"); },
                   {"The erase of the stored trials is unconfirmed: the count of stored trials could not be read "
                    "back from the sensor unit."},
                   0, true, {"E12", "E13", "W4F 0", "E4F", "E4F"}, Erasure::Result::unconfirmed},
        // The unit took the erase and then fell silent: nothing more is heard
        // of the erase or of the read after it, and the link is given up.
        EraseFault{"linkDropped", [](StorageFixture& f) { f.device.fault("drop W4F"); },
                   {std::string("Communication time out.\n\n") + kUnconfirmedLinkLost}, 0, false,
                   {"E12", "E13", "W4F 0", "E4F"}, Erasure::Result::unconfirmed},
        // The unit refuses the erase, then falls silent while the list is
        // read again: the count's read after it goes unheard too, and the
        // link is given up.
        EraseFault{"listLinkDropped",
                   [](StorageFixture& f) {
                       f.device.fault("refuse W4F");
                       f.device.fault("drop K50");
                   },
                   {"Communication time out.\nError Reading Memory\n\nThe sensor unit refused the erase: it still "
                    "holds 1 stored trial. The link to it was lost before the list could be read again."},
                   1, false, {"E12", "E13", "W4F 0", "E4F", "K50 4", "E4F"}, Erasure::Result::notErased},
        // The port goes away as the erase leaves.
        EraseFault{"portGone",
                   [](StorageFixture& f) {
                       f.port.onCommand = [&f](const std::string& command) {
                           if (command == "W4F 0")
                               f.port.vanish();
                       };
                   },
                   {std::string("Bluetooth not found.\n\n") + kUnconfirmedLinkLost}, 0, false, {"E12", "E13", "W4F 0"},
                   Erasure::Result::unconfirmed}),
    [](const auto& info) { return std::string(info.param.name); });

// Erase All, its list read from one sensor unit, pressed once another unit
// (or the same one at a later connection, or none) is under the link:
// nothing is erased on whatever unit is there, and the window is told why,
// naming both units.
struct ListedElsewhere {
    const char* name;
    std::function<void(StorageFixture&)> change; // after the list was read
    std::string why;
    Strings sent; // what the link sent for the erase
    bool linkUp = true;
    Strings boxes = {};
};

void PrintTo(const ListedElsewhere& c, std::ostream* os) { *os << c.name; }

class ErasesOnlyTheListedUnit : public ::testing::TestWithParam<ListedElsewhere> {};

// The serial number 777 (the unit listed is 1234).
void anotherUnit(StorageFixture& f) { f.device.poke(SensorMemory::kSerial, std::string("\x03\x09", 2)); }

const char* const kListUpdates = " Retrieve Trial from Dorvan... lists the trials of the unit connected now.";

TEST_P(ErasesOnlyTheListedUnit, NothingIsErasedOnAnother)
{
    const ListedElsewhere& c = GetParam();
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    f.putTrial(0, 1000, "3\rWalk 1\rA17\r" + std::string(400, 'a'));
    std::optional<Erasure> e;
    EXPECT_FALSE(f.commands.directory.ShowDirectory([&](const auto&) {
        f.forget();
        c.change(f);
        f.forget();
        e = f.commands.directory.EraseDirectory();
        chooseNothing(f.sensor.selectedTrial);
    }));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->result, Erasure::Result::notSent);
    EXPECT_EQ(e->why, c.why);
    EXPECT_EQ(e->rows, std::nullopt);
    EXPECT_EQ(f.sent(), c.sent);
    EXPECT_EQ(f.count(), 1) << "the trial stays listed on the unit under the link";
    EXPECT_EQ(f.boxes(), c.boxes) << "the window says why";
    EXPECT_EQ(f.commands.Bluetooth.connected, c.linkUp);
}

INSTANTIATE_TEST_SUITE_P(
    Directory, ErasesOnlyTheListedUnit,
    ::testing::Values(
        // Another sensor unit answers the master unit, on the same connection.
        ListedElsewhere{"swapped", anotherUnit,
                        std::string("The list of stored trials was read from the sensor unit 01234, but the sensor "
                                    "unit connected now is 00777. Nothing was erased.") +
                            kListUpdates,
                        {"E12", "E13"}},
        ListedElsewhere{"anotherUnitConnected",
                        [](StorageFixture& f) {
                            anotherUnit(f);
                            ASSERT_TRUE(f.connected());
                        },
                        std::string("The list of stored trials was read from the sensor unit 01234 at an earlier "
                                    "connection; the sensor unit connected now is 00777. Nothing was erased.") +
                            kListUpdates,
                        {"E12", "E13"}},
        // Another copy may have stored or erased trials in between.
        ListedElsewhere{"theSameUnitConnectedAgain", [](StorageFixture& f) { ASSERT_TRUE(f.connected()); },
                        std::string("The list of stored trials was read from the sensor unit 01234 before it was "
                                    "connected again; what it holds may have changed since. Nothing was erased.") +
                            kListUpdates,
                        {"E12", "E13"}},
        ListedElsewhere{"serialUnreadable", [](StorageFixture& f) { f.device.fault("value ZZ E13"); },
                        "The serial number of the sensor unit connected now could not be read, so it may not be "
                        "the sensor unit 01234 the list of stored trials was read from. Nothing was erased.",
                        {"E12", "E13"}},
        ListedElsewhere{"linkLost", [](StorageFixture& f) { f.commands.Bluetooth.lostPort(); },
                        "The sensor unit is not connected. Nothing was erased.", {}, false},
        // The unit falls silent as its serial number is asked: the link is
        // given up, its time-out said once, and nothing is erased.
        ListedElsewhere{"silent", [](StorageFixture& f) { f.device.fault("drop E12"); },
                        "The sensor unit is not connected. Nothing was erased.", {"E12", "E4F"}, false,
                        {"Communication time out."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EraseDirectory, TheNextStoreStartsAgainAt1000)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    putThreeTrials(f);
    ASSERT_FALSE(f.commands.directory.ShowDirectory([](const auto&) {}));
    ASSERT_EQ(f.commands.directory.EraseDirectory().result, Erasure::Result::erased);
    ASSERT_TRUE(f.storage.StoreOnDV(f.sixSteps()));
    EXPECT_EQ(f.count(), 1);
    EXPECT_EQ(f.entry(0).start, 1000);
}

TEST(NextAvailableAddress, ReadsTheLastEntryOnlyAfterTheFirstSlot)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    f.putTrial(0, 1000, std::string(5000, 'x'));
    EXPECT_EQ(f.commands.directory.nextAvailableAddress(0), 1000);
    EXPECT_TRUE(f.unitCommands().empty());
    EXPECT_EQ(f.commands.directory.nextAvailableAddress(1), 6255);
    EXPECT_EQ(f.unitCommands(), Strings{"K50 4"});
}

TEST(AddFileToDirectory, WritesTheEntryThenTheCountAndReadsBoth)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    ASSERT_TRUE(f.commands.directory.AddFileToDirectory(0, 1000, 5000, "name"));
    EXPECT_EQ(f.unitCommands(), (Strings{"L50 2 A5", "L53 1 A5", "K50 4", "W4F 01", "E4F"}));
    EXPECT_EQ(f.memory().read(80, 5), std::string("\x00\x03\xE8\x13\x88", 5));
    EXPECT_EQ(f.count(), 1);
    ASSERT_TRUE(f.commands.directory.AddFileToDirectory(36, 70000, 4100, "name"));
    EXPECT_EQ(f.unitCommands(), (Strings{"L104 2 A5", "L107 1 A5", "K104 4", "W4F 25", "E4F"}));
    EXPECT_EQ(f.entry(36), (Entry{70000, 4100}));
    EXPECT_EQ(f.memory().at(260), 1) << "a start of 65536 or more has a first byte of 1";
}

} // namespace
