// The notes of the sensor units' cells in doubt: what is kept and cleared,
// that they outlive the application (a second SensorNotes on the same
// folder reads them), the file's form, and a damaged file refused with why,
// set aside, never a crash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sys/file.h>
#include <unistd.h>

#include "NotesOnDisk.h"
#include "protocol/SensorNotes.h"
#include "shell/AtomicFile.h"
#include "support/FakeClock.h"
#include "support/TempDir.h"

namespace {

using Cell = SensorNotes::Cell;
using State = SensorNotes::State;

// The file's text, without the notes' marks.
std::string fileText(const std::filesystem::path& file)
{
    return withoutMarks(readWholeFile(file).value_or("<none>"));
}

void writeText(const std::filesystem::path& file, std::string_view text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
}

} // namespace

TEST(SensorNotes, ACellInDoubtIsKeptPerUnitUntilClearedAndOutlivesTheApplication)
{
    TempDir dir;
    {
        SensorNotes notes(dir.path());
        ASSERT_TRUE(notes.load());
        EXPECT_TRUE(notes.of(1234).empty()) << "no file: no notes";
        EXPECT_TRUE(notes.keep(1234, {Cell::lrSlope, State::partlyWritten, ".005000"}));
        EXPECT_TRUE(notes.keep(1234, {Cell::tCoeff, State::unconfirmed, {}}));
        EXPECT_TRUE(notes.keep(300, {Cell::reference, State::unconfirmed, {}}));
        // The same cell noted again takes the place of the first note.
        EXPECT_TRUE(notes.keep(1234, {Cell::lrSlope, State::partlyWritten, "0.06000"}));
    }
    EXPECT_EQ(fileText(dir.path() / SensorNotes::kFileName),
              "Kavren sensor notes 1\n300 reference unconfirmed\n1234 lr partly 302E3036303030\n1234 tc "
              "unconfirmed\n");

    // The application run again.
    SensorNotes again(dir.path());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(unmarked(again.of(1234)),
              (std::vector<SensorNotes::Note>{{Cell::lrSlope, State::partlyWritten, "0.06000"},
                                              {Cell::tCoeff, State::unconfirmed, ""}}));
    EXPECT_TRUE(again.has(300, Cell::reference));
    EXPECT_FALSE(again.has(300, Cell::lrSlope));

    // Written whole: the note goes; a unit's last note takes the unit with it.
    EXPECT_TRUE(again.clear(1234, Cell::lrSlope));
    EXPECT_TRUE(again.clear(300, Cell::reference));
    EXPECT_TRUE(again.clear(300, Cell::reference)) << "clearing what is not noted changes nothing";
    // A serial number written: the unit's notes go with it.
    EXPECT_TRUE(again.moveUnit(1234, 466));
    EXPECT_EQ(fileText(dir.path() / SensorNotes::kFileName), "Kavren sensor notes 1\n466 tc unconfirmed\n");
    SensorNotes third(dir.path());
    ASSERT_TRUE(third.load());
    EXPECT_TRUE(third.of(1234).empty());
    EXPECT_EQ(third.of(466).size(), 1u);

    // A note kept before the file was read (a connection that ended before
    // the unit was checked) reads it first: no other unit's note is lost.
    SensorNotes unread(dir.path());
    EXPECT_TRUE(unread.keep(300, {Cell::model, State::unconfirmed, {}}));
    EXPECT_EQ(fileText(dir.path() / SensorNotes::kFileName),
              "Kavren sensor notes 1\n300 model unconfirmed\n466 tc unconfirmed\n");

    // Without a folder they are kept for this run only.
    SensorNotes memoryOnly({});
    EXPECT_TRUE(memoryOnly.keep(7, {Cell::model, State::unconfirmed, {}}));
    EXPECT_TRUE(memoryOnly.load());
    EXPECT_TRUE(memoryOnly.has(7, Cell::model));
}

TEST(SensorNotes, TheFileReadsBackAsItWasWritten)
{
    SensorNotes::Units units;
    units[0] = {{Cell::serial, State::partlyWritten, std::string("\x01\xD2", 2)}};
    units[466] = {{Cell::serial, State::unconfirmed, {}, {300, 466}}};
    units[65535] = {{Cell::calibration, State::partlyWritten, std::string(1, '\x09')},
                    {Cell::skew, State::partlyWritten, std::string("\xFF\xFF\x00\x2E\x35\x20\x20", 7)},
                    {Cell::reference, State::unconfirmed, {}}};
    std::string why;
    EXPECT_EQ(SensorNotes::parse(SensorNotes::format(units), &why), units) << why;
    // Line ends of any kind, and an empty line, read alike.
    EXPECT_EQ(SensorNotes::parse("Kavren sensor notes 1\r\n\r\n12 ap unconfirmed\r\n", &why),
              (SensorNotes::Units{{12, {{Cell::apSlope, State::unconfirmed, ""}}}}));
}

TEST(SensorNotes, ADamagedFileIsRefusedWithWhyAndSetAside)
{
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "it is empty"},
        {"Kavren sensor notes 2\n", "its first line is not \"Kavren sensor notes 1\""},
        {"\xFF\xFE garbage", "its first line is not \"Kavren sensor notes 1\""},
        {"Kavren sensor notes 1\n1234 lr\n", "line 2 is not a serial number, a cell and its state"},
        {"Kavren sensor notes 1\n1234 lr partly 30 31\n", "line 2 is not a serial number, a cell and its state"},
        {"Kavren sensor notes 1\n65536 lr partly\n", "line 2 names no serial number from 0 to 65535"},
        {"Kavren sensor notes 1\n-1 lr partly\n", "line 2 names no serial number from 0 to 65535"},
        {"Kavren sensor notes 1\n12 gyro partly\n", "line 2 names no cell of the sensor unit"},
        {"Kavren sensor notes 1\n12 lr written\n", "line 2 gives no state of the cell"},
        {"Kavren sensor notes 1\n12 lr partly 3\n", "line 2 gives no bytes the cell can hold"},
        {"Kavren sensor notes 1\n12 lr partly 2e30\n", "line 2 gives no bytes the cell can hold"},
        {"Kavren sensor notes 1\n12 lr partly 3030303030303030\n", "line 2 gives no bytes the cell can hold"},
        {"Kavren sensor notes 1\n12 lr partly\n12 lr unconfirmed\n", "line 3 names a cell a second time"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(SensorNotes::parse(c.text, &why), std::nullopt) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }

    TempDir dir;
    const auto file = dir.path() / SensorNotes::kFileName;
    const auto aside = dir.path() / (std::string(SensorNotes::kFileName) + ".damaged");
    writeText(file, "Kavren sensor notes 1\n1234 lr partly\n1234 lr unconfirmed\n");
    SensorNotes notes(dir.path());
    std::string problem;
    EXPECT_FALSE(notes.load(&problem));
    EXPECT_EQ(problem, "Kavren's notes of the sensor units' cells to write again were found damaged. The lines "
                       "that could be read are kept; what was damaged is kept for a person to look at.\n"
                       "The notes of the sensor unit 01234 may have been lost.\n" +
                           aside.string() + ": line 3 names a cell a second time.\n"
                           "Until a person has dealt with each file named here (a set-aside file deleted or moved "
                           "away), every connection says this, and that unit is held back: write again in "
                           "Sensor Properties each of its calibration values that may be in doubt.");
    // The line that reads is kept; the file as it was is kept for a person to look at.
    EXPECT_EQ(unmarked(notes.of(1234)), (std::vector<SensorNotes::Note>{{Cell::lrSlope, State::partlyWritten, ""}}));
    EXPECT_EQ(fileText(aside), "Kavren sensor notes 1\n1234 lr partly\n1234 lr unconfirmed\n");
    EXPECT_EQ(fileText(file), "Kavren sensor notes 1\n1234 lr partly\n");
    EXPECT_TRUE(notes.concerns(1234));
    EXPECT_FALSE(notes.concerns(300));
    EXPECT_TRUE(notes.keep(1234, {Cell::axSlope, State::unconfirmed, {}}));
    EXPECT_FALSE(notes.load()) << "said until the set-aside file is dealt with";
    std::filesystem::remove(aside);
    EXPECT_TRUE(notes.load());
    EXPECT_FALSE(notes.concerns(1234));
    EXPECT_EQ(notes.of(1234).size(), 2u);
}

// The reader keeps every line that reads, and names the unit of each line
// it refuses, when the line's serial number can be read.
TEST(SensorNotes, TheReaderKeepsEveryLineThatReadsAndNamesTheUnitsOfThoseItRefuses)
{
    struct Case {
        const char* text;
        SensorNotes::Units kept;
        std::vector<std::optional<int64_t>> named; // per refused line; none: any unit
    };
    const SensorNotes::Note lr{Cell::lrSlope, State::unconfirmed, ""};
    const Case cases[] = {
        {"Kavren sensor notes 1\n12 lr unconfirmed\n300 gyro partly\nxx lr partly\n", {{12, {lr}}},
         {300, std::nullopt}},
        {"Kavren sensor notes 1\n12 lr unconfirmed\n12 lr partly\n", {{12, {lr}}}, {12}},
        {"Kavren sensor notes 0\n12 lr unconfirmed\n", {{12, {lr}}}, {std::nullopt}},
        {"12 lr unconfirmed\n13 lr unconfirmed\n", {{12, {lr}}, {13, {lr}}}, {std::nullopt}},
        {"Kavren sensor notes 1\n300 serial unconfirmed among 466 300\n",
         {{300, {{Cell::serial, State::unconfirmed, "", {300, 466}}}}},
         {}},
        {"Kavren sensor notes 1\n300 serial partly 012C among 300 466 300\n",
         {{300, {{Cell::serial, State::partlyWritten, "\x01\x2C", {300, 466}}}}},
         {}},
        {"Kavren sensor notes 1\n300 serial unconfirmed among\n", {}, {300}},
        {"Kavren sensor notes 1\n300 serial unconfirmed among 466 x\n", {}, {300}},
        {"Kavren sensor notes 1\n300 serial unconfirmed 466 among 466\n", {}, {300}},
        {"", {}, {std::nullopt}},
    };
    for (const Case& c : cases) {
        const SensorNotes::Reading r = SensorNotes::read(c.text);
        EXPECT_EQ(r.units, c.kept) << c.text;
        std::vector<std::optional<int64_t>> named;
        for (const SensorNotes::Refusal& refused : r.refused)
            named.push_back(refused.serial);
        EXPECT_EQ(named, c.named) << c.text;
    }
    std::string why;
    EXPECT_EQ(SensorNotes::parse("Kavren sensor notes 1\n300 serial unconfirmed among\n", &why), std::nullopt);
    EXPECT_EQ(why, "line 2 names no serial numbers the unit may carry");
}

// A file grown past what such a file can be: its whole lines within the
// limit are kept, the whole file is set aside, and every unit is held back.
TEST(SensorNotes, AFileGrownPastItsLimitKeepsWhatCanBeReadOfIt)
{
    TempDir dir;
    const auto file = dir.path() / SensorNotes::kFileName;
    const std::string text = "Kavren sensor notes 1\n1111 lr unconfirmed\n" + std::string(1 << 20, '\n') +
                             "2222 lr unconfirmed\n";
    writeText(file, text);
    SensorNotes notes(dir.path());
    std::string problem;
    EXPECT_FALSE(notes.load(&problem));
    EXPECT_TRUE(notes.has(1111, Cell::lrSlope));
    EXPECT_FALSE(notes.has(2222, Cell::lrSlope));
    EXPECT_TRUE(notes.concerns(2222));
    EXPECT_NE(problem.find("it is far larger than such a file can be: what follows its first 1048576 bytes was not "
                           "read"),
              std::string::npos)
        << problem;
    EXPECT_NE(problem.find("The notes of any sensor unit may have been lost."), std::string::npos) << problem;
    EXPECT_EQ(fileText(dir.path() / (std::string(SensorNotes::kFileName) + ".damaged")), text);
    EXPECT_EQ(fileText(file), "Kavren sensor notes 1\n1111 lr unconfirmed\n");
}

TEST(SensorNotes, ANoteThatCannotBeWrittenSaysWhy)
{
    TempDir dir;
    SensorNotes notes(dir.path() / "missing folder");
    std::string error;
    EXPECT_FALSE(notes.keep(1234, {Cell::lrSlope, State::unconfirmed, {}}, &error));
    EXPECT_EQ(error, "Kavren could not keep its note of the cells to write again. " +
                         (dir.path() / "missing folder" / SensorNotes::kFileName).string() +
                         ": the folder does not exist.");
    EXPECT_TRUE(notes.has(1234, Cell::lrSlope)) << "still known for this run";
}

TEST(SensorNotes, EachNoteNamesItsCellAsTheTechnicianKnowsIt)
{
    EXPECT_EQ(SensorNotes::describe({Cell::lrSlope, State::partlyWritten, ".005000"}),
              "LR Coefficient A: partly written, it holds \".005000\"");
    EXPECT_EQ(SensorNotes::describe({Cell::skew, State::partlyWritten, std::string("\xFF\x2E\x35    ", 7)}),
              "Skew Coefficient: partly written, it holds \"\\xFF.5    \"");
    EXPECT_EQ(SensorNotes::describe({Cell::axSlope, State::unconfirmed, {}}), "AX Coefficient A: may be partly written");
    // A single byte is never "partly written".
    EXPECT_EQ(SensorNotes::describe({Cell::calibration, State::unconfirmed, {}}), "calibration number: not confirmed");
    EXPECT_EQ(SensorNotes::describe({Cell::tCoeff, State::partlyWritten, std::string(1, '\x2C')}),
              "temperature coefficient: it holds 44, neither the old value nor the new");
    EXPECT_EQ(SensorNotes::describe({Cell::serial, State::partlyWritten, std::string("\x01\xD2", 2)}),
              "serial number: it holds 466, neither the old value nor the new");
    EXPECT_EQ(SensorNotes::describe({Cell::reference, State::unconfirmed, {}}), "reference temperature: may be partly written");
}

// Two copies of the application on one preferences folder: each change
// reads the file again under the lock and applies only its own change, so
// that a note goes only when a whole write of its cell clears it.
TEST(SensorNotes, TwoCopiesOnOneFolderKeepEachOthersNotes)
{
    TempDir dir;
    SensorNotes a(dir.path()), b(dir.path());
    ASSERT_TRUE(a.load());
    ASSERT_TRUE(b.load());
    EXPECT_TRUE(a.keep(1111, {Cell::lrSlope, State::unconfirmed, {}}));
    EXPECT_TRUE(b.keep(2222, {Cell::lrSlope, State::unconfirmed, {}}));
    EXPECT_TRUE(b.clear(2222, Cell::lrSlope));
    EXPECT_EQ(fileText(dir.path() / SensorNotes::kFileName), "Kavren sensor notes 1\n1111 lr unconfirmed\n");
    // Each copy sees the other's change with its own next one.
    EXPECT_TRUE(b.keep(2222, {Cell::apSlope, State::unconfirmed, {}}));
    EXPECT_TRUE(a.clear(1111, Cell::apSlope)) << "not noted: nothing changes";
    EXPECT_TRUE(a.has(2222, Cell::apSlope));
    EXPECT_TRUE(a.moveUnit(1111, 1112));
    EXPECT_EQ(fileText(dir.path() / SensorNotes::kFileName),
              "Kavren sensor notes 1\n1112 lr unconfirmed\n2222 ap unconfirmed\n");
    // And at its next connection.
    ASSERT_TRUE(b.load());
    EXPECT_TRUE(b.has(1112, Cell::lrSlope));
    EXPECT_FALSE(b.has(1111, Cell::lrSlope));
}

// A note that could not be written stays with this copy until it ends: the
// next connection's reading of the file takes it along.
TEST(SensorNotes, ANoteThatCouldNotBeWrittenOutlivesTheNextLoad)
{
    struct Case {
        const char* name;
        bool readOnlyFile; // the notes file marked read-only (else: the folder is missing)
        const char* error;
    };
    const Case cases[] = {
        {"a read-only notes file", true, "the file is read-only"},
        {"a missing folder", false, "the folder does not exist"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto folder = c.readOnlyFile ? dir.path() : dir.path() / "missing";
        const auto file = folder / SensorNotes::kFileName;
        if (c.readOnlyFile) {
            writeText(file, "Kavren sensor notes 1\n300 tc unconfirmed\n");
            std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        }
        SensorNotes notes(folder);
        ASSERT_TRUE(notes.load()) << c.name;
        std::string error;
        EXPECT_FALSE(notes.keep(1234, {Cell::lrSlope, State::unconfirmed, {}}, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(notes.load()) << c.name;
        EXPECT_TRUE(notes.has(1234, Cell::lrSlope)) << c.name;
        EXPECT_EQ(notes.has(300, Cell::tCoeff), c.readOnlyFile) << c.name;
        // A whole write of the cell clears it here too, though the file never held it.
        EXPECT_TRUE(notes.clear(1234, Cell::lrSlope)) << c.name;
        EXPECT_TRUE(notes.load()) << c.name;
        EXPECT_FALSE(notes.has(1234, Cell::lrSlope)) << c.name;
    }
}

// While another copy holds the notes file's lock, a change waits a bounded
// time, then says so and keeps the note with this copy; never a hang.
TEST(SensorNotes, ALockHeldByAnotherCopyIsWaitedForABoundedTimeAndSaid)
{
    TempDir dir;
    const auto lockFile = dir.path() / (std::string(SensorNotes::kFileName) + ".lock");
    const int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    SensorNotes notes(dir.path());
    std::string error;
    EXPECT_FALSE(notes.keep(1234, {Cell::lrSlope, State::unconfirmed, {}}, &error));
    EXPECT_NE(error.find("another copy of Kavren kept it locked"), std::string::npos) << error;
    FakeClock clock;
    SensorNotes paced(dir.path(), &clock);
    EXPECT_FALSE(paced.keep(1234, {Cell::lrSlope, State::unconfirmed, {}}));
    EXPECT_EQ(std::accumulate(clock.waits.begin(), clock.waits.end(), 0.0), 2000.0) << "tried again for two seconds";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / SensorNotes::kFileName));
    EXPECT_TRUE(notes.has(1234, Cell::lrSlope));
    ::close(held);
    // Once it is free, the next change writes what this copy holds.
    EXPECT_TRUE(notes.keep(300, {Cell::tCoeff, State::unconfirmed, {}}));
    EXPECT_EQ(fileText(dir.path() / SensorNotes::kFileName),
              "Kavren sensor notes 1\n300 tc unconfirmed\n1234 lr unconfirmed\n");
}

// A damaged file costs only its damaged lines: every line that reads is
// kept, and each damaged file is set aside under a name of its own.
TEST(SensorNotes, ADamagedFileKeepsEveryLineThatReadsAndNoSetAsideFileIsOverwritten)
{
    TempDir dir;
    const auto file = dir.path() / SensorNotes::kFileName;
    const std::string first = "Kavren sensor notes 1\n1111 lr unconfirmed\n300 lr\n";
    writeText(file, first);
    SensorNotes notes(dir.path());
    EXPECT_FALSE(notes.load());
    EXPECT_TRUE(notes.has(1111, Cell::lrSlope));
    EXPECT_EQ(fileText(file), "Kavren sensor notes 1\n1111 lr unconfirmed\n");
    const std::string second = "Kavren sensor notes 1\n1111 lr unconfirmed\n2222 gyro partly\n";
    writeText(file, second);
    EXPECT_FALSE(notes.load());
    EXPECT_TRUE(notes.has(1111, Cell::lrSlope));
    EXPECT_EQ(fileText(dir.path() / (std::string(SensorNotes::kFileName) + ".damaged")), first);
    EXPECT_EQ(fileText(dir.path() / (std::string(SensorNotes::kFileName) + ".damaged-2")), second);
}

// Each keeping of a note has a mark of its own, written with it and read
// back; a file of an earlier version, without marks, reads as before.
TEST(SensorNotes, EachNoteKeptHasAMarkOfItsOwnAndOlderFilesStillRead)
{
    TempDir dir;
    SensorNotes notes(dir.path());
    ASSERT_TRUE(notes.keep(1234, {Cell::lrSlope, State::unconfirmed, {}}));
    const std::string first = notes.of(1234).front().mark;
    ASSERT_TRUE(notes.keep(1234, {Cell::lrSlope, State::unconfirmed, {}}));
    const std::string second = notes.of(1234).front().mark;
    EXPECT_EQ(first.size(), 16u);
    EXPECT_NE(first, second) << "the same words kept again are another keeping";
    const std::string text = readWholeFile(dir.path() / SensorNotes::kFileName).value_or("");
    EXPECT_EQ(text, "Kavren sensor notes 1\n1234 lr unconfirmed mark " + second + "\n");
    // Another copy (another run) draws other marks.
    SensorNotes other(dir.path());
    ASSERT_TRUE(other.keep(300, {Cell::tCoeff, State::unconfirmed, {}}));
    EXPECT_NE(other.of(300).front().mark, second);

    SensorNotes::Units units;
    units[300] = {{Cell::serial, State::partlyWritten, std::string("\x01\x2C", 2), {300, 466}, "00FF00FF00FF00FF"}};
    units[466] = {{Cell::lrSlope, State::unconfirmed, {}, {}, "0123456789ABCDEF"}};
    EXPECT_EQ(SensorNotes::format(units), "Kavren sensor notes 1\n300 serial partly 012C mark 00FF00FF00FF00FF among "
                                          "300 466\n466 lr unconfirmed mark 0123456789ABCDEF\n");
    std::string why;
    EXPECT_EQ(SensorNotes::parse(SensorNotes::format(units), &why), units) << why;
    for (const char* bad : {"Kavren sensor notes 1\n12 lr unconfirmed mark\n",
                            "Kavren sensor notes 1\n12 lr unconfirmed mark 12\n",
                            "Kavren sensor notes 1\n12 lr unconfirmed mark 0123456789abcdef\n"}) {
        EXPECT_EQ(SensorNotes::parse(bad, &why), std::nullopt) << bad;
        EXPECT_EQ(why, "line 2 gives no mark of sixteen hexadecimal digits after \"mark\"") << bad;
    }
    EXPECT_EQ(SensorNotes::parse("Kavren sensor notes 1\n12 lr unconfirmed 0123456789ABCDEF mark\n", &why),
              std::nullopt);
    EXPECT_EQ(SensorNotes::parse("Kavren sensor notes 1\n12 lr unconfirmed among 300 mark 0123456789ABCDEF\n",
                                 &why),
              std::nullopt);
}

// A note before a write is on disk when noteWriting answers, or nothing of
// it is kept at all, in memory either: no write may go without it.
TEST(SensorNotes, TheNoteOfAWriteIsOnDiskBeforeItAnswersOrNotKeptAtAll)
{
    TempDir dir;
    dir.write(SensorNotes::kFileName, "Kavren sensor notes 1\n1234 lr partly 2E303035303030\n300 ap unconfirmed\n");
    SensorNotes notes(dir.path());
    ASSERT_TRUE(notes.load());
    std::vector<SensorNotes::Note> prior;
    ASSERT_TRUE(notes.noteWriting(1234, {Cell::lrSlope, Cell::tCoeff}, {}, &prior));
    EXPECT_EQ(fileText(dir.path() / SensorNotes::kFileName),
              "Kavren sensor notes 1\n300 ap unconfirmed\n1234 lr unconfirmed\n1234 tc unconfirmed\n");
    EXPECT_EQ(prior, (std::vector<SensorNotes::Note>{{Cell::lrSlope, State::partlyWritten, ".005000"}}))
        << "what stood before is handed back, to be put back when the write leaves the cell as it was";

    // A serial number's write: the unit's notes and the note of the write
    // stand under every serial number it may carry meanwhile.
    // 1234 is 0x04D2, 300 0x012C: the unit may carry 0x04D2, 0x042C (1068), 0x01D2 (466) or 0x012C meanwhile.
    ASSERT_TRUE(notes.noteWriting(1234, {Cell::serial, Cell::model}, {300, 1068, 466}, &prior));
    EXPECT_TRUE(prior.empty());
    const std::string among = " among 300 466 1068 1234\n";
    std::string expected = "Kavren sensor notes 1\n300 serial unconfirmed" + among + "300 model unconfirmed" + among +
                           "300 lr unconfirmed" + among + "300 ap unconfirmed\n300 tc unconfirmed" + among;
    for (const char* unit : {"466", "1068", "1234"})
        for (const char* cell : {" serial", " model", " lr", " tc"})
            expected += unit + std::string(cell) + " unconfirmed" + among;
    EXPECT_EQ(fileText(dir.path() / SensorNotes::kFileName), expected);
    SensorNotes fresh(dir.path());
    ASSERT_TRUE(fresh.load());
    for (const int64_t serial : {300, 466, 1068, 1234}) {
        EXPECT_TRUE(fresh.has(serial, Cell::serial)) << serial;
        EXPECT_TRUE(fresh.has(serial, Cell::model)) << serial;
        EXPECT_TRUE(fresh.has(serial, Cell::lrSlope)) << serial;
    }
    EXPECT_EQ(fresh.of(300).size(), 5u) << "unit 300's own note stays beside the copies";

    // Refused: the file read-only, the lock a folder, the lock another copy
    // holds: nothing of the note is kept, and why names what is in the way.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> hinder;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"a read-only notes file",
         [](const std::filesystem::path& folder) {
             std::filesystem::permissions(folder / SensorNotes::kFileName, std::filesystem::perms::owner_read);
         },
         {"Kavren Sensor Notes: the file is read-only.", "Kavren must be able to write this file and its folder"}},
        {"a folder in the lock file's place",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directory(folder / "Kavren Sensor Notes.lock");
         },
         {"its lock file \"Kavren Sensor Notes.lock\" cannot be used: it is a folder.", "Move away what stands at ",
          "Kavren Sensor Notes.lock: Kavren keeps its own lock file there."}},
    };
    for (const Case& c : cases) {
        TempDir d;
        d.write(SensorNotes::kFileName, "Kavren sensor notes 1\n300 ap unconfirmed\n");
        c.hinder(d.path());
        SensorNotes n(d.path());
        ASSERT_TRUE(n.load()) << c.name;
        std::vector<SensorNotes::Note> stood{{Cell::axSlope, State::unconfirmed, {}}};
        EXPECT_FALSE(n.noteWriting(1234, {Cell::lrSlope}, {}, &stood)) << c.name;
        const std::string problem = n.problem();
        EXPECT_TRUE(stood.empty()) << c.name;
        EXPECT_FALSE(n.has(1234, Cell::lrSlope)) << c.name << ": not kept in memory either";
        EXPECT_TRUE(n.load()) << c.name;
        EXPECT_FALSE(n.has(1234, Cell::lrSlope)) << c.name << ": nor written later";
        EXPECT_EQ(fileText(d.path() / SensorNotes::kFileName), "Kavren sensor notes 1\n300 ap unconfirmed\n")
            << c.name;
        for (const std::string& part : c.said) {
            EXPECT_NE(problem.find(part), std::string::npos) << c.name << ": " << problem;
            EXPECT_NE(n.keepProblem().find(part), std::string::npos) << c.name << ": " << n.keepProblem();
        }
    }
}

namespace {

void makeReadOnly(const std::filesystem::path& file, bool readOnly)
{
    using std::filesystem::perms;
    std::filesystem::permissions(file, readOnly ? perms::owner_read | perms::group_read
                                                : perms::owner_read | perms::owner_write | perms::group_read);
}

} // namespace

// A change this copy could not write is applied later only to what it saw:
// a clear removes only the very note it cleared, never one another copy
// kept since in the same words; a keep never replaces another copy's newer
// note, and stands where another copy's change left none.
TEST(SensorNotes, AChangeWrittenLaterAppliesOnlyToTheNotesItSaw)
{
    const auto file = [](const TempDir& d) { return d.path() / SensorNotes::kFileName; };
    struct Case {
        const char* name;
        const char* before; // the file both copies read first
        std::function<bool(SensorNotes& a)> aChanges;  // made while the file is read-only
        std::function<void(SensorNotes& b)> bChanges;  // once it is writable again
        const char* after;  // the file once A has written what it held
    };
    const Case cases[] = {
        {"a clear, and the same words kept anew by another copy", "Kavren sensor notes 1\n1111 lr unconfirmed\n",
         [](SensorNotes& a) { return a.clear(1111, Cell::lrSlope); },
         [](SensorNotes& b) { b.keep(1111, {Cell::lrSlope, State::unconfirmed, {}}); },
         "Kavren sensor notes 1\n1111 lr unconfirmed\n"},
        {"a clear, and the note left alone", "Kavren sensor notes 1\n1111 lr unconfirmed\n",
         [](SensorNotes& a) { return a.clear(1111, Cell::lrSlope); },
         [](SensorNotes& b) { b.keep(2222, {Cell::apSlope, State::unconfirmed, {}}); },
         "Kavren sensor notes 1\n2222 ap unconfirmed\n"},
        {"a keep, and a newer note of the cell", "Kavren sensor notes 1\n1111 lr unconfirmed\n",
         [](SensorNotes& a) { return a.keep(1111, {Cell::lrSlope, State::partlyWritten, ".0050  "}); },
         [](SensorNotes& b) { b.keep(1111, {Cell::lrSlope, State::partlyWritten, ".0061  "}); },
         "Kavren sensor notes 1\n1111 lr partly 2E303036312020\n"},
        {"a keep, and the note cleared meanwhile", "Kavren sensor notes 1\n1111 lr unconfirmed\n",
         [](SensorNotes& a) { return a.keep(1111, {Cell::lrSlope, State::partlyWritten, ".0050  "}); },
         [](SensorNotes& b) { b.clear(1111, Cell::lrSlope); },
         "Kavren sensor notes 1\n1111 lr partly 2E303035302020\n"},
        {"a unit's notes moved, and a newer note under the old number",
         "Kavren sensor notes 1\n1111 lr unconfirmed\n",
         [](SensorNotes& a) { return a.moveUnit(1111, 1112); },
         [](SensorNotes& b) { b.keep(1111, {Cell::lrSlope, State::unconfirmed, {}}); },
         "Kavren sensor notes 1\n1111 lr unconfirmed\n1112 lr unconfirmed\n"},
        {"copies spread, and a newer note under one of them", "Kavren sensor notes 1\n1111 lr unconfirmed\n",
         [](SensorNotes& a) { return a.spread(1111, {1111, 1112}); },
         [](SensorNotes& b) { b.keep(1112, {Cell::lrSlope, State::partlyWritten, "1"}); },
         "Kavren sensor notes 1\n1111 lr unconfirmed among 1111 1112\n1112 lr partly 31\n"},
        {"copies settled by a connection, and a newer copy",
         "Kavren sensor notes 1\n1111 lr unconfirmed among 1111 1112\n1112 lr unconfirmed among 1111 1112\n",
         [](SensorNotes& a) { return a.carries(1111); },
         [](SensorNotes& b) { b.keep(1112, {Cell::lrSlope, State::unconfirmed, {}, {1111, 1112}}); },
         "Kavren sensor notes 1\n1111 lr unconfirmed\n1112 lr unconfirmed among 1111 1112\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeText(file(dir), c.before);
        SensorNotes a(dir.path()), b(dir.path());
        ASSERT_TRUE(a.load()) << c.name;
        makeReadOnly(file(dir), true);
        std::string error;
        EXPECT_FALSE(c.aChanges(a)) << c.name;
        EXPECT_EQ(fileText(file(dir)), withoutMarks(c.before)) << c.name;
        makeReadOnly(file(dir), false);
        ASSERT_TRUE(b.load()) << c.name;
        c.bChanges(b);
        // A's next reading writes what it held.
        ASSERT_TRUE(a.load()) << c.name;
        EXPECT_EQ(fileText(file(dir)), c.after) << c.name;
        ASSERT_TRUE(b.load()) << c.name;
        EXPECT_EQ(a.of(1111), b.of(1111)) << c.name;
        EXPECT_EQ(a.of(1112), b.of(1112)) << c.name;
    }
}

// Until a change is on disk, a note it clears still counts in this copy
// where the file holds it: this copy holds the unit back as every other
// copy does. A note it keeps counts at once.
TEST(SensorNotes, ANoteClearedButNotYetWrittenStillCountsWhereTheFileHoldsIt)
{
    TempDir dir;
    const auto file = dir.path() / SensorNotes::kFileName;
    writeText(file, "Kavren sensor notes 1\n1111 lr unconfirmed\n");
    SensorNotes notes(dir.path());
    ASSERT_TRUE(notes.load());
    makeReadOnly(file, true);
    EXPECT_FALSE(notes.clear(1111, Cell::lrSlope));
    EXPECT_FALSE(notes.keep(2222, {Cell::apSlope, State::unconfirmed, {}}));
    EXPECT_TRUE(notes.has(1111, Cell::lrSlope));
    EXPECT_TRUE(notes.has(2222, Cell::apSlope));
    ASSERT_TRUE(notes.load());
    EXPECT_TRUE(notes.has(1111, Cell::lrSlope));
    makeReadOnly(file, false);
    ASSERT_TRUE(notes.load());
    EXPECT_FALSE(notes.has(1111, Cell::lrSlope));
    EXPECT_EQ(fileText(file), "Kavren sensor notes 1\n2222 ap unconfirmed\n");
}

// Changes made in a batch are written together, in one change of the file.
TEST(SensorNotes, ABatchIsWrittenInOneStep)
{
    TempDir dir;
    const auto file = dir.path() / SensorNotes::kFileName;
    SensorNotes notes(dir.path());
    {
        SensorNotes::Batch batch(notes);
        notes.keep(1111, {Cell::lrSlope, State::unconfirmed, {}});
        notes.keep(1111, {Cell::apSlope, State::unconfirmed, {}});
        notes.clear(1111, Cell::lrSlope);
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing before the batch is written";
        EXPECT_TRUE(batch.write());
        EXPECT_EQ(fileText(file), "Kavren sensor notes 1\n1111 ap unconfirmed\n");
    }
    {
        SensorNotes::Batch batch(notes);
        notes.clear(1111, Cell::apSlope);
    }
    EXPECT_EQ(fileText(file), "Kavren sensor notes 1\n") << "written as the batch goes";
}

// A lock file that is a link leading nowhere is refused by name: no file is
// made where it leads, outside the folder, and no note can be kept.
TEST(SensorNotes, ALockFileThatIsADanglingLinkMakesNoFileWhereItLeads)
{
    TempDir dir, elsewhere;
    const auto target = elsewhere.path() / "made by the lock";
    std::filesystem::create_symlink(target, dir.path() / "Kavren Sensor Notes.lock");
    SensorNotes notes(dir.path());
    std::string error;
    EXPECT_FALSE(notes.keep(1234, {Cell::lrSlope, State::unconfirmed, {}}, &error));
    EXPECT_FALSE(notes.noteWriting(1234, {Cell::apSlope}, {}, nullptr));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / SensorNotes::kFileName));
    EXPECT_NE(error.find("its lock file \"Kavren Sensor Notes.lock\" cannot be used: it is a link"), std::string::npos)
        << error;
    EXPECT_NE(notes.keepProblem().find("Move away what stands at " +
                                       (dir.path() / "Kavren Sensor Notes.lock").string()),
              std::string::npos)
        << notes.keepProblem();
}

// The notes file removed or moved away under a running copy (by hand, to
// "clear" a unit held back): the notes this copy read stand again at its next
// load and are written back, so a cell in doubt is never taken for whole.
// Kavren never removes the file itself: a cleared note leaves it in place.
TEST(SensorNotes, NotesReadBeforeTheFileWasRemovedOrMovedAwayStand)
{
    for (const bool moved : {false, true}) {
        TempDir dir;
        const std::filesystem::path file = dir.path() / SensorNotes::kFileName;
        SensorNotes a(dir.path());
        ASSERT_TRUE(a.load());
        ASSERT_TRUE(a.keep(3333, {Cell::lrSlope, State::unconfirmed, {}}));
        ASSERT_TRUE(a.keep(4444, {Cell::apSlope, State::unconfirmed, {}}));
        ASSERT_TRUE(a.clear(4444, Cell::apSlope));
        if (moved)
            std::filesystem::rename(file, dir.path() / "kept elsewhere");
        else
            std::filesystem::remove(file);
        ASSERT_TRUE(a.load());
        EXPECT_TRUE(a.has(3333, Cell::lrSlope)) << moved;
        EXPECT_FALSE(a.has(4444, Cell::apSlope)) << moved;
        EXPECT_EQ(fileText(file), "Kavren sensor notes 1\n3333 lr unconfirmed\n") << moved;
        // Another copy started now sees it too; written whole, it goes.
        SensorNotes b(dir.path());
        ASSERT_TRUE(b.load());
        EXPECT_TRUE(b.has(3333, Cell::lrSlope)) << moved;
        ASSERT_TRUE(b.clear(3333, Cell::lrSlope));
        ASSERT_TRUE(a.load());
        EXPECT_FALSE(a.has(3333, Cell::lrSlope)) << moved;
        EXPECT_TRUE(std::filesystem::exists(file)) << moved;
    }
}
