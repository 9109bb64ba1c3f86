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

#include "protocol/SensorNotes.h"
#include "shell/AtomicFile.h"
#include "support/FakeClock.h"
#include "support/TempDir.h"

namespace {

using Cell = SensorNotes::Cell;
using State = SensorNotes::State;

std::string fileText(const std::filesystem::path& file) { return readWholeFile(file).value_or("<none>"); }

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
    EXPECT_EQ(again.of(1234), (std::vector<SensorNotes::Note>{{Cell::lrSlope, State::partlyWritten, "0.06000"},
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
    EXPECT_EQ(notes.of(1234), (std::vector<SensorNotes::Note>{{Cell::lrSlope, State::partlyWritten, ""}}));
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
    EXPECT_EQ(SensorNotes::describe({Cell::reference, State::unconfirmed, {}}), "reference temperature: not confirmed");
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
