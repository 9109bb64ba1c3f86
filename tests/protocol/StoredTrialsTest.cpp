// Storing a trial in the sensor unit's memory and reading it back, against
// the emulated units on the stepped clock: where a trial goes, the exact
// commands, what the unit holds afterwards, and that no failure ever
// overwrites a stored trial, the calibration or the directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "StorageFixture.h"
#include "files/TransferFile.h"
#include "link/LinkProtocol.h"
#include "shell/Numbers.h"

namespace {

using emulator::FaultKind;
using namespace TrialDirectory;
using Selected = std::array<int64_t, 3>;

std::string hex(int64_t n) { return LinkProtocol::hexDigits(n); }

// The stored text as the record makes it (what the transfer file holds).
std::string textOf(StorageFixture& f, cData& rec)
{
    const auto t = CreateDataString(rec, f.folder.path());
    return t ? *t : std::string();
}

bool anyStartsWith(const Strings& commands, const std::string& prefix)
{
    return std::any_of(commands.begin(), commands.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

TEST(StoreOnDV, TheFirstTrialGoesTo1000AndIsEnteredInTheDirectory)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    cData& rec = f.sixSteps();
    ASSERT_TRUE(f.storage.StoreOnDV(rec));

    const std::string text = f.transferFile();
    const auto n = static_cast<int64_t>(text.size());
    ASSERT_GT(n, 1000);
    EXPECT_EQ(f.unitCommands(), (Strings{"SD0", "E4F", "L0003E8 " + hex(n - 1) + " A5", "K3E8 " + hex(n - 1),
                                         "L50 2 A5", "L53 1 A5", "K50 4", "W4F 01", "E4F"}));
    EXPECT_EQ(f.memory().read(1000, static_cast<uint32_t>(n)), text);
    EXPECT_EQ(f.count(), 1);
    EXPECT_EQ(f.entry(0), (Entry{1000, n}));
    // The record keeps the name it was stored under; the text carries it.
    EXPECT_EQ(f.asked, Strings{"six"});
    EXPECT_EQ(rec.trialname, "Walk 1     1/11/26");
    EXPECT_EQ(trialName(text.substr(0, 255)), "Walk 1     1/11/26");
    EXPECT_TRUE(f.host.messages.empty()) << "storing says nothing on success";
    // Acquisition was paused first, and the stream stays stopped.
    EXPECT_EQ(f.observer.calls, (Strings{"UIPause", "data 1 Data Paused", "ResetSteps"}));
    EXPECT_FALSE(f.device.device.streaming());
    // The progress window showed the write and the read-back.
    EXPECT_EQ(std::count(f.observer.progress.begin(), f.observer.progress.end(), "open"), 2);
    EXPECT_EQ(f.observer.progress.back(), "close");
}

TEST(StoreOnDV, TheNextTrialFollows255BytesAfterTheLast)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    ASSERT_TRUE(f.storage.StoreOnDV(f.sixSteps()));
    const int64_t first = f.entry(0).length;
    cData& second = f.sixSteps();
    second.bodywt = 91;
    f.typed = "Walk 2     1/11/26";
    ASSERT_TRUE(f.storage.StoreOnDV(second));
    const int64_t start = 1000 + first + 255;
    EXPECT_EQ(f.count(), 2);
    EXPECT_EQ(f.entry(0), (Entry{1000, first})) << "the first entry stays";
    EXPECT_EQ(f.entry(1).start, start);
    EXPECT_EQ(f.memory().read(static_cast<uint32_t>(start), static_cast<uint32_t>(f.entry(1).length)),
              f.transferFile());
    EXPECT_TRUE(anyStartsWith(f.unitCommands(), "L" + std::string(6 - hex(start).size(), '0') + hex(start) + " "));
}

TEST(StoreOnDV, AnErasedDirectoryCountsAsEmpty)
{
    emulator::DeviceConfig config;
    config.sensor.erasedDirectory = true;
    StorageFixture f(config);
    ASSERT_TRUE(f.connected());
    ASSERT_EQ(f.count(), 255);
    ASSERT_TRUE(f.storage.StoreOnDV(f.sixSteps()));
    EXPECT_EQ(f.count(), 1);
    EXPECT_EQ(f.entry(0).start, 1000);
}

TEST(StoreOnDV, ATrialThatEndsOnTheLastAddressIsStoredOneByteMoreIsNot)
{
    for (const int over : {0, 1}) {
        StorageFixture f;
        ASSERT_TRUE(f.connected());
        cData& rec = f.sixSteps();
        rec.trialname = f.typed; // the text's length with the name it is stored under
        const auto n = static_cast<int64_t>(textOf(f, rec).size());
        // One stored trial whose successor would end exactly on 131071 (or one past).
        const int64_t next = kLastAddress - n + over;
        const int64_t length = 1000;
        f.putTrial(0, static_cast<uint32_t>(next - 255 - length), std::string(static_cast<std::size_t>(length), 'p'));
        const std::string before = f.memory().image();
        f.unitCommands();
        EXPECT_EQ(f.storage.StoreOnDV(rec), over == 0) << over;
        if (over == 0) {
            EXPECT_EQ(f.count(), 2);
            EXPECT_EQ(f.entry(1), (Entry{next, n}));
        } else {
            EXPECT_EQ(f.boxes(), Strings{"Not Enough Memory in Vizudad"});
            EXPECT_EQ(f.memory().image(), before) << "nothing written to the unit";
            EXPECT_EQ(f.unitCommands(), (Strings{"SD0", "E4F", "K50 4"}));
        }
    }
}

// A store that fails somewhere: what the user is told, that the directory
// (and, before any write, the whole memory) is as it was, that the trial
// keeps its name and no byte is called stored, and that a unit that fell
// silent takes the link down with it.
struct StoreFailure {
    const char* name;
    std::function<void(StorageFixture&)> arrange;
    Strings boxes;
    bool memoryUntouched; // nothing at all was written
    // The start of the last command the unit received: where the store
    // stopped, or the one read of the count that asks a unit that heard
    // nothing of the last exchange whether it is still there.
    std::string stoppedAt;
    bool linkUp = true;
};

void PrintTo(const StoreFailure& c, std::ostream* os) { *os << c.name; }

class StoreFailures : public ::testing::TestWithParam<StoreFailure> {};

TEST_P(StoreFailures, LeaveTheDirectoryAsItWas)
{
    const StoreFailure& c = GetParam();
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    // One trial is stored already: it must survive every failure.
    f.putTrial(0, 1000, "3\nkept\n" + std::string(3000, 'k'));
    c.arrange(f);
    const std::string before = f.memory().image();
    const int count = f.count();
    f.unitCommands();
    cData& rec = f.sixSteps();
    EXPECT_FALSE(f.storage.StoreOnDV(rec));
    EXPECT_EQ(f.boxes(), c.boxes);
    EXPECT_EQ(rec.trialname, "six") << "renamed only once stored";
    // Bytes are called stored only once the unit has said it stored them.
    const auto& progress = f.observer.progress;
    if (std::any_of(progress.begin(), progress.end(),
                    [](const std::string& call) { return call.find(" bytes stored.") != std::string::npos; })) {
        const std::string text = f.transferFile();
        EXPECT_EQ(f.memory().read(0x10A6, static_cast<uint32_t>(text.size())), text) << "said stored, not held";
    }
    EXPECT_EQ(f.commands.Bluetooth.connected, c.linkUp);
    EXPECT_EQ(f.commands.lamps.getMasterLink(), c.linkUp ? Globals::linkstatus::ready : Globals::linkstatus::error);
    EXPECT_EQ(f.commands.lamps.getSensorLink(), c.linkUp ? Globals::linkstatus::ready : Globals::linkstatus::off);
    // The calibration, the count and the stored trial's entry and text are as they were.
    const std::string& after = f.memory().image();
    EXPECT_TRUE(after.compare(0, 85, before, 0, 85) == 0) << "directory and calibration unchanged";
    EXPECT_EQ(f.count(), count);
    EXPECT_TRUE(after.compare(1000, 3007, before, 1000, 3007) == 0) << "the stored trial unchanged";
    if (c.memoryUntouched) {
        EXPECT_TRUE(after == before) << "nothing written";
    }
    const Strings sent = f.unitCommands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().substr(0, c.stoppedAt.size()), c.stoppedAt) << "stopped at once";
    // Every wait ended.
    EXPECT_LT(f.port.nowMs(), 60000);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, StoreFailures,
    ::testing::Values(
        StoreFailure{"theCountCannotBeRead", [](StorageFixture& f) { f.device.fault("noreply E4F"); },
                     {"Error Reading Memory"}, true, "E4F"},
        StoreFailure{"theCountIsNoNumber",
                     [](StorageFixture& f) {
                         auto fault = aimedAt(FaultKind::value, "E4F");
                         fault.value = "No P";
                         f.device.fault(fault);
                     },
                     {"Error Reading Memory"}, true, "E4F"},
        StoreFailure{"theLastEntryCannotBeRead",
                     [](StorageFixture& f) { f.device.fault(aimedAt(FaultKind::noReply, "K50 4")); },
                     {"Communication time out.", "Error Reading Memory"}, true, "E4F"},
        StoreFailure{"theLastEntryPointsAmongTheEntries",
                     [](StorageFixture& f) { f.device.poke(80, std::string("\x00\x00\x10\x00\x20", 5)); },
                     {"Error Reading Memory"}, true, "K50 4"},
        StoreFailure{"theDirectoryIsFull", [](StorageFixture& f) { f.setCount(184); },
                     {"Not Enough Memory in Vizudad"}, true, "E4F"},
        StoreFailure{"theWriteIsRefused", [](StorageFixture& f) { f.device.fault("refuse L"); }, {"Command Error"}, true, "L0010A6 "},
        StoreFailure{"theWriteGoesUnanswered", [](StorageFixture& f) { f.device.fault("noreply L"); },
                     {"Communication time out.", "Command Error"}, true, "E4F"},
        StoreFailure{"theTextGoesUnanswered", [](StorageFixture& f) { f.device.fault("noreply data"); },
                     {"Communication time out.", "Command Error"}, true, "E4F"},
        StoreFailure{"theTextIsRefused", [](StorageFixture& f) { f.device.fault("refuse data"); }, {"Command Error"}, true, "L0010A6 "},
        StoreFailure{"theUnitNeverSaysItStoredTheText", [](StorageFixture& f) { f.device.fault("stall L"); },
                     {"Communication time out.", "Command Error"}, false, "E4F"},
        StoreFailure{"theUserCancelsWhileTheUnitStoresTheText",
                     [](StorageFixture& f) {
                         // A unit that stores as slowly as a real one may; the
                         // keystroke comes once the window's bar shows storing under
                         // way. A wait the user broke off is no silence of the unit.
                         f.device.fault("late 30s data");
                         f.observer.cancel = [&f] {
                             const auto& p = f.observer.progress;
                             return std::any_of(p.begin(), p.end(), [](const std::string& call) {
                                 return call.rfind("bar ", 0) == 0 && call != "bar 0";
                             });
                         };
                     },
                     {"User Cancelled."}, false, "L0010A6 "},
        // The unit hears nothing more: the count's read after the time-out
        // goes unheard too, and the link is given up.
        StoreFailure{"theLinkDropsDuringTheText", [](StorageFixture& f) { f.device.fault("drop after 20ms L"); },
                     {"Communication time out.", "Command Error"}, false, "L0010A6 ", false},
        // The text is going out when the link drops: the unit has taken part
        // of it, and says nothing more.
        StoreFailure{"theLinkDropsWhileTheTextGoesOut", [](StorageFixture& f) { f.device.fault("drop after 150ms L"); },
                     {"Communication time out.", "Command Error"}, true, "L0010A6 ", false},
        StoreFailure{"theTextReadsBackOtherwise",
                     [](StorageFixture& f) {
                         // Once the text is announced, the next block read answers other bytes.
                         f.port.onCommand = [&f](const std::string& command) {
                             if (command.rfind("L0", 0) != 0)
                                 return;
                             const int64_t n = LinkProtocol::hexValue(command.substr(command.find(' ') + 1)) + 1;
                             emulator::Fault fault;
                             fault.kind = FaultKind::value;
                             fault.command = emulator::CommandKind::blockRead;
                             fault.value = std::string(static_cast<std::size_t>(n), 'x');
                             f.device.fault(fault);
                         };
                     },
                     {"Command Error"}, false, "K10A6 "},
        StoreFailure{"theEntryIsRefused",
                     [](StorageFixture& f) { f.device.fault(aimedAt(FaultKind::refuse, "L55 2 A5")); },
                     {"Command Error"}, false, "L55 2 A5"},
        StoreFailure{"theCountIsRefused", [](StorageFixture& f) { f.device.fault("refuse W"); }, {"Command Error"}, false, "W4F 02"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreOnDV, ACancelledReadBackEntersNothing)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    // The keystroke comes during the read-back, the only block read of a first store.
    f.observer.cancel = [&] { return f.observer.cancelAsks > 3; };
    EXPECT_FALSE(f.storage.StoreOnDV(f.sixSteps()));
    EXPECT_EQ(f.boxes(), Strings{"User Cancelled."}) << "no second message";
    EXPECT_EQ(f.count(), 0);
}

TEST(StoreOnDV, OnlyUnitsOfModelTwoStoreTrials)
{
    struct Case {
        const char* name;
        int master, sensor;
    };
    for (const Case& c : {Case{"masterModel1", 1, 2}, Case{"sensorModel1", 2, 1}}) {
        emulator::DeviceConfig config;
        config.masterModel = c.master;
        config.sensor.model = c.sensor;
        StorageFixture f(config);
        ASSERT_TRUE(f.connected()) << c.name;
        const std::string before = f.memory().image();
        EXPECT_FALSE(f.storage.StoreOnDV(f.sixSteps())) << c.name;
        EXPECT_EQ(f.host.messages,
                  (std::vector<FakeHost::Message>{{"alert", 1, "This version of Dorvan does not support file storage."}}))
            << c.name;
        // The message comes after the stream was stopped and the steps reset.
        EXPECT_EQ(f.observer.calls, (Strings{"UIPause", "data 1 Data Paused", "ResetSteps"})) << c.name;
        EXPECT_EQ(f.unitCommands(), Strings{"SD0"}) << c.name;
        EXPECT_TRUE(f.asked.empty()) << c.name;
        // A model-1 sensor keeps its axial slope where entries would go.
        EXPECT_EQ(f.memory().image(), before) << c.name;
    }
}

TEST(StoreOnDV, ACancelledNameStoresNothingAndLeavesAcquisitionPaused)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    f.typed = "";
    const std::string before = f.memory().image();
    cData& rec = f.sixSteps();
    EXPECT_FALSE(f.storage.StoreOnDV(rec));
    EXPECT_EQ(rec.trialname, "six");
    EXPECT_EQ(f.unitCommands(), Strings{"SD0"});
    EXPECT_EQ(f.memory().image(), before);
    EXPECT_EQ(f.link.lamps.dataText(), "Data Paused");
    EXPECT_TRUE(f.host.messages.empty());
}

// Takes from a trial what the stored text cannot carry.
void carriedWhole(cData& r)
{
    r.notes.clear();
    r.pyrAPOffset = r.pyrLROffset = 0;
    r.prescriptionID = 0;
}

TEST(StoreOnDV, WhatTheStoredTextCannotCarryIsNamedBeforehand)
{
    struct Case {
        const char* name;
        void (*change)(cData&);
        Strings lost;
    };
    const Case cases[] = {
        {"carriedWhole", [](cData&) {}, {}},
        {"notes", [](cData& r) { r.notes = " "; }, {"notes"}},
        {"theFirstStepIncluded", [](cData& r) { r.includestep[1] = true; }, {"choice of included steps"}},
        {"aMiddleStepLeftOut", [](cData& r) { r.includestep[3] = false; }, {"choice of included steps"}},
        {"oneOffset", [](cData& r) { r.pyrLROffset = -1.5; }, {"Vizudad offsets"}},
        {"prescription", [](cData& r) { r.prescriptionID = 5; }, {"QUIL prescription number"}},
        {"everything",
         [](cData& r) {
             RecordBuilder::fillSixSteps(r);
             r.includestep[6] = true;
         },
         {"notes", "choice of included steps", "Vizudad offsets", "QUIL prescription number"}},
    };
    for (const Case& c : cases) {
        StorageFixture f;
        cData& rec = f.sixSteps();
        carriedWhole(rec);
        c.change(rec);
        EXPECT_EQ(StoredTrials::notKept(rec), c.lost) << c.name;
    }
    EXPECT_EQ(StoredTrials::notKeptQuestion({"notes", "Vizudad offsets", "QUIL prescription number"}),
              "The Dorvan cannot keep this trial's notes, Vizudad offsets and QUIL prescription number: a trial "
              "retrieved from the Dorvan will be without them.\n\nStore the trial without them?");
    EXPECT_EQ(StoredTrials::notKeptQuestion({"notes"}),
              "The Dorvan cannot keep this trial's notes: a trial retrieved from the Dorvan will be without "
              "them.\n\nStore the trial without them?");
}

TEST(StoreOnDV, TheUserStoresATrialWithoutWhatTheTextCannotCarryOrCancels)
{
    for (const bool goOn : {true, false}) {
        StorageFixture f;
        ASSERT_TRUE(f.connected());
        f.observer.goOnAnswer = goOn;
        const std::string before = f.memory().image();
        cData& rec = f.sixSteps();
        EXPECT_EQ(f.storage.StoreOnDV(rec), goOn);
        EXPECT_EQ(f.observer.questions,
                  Strings{StoredTrials::notKeptQuestion({"notes", "Vizudad offsets", "QUIL prescription number"}) +
                          " [Store]"});
        // Asked once acquisition was paused, before the name.
        EXPECT_EQ(f.asked.size(), goOn ? 1u : 0u);
        EXPECT_TRUE(f.host.messages.empty());
        if (goOn) {
            EXPECT_EQ(f.count(), 1);
        } else {
            EXPECT_EQ(f.unitCommands(), Strings{"SD0"});
            EXPECT_EQ(f.memory().image(), before);
            EXPECT_EQ(rec.trialname, "six");
            EXPECT_EQ(f.link.lamps.dataText(), "Data Paused");
        }
    }
    // A trial the text carries whole is stored without a question.
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    cData& rec = f.sixSteps();
    carriedWhole(rec);
    EXPECT_TRUE(f.storage.StoreOnDV(rec));
    EXPECT_TRUE(f.observer.questions.empty());
}

TEST(StoreOnDV, ANameCanNeverBreakTheStoredText)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    // Whatever the name dialog hands over: line ends, a tab, parentheses,
    // letters beyond ASCII.
    f.typed = "Gait\t(a) b)\r\nM\xC3\xBCller     1/11/26";
    cData& rec = f.sixSteps();
    const std::size_t lines = textOf(f, rec).find("stand ");
    ASSERT_TRUE(f.storage.StoreOnDV(rec));
    const std::string text = f.transferFile();
    const std::string shown = "Gait (a) b)  M\xC3\xBCller     1/11/26";
    EXPECT_EQ(trialName(text.substr(0, 255)), shown);
    EXPECT_EQ(text.find("stand "), lines + (shown.size() - 3)) << "no line was added";
    // What was announced is what the unit stored, byte for byte.
    EXPECT_EQ(f.entry(0).length, static_cast<int64_t>(text.size()));
    EXPECT_EQ(f.memory().read(1000, static_cast<uint32_t>(text.size())), text);

    std::vector<Row> rows;
    ASSERT_FALSE(f.commands.directory.ShowDirectory([&](const std::vector<Row>& r) { rows = r; }));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, shown);
    cData& back = f.record();
    ASSERT_TRUE(f.storage.RetrieveFromDv(back, 1000, f.entry(0).length));
    EXPECT_EQ(back.trialname, shown);
}

// Stores a trial, then chooses it in the list as the user would.
Selected storeAndChoose(StorageFixture& f, cData& rec)
{
    EXPECT_TRUE(f.storage.StoreOnDV(rec));
    const bool chosen = f.commands.directory.ShowDirectory(
        [&](const std::vector<Row>& rows) { chooseRead(f.sensor.selectedTrial, 0, rows.at(0).tag); });
    EXPECT_TRUE(chosen);
    f.unitCommands();
    f.observer.calls.clear();
    f.observer.progress.clear();
    return f.sensor.selectedTrial;
}

TEST(RetrieveFromDv, GivesBackTheStoredTrialFieldForField)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    cData& rec = f.sixSteps();
    // Parentheses in a stored text are data like any other.
    rec.FOOTstring = std::string("2\x1f") + "5\x1f(a) b)";
    const Selected chosen = storeAndChoose(f, rec);
    const std::string stored = f.transferFile();
    EXPECT_EQ(chosen, (Selected{0, 1000, static_cast<int64_t>(stored.size())}));
    std::filesystem::remove(f.folder / RecordFiles::kTransferFileName);

    cData& back = f.record();
    ASSERT_TRUE(f.storage.RetrieveFromDv(back, chosen[1], chosen[2]));
    // The unit's serial number shows it is the unit listed, then the text.
    EXPECT_EQ(f.unitCommands(), (Strings{"SD0", "E12", "E13", "K3E8 " + hex(chosen[2] - 1)}));
    EXPECT_EQ(f.observer.calls, Strings{"ResetSteps"});
    EXPECT_EQ(f.observer.progress.front(), "open");
    EXPECT_EQ(f.observer.progress.back(), "close");
    EXPECT_EQ(f.transferFile(), stored) << "the transfer file holds the stored text unchanged";

    EXPECT_EQ(back.trialname, "Walk 1     1/11/26");
    EXPECT_EQ(back.id, rec.id);
    EXPECT_EQ(back.trialident, rec.trialident);
    EXPECT_EQ(back.amplevel, rec.amplevel);
    EXPECT_EQ(back.ampside, rec.ampside);
    EXPECT_EQ(back.Porientation, rec.Porientation);
    EXPECT_EQ(back.sensorHt, rec.sensorHt);
    EXPECT_EQ(back.bodywt, rec.bodywt);
    EXPECT_EQ(back.FLAGstring, rec.FLAGstring);
    EXPECT_EQ(back.FOOTstring, rec.FOOTstring);
    EXPECT_EQ(back.KNEEstring, rec.KNEEstring);
    EXPECT_EQ(back.SUSPENSIONstring, rec.SUSPENSIONstring);
    EXPECT_EQ(back.gAngleCorrection, rec.gAngleCorrection);
    EXPECT_EQ(back.sampleTime, rec.sampleTime);
    EXPECT_EQ(back.LRstanding, rec.LRstanding);
    EXPECT_EQ(back.APstanding, rec.APstanding);
    EXPECT_EQ(back.AXstanding, rec.AXstanding);
    EXPECT_EQ(back.StanceComplete, 6);
    for (std::size_t s = 1; s <= 6; ++s) {
        EXPECT_EQ(back.STANCEindex[s], rec.STANCEindex[s]) << s;
        EXPECT_EQ(back.SWINGindex[s], rec.SWINGindex[s]) << s;
        EXPECT_EQ(back.IPSILATERALsymmetry[s], rec.IPSILATERALsymmetry[s]) << s;
        const auto last = static_cast<std::size_t>(rec.STANCEindex[s] + rec.SWINGindex[s]);
        for (std::size_t k = 1; k <= last && k <= 300; ++k) {
            ASSERT_EQ(back.LRstepdata[s][k], rec.LRstepdata[s][k]) << s << "," << k;
            ASSERT_EQ(back.APstepdata[s][k], rec.APstepdata[s][k]) << s << "," << k;
            ASSERT_EQ(back.AXstepdata[s][k], rec.AXstepdata[s][k]) << s << "," << k;
        }
    }
    // Written again, it is the very text the unit holds.
    EXPECT_EQ(textOf(f, back), stored);
    EXPECT_TRUE(back.myFile.empty()) << "a retrieved trial has no file";
}

// Another copy of Kavren has handed a recording over through the same
// transfer file and not yet read it back when a stored trial is retrieved:
// the retrieval waits for that copy's lock, so the other copy's window gets
// its own recording and this one the stored trial, neither the other's.
TEST(RetrieveFromDv, WaitsForAnotherCopysHandOverAndEachTakesItsOwn)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    cData& rec = f.sixSteps();
    const Selected chosen = storeAndChoose(f, rec);
    const std::string stored = f.transferFile();

    TransferFile other(f.folder.path());
    ASSERT_TRUE(other.write("another copy's recording"));
    bool acted = false;
    std::optional<std::string> theirs;
    // The other copy reads its recording back while the retrieval, its block
    // read done, waits for the lock.
    f.clock.onWait = [&](double ms) {
        if (!acted && ms == SharedFile::kLockPauseMs && !f.observer.progress.empty() &&
            f.observer.progress.back() == "close") {
            acted = true;
            theirs = other.readBack();
        }
    };
    cData& back = f.record();
    const bool retrieved = f.storage.RetrieveFromDv(back, chosen[1], chosen[2]);
    f.clock.onWait = nullptr;
    if (!acted)
        theirs = other.readBack();
    EXPECT_EQ(theirs, std::optional<std::string>("another copy's recording"));
    ASSERT_TRUE(retrieved);
    EXPECT_EQ(back.trialname, "Walk 1     1/11/26");
    EXPECT_EQ(f.transferFile(), stored);
    EXPECT_TRUE(f.boxes().empty());
}

TEST(RetrieveFromDv, ALengthOfZeroIsRefusedWithoutATransfer)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    EXPECT_FALSE(f.storage.RetrieveFromDv(f.record(), 1000, 0));
    EXPECT_EQ(f.host.messages, (std::vector<FakeHost::Message>{{"modalalert", 1, "File has zero length"}}));
    EXPECT_EQ(f.unitCommands(), Strings{"SD0"});
}

// A retrieval that fails: what is said, and that the transfer file keeps
// what it held.
struct RetrieveFailure {
    const char* name;
    std::function<void(StorageFixture&)> arrange;
    int64_t address, length;
    Strings boxes;
    bool alerted; // the text reader said why at level 1
    bool linkUp = true;
};

void PrintTo(const RetrieveFailure& c, std::ostream* os) { *os << c.name; }

class RetrieveFailures : public ::testing::TestWithParam<RetrieveFailure> {};

TEST_P(RetrieveFailures, AnswerFalse)
{
    const RetrieveFailure& c = GetParam();
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    f.putTrial(0, 1000, "3\nKept\n" + std::string(600, 'k'));
    // The trial is chosen from the list read from this unit.
    ASSERT_FALSE(f.commands.directory.ShowDirectory([](const auto&) {}));
    f.forget();
    f.folder.write(RecordFiles::kTransferFileName, "earlier");
    c.arrange(f);
    EXPECT_FALSE(f.storage.RetrieveFromDv(f.record(), c.address, c.length));
    EXPECT_EQ(f.boxes(), c.boxes);
    const bool alerted = std::any_of(f.host.messages.begin(), f.host.messages.end(),
                                     [](const FakeHost::Message& m) { return m.kind == "alert"; });
    EXPECT_EQ(alerted, c.alerted);
    EXPECT_EQ(f.commands.Bluetooth.connected, c.linkUp);
    EXPECT_EQ(f.commands.lamps.getMasterLink(), c.linkUp ? Globals::linkstatus::ready : Globals::linkstatus::error);
    if (!c.alerted) {
        EXPECT_EQ(f.transferFile(), "earlier");
    }
    EXPECT_LT(f.port.nowMs(), 30000);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, RetrieveFailures,
    ::testing::Values(
        RetrieveFailure{"cancelled",
                        [](StorageFixture& f) { f.observer.cancel = [&f] { return f.port.peekAll().size() > 300; }; },
                        1000, 607, {"User Cancelled."}, false},
        RetrieveFailure{"theReadStalls", [](StorageFixture& f) { f.device.fault("stall K"); }, 1000, 607,
                        {"Communication time out."}, false},
        // The unit has gone: the time-out and the loss it leads to are said once.
        RetrieveFailure{"theLinkDrops", [](StorageFixture& f) { f.device.fault("drop after 10ms K"); }, 1000, 607,
                        {"Communication time out."}, false, false},
        RetrieveFailure{"pastTheEndOfMemory", [](StorageFixture&) {}, 131000, 100, {}, false},
        // Erased memory is no trial: the reader says so.
        RetrieveFailure{"notAStoredText", [](StorageFixture&) {}, 60000, 300, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A trial chosen from the list read from one sensor unit, read back once
// another unit (or the same one at a later connection) is under the link:
// nothing is read from it, the transfer file keeps what it held, and the
// message names both units.
struct RetrievedElsewhere {
    const char* name;
    std::function<void(StorageFixture&)> change; // after the trial was chosen
    std::string said;
};

void PrintTo(const RetrievedElsewhere& c, std::ostream* os) { *os << c.name; }

class RetrievesOnlyFromTheListedUnit : public ::testing::TestWithParam<RetrievedElsewhere> {};

void anotherUnit(StorageFixture& f) { f.device.poke(SensorMemory::kSerial, std::string("\x03\x09", 2)); }

TEST_P(RetrievesOnlyFromTheListedUnit, NothingIsReadFromAnother)
{
    const RetrievedElsewhere& c = GetParam();
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    f.putTrial(0, 1000, "3\nKept\n" + std::string(600, 'k'));
    f.folder.write(RecordFiles::kTransferFileName, "earlier");
    const auto chosen = f.storage.chooseStoredTrial([&](const std::vector<Row>& rows) {
        chooseRead(f.sensor.selectedTrial, 0, rows.at(0).tag);
        c.change(f);
    });
    ASSERT_TRUE(chosen.has_value());
    f.forget();
    EXPECT_FALSE(f.storage.RetrieveFromDv(f.record(), chosen->start, chosen->length));
    EXPECT_EQ(f.sent(), (Strings{"SD0", "E12", "E13"}));
    EXPECT_EQ(f.boxes(), Strings{c.said});
    EXPECT_EQ(f.transferFile(), "earlier");
    EXPECT_TRUE(f.commands.Bluetooth.connected);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, RetrievesOnlyFromTheListedUnit,
    ::testing::Values(
        RetrievedElsewhere{"swapped", anotherUnit,
                           "The list of stored trials was read from the sensor unit 01234, but the sensor unit "
                           "connected now is 00777. Nothing was read. Retrieve Trial from Dorvan... lists the "
                           "trials of the unit connected now."},
        RetrievedElsewhere{"anotherUnitConnected",
                           [](StorageFixture& f) {
                               anotherUnit(f);
                               ASSERT_TRUE(f.connected());
                           },
                           "The list of stored trials was read from the sensor unit 01234 at an earlier "
                           "connection; the sensor unit connected now is 00777. Nothing was read. Retrieve Trial "
                           "from Dorvan... lists the trials of the unit connected now."},
        RetrievedElsewhere{"theSameUnitConnectedAgain", [](StorageFixture& f) { ASSERT_TRUE(f.connected()); },
                           "The list of stored trials was read from the sensor unit 01234 before it was connected "
                           "again; what it holds may have changed since. Nothing was read. Retrieve Trial from "
                           "Dorvan... lists the trials of the unit connected now."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChooseStoredTrial, PausesThenListsAndAnswersTheChoice)
{
    StorageFixture f;
    ASSERT_TRUE(f.connected());
    f.putTrial(0, 1000, "3\nKept\n" + std::string(600, 'k'));
    const auto chosen = f.storage.chooseStoredTrial(
        [&](const std::vector<Row>& rows) { chooseRead(f.sensor.selectedTrial, 0, rows.at(0).tag); });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, (Entry{1000, 607}));
    EXPECT_EQ(f.observer.calls, (Strings{"UIPause", "data 1 Data Paused", "ResetSteps", "wait cursor", "arrow cursor"}));
    EXPECT_EQ(f.unitCommands(), (Strings{"SD0", "K4F 0", "K50 4", "K3E8 FE", "E12", "E13"}));

    // Nothing chosen, and nothing to choose from.
    EXPECT_EQ(f.storage.chooseStoredTrial([&](const auto&) { chooseNothing(f.sensor.selectedTrial); }), std::nullopt);
    f.setCount(0);
    EXPECT_EQ(f.storage.chooseStoredTrial([](const auto&) { FAIL() << "no window"; }), std::nullopt);
    EXPECT_EQ(f.boxes(), Strings{"No Trials Found On Dorvan!"});
}

TEST(ChooseStoredTrial, ASensorUnitThatStoresNoTrialsSaysSoAfterThePause)
{
    emulator::DeviceConfig config;
    config.sensor.model = 1;
    StorageFixture f(config);
    ASSERT_TRUE(f.connected());
    EXPECT_EQ(f.storage.chooseStoredTrial([](const auto&) { FAIL() << "no window"; }), std::nullopt);
    EXPECT_EQ(f.host.messages,
              (std::vector<FakeHost::Message>{{"alert", 1, "This version of Dorvan does not support file storage."}}));
    EXPECT_EQ(f.observer.calls, (Strings{"UIPause", "data 1 Data Paused", "ResetSteps"}));
    EXPECT_EQ(f.unitCommands(), Strings{"SD0"});
}

} // namespace
