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
// The file is text. Its first line is "Kavren sensor notes 1"; then one
// line per noted cell: the serial number, the cell, its state and the bytes
// it was last read to hold (hexadecimal, possibly none), separated by
// blanks. A note kept under every serial number a unit may carry after a
// serial write it did not confirm is a copy: its line ends with "among" and
// those serial numbers, and once a connection reads which of them the unit
// carries, the copies under the others go.
//
//   Kavren sensor notes 1
//   300 serial unconfirmed among 300 466
//   466 serial unconfirmed among 300 466
//   1234 lr partly 2E303035303030
//   1234 tc unconfirmed
//
// Every copy of the application on one folder shares the file. Each change
// takes the lock file beside it ("Kavren Sensor Notes.lock"), reads the file
// again, applies only its own change, writes the file to a temporary name
// renamed into place, and lets the lock go; a lock another copy holds is
// waited for a bounded time, then said. A change that could not be written
// stays with this copy until it ends: it is applied again over the file at
// every later reading and change, and written once it can be.
//
// A damaged file costs only its damaged lines: every line that reads is
// kept. The file as it was is set aside beside it for a person to look at,
// under a name no other file has ("Kavren Sensor Notes.damaged", then
// ".damaged-2", ...), and the notes file keeps the lines that read; a notes
// file that cannot be read at all (not a regular file, a link that leads
// nowhere, one this account may not read) is moved aside whole. Until a
// person deletes or moves away each set-aside file, every connection says
// that notes may have been lost, naming the units the refused lines name,
// and such a unit is held back; every unit is, when a refused line (or a
// whole file) names none.
//
//   SensorNotes notes(prefsFolder, &clock);
//   notes.load(&problem);
//   notes.keep(1234, {SensorNotes::Cell::lrSlope, SensorNotes::State::partlyWritten, ".005000"});
//   notes.of(1234);   // what the next connection reports

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/cSensor.h"
#include "shell/SharedFile.h"

class Clock;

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
        // Empty for a unit's own note; for a copy kept under each serial
        // number a unit may carry after a serial write it did not confirm,
        // those serial numbers (ascending).
        std::vector<int64_t> among = {};
        bool operator==(const Note&) const = default;
    };
    using Units = std::map<int64_t, std::vector<Note>>;

    // A line of a notes file that was refused, and why ("line 3 names a cell
    // a second time"); the serial number it names, when one can be read.
    struct Refusal {
        std::string why;
        std::optional<int64_t> serial;
        bool operator==(const Refusal&) const = default;
    };
    // What a notes file's text holds: every note that reads, and every line refused.
    struct Reading {
        Units units;
        std::vector<Refusal> refused;
    };
    // A damaged notes file that stands: a set-aside one, or the notes file
    // itself when it could not be set aside (`notSetAside` says why).
    struct Damaged {
        std::filesystem::path file;
        std::vector<Refusal> refused;
        std::string notSetAside;
    };

    static constexpr const char* kFileName = "Kavren Sensor Notes";

    // The notes kept in `folder`; an empty folder keeps them in memory only.
    // `clock` paces the wait for a lock another copy holds; without one a
    // held lock is not waited for.
    explicit SensorNotes(std::filesystem::path folder, Clock* clock = nullptr);

    // Reads the file again (a missing file holds no notes), with what this
    // copy could not write over it. A damaged file is set aside as above.
    // False while any damaged file stands: `problem` then says so
    // (damageText).
    bool load(std::string* problem = nullptr);
    // The notes of one unit, in the order of the cells.
    std::vector<Note> of(int64_t serial) const;
    bool has(int64_t serial, Cell cell) const;
    // Keeps a note (in place of one of the same cell), or clears one. False,
    // with why in `error`, when it could not be written: the notes in memory
    // still changed, and the change stays with this copy.
    bool keep(int64_t serial, const Note& note, std::string* error = nullptr);
    bool clear(int64_t serial, Cell cell, std::string* error = nullptr);
    // A unit that carried `from` had its serial number written whole: its
    // notes go with it (copies of it under other serial numbers go).
    bool moveUnit(int64_t from, int64_t to, std::string* error = nullptr);
    // A unit that carried `from` had its serial number written unseen: its
    // notes stand, as copies, under each serial number it may carry now
    // (`serials`), and no longer under `from` unless it is one of them.
    bool spread(int64_t from, const std::vector<int64_t>& serials, std::string* error = nullptr);
    // A connection read the unit's serial number: copies kept under the
    // serial numbers it was not found to carry go, and its own become its own.
    bool carries(int64_t serial, std::string* error = nullptr);

    // The damaged notes files that stand, as the last reading or change found them.
    const std::vector<Damaged>& damage() const { return damage_; }
    // Whether a damaged file that stands may have held a note of the unit.
    bool concerns(int64_t serial) const;
    // What a connection says of the damaged files that stand; empty when none does.
    std::string damageText() const;

    const std::filesystem::path& file() const { return file_; }

    // The file's text, and its readers: every line that reads, and every one
    // refused; or, for `parse`, nothing (with the first refusal's why) unless
    // every line reads.
    static std::string format(const Units& units);
    static Reading read(std::string_view text);
    static std::optional<Units> parse(std::string_view text, std::string* why);

    // The calibration text at `address` in a model's layout; none for any other address.
    static std::optional<Cell> calibrationCell(const SensorMemory::CalLayout& layout, int64_t address);
    // A cell's name as the technician knows it ("LR Coefficient A").
    static std::string name(Cell cell);
    // One line of the message that names a cell to write again.
    static std::string describe(const Note& note);

private:
    using Change = std::function<void(Units&)>;
    // Applies a change here and over the file.
    bool change(Change change, std::string* error);
    // Under the lock: reads the file, sets a damaged one aside, applies what
    // this copy has not yet written and writes it. True when nothing of this
    // copy's is left unwritten.
    bool sync(std::string* error);

    std::filesystem::path file_;
    SharedFile shared_;
    Units units_;
    // This copy's changes not yet written, in order.
    std::vector<Change> unwritten_;
    std::vector<Damaged> damage_;
    // What this copy found in the files it set aside (a link set aside may
    // lead elsewhere once moved).
    std::map<std::filesystem::path, std::vector<Refusal>> foundAside_;
};
