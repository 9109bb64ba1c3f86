#pragma once
// The batch analysis run: every listed record read in turn, its step
// statistics computed and its rows added to the table.
//
// The run goes one record at a time, so that a window can show how far it is
// (done() of total()) between records, and can cancel it. The table is
// written under a temporary name in the chosen folder and put in place only
// when every record has been handled: until then, after a failure and after
// cancel(), a file of the chosen name keeps what it held.
//
//   Batch::Run run(files, table, context, today);
//   if (!run.start()) { messageBox(run.message()); return; }   // the table could not be created (its name,
//                                                               // folder and why), or would replace a record
//   while (run.running()) { run.step(); ... show run.done() of run.total() ... }
//   run.state() == Run::State::finished: alert 4 run.message() (complete, the counts, where the table is),
//                                        and the records skipped() named together, each with why
//   run.state() == Run::State::failed:   alert 1 run.message() (the table could not be written)
//
// The run needs no trial window: each working record is its own and goes
// when its rows are written, so a run never takes the place of the trial
// window a review in another batch window is showing.
//
// A record that cannot be read (not a binary record, of a version no reader
// knows, damaged or truncated) is skipped and the run goes on: nothing is said
// while the run goes, so nothing stands between the user and Cancel; the run
// keeps the skipped records with why, to be named together at its end. A
// table that cannot be written stops the run; it never ends in the
// completion message.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "batch/BatchNotes.h"
#include "batch/BatchTable.h"
#include "files/RecordFiles.h"
#include "record/cData.h"
#include "shell/AtomicFile.h"
#include "shell/Host.h"
#include "shell/MacDate.h"

namespace Batch {

inline constexpr const char* kCompleteMessage = "Batch processing is complete.";

// Why a record could not be read, as a clinician reads it ("it was saved by
// a newer version of Kavren."): the reader's own words are for developers.
std::string unreadableReason(const ReadFailure& failure);
// The one message about a listed file whose record cannot be read, when the
// review comes to it: the file's name, why, and that the batch goes on. It is
// a warning (kUnreadableLevel), shown modally.
std::string unreadableFileMessage(const std::filesystem::path& file, const ReadFailure& failure);
inline constexpr int kUnreadableLevel = 1;
// What a table that could not be created says: its name, its folder and why.
std::string tableCreateErrorMessage(const std::filesystem::path& table);
// What a table that could not be written says.
std::string tableWriteErrorMessage(const std::string& displayName);
// What goes before the records a finished run skipped (leftOutLines).
std::string skippedHeading(std::size_t count);
// That list window's title (leftOutTitle), for a run over `folder`.
std::string skippedTitle(const std::filesystem::path& folder);

// What a table chosen in the place of one of the listed records says.
std::string tableOverRecordMessage(const std::string& displayName);

// The status line while a run goes: "12 of 300 records done."
std::string runStatus(std::size_t done, std::size_t total);
// The status line after a run was cancelled.
inline constexpr const char* kCancelledStatus = "Batch processing cancelled: no table was saved.";

// The date texts the run uses unless told otherwise.
const TableDates& defaultTableDates();

class Run {
public:
    enum class State {
        ready,     // not started
        running,   // records remain
        finished,  // the table is in place
        failed,    // the table could not be created or written: message() says so
        cancelled, // stopped by cancel(); nothing was put in place
    };

    struct Step {
        enum class Kind { none, read, skipped };
        Kind kind = Kind::none;
        std::filesystem::path file;
        std::size_t rows = 0; // rows added for a record read
        // A skipped record: why, as the reader found it.
        ReadFailure::Reason reason = ReadFailure::Reason::none;
    };

    // `context` is what the working record of each file is made on (the
    // application's shared objects); the records are read quietly and what
    // could not be read comes back with the steps. `today` is the date of
    // header line 2.
    Run(std::vector<std::filesystem::path> files, std::filesystem::path table, RecordContext context,
        const Globals::DateTime& today, const TableDates& dates = defaultTableDates());
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Creates the table (under its temporary name) with its three header lines.
    bool start();
    // Reads the next record and adds its rows; after the last, puts the table in place.
    Step step();
    // Runs every remaining step.
    void finish();
    // Stops the run; the file of the chosen name keeps what it held.
    void cancel();

    State state() const { return state_; }
    bool running() const { return state_ == State::running; }
    std::size_t total() const { return files_.size(); }
    std::size_t done() const { return next_; }
    std::size_t recordsRead() const { return read_; }
    std::size_t recordsSkipped() const { return skipped_.size(); }
    std::size_t rowsWritten() const { return rows_; }
    const std::filesystem::path& table() const { return table_; }
    // The records skipped so far, in list order, each with why (unreadableReason).
    const std::vector<LeftOut>& skipped() const { return skipped_; }

    // finished: kCompleteMessage, how many records were read and skipped,
    // and the table's name and folder; failed: what could not be created or
    // written; otherwise empty.
    std::string message() const;

private:
    void fail(std::string message);
    void finishIfDone();

    std::vector<std::filesystem::path> files_;
    std::filesystem::path table_;
    RecordContext context_;
    Globals::DateTime today_;
    const TableDates& dates_;
    AtomicFileWriter writer_;
    State state_ = State::ready;
    std::size_t next_ = 0;
    std::size_t read_ = 0, rows_ = 0;
    std::string failure_;
    std::string rowsText_; // reused between records
    std::vector<LeftOut> skipped_;
};

} // namespace Batch
