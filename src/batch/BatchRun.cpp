/*
 * Carries out the batch run and builds the texts that the run and the review show. A Run moves
 * through its states in one direction only. start() checks the table's name and writes the header
 * through the atomic writer. Each step() then reads one listed file into a fresh working record
 * and appends its rows, and finishIfDone() commits the table once next_ reaches the end of the
 * list. Any failure to create, append or commit goes through fail(), which abandons the temporary
 * file so the chosen name keeps what it held.
 */
#include "batch/BatchRun.h"

#include <cctype>
#include <system_error>
#include <utility>

#include "shell/Numbers.h"
#include "trialview/TrialOpening.h"

namespace fs = std::filesystem;

namespace Batch {

std::string unreadableReason(const ReadFailure& failure)
{
    const std::string why = TrialOpening::openingFailureReason(failure);
    return why.empty() ? "it is not a Kavren trial record." : why;
}

std::string unreadableFileMessage(const fs::path& file, const ReadFailure& failure)
{
    std::string why = unreadableReason(failure);
    // The reason is worded to follow a clause but here starts a sentence. unreadableReason falls
    // back to its own text when the opening reason is empty, so why[0] always exists.
    why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    return "Sorry, I am unable to read data from the file: " + TrialOpening::displayName(file) + ". " + why +
           "  I will try to continue with batch....";
}

std::string tableCreateErrorMessage(const fs::path& table)
{
    if (table.empty())
        return "Error creating file: no name was given for the table.";
    return "Error creating file: " + TrialOpening::displayName(table) + " in the folder " +
           table.parent_path().string() + ". " + whyNotWritable(table);
}

std::string tableWriteErrorMessage(const std::string& displayName)
{
    return "Error writing file: " + displayName + ". Batch processing stopped, and the table was not saved.";
}

std::string skippedHeading(std::size_t count)
{
    return count == 1 ? "1 record is not in the table, because it could not be read:"
                      : Globals::Str(static_cast<int64_t>(count)) +
                            " records are not in the table, because they could not be read:";
}

std::string skippedTitle(const fs::path& folder) { return leftOutTitle("Records Not in the Table", folder); }

std::string tableOverRecordMessage(const std::string& displayName)
{
    return "The table cannot take the place of the record " + displayName + " of this batch. Choose another name.";
}

std::string runStatus(std::size_t done, std::size_t total)
{
    return Globals::Str(static_cast<int64_t>(done)) + " of " + Globals::Str(static_cast<int64_t>(total)) +
           " records done.";
}

const TableDates& defaultTableDates()
{
    static const TableDates dates;
    return dates;
}

Run::Run(std::vector<fs::path> files, fs::path table, RecordContext context, const Globals::DateTime& today,
         const TableDates& dates)
    : files_(std::move(files)),
      table_(std::move(table)),
      // The working records are no live record: no window hears of them.
      context_{context.sensor, context.master, context.prefs, context.datamode, context.host,
               context.clock,  context.zeroSource, nullptr},
      today_(today),
      dates_(dates),
      writer_(table_)
{
}

void Run::fail(std::string message)
{
    writer_.abandon();
    failure_ = std::move(message);
    state_ = State::failed;
}

bool Run::start()
{
    // Only a ready run starts. A later call just reports whether the run is still going: true
    // while running, false once it has finished, failed or been cancelled.
    if (state_ != State::ready)
        return state_ == State::running;
    // A table saved over one of the listed records would put the table in
    // that record's place once the run ends.
    std::error_code ec;
    // equivalent() needs both paths to exist, so the check runs only when the table's file already
    // exists. A listed file that cannot be compared sets ec and counts as a different file.
    if (!table_.empty() && fs::exists(table_, ec)) {
        for (const fs::path& file : files_) {
            if (fs::equivalent(table_, file, ec)) {
                fail(tableOverRecordMessage(TrialOpening::displayName(file)));
                return false;
            }
        }
    }
    // An empty name, a temporary file that cannot be opened and a header that cannot be written
    // all give the same create error.
    if (table_.empty() || !writer_.open() || !writer_.append(tableHeader(today_, dates_))) {
        fail(tableCreateErrorMessage(table_));
        return false;
    }
    state_ = State::running;
    // With no files listed, the table is committed at once, holding only its three header lines.
    finishIfDone();
    return state_ != State::failed;
}

void Run::finishIfDone()
{
    if (state_ != State::running || next_ < files_.size())
        return;
    if (!writer_.commit()) {
        fail(tableWriteErrorMessage(TrialOpening::displayName(table_)));
        return;
    }
    state_ = State::finished;
}

Run::Step Run::step()
{
    Step out;
    if (state_ != State::running)
        return out;
    const fs::path& file = files_[next_];
    out.file = file;
    const std::string name = TrialOpening::displayName(file);

    // A fresh record for every file, as a new trial window would have.
    auto rec = std::make_unique<cData>(context_);
    // rowsText_ holds only this record's rows. A skipped record, or one without statistics, leaves
    // it empty, and then nothing is appended.
    rowsText_.clear();
    const ReadFailure failure = readBinaryQuietly(*rec, file);
    if (failure.reason == ReadFailure::Reason::none) {
        rec->CalcStepStats();
        out.kind = Step::Kind::read;
        out.rows = appendRows(rowsText_, name, *rec, dates_);
        ++read_;
    } else {
        out.kind = Step::Kind::skipped;
        out.reason = failure.reason;
        skipped_.push_back({file, unreadableReason(failure)});
    }
    // next_ moves on before the append, so done() counts the file even when writing its rows
    // fails; rows_ grows only for rows the writer accepted.
    ++next_;
    if (!rowsText_.empty() && !writer_.append(rowsText_)) {
        fail(tableWriteErrorMessage(TrialOpening::displayName(table_)));
        return out;
    }
    rows_ += out.rows;
    finishIfDone();
    return out;
}

void Run::finish()
{
    // Each step advances next_ or fails the run, and the last step commits, so this loop ends.
    while (running())
        step();
}

void Run::cancel()
{
    // A finished table is already in place and a failed one already abandoned, so those states
    // stay as they are.
    if (state_ != State::ready && state_ != State::running)
        return;
    writer_.abandon();
    state_ = State::cancelled;
}

std::string Run::message() const
{
    switch (state_) {
    case State::finished:
        return std::string(kCompleteMessage) + "\nFiles read: " + Globals::Str(static_cast<int64_t>(read_)) +
               ". Files skipped: " + Globals::Str(static_cast<int64_t>(skipped_.size())) + ".\nThe table is saved as " +
               TrialOpening::displayName(table_) + " in the folder " + table_.parent_path().string() + ".";
    case State::failed:
        return failure_;
    case State::ready:
    case State::running:
    case State::cancelled:
        break;
    }
    return {};
}

} // namespace Batch
