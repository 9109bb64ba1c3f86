#pragma once
// Reviewing the listed records one at a time in a trial window, each written
// back as a binary record of version 5 when the user moves on.
//
// Review is the state of one batch window's review: what each of its three
// buttons does, in the order the window carries it out. Each batch window
// keeps its own Review and its own trial window under review, so two batch
// windows never write each other's records.
//
// The write-back keeps the user's files safe:
//   - a record is written back only into the file it was read from, and only
//     when it was read from it: a file whose read failed (a newer version, a
//     damaged file) is left exactly as it is;
//   - the file is replaced in one step, so a failed write leaves it as it
//     was, and the failure is said.
// A record read is written back when the user leaves it only where the file
// would then hold something else: the user's changes, or an older version
// brought up to version 5. A record only looked at in a file that already
// holds it as it would be written is not written at all: the file keeps its
// bytes and its time. A record the user did not change is left as it is
// where it cannot be written, and the review says so once: of the folder
// when the folder itself cannot be written (a read-only folder or disk),
// else of that record, by its name.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/AtomicFile.h"
#include "shell/FileAsRead.h"
#include "trialview/TrialChanges.h"

class cData;
struct FileShared;

namespace Batch {

inline constexpr const char* kReviewCaption = "Review Files...";
inline constexpr const char* kProceedCaption = "Proceed";
inline constexpr const char* kReviewEndStatus = "Ready to review or analyse...";
inline constexpr const char* kNothingToReviewMessage = "No Kavren files to review.";

// "3 of 12 :name": the file under review, as the status line shows it.
std::string reviewStatus(std::size_t k, std::size_t count, std::string_view displayName);
// What the review says when a changed record could not be written back: the
// file, why (whyNotWritable), and that the changes stay in its window.
std::string writeBackFailedMessage(const std::filesystem::path& file);
// What the review says, once, when the folder of the records it leaves
// cannot be written.
std::string recordsNotWritableMessage(const std::filesystem::path& file);
// What the review says, once, when one record it leaves cannot be written in
// a folder that can be: that record, its folder and why.
std::string recordNotWritableMessage(const std::filesystem::path& file);

class Review {
public:
    // What a button asks of the window, in this order: beep; write back the
    // record under review into file `writeBack` (1-based) and close its trial
    // window; or close that window without writing (`closeUnwritten`); show
    // `message` in a plain box; show `status`; load file `load` (1-based) into
    // a new trial window. Then the buttons, caption and progress bar follow
    // the Review's state.
    struct Action {
        bool beep = false;
        std::optional<std::size_t> writeBack;
        bool closeUnwritten = false;
        std::string message;
        std::optional<std::string> status;
        std::optional<std::size_t> load;
    };

    explicit Review(std::vector<std::filesystem::path> files);

    // The review button: starts a review at file 1, or ("Proceed") ends it.
    // With no file listed there is nothing to review: it says so and stays.
    Action reviewPressed();
    Action previousPressed();
    Action nextPressed();

    // Where the review stands, to go back to when the user chose to stay on
    // the record a button would have left.
    struct Position {
        bool reviewing = false;
        std::size_t current = 0;
    };
    Position position() const { return {reviewing_, current_}; }
    void restore(const Position& p)
    {
        reviewing_ = p.reviewing;
        current_ = p.current;
    }

    bool reviewing() const { return reviewing_; }
    // 1-based; 0 before the first review, its last value after one.
    std::size_t current() const { return current_; }
    std::size_t count() const { return files_.size(); }
    const std::filesystem::path& file(std::size_t k) const { return files_.at(k - 1); }

    const char* reviewCaption() const { return reviewing_ ? kProceedCaption : kReviewCaption; }
    bool previousNextEnabled() const { return reviewing_; }
    // What the review says of a record it leaves as it is because it cannot
    // be written: of its folder (recordsNotWritableMessage) when the folder
    // cannot be written, the first time in this review; else of the record
    // itself (recordNotWritableMessage), the first time for that record.
    // Empty when it was said already.
    std::string leftAsItIs(const std::filesystem::path& file);
    bool exportEnabled() const { return !reviewing_; }
    // The progress bar: the count and the file under review while reviewing,
    // 0 and 0 once a review has ended (the window shows an empty bar).
    std::size_t progressMaximum() const { return reviewing_ ? files_.size() : 0; }
    std::size_t progressValue() const { return reviewing_ ? current_ : 0; }

private:
    Action moveTo(std::size_t k);

    std::vector<std::filesystem::path> files_;
    bool reviewing_ = false;
    std::size_t current_ = 0;
    bool notWritableSaid_ = false;
    std::vector<std::filesystem::path> recordsSaid_;
};

// The file under review, and whether its record was read from it.
struct Reviewed {
    std::filesystem::path file;
    bool read = false;
    // A file not read: the one message that names it and says why
    // (unreadableFileMessage), for the window to show as a warning.
    std::string message;
    // The record's file is settled: it was written back or held the record
    // already, or the user saved or discarded the trial as its window closed. Nothing more is written into
    // it, and closing its window asks nothing.
    bool settled = false;
    // A write-back found the file cannot be written: Save in its window's
    // question asks for another place.
    bool unwritable = false;
    // What the file held when its record was read.
    std::string onFile;
};

// The load of a file into a new trial window's record: the record's file, its
// name and the last-used folder are set first, then the reader runs quietly;
// a record read gets its step counts.
Reviewed loadForReview(cData& rec, const std::filesystem::path& file, std::filesystem::path& lastDir);

// What a write-back does with the file under review, from what the record
// was loaded from, what the file holds now (or that it is gone) and whether
// the record was changed in its window. While the file holds just what was
// loaded, the record is written back. Once it holds anything else (another
// copy or program saved over it or replaced it, it was moved or removed, it
// can no longer be read), nothing is written unasked: a record only looked
// at is left as it is, and a changed one asks the user.
enum class Verdict { writeBack, leaveAsItIs, ask };
struct WriteBackVerdict {
    Verdict verdict = Verdict::writeBack;
    SinceRead since = SinceRead::same;
};
WriteBackVerdict writeBackVerdict(std::string_view loaded, const FileContents& now, bool changed);

// The question a changed record asks when its file changed since it was
// opened: the record, its folder, what became of the file, and what each
// answer does (Save Elsewhere..., Replace, Cancel).
std::string changedSinceOpenedQuestion(const std::filesystem::path& file, SinceRead since);
// The question's answer (OverReadAnswer::cancel where no one can answer).
using AskOverChanged = std::function<OverReadAnswer(const std::string& question)>;

enum class WriteBack {
    written,
    unchanged, // the file holds the record as it would be written: nothing written
    notRead,   // the file's record was never read: the file is left as it is
    settled,   // the file was written or the trial discarded already: left as it is
    leftAsItIs, // unchanged, and the file cannot be written: left as it is, nothing said
    failed,    // the changed record could not be written; the file keeps what it held
    keptTheirs, // only looked at, and the file changed since it was loaded: left as it is
    saveElsewhere, // changed, the file changed since: the user chose another file
    cancelled,  // changed, the file changed since: the user chose to write nothing now
};
// Writes the record under review back into its file as a binary record of
// version 5, once: a record written is settled. Nothing is written where the
// file holds just what would be written (a version-5 record only looked at):
// the file keeps its bytes and its time, and the record is settled as it
// stands (unchanged). A record the user did not change (`changed` false) is
// written only where the file can be written, and a failure to write it
// loses nothing and says nothing (leftAsItIs). A changed record that cannot
// be written is said through the record's host (level 1), naming the file
// and why, in a message the user answers before anything else comes (the
// question of the trial window as it closes); a later write-back tries again.
// The file is read again before it is written (writeBackVerdict), and once
// more right before the new file takes its place: a record only looked at
// whose file changed is left as it is, settled, with nothing said
// (keptTheirs); a changed one asks `ask` (changedSinceOpenedQuestion):
// Replace writes over what the file holds then (or puts it back where it
// was moved away), Save Elsewhere and Cancel write nothing and are answered
// for the window to carry out.
WriteBack writeBack(cData& rec, Reviewed& reviewed, FileShared& shared, bool changed,
                    const AskOverChanged& ask = {});

// What the trial window under review answers as it closes with an edited
// trial; `ask` puts the question (Save, Discard, Cancel) to the user.
//   - Settled (written back as the review moved on): nothing is asked, the
//     window closes.
//   - Save means the trial's own file: the record is written back into the
//     file it was read from, once, and the window closes with nothing left
//     to save (discard); no save dialog follows. Where that file cannot be
//     written (a write-back failed, and said so), Save is the window's own
//     (save), whose dialog asks for another place: the same file is never
//     offered again.
//   - Discard: the window closes and the review writes nothing into the file.
//   - Cancel: the window stays.
// Where the file changed since the record was loaded, Save asks
// `askOverChanged` first: Replace writes it, Save Elsewhere is the window's
// own Save (its dialog asks for another place), Cancel keeps the window.
TrialChanges::Answer closingAnswer(const std::function<TrialChanges::Answer()>& ask, cData& rec,
                                   Reviewed& reviewed, FileShared& shared,
                                   const AskOverChanged& askOverChanged = {});

} // namespace Batch
