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
// A note is kept before the write it guards: before the first byte of any
// write into a unit, the cells it writes are noted on disk as not confirmed
// (noteWriting), and only then is anything sent; the read-back settles each
// (cleared when whole, kept partly written or not confirmed when not, the
// note that stood before put back when the cell was left as it was). A copy
// of the application ended at any instant, or a link lost, so leaves the
// truth on disk. When the note cannot be kept, nothing is written.
//
// The file is text. Its first line is "Kavren sensor notes 1"; then one
// line per noted cell: the serial number, the cell, its state, the bytes it
// was last read to hold (hexadecimal, possibly none) and the note's mark
// ("mark" and sixteen hexadecimal digits, none in files of earlier
// versions), separated by blanks. A note kept under every serial number a
// unit may carry after (or during) a serial write it did not confirm is a
// copy: its line ends with "among" and those serial numbers, and once a
// connection reads which of them the unit carries, the copies under the
// others go.
//
//   Kavren sensor notes 1
//   300 serial unconfirmed mark 5D0C93A27E41B8F6 among 300 466
//   466 serial unconfirmed mark 5D0C93A27E41B8F6 among 300 466
//   1234 lr partly 2E303035303030 mark 0B7E22D4C9A15F30
//   1234 tc unconfirmed
//
// Every copy of the application on one folder shares the file. Each change
// takes the lock file beside it ("Kavren Sensor Notes.lock"), reads the file
// again, applies only its own change, writes the file to a temporary name
// renamed into place, and lets the lock go; a lock another copy holds is
// waited for a bounded time (once in a round of changes), then said. A
// change that could not be written stays with this copy until it ends: it
// is applied again over the file at every later reading and change, and
// written once it can be, but only where the file still holds the very
// notes it saw (each keeping of a note has a mark of its own): a note kept
// since by another copy is never removed or replaced by it, and a note it
// keeps stands where another copy's change left no note (in doubt, the note
// stays). Until it is written, a note this copy cleared still counts where
// the file holds it: the unit stays held back in this copy as in any other.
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
//   if (!notes.noteWriting(1234, {SensorNotes::Cell::lrSlope}, {}, &prior, &why)) return;  // nothing sent
//   ... the write, then its read-back ...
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
        // Which keeping of the note this is (sixteen hexadecimal digits):
        // keep gives each note it keeps without one a mark of its own, so
        // that a change held in memory knows the very note it saw from
        // another one of the same words. Empty in files of earlier versions.
        std::string mark = {};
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
    // Before the first byte of a write into the unit that carries `serial`:
    // its `cells` are noted as not confirmed, on disk, now. With `mayCarry`
    // (a write of the serial number: every serial number the unit may carry
    // until the write is settled), the unit's notes and these stand under
    // each of them, as copies. `prior` receives the notes of those cells
    // that stood before (what a write that left a cell as it was puts back).
    // False, with why in `error`, when they could not be written: then
    // nothing of them is kept, in memory either, and nothing may be written.
    bool noteWriting(int64_t serial, const std::vector<Cell>& cells, const std::vector<int64_t>& mayCarry,
                     std::vector<Note>* prior, std::string* error = nullptr);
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

    // The changes made while a batch lives are written together, in one
    // step under the lock, when it is written (or goes).
    class Batch {
    public:
        explicit Batch(SensorNotes& notes);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // False, with why in `error` (as keep's), when they could not be.
        bool write(std::string* error = nullptr);

    private:
        SensorNotes& notes_;
        std::size_t before_; // this copy's changes not yet written as it began
        bool open_ = true;
    };

    // Why the last change could not be written, naming the file or its lock
    // file and what would mend it ("/home/a/Kavren Sensor Notes: the file is
    // read-only. Kavren must be able to write it ..."); empty when it was.
    const std::string& problem() const { return problem_; }
    // Why no note could be kept now, as the last reading of the file found
    // it (its lock file unusable, the file or its folder not writable), in
    // the words of problem(); empty when one could.
    const std::string& keepProblem() const { return keepProblem_; }

    // The file's own, for the rounds of changes that belong together
    // (SharedFile::Round) and the indicator of a wait for another copy.
    SharedFile& sharedFile() { return shared_; }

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
    // One note a change altered the first time it was applied: the note of
    // that cell it saw, and the one it left (none: no note).
    struct Edit {
        int64_t serial;
        Cell cell;
        std::optional<Note> saw, left;
    };
    // A change of this copy's not yet written, and what it did when it was
    // first applied (over the file as it was read then): applied again, it
    // does only that, and only where the file still holds what it saw.
    struct Pending {
        Change change;
        bool now = false; // kept only if written at once (noteWriting)
        bool applied = false;
        std::vector<Edit> edits = {};
    };
    // Applies a change here and over the file.
    bool change(Change change, std::string* error, bool now = false);
    // What kept a change from the file: the lock file (something else in its
    // place, or another copy holding it), or the file itself.
    enum class Hindrance { lockInTheWay, lockHeld, file };
    Hindrance hindrance(bool lockHeld) const;
    // "<file>: <why>. <what would mend it>".
    std::string problemText(const std::string& why, Hindrance in) const;
    std::string newMark();
    // Under the lock: reads the file, sets a damaged one aside, applies what
    // this copy has not yet written and writes it. True when nothing of this
    // copy's is left unwritten. A change to be written at once that could
    // not be is dropped.
    bool sync(std::string* error);

    std::filesystem::path file_;
    SharedFile shared_;
    Units units_;
    // What the file held when this copy last read or wrote it: should the
    // file be removed or moved away under it, these notes stand again (a
    // cell in doubt stays so until it is written whole, whatever became of
    // the file). Kavren itself never removes the notes file.
    Units onDisk_;
    // This copy's changes not yet written, in order.
    std::vector<Pending> unwritten_;
    int batching_ = 0;
    std::string problem_;
    std::string keepProblem_;
    // Where the marks of the notes this copy keeps come from.
    uint64_t markState_ = 0;
    std::vector<Damaged> damage_;
    // What this copy found in the files it set aside (a link set aside may
    // lead elsewhere once moved).
    std::map<std::filesystem::path, std::vector<Refusal>> foundAside_;
};
