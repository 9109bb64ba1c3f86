#pragma once
// What Kavren keeps, per sensor unit (by its serial number), of the cells of
// its memory that a write left in doubt: partly written (holding part of the
// old value and part of the new, or a byte that is neither), or not
// confirmed (the unit may have taken the value unseen, or took it without
// what had to follow it). A unit used with such a cell reports wrong
// moments, and the doubt outlives the connection and the application: the
// notes are kept on disk, in the application's own folder, until a write of
// that cell is read back whole. At each connection while a note stands for
// the unit, the sensor lamp says the calibration needs attention and one
// message names the cells to write again.
//
// The file is text, written whole to a temporary name and renamed into
// place. Its first line is "Kavren sensor notes 1"; then one line per
// noted cell: the serial number, the cell, its state and the bytes it was
// last read to hold (hexadecimal, possibly none), separated by blanks:
//
//   Kavren sensor notes 1
//   1234 lr partly 2E303035303030
//   1234 tc unconfirmed
//
// A file that does not read so is refused whole, with why; it is set aside
// (renamed with ".damaged" after its name) so that its bytes are kept for a
// person to look at, and the notes start empty.
//
//   SensorNotes notes(prefsFolder);
//   notes.load(&problem);
//   notes.keep(1234, {SensorNotes::Cell::lrSlope, SensorNotes::State::partlyWritten, ".005000"});
//   notes.of(1234);   // what the next connection reports

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/cSensor.h"

class SensorNotes {
public:
    // The cells a note can name: the identity, the calibration texts, the
    // temperature coefficient and the reference temperature.
    enum class Cell { serial, model, revision, calibration, lrSlope, apSlope, axSlope, skew, tCoeff, reference };
    enum class State {
        partlyWritten, // read back holding neither the old value nor the new
        unconfirmed,   // may have been written unseen, or taken without what follows it
    };
    struct Note {
        Cell cell = Cell::lrSlope;
        State state = State::unconfirmed;
        std::string holds; // the bytes last read back, when partly written
        bool operator==(const Note&) const = default;
    };
    using Units = std::map<int64_t, std::vector<Note>>;

    static constexpr const char* kFileName = "Kavren Sensor Notes";

    // The notes kept in `folder`; an empty folder keeps them in memory only.
    explicit SensorNotes(std::filesystem::path folder);

    // Reads the file again; a missing file holds no notes. False when the
    // file is damaged: `problem` says so, naming the file and where the
    // damaged one was set aside, and the notes start empty.
    bool load(std::string* problem = nullptr);
    // The notes of one unit, in the order of the cells.
    std::vector<Note> of(int64_t serial) const;
    bool has(int64_t serial, Cell cell) const;
    // Keeps a note (in place of one of the same cell), or clears one; the
    // file is read first when it was not yet, so that no other unit's note
    // is lost, and written at once. False, with why in `error`, when it could
    // not be written (the notes in memory still changed).
    bool keep(int64_t serial, const Note& note, std::string* error = nullptr);
    bool clear(int64_t serial, Cell cell, std::string* error = nullptr);
    // A unit whose serial number was written: its notes go with it.
    bool moveUnit(int64_t from, int64_t to, std::string* error = nullptr);

    const std::filesystem::path& file() const { return file_; }

    // The file's text, and its reader: nothing, with why, for a text that is
    // not a notes file of this form.
    static std::string format(const Units& units);
    static std::optional<Units> parse(std::string_view text, std::string* why);

    // The calibration text at `address` in a model's layout; none for any other address.
    static std::optional<Cell> calibrationCell(const SensorMemory::CalLayout& layout, int64_t address);
    // A cell's name as the technician knows it ("LR Coefficient A").
    static std::string name(Cell cell);
    // One line of the message that names a cell to write again.
    static std::string describe(const Note& note);

private:
    bool save(std::string* error);
    // Reads the file once before the first change.
    void ensureLoaded(std::string* error);

    std::filesystem::path file_;
    Units units_;
    bool loaded_ = false;
};
