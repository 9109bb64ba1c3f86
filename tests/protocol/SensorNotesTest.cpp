// The notes of the sensor units' cells in doubt: what is kept and cleared,
// that they outlive the application (a second SensorNotes on the same
// folder reads them), the file's form, and a damaged file refused with why,
// set aside, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "protocol/SensorNotes.h"
#include "shell/AtomicFile.h"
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
    writeText(file, "Kavren sensor notes 1\n1234 lr partly\n1234 lr partly\n");
    SensorNotes notes(dir.path());
    std::string problem;
    EXPECT_FALSE(notes.load(&problem));
    EXPECT_EQ(problem, "Kavren's notes of the sensor units' cells to write again (" + file.string() +
                           ") are damaged: line 3 names a cell a second time. They were not used, and were set "
                           "aside as " + file.string() + ".damaged. Read the sensor unit's properties and write "
                           "again any calibration value in doubt before the unit is used.");
    EXPECT_TRUE(notes.of(1234).empty());
    // Its bytes are kept for a person to look at; the next note starts a new file.
    EXPECT_EQ(fileText(dir.path() / (std::string(SensorNotes::kFileName) + ".damaged")),
              "Kavren sensor notes 1\n1234 lr partly\n1234 lr partly\n");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(notes.keep(1234, {Cell::axSlope, State::unconfirmed, {}}));
    EXPECT_TRUE(notes.load()) << "said once";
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
