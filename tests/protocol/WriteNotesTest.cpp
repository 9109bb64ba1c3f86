// The notes of a write into the sensor unit: each write's cells are noted on
// disk before its first byte and settled by its read-back, so that a copy of
// the application ended at any instant, another copy at the same time, or a
// notes file that cannot be written leaves every later connection the truth.
//
// A copy ended at an instant is stood for by what the unit's memory and the
// notes file held at that instant: each command the writer sends takes a
// picture of both (the unit has not yet taken that command), and a new
// connection, in a new copy (a new fixture, a new SensorNotes), starts from
// such a picture.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

#include "LinkFixture.h"
#include "NotesOnDisk.h"
#include "protocol/SensorLink.h"
#include "protocol/SensorNotes.h"
#include "protocol/SensorWriter.h"
#include "protocol/cCom.h"
#include "shell/AtomicFile.h"
#include "support/OtherCopysLock.h"
#include "support/TempDir.h"

using SensorMemory::WriteOutcome;
using Cell = SensorNotes::Cell;

namespace {

namespace fs = std::filesystem;

emulator::DeviceConfig unitOf(int masterModel, int serial = 1234)
{
    emulator::DeviceConfig c;
    c.masterModel = masterModel;
    c.sensor.serial = serial;
    return c;
}

SensorWriter writerOf(LinkFixture& f)
{
    return SensorWriter(f.link.Bluetooth, f.link.sensor, f.link.lamps, f.clock, f.master, f.sensor,
                        {f.sensor.id, f.link.Bluetooth.connection()});
}

// Write EEPROM: two texts and the temperature coefficient, then the read-back.
void calibrate(LinkFixture& f, SensorWriter& w)
{
    const std::vector<SensorMemory::TextCell> cells{{0x14, ".0061  "}, {0x28, ".11    "}};
    const int64_t tcBefore = f.sensor.tCoeff;
    auto steps = w.writeCoefficients(cells, 45);
    w.readBack(steps, cells, 45, tcBefore);
}

// <Update: the identity 1234/2/3/7 becomes 300/2/10/5, then the read-back.
void identify(LinkFixture& f, SensorWriter& w)
{
    const SensorMemory::Identity before{f.sensor.id, f.sensor.sversion, f.sensor.rev, f.sensor.calibration};
    const SensorMemory::Identity meant{300, 2, 10, 5};
    auto steps = w.writeID(meant);
    w.readBack(steps, meant, before);
}

struct WriteKind {
    const char* name;
    int masterModel;
    std::vector<std::string> faults;
    std::function<void(LinkFixture&, SensorWriter&)> run;
};

const WriteKind kCalibrationByBytes{"Write EEPROM byte by byte", 1, {}, calibrate};
const WriteKind kCalibrationByBulk{"Write EEPROM by bulk writes", 2, {}, calibrate};
const WriteKind kIdentity{"<Update", 2, {}, identify};
const WriteKind kNull{"^ Null", 2, {}, [](LinkFixture&, SensorWriter& w) { w.nullOffsets(); }};

// What the unit's memory and the notes file held as a command was sent.
struct Instant {
    std::string command; // "(after)": once the write and its read-back are over
    std::string memory;
    std::optional<std::string> notes;
};

// Runs a write from a connected unit with an empty notes folder of its own,
// and takes a picture at every command it sends, and at its end.
std::vector<Instant> instantsOf(const WriteKind& kind, std::string* before = nullptr)
{
    TempDir dir;
    LinkFixture f(unitOf(kind.masterModel), dir.path());
    f.device.fault(valueFor("T", "31.25", -1));
    EXPECT_TRUE(f.connected()) << kind.name;
    if (before)
        *before = f.device.device.memory().image();
    for (const std::string& fault : kind.faults)
        f.device.fault(fault);
    std::vector<Instant> instants;
    const auto picture = [&](const std::string& command) {
        instants.push_back({command, f.device.device.memory().image(), readWholeFile(dir / SensorNotes::kFileName)});
    };
    f.port.onCommand = picture;
    SensorWriter w = writerOf(f);
    kind.run(f, w);
    f.port.onCommand = nullptr;
    picture("(after)");
    return instants;
}

// A new copy of the application connecting the unit as an instant left it.
struct NextConnection {
    NextConnection(const WriteKind& kind, const Instant& at, const std::function<void(TempDir&)>& also = {})
        : f(unitOf(kind.masterModel), dir.path())
    {
        if (at.notes)
            dir.write(SensorNotes::kFileName, *at.notes);
        if (also)
            also(dir);
        f.device.poke(0, at.memory);
        f.device.fault(valueFor("T", "31.25", -1));
        streams = f.connect();
        const Strings boxes = f.boxes();
        for (const std::string& b : boxes)
            said += b + "\n";
    }
    TempDir dir;
    LinkFixture f;
    bool streams = false;
    std::string said;
};

// The cells of the unit a write may change, by their bytes in its memory.
struct CellBytes {
    Cell cell;
    uint32_t address, length;
};
const std::vector<CellBytes> kCellBytes{
    {Cell::reference, 0x08, 2}, {Cell::tCoeff, 0x0A, 1},   {Cell::model, 0x0F, 1},   {Cell::revision, 0x10, 1},
    {Cell::calibration, 0x11, 1}, {Cell::serial, 0x12, 2}, {Cell::lrSlope, 0x14, 7}, {Cell::apSlope, 0x1E, 7},
    {Cell::axSlope, 0x28, 7},   {Cell::skew, 0x32, 7},
};

std::string bytesOf(const std::string& memory, const CellBytes& c) { return memory.substr(c.address, c.length); }

} // namespace

// Nothing is sent into a cell before a note of it is on disk: at every write
// command ("W" a byte, "L" a block), the notes file already names the cell
// it writes, under the serial number the unit carries at that moment.
TEST(WriteNotes, NothingIsSentIntoACellBeforeItsNoteIsOnDisk)
{
    const WriteKind kinds[] = {kCalibrationByBytes, kCalibrationByBulk, kIdentity, kNull,
                               {"Write EEPROM put back half way", 1, {"refuse W17"}, calibrate},
                               {"<Update with its high byte put back", 2, {"refuse W13"}, identify}};
    for (const WriteKind& kind : kinds) {
        int writes = 0;
        for (const Instant& at : instantsOf(kind)) {
            const char kindOf = at.command.empty() ? ' ' : at.command[0];
            if (kindOf != 'W' && kindOf != 'L')
                continue;
            ++writes;
            const uint32_t address = static_cast<uint32_t>(std::stoul(at.command.substr(1, 2), nullptr, 16));
            std::optional<Cell> cell;
            for (const CellBytes& c : kCellBytes)
                if (address >= c.address && address < c.address + c.length)
                    cell = c.cell;
            ASSERT_TRUE(cell) << kind.name << ": " << at.command;
            const int64_t carried = static_cast<unsigned char>(at.memory[0x12]) * 256 +
                                    static_cast<unsigned char>(at.memory[0x13]);
            ASSERT_TRUE(at.notes) << kind.name << ": no notes file as " << at.command << " was sent";
            const auto units = SensorNotes::parse(*at.notes, nullptr);
            ASSERT_TRUE(units) << kind.name;
            const auto found = units->find(carried);
            const bool noted = found != units->end() &&
                               std::any_of(found->second.begin(), found->second.end(), [&](const auto& n) {
                                   return n.cell == *cell && n.state == SensorNotes::State::unconfirmed;
                               });
            EXPECT_TRUE(noted) << kind.name << ": " << at.command << " went out with no note of "
                               << SensorNotes::name(*cell) << " under " << carried << " on disk:\n"
                               << *at.notes;
        }
        EXPECT_GT(writes, 0) << kind.name;
    }
}

// A copy ended at any instant of a write: the next connection, in a new
// copy, holds back the unit while any cell holds something the write left
// unsettled, and names that cell; once a write is read back whole, nothing
// is in doubt.
TEST(WriteNotes, ACopyEndedAtAnyInstantOfAWriteLeavesTheTruthForTheNextConnection)
{
    const WriteKind kinds[] = {kCalibrationByBytes, kCalibrationByBulk, kIdentity, kNull,
                               {"Write EEPROM put back half way", 1, {"refuse W17"}, calibrate},
                               {"<Update with its high byte put back", 2, {"refuse W13"}, identify}};
    for (const WriteKind& kind : kinds) {
        std::string before;
        const std::vector<Instant> instants = instantsOf(kind, &before);
        ASSERT_GT(instants.size(), 2u) << kind.name;
        const Instant& end = instants.back();
        for (const Instant& at : instants) {
            const NextConnection next(kind, at);
            bool unsettled = false;
            const auto units = at.notes ? SensorNotes::parse(*at.notes, nullptr) : std::nullopt;
            for (const CellBytes& c : kCellBytes) {
                if (bytesOf(at.memory, c) == bytesOf(before, c))
                    continue;
                const bool noted = units && std::any_of(units->begin(), units->end(), [&](const auto& unit) {
                    return std::any_of(unit.second.begin(), unit.second.end(),
                                       [&](const auto& n) { return n.cell == c.cell; });
                });
                if (!noted) {
                    // Settled by the read-back: no note, and the cell holds what it holds at the end.
                    EXPECT_EQ(bytesOf(at.memory, c), bytesOf(end.memory, c))
                        << kind.name << ", ended as " << at.command << " went out: " << SensorNotes::name(c.cell)
                        << " changed with no note";
                    continue;
                }
                unsettled = true;
                EXPECT_NE(next.said.find(SensorNotes::name(c.cell) + ":"), std::string::npos)
                    << kind.name << ", ended as " << at.command << " went out: " << SensorNotes::name(c.cell)
                    << " changed, and the next connection says:\n"
                    << next.said;
            }
            if (unsettled) {
                EXPECT_FALSE(next.streams) << kind.name << ", ended as " << at.command << " went out";
            }
        }
        // Over, and read back whole (or put back as it was): the unit may be used.
        const NextConnection after(kind, end);
        EXPECT_TRUE(after.streams) << kind.name << ":\n" << after.said;
        EXPECT_EQ(after.said, "") << kind.name;
    }
}

namespace {

// The notes of the identity's write while it goes on: the serial number
// 1234 (0x04D2) becoming 300 (0x012C), the unit may carry 300, 466
// (0x01D2), 1068 (0x042C) or 1234.
std::string identityNotes()
{
    std::string text = "Kavren sensor notes 1\n";
    for (const char* unit : {"300", "466", "1068", "1234"})
        for (const char* cell : {"serial", "model", "revision", "calibration"})
            text += std::string(unit) + " " + cell + " unconfirmed among 300 466 1068 1234\n";
    return text;
}

} // namespace

// Rows of (write, the command as which the copy ended, the unit's fault) ->
// (what the notes file holds, what the next connection in a new copy says,
// whether the stream may start).
TEST(WriteNotes, WhatACopyEndedAtEachMomentOfAWriteLeaves)
{
    struct Row {
        const WriteKind* kind;
        const char* endedAt; // the first command of that text; "(after)": the write is over
        std::string notes;   // on disk, without marks; "<none>": no file
        std::vector<std::string> said;
        bool streams;
        std::vector<std::string> faults = {}; // the unit's, armed once connected
    };
    const Row rows[] = {
        {&kCalibrationByBytes, "K14 6", "<none>", {}, true},
        {&kCalibrationByBytes, "W14 2E", "Kavren sensor notes 1\n1234 lr unconfirmed\n",
         {"The sensor unit 01234 needs attention", "LR Coefficient A: may be partly written"}, false},
        {&kCalibrationByBytes, "W17 36", "Kavren sensor notes 1\n1234 lr unconfirmed\n",
         {"LR Coefficient A: may be partly written"}, false},
        {&kCalibrationByBytes, "W2B 20",
         "Kavren sensor notes 1\n1234 lr unconfirmed\n1234 ax unconfirmed\n",
         {"LR Coefficient A: may be partly written", "AX Coefficient A: may be partly written"}, false},
        {&kCalibrationByBytes, "W0A 2D",
         "Kavren sensor notes 1\n1234 lr unconfirmed\n1234 ax unconfirmed\n1234 tc unconfirmed\n"
         "1234 reference unconfirmed\n",
         {"temperature coefficient: not confirmed", "reference temperature: may be partly written"}, false},
        {&kCalibrationByBytes, "(after)", "Kavren sensor notes 1\n", {}, true},
        {&kCalibrationByBulk, "L14 06 A5", "Kavren sensor notes 1\n1234 lr unconfirmed\n",
         {"LR Coefficient A: may be partly written"}, false},
        {&kCalibrationByBulk, "W08 1F",
         "Kavren sensor notes 1\n1234 lr unconfirmed\n1234 ax unconfirmed\n1234 tc unconfirmed\n"
         "1234 reference unconfirmed\n",
         {"temperature coefficient: not confirmed"}, false},
        {&kCalibrationByBulk, "(after)", "Kavren sensor notes 1\n", {}, true},
        {&kIdentity, "W12 01", identityNotes(), {"The sensor unit 01234 needs attention", "serial number: may be partly written"},
         false},
        // The high byte went in: the unit carries 466, a number nobody wrote.
        {&kIdentity, "W13 2C", identityNotes(),
         {"The sensor unit 00466 needs attention", "serial number: may be partly written", "model: not confirmed"}, false},
        {&kIdentity, "W11 05", identityNotes(),
         {"The sensor unit 00300 needs attention", "calibration number: not confirmed"}, false},
        {&kIdentity, "(after)", "Kavren sensor notes 1\n", {}, true},
        {&kNull, "W08 1F", "Kavren sensor notes 1\n1234 reference unconfirmed\n",
         {"reference temperature: may be partly written"}, false},
        {&kNull, "(after)", "Kavren sensor notes 1\n", {}, true},
        // The link lost as LR's last byte but three goes out: the cell may be partly written.
        {&kCalibrationByBytes, "(after)", "Kavren sensor notes 1\n1234 lr unconfirmed\n",
         {"LR Coefficient A: may be partly written"}, false, {"drop W17"}},
        // Unanswered: the old text is put back, and the copy ends while it goes in.
        {&kCalibrationByBytes, "W14 30", "Kavren sensor notes 1\n1234 lr unconfirmed\n",
         {"LR Coefficient A: may be partly written"}, false, {"noreply W17"}},
        {&kCalibrationByBytes, "(after)", "Kavren sensor notes 1\n", {}, true, {"noreply W17"}},
        // Answered and not stored: found by the read-back, and put back as it was.
        {&kCalibrationByBytes, "(after)", "Kavren sensor notes 1\n", {}, true, {"lose W17"}},
        {&kCalibrationByBulk, "(after)", "Kavren sensor notes 1\n", {}, true, {"lose L14"}},
        // The link lost at the coefficient: the reference, never sent, needs no note.
        {&kCalibrationByBulk, "(after)", "Kavren sensor notes 1\n1234 tc unconfirmed\n",
         {"temperature coefficient: not confirmed"}, false, {"drop W0A"}},
        // The link lost at the serial number's low byte: the high byte read back
        // 01, so the unit carries 300 or 466, and the note stands under both.
        {&kIdentity, "(after)",
         "Kavren sensor notes 1\n300 serial unconfirmed among 300 466\n466 serial unconfirmed among 300 466\n",
         {"serial number: may be partly written"}, false, {"drop W13"}},
        {&kIdentity, "(after)", "Kavren sensor notes 1\n", {}, true, {"lose W13"}},
        {&kIdentity, "(after)", "Kavren sensor notes 1\n300 model unconfirmed\n", {"The sensor unit 00300 needs attention", "model: not confirmed"},
         false, {"drop W0F"}},
        {&kNull, "(after)", "Kavren sensor notes 1\n1234 reference unconfirmed\n",
         {"reference temperature: may be partly written"}, false, {"noreply W09"}},
    };
    for (const Row& row : rows) {
        WriteKind kind = *row.kind;
        kind.faults = row.faults;
        const std::string name = std::string(kind.name) + (row.faults.empty() ? "" : " (" + row.faults.front() + ")");
        kind.name = name.c_str();
        const std::vector<Instant> instants = instantsOf(kind);
        const auto at = std::find_if(instants.begin(), instants.end(),
                                     [&](const Instant& i) { return i.command == row.endedAt; });
        ASSERT_NE(at, instants.end()) << kind.name << ": " << row.endedAt << " never went out";
        EXPECT_EQ(at->notes ? withoutMarks(*at->notes) : "<none>", row.notes)
            << kind.name << ", ended as " << row.endedAt << " went out";
        const NextConnection next(kind, *at);
        EXPECT_EQ(next.streams, row.streams) << kind.name << ", ended at " << row.endedAt << ":\n" << next.said;
        for (const std::string& part : row.said)
            EXPECT_NE(next.said.find(part), std::string::npos)
                << kind.name << ", ended at " << row.endedAt << ":\n" << next.said;
        if (row.said.empty()) {
            EXPECT_EQ(next.said, "") << kind.name << ", ended at " << row.endedAt;
        }
    }
}

// A copy ended while renaming its new notes file into place leaves it under
// its temporary name: it never took effect. The next connection removes it
// and goes by the notes file: a note being kept before a write's first byte
// (nothing was sent yet) is not there, and a note being cleared after a
// whole read-back still stands (the unit is held back until written again).
TEST(WriteNotes, ANotesFileLeftUnderItsTemporaryNameByACopyThatEndedIsRemovedAtTheNextConnection)
{
    struct Row {
        const char* name;
        const char* endedAt;  // the moment whose notes file and unit the next connection finds
        const char* stranded; // what the temporary file holds: the moment after's notes file
        std::string notes;
        std::vector<std::string> said;
        bool streams;
    };
    const std::vector<Instant> instants = instantsOf(kCalibrationByBytes);
    const auto at = [&](const char* command) {
        return *std::find_if(instants.begin(), instants.end(), [&](const Instant& i) { return i.command == command; });
    };
    const Row rows[] = {
        {"its note before the first byte", "K14 6", "W14 2E", "<none>", {}, true},
        {"the clearing of its notes after the read-back", "W14 2E", "(after)",
         "Kavren sensor notes 1\n1234 lr unconfirmed\n", {"LR Coefficient A: may be partly written"}, false},
    };
    for (const Row& row : rows) {
        const Instant ended = at(row.endedAt);
        const std::optional<std::string> stranded = at(row.stranded).notes;
        ASSERT_TRUE(stranded) << row.name;
        const std::string temporary = std::string(SensorNotes::kFileName) + ".tmp-Xq7Lm2";
        const NextConnection next(kCalibrationByBytes, ended,
                                   [&](TempDir& dir) { dir.write(temporary, *stranded); });
        EXPECT_FALSE(fs::exists(next.dir / temporary)) << row.name;
        EXPECT_EQ(notesOnDisk(next.dir.path()), row.notes) << row.name;
        EXPECT_EQ(next.streams, row.streams) << row.name << ":\n" << next.said;
        for (const std::string& part : row.said)
            EXPECT_NE(next.said.find(part), std::string::npos) << row.name << ":\n" << next.said;
        if (row.said.empty()) {
            EXPECT_EQ(next.said, "") << row.name;
        }
    }
}

namespace {

const fs::path kLockName = std::string(SensorNotes::kFileName) + ".lock";

// A small disk mounted over `folder` (in a mount namespace of the test's
// own), holding a notes file and filled to the last byte; empty why() when
// it could be made (it needs root).
class FullDisk {
public:
    explicit FullDisk(const fs::path& folder) : folder_(folder)
    {
        static const std::string refused = [] {
            if (::geteuid() != 0)
                return std::string("mounting a disk needs root");
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("no mount namespace of the test's own: ") + std::strerror(errno);
            return std::string();
        }();
        why_ = refused;
        if (!why_.empty())
            return;
        if (::mount("kavren-full", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            why_ = std::string("a disk could not be mounted: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        std::ofstream(folder / SensorNotes::kFileName, std::ios::binary) << "Kavren sensor notes 1\n300 ap unconfirmed\n";
        std::ofstream(folder / kLockName, std::ios::binary).flush();
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i)
            filler.flush();
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    const std::string& why() const { return why_; }

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string why_;
};

// The waits for another copy's lock: when each began and how long it took.
struct Waits {
    explicit Waits(LinkFixture& f)
    {
        f.link.sensor.notes().sharedFile().setWaitIndicator([this, &f](bool on) {
            if (on)
                began.push_back(f.clock.now);
            else
                tookMs.push_back((f.clock.now - began.back()) / 1000.0);
        });
    }
    std::vector<double> began, tookMs;
};

} // namespace

// When the note of a write cannot be kept first (the file read-only, its
// folder gone, the lock file a folder or a pipe, another copy holding the
// lock past the wait), nothing at all is written into the unit, and the
// message says why, naming the file or its lock file, and what would mend it.
TEST(WriteNotes, AWriteWhoseNoteCannotBeKeptWritesNothing)
{
    struct Hindrance {
        const char* name;
        std::function<void(const fs::path& folder)> make;
        std::vector<std::string> said;
    };
    std::unique_ptr<OtherCopysLock> held;
    std::unique_ptr<FullDisk> disk;
    const Hindrance hindrances[] = {
        {"a read-only notes file",
         [](const fs::path& folder) { fs::permissions(folder / SensorNotes::kFileName, fs::perms::owner_read); },
         {"Kavren Sensor Notes: the file is read-only.", "Kavren must be able to write this file and its folder"}},
        {"the folder gone", [](const fs::path& folder) { fs::remove_all(folder); },
         {"Kavren Sensor Notes: the folder does not exist."}},
        {"a folder in the lock file's place",
         [](const fs::path& folder) {
             fs::remove(folder / kLockName);
             fs::create_directory(folder / kLockName);
         },
         {"its lock file \"Kavren Sensor Notes.lock\" cannot be used: it is a folder.",
          "Move away what stands at "}},
        {"a pipe nobody may write in the lock file's place",
         [](const fs::path& folder) {
             fs::remove(folder / kLockName);
             ASSERT_EQ(::mkfifo((folder / kLockName).c_str(), 0400), 0);
         },
         {"it is not a regular file (a pipe)", "Move away what stands at "}},
        {"a full disk",
         [&disk](const fs::path& folder) { disk = std::make_unique<FullDisk>(folder); },
         {"Kavren Sensor Notes: the disk is full."}},
        {"another copy holding the lock",
         [&held](const fs::path& folder) { held = std::make_unique<OtherCopysLock>(folder / kLockName); },
         {"another copy of Kavren kept it locked", "Try again once the other copy of Kavren has let go of it."}},
    };
    const WriteKind kinds[] = {kCalibrationByBytes, kCalibrationByBulk, kIdentity, kNull};
    for (const Hindrance& h : hindrances)
        for (const WriteKind& kind : kinds) {
            TempDir dir;
            const fs::path folder = dir.path() / "prefs";
            fs::create_directory(folder);
            SensorNotes(folder).keep(300, {Cell::apSlope, SensorNotes::State::unconfirmed, {}});
            LinkFixture f(unitOf(kind.masterModel), folder);
            ASSERT_TRUE(f.connected()) << h.name << ", " << kind.name;
            h.make(folder);
            if (disk && !disk->why().empty()) {
                disk.reset();
                continue; // no disk of the test's own to fill here (not root)
            }
            const std::string image = f.device.device.memory().image();
            const cSensor system = f.sensor;
            SensorWriter w = writerOf(f);
            kind.run(f, w);
            EXPECT_TRUE(w.refusedBeforeWriting()) << h.name << ", " << kind.name;
            for (const std::string& c : f.sent())
                EXPECT_TRUE(c[0] != 'W' && c[0] != 'L') << h.name << ", " << kind.name << ": " << c;
            EXPECT_TRUE(f.device.device.memory().image() == image) << h.name << ", " << kind.name;
            EXPECT_EQ(f.sensor.id, system.id) << h.name << ", " << kind.name;
            EXPECT_EQ(f.sensor.LRMCal1, system.LRMCal1) << h.name << ", " << kind.name;
            EXPECT_EQ(f.sensor.tCoeff, system.tCoeff) << h.name << ", " << kind.name;
            const std::string& why = w.noteProblem();
            EXPECT_EQ(why.rfind("Nothing was written into the sensor unit 01234: before a cell is written, Kavren "
                                "notes on disk that it is being written",
                                0),
                      0u)
                << h.name << ", " << kind.name << ": " << why;
            for (const std::string& part : h.said)
                EXPECT_NE(why.find(part), std::string::npos) << h.name << ", " << kind.name << ": " << why;
            EXPECT_FALSE(f.link.sensor.notes().has(1234, Cell::lrSlope)) << h.name << ", " << kind.name;
            EXPECT_TRUE(f.link.sensor.mayBeUsed()) << h.name << ", " << kind.name << ": nothing was written";
            held.reset();
            disk.reset();
        }
}

// With another copy holding the notes' lock, a write waits for it once (the
// bounded wait, shown by the indicator), not once for every cell, and then
// writes nothing; with the lock taken part way through, the cells before
// are settled without a second wait.
TEST(WriteNotes, AWriteWaitsForAnotherCopysLockOnceAndShowsIt)
{
    {
        TempDir dir;
        LinkFixture f(unitOf(1), dir.path());
        ASSERT_TRUE(f.connected());
        const Waits waits(f);
        OtherCopysLock other(dir.path() / kLockName);
        ASSERT_TRUE(other.locked());
        SensorWriter w = writerOf(f);
        const std::vector<SensorMemory::TextCell> cells{
            {0x14, ".0061  "}, {0x1C, ".02    "}, {0x32, ".095   "}, {0x50, ".11    "}};
        auto steps = w.writeCoefficients(cells, 45);
        w.readBack(steps, cells, 45, 36);
        EXPECT_EQ(waits.tookMs, std::vector<double>{2000}) << "one wait of two seconds, shown";
        EXPECT_TRUE(w.refusedBeforeWriting());
    }
    {
        TempDir dir;
        LinkFixture f(unitOf(2), dir.path());
        ASSERT_TRUE(f.connected());
        const Waits waits(f);
        std::unique_ptr<OtherCopysLock> other;
        f.port.onCommand = [&](const std::string& command) {
            if (command.rfind("L14", 0) == 0)
                other = std::make_unique<OtherCopysLock>(dir.path() / kLockName);
        };
        SensorWriter w = writerOf(f);
        const std::vector<SensorMemory::TextCell> cells{{0x14, ".0061  "}, {0x1E, ".095   "}};
        auto steps = w.writeCoefficients(cells, 45);
        EXPECT_EQ(steps.cells[0].outcome, WriteOutcome::written);
        EXPECT_EQ(steps.cells[1].outcome, WriteOutcome::notSent);
        EXPECT_EQ(steps.tc.outcome(), WriteOutcome::notSent);
        w.readBack(steps, cells, 45, 36);
        EXPECT_EQ(waits.tookMs, std::vector<double>{2000});
        EXPECT_FALSE(w.refusedBeforeWriting());
        EXPECT_NE(w.noteProblem().find("Nothing more was written into the sensor unit 01234"), std::string::npos)
            << w.noteProblem();
        EXPECT_NE(w.noteProblem().find("the unit stays refused at every connection"), std::string::npos)
            << w.noteProblem();
        // On disk the written cell is still in doubt, and so it is here, until the file can be written.
        EXPECT_EQ(notesOnDisk(dir.path()), "Kavren sensor notes 1\n1234 lr unconfirmed\n");
        EXPECT_FALSE(f.link.sensor.mayBeUsed());
        other.reset();
        f.link.Bluetooth.disconnect();
        EXPECT_TRUE(f.connect()) << "the next connection writes what this copy held";
        EXPECT_EQ(notesOnDisk(dir.path()), "Kavren sensor notes 1\n");
    }
}

// A write read back whole whose note could not be cleared (the notes file
// made read-only meanwhile) says that the unit stays refused until the
// notes file can be written; so it does, in this copy and in any other; and
// once the file can be written, this copy's next connection clears it.
TEST(WriteNotes, AWholeWriteWhoseNoteCouldNotBeClearedKeepsTheUnitRefusedUntilTheFileCanBeWritten)
{
    TempDir dir;
    const fs::path file = dir.path() / SensorNotes::kFileName;
    LinkFixture f(unitOf(2), dir.path());
    ASSERT_TRUE(f.connected());
    SensorWriter w = writerOf(f);
    const std::vector<SensorMemory::TextCell> cells{{0x14, ".0061  "}};
    auto steps = w.writeCoefficients(cells, 36);
    fs::permissions(file, fs::perms::owner_read);
    w.readBack(steps, cells, 36, 36);
    EXPECT_EQ(steps.cells[0].outcome, WriteOutcome::written);
    EXPECT_EQ(steps.tc.outcome(), WriteOutcome::written);
    EXPECT_EQ(w.noteProblem(),
              "Kavren could not note on disk what this write left in the sensor unit 01234: " + file.string() +
                  ": the file is read-only. Kavren must be able to write this file and its folder: mend that, then "
                  "try again.\nUntil the notes file can be written, it says that the LR Coefficient A, the "
                  "temperature coefficient and the reference temperature may be partly written, and the unit stays "
                  "refused at every connection, in every copy of Kavren: mend the notes file, then write them again.");
    EXPECT_EQ(notesOnDisk(dir.path()),
              "Kavren sensor notes 1\n1234 lr unconfirmed\n1234 tc unconfirmed\n1234 reference unconfirmed\n");
    EXPECT_FALSE(f.link.sensor.mayBeUsed()) << "held back here as in any other copy";
    {
        LinkFixture other(unitOf(2), dir.path());
        EXPECT_FALSE(other.connect());
        ASSERT_EQ(other.boxes().size(), 1u);
        EXPECT_NE(other.boxes().front().find("LR Coefficient A: may be partly written"), std::string::npos);
    }
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    f.link.Bluetooth.disconnect();
    EXPECT_TRUE(f.connect());
    EXPECT_EQ(notesOnDisk(dir.path()), "Kavren sensor notes 1\n");
    LinkFixture other(unitOf(2), dir.path());
    EXPECT_TRUE(other.connect());
}

// A clear that could not be written is applied later only to the note it
// saw: a copy whose write of a cell was read back whole while the notes file
// could not be written does not remove the note another copy kept since,
// when its write of that cell on the same unit was left in doubt.
TEST(WriteNotes, AClearWrittenLaterNeverRemovesANoteAnotherCopyKeptSince)
{
    TempDir dir;
    const fs::path file = dir.path() / SensorNotes::kFileName;
    dir.write(SensorNotes::kFileName, "Kavren sensor notes 1\n1111 lr unconfirmed\n");
    LinkFixture a(unitOf(2, 1111), dir.path());
    EXPECT_FALSE(a.connect());
    a.forget();
    a.port.onCommand = [&](const std::string& command) {
        if (command.rfind("L14", 0) == 0)
            fs::permissions(file, fs::perms::owner_read);
    };
    SensorWriter wa = writerOf(a);
    const std::vector<SensorMemory::TextCell> lr{{0x14, ".0061  "}};
    auto steps = wa.writeCoefficients(lr, 36);
    wa.readBack(steps, lr, 36, 36);
    a.port.onCommand = nullptr;
    ASSERT_EQ(steps.cells[0].outcome, WriteOutcome::written);
    ASSERT_FALSE(wa.noteProblem().empty());
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    // The unit goes to copy B, whose write of the same cell is cut off.
    {
        LinkFixture b(unitOf(1, 1111), dir.path());
        EXPECT_FALSE(b.connect());
        b.forget();
        b.device.fault("drop W17");
        SensorWriter wb = writerOf(b);
        const std::vector<SensorMemory::TextCell> again{{0x14, ".0062  "}};
        auto bSteps = wb.writeCoefficients(again, 36);
        wb.readBack(bSteps, again, 36, 36);
        EXPECT_EQ(notesOnDisk(dir.path()), "Kavren sensor notes 1\n1111 lr unconfirmed\n");
    }
    // Copy A connects again (any unit): what it held is written over the file as it is now.
    a.link.Bluetooth.disconnect();
    EXPECT_FALSE(a.connect());
    EXPECT_EQ(notesOnDisk(dir.path()), "Kavren sensor notes 1\n1111 lr unconfirmed\n");
    LinkFixture next(unitOf(1, 1111), dir.path());
    EXPECT_FALSE(next.connect());
    ASSERT_EQ(next.boxes().size(), 1u);
    EXPECT_NE(next.boxes().front().find("LR Coefficient A: may be partly written"), std::string::npos);
}

// Two copies writing two units at the same time on one notes file: each
// keeps and settles only its own notes, and neither loses the other's.
TEST(WriteNotes, TwoCopiesWritingTwoUnitsAtOnceKeepEachOthersNotes)
{
    TempDir dir;
    LinkFixture a(unitOf(1, 1111), dir.path());
    ASSERT_TRUE(a.connected());
    std::optional<std::string> during;
    a.port.onCommand = [&](const std::string& command) {
        if (command != "W16 30")
            return;
        // Copy B writes unit 2222 meanwhile: LR whole, AX cut off after two bytes.
        LinkFixture b(unitOf(1, 2222), dir.path());
        ASSERT_TRUE(b.connected());
        b.device.fault("drop W2A");
        SensorWriter wb = writerOf(b);
        const std::vector<SensorMemory::TextCell> cells{{0x14, ".0061  "}, {0x28, ".11    "}};
        auto steps = wb.writeCoefficients(cells, 45);
        wb.readBack(steps, cells, 45, 36);
        during = notesOnDisk(dir.path());
    };
    SensorWriter wa = writerOf(a);
    const std::vector<SensorMemory::TextCell> cells{{0x14, ".0061  "}, {0x28, ".11    "}};
    auto steps = wa.writeCoefficients(cells, 45);
    wa.readBack(steps, cells, 45, 36);
    a.port.onCommand = nullptr;
    EXPECT_EQ(during, "Kavren sensor notes 1\n1111 lr unconfirmed\n2222 ax unconfirmed\n");
    EXPECT_EQ(notesOnDisk(dir.path()), "Kavren sensor notes 1\n2222 ax unconfirmed\n");
    EXPECT_TRUE(wa.noteProblem().empty()) << wa.noteProblem();
    LinkFixture first(unitOf(1, 1111), dir.path());
    EXPECT_TRUE(first.connect());
    LinkFixture second(unitOf(1, 2222), dir.path());
    EXPECT_FALSE(second.connect());
}

// The notes file changed by a person, removed or moved away while a write
// goes on: what the write leaves is settled over the file as it is then,
// and nothing the person put there is lost.
TEST(WriteNotes, ANotesFileChangedByHandDuringAWriteKeepsWhatEachLeft)
{
    struct Row {
        const char* name;
        std::function<void(const fs::path& folder)> change; // as W16 goes out
        bool cutOff;                                        // the write's link lost at W17
        std::string notes;                                  // at the end, without marks
        bool streams;                                       // the next connection
    };
    const auto file = [](const fs::path& folder) { return folder / SensorNotes::kFileName; };
    const auto removed = [file](const fs::path& folder) { fs::remove(file(folder)); };
    const auto moved = [file](const fs::path& folder) { fs::rename(file(folder), folder / "kept elsewhere"); };
    const auto replaced = [file](const fs::path& folder) {
        std::ofstream(file(folder), std::ios::binary | std::ios::trunc) << "Kavren sensor notes 1\n300 ap unconfirmed\n";
    };
    const auto lineTaken = [file](const fs::path& folder) {
        std::ofstream(file(folder), std::ios::binary | std::ios::trunc) << "Kavren sensor notes 1\n";
    };
    const Row rows[] = {
        // (The temperature coefficient's note, kept after, made the file anew.)
        {"removed, the write whole", removed, false, "Kavren sensor notes 1\n", true},
        {"removed, the write cut off", removed, true, "Kavren sensor notes 1\n1234 lr unconfirmed\n", false},
        {"moved away, the write whole", moved, false, "Kavren sensor notes 1\n", true},
        {"moved away, the write cut off", moved, true, "Kavren sensor notes 1\n1234 lr unconfirmed\n", false},
        {"another unit's note put in its place, the write whole", replaced, false,
         "Kavren sensor notes 1\n300 ap unconfirmed\n", true},
        {"another unit's note put in its place, the write cut off", replaced, true,
         "Kavren sensor notes 1\n300 ap unconfirmed\n1234 lr unconfirmed\n", false},
        {"the write's line taken out, the write whole", lineTaken, false, "Kavren sensor notes 1\n", true},
        {"the write's line taken out, the write cut off", lineTaken, true,
         "Kavren sensor notes 1\n1234 lr unconfirmed\n", false},
    };
    for (const Row& row : rows) {
        TempDir dir;
        LinkFixture f(unitOf(1), dir.path());
        ASSERT_TRUE(f.connected()) << row.name;
        if (row.cutOff)
            f.device.fault("drop W17");
        f.port.onCommand = [&](const std::string& command) {
            if (command == "W16 30")
                row.change(dir.path());
        };
        SensorWriter w = writerOf(f);
        const std::vector<SensorMemory::TextCell> cells{{0x14, ".0061  "}};
        auto steps = w.writeCoefficients(cells, 36);
        w.readBack(steps, cells, 36, 36);
        f.port.onCommand = nullptr;
        EXPECT_TRUE(w.noteProblem().empty()) << row.name << ": " << w.noteProblem();
        EXPECT_EQ(notesOnDisk(dir.path()), row.notes) << row.name;
        if (fs::exists(dir.path() / "kept elsewhere")) {
            EXPECT_EQ(withoutMarks(dir.read("kept elsewhere")), "Kavren sensor notes 1\n1234 lr unconfirmed\n")
                << row.name << ": what was moved away is left alone";
        }
        LinkFixture next(unitOf(1), dir.path());
        next.device.poke(0, f.device.device.memory().image());
        EXPECT_EQ(next.connect(), row.streams) << row.name;
    }
}
