#include "batch/BatchReview.h"

#include <algorithm>
#include <utility>

#include "batch/BatchNotes.h"
#include "batch/BatchRun.h"
#include "files/RecordCodec.h"
#include "files/RecordFiles.h"
#include "record/cData.h"
#include "shell/AtomicFile.h"
#include "shell/FileAsRead.h"
#include "shell/Host.h"
#include "shell/Numbers.h"
#include "trialview/TrialOpening.h"

namespace fs = std::filesystem;

namespace Batch {

std::string reviewStatus(std::size_t k, std::size_t count, std::string_view displayName)
{
    return Globals::Str(static_cast<int64_t>(k)) + " of " + Globals::Str(static_cast<int64_t>(count)) + " :" +
           std::string(displayName);
}

std::string writeBackFailedMessage(const fs::path& file)
{
    return "Sorry, I was unable to save the file: " + TrialOpening::displayName(file) + " in the folder " +
           file.parent_path().string() + ". " + whyNotWritable(file) +
           " It keeps what it held before, and your changes are still in the trial's window.";
}

std::string recordsNotWritableMessage(const fs::path& file)
{
    return "The records in the folder " + file.parent_path().string() + " cannot be written. " +
           whyNotWritable(file) +
           " The records you review there are left as they are; a trial you change can be saved elsewhere.";
}

std::string recordNotWritableMessage(const fs::path& file)
{
    return "The record " + TrialOpening::displayName(file) + " in the folder " + file.parent_path().string() +
           " cannot be written. " + whyNotWritable(file) +
           " It is left as it is; if you change its trial, it can be saved elsewhere.";
}

Review::Review(std::vector<fs::path> files) : files_(std::move(files)) {}

Review::Action Review::moveTo(std::size_t k)
{
    Action a;
    a.writeBack = current_;
    current_ = k;
    a.status = reviewStatus(k, files_.size(), TrialOpening::displayName(file(k)));
    a.load = k;
    return a;
}

Review::Action Review::reviewPressed()
{
    Action a;
    if (reviewing_) {
        reviewing_ = false;
        a.writeBack = current_;
        a.status = kReviewEndStatus;
        return a;
    }
    if (files_.empty()) {
        a.message = kNothingToReviewMessage;
        return a;
    }
    reviewing_ = true;
    current_ = 1;
    notWritableSaid_ = false;
    recordsSaid_.clear();
    // A trial window a review left open is closed; it was written back when
    // its review moved on or ended, or was left by closing the batch window.
    a.closeUnwritten = true;
    a.status = reviewStatus(1, files_.size(), TrialOpening::displayName(file(1)));
    a.load = 1;
    return a;
}

std::string Review::leftAsItIs(const fs::path& file)
{
    if (folderCannotBeWritten(file)) {
        if (notWritableSaid_)
            return {};
        notWritableSaid_ = true;
        return recordsNotWritableMessage(file);
    }
    // One record of a folder that can be written: the folder's sentence
    // would be untrue of the others, which are written when changed.
    if (std::find(recordsSaid_.begin(), recordsSaid_.end(), file) != recordsSaid_.end())
        return {};
    recordsSaid_.push_back(file);
    return recordNotWritableMessage(file);
}

Review::Action Review::previousPressed()
{
    if (!reviewing_ || current_ <= 1) {
        Action a;
        a.beep = true;
        return a;
    }
    return moveTo(current_ - 1);
}

Review::Action Review::nextPressed()
{
    if (!reviewing_ || current_ >= files_.size()) {
        Action a;
        a.beep = true;
        return a;
    }
    return moveTo(current_ + 1);
}

Reviewed loadForReview(cData& rec, const fs::path& file, fs::path& lastDir)
{
    Reviewed r;
    r.file = file;
    const ReadFailure failure =
        TrialOpening::readRecordFileQuietly(rec, file, TrialOpening::Opener::openBinary, lastDir);
    r.read = failure.reason == ReadFailure::Reason::none;
    if (r.read) {
        TrialOpening::takeStepCounts(rec);
        r.onFile = rec.onDisk.bytes;
    } else
        r.message = unreadableFileMessage(file, failure);
    return r;
}

WriteBackVerdict writeBackVerdict(std::string_view loaded, const FileContents& now, bool changed)
{
    const SinceRead since = sinceRead(loaded, now);
    if (since == SinceRead::same)
        return {Verdict::writeBack, since};
    return {changed ? Verdict::ask : Verdict::leaveAsItIs, since};
}

std::string changedSinceOpenedQuestion(const fs::path& file, SinceRead since)
{
    return sinceReadSentence(file, since, "opened for review") +
           "\n\nYour changes to its trial are not saved yet. Save Elsewhere... leaves the file as it is and "
           "saves the trial in another file; " +
           replaceDoes(since) + "; Cancel writes nothing and stays on this record.";
}

WriteBack writeBack(cData& rec, Reviewed& reviewed, FileShared& shared, bool changed, const AskOverChanged& ask)
{
    if (!reviewed.read || reviewed.file.empty())
        return WriteBack::notRead;
    if (reviewed.settled)
        return WriteBack::settled;
    // A record only looked at is not written again over the same bytes: the
    // file keeps its time, and nothing is said where it cannot be written.
    int64_t rows = 0;
    if (const auto bytes = RecordCodec::encodeBinary5(rec, rows); bytes && *bytes == reviewed.onFile) {
        reviewed.settled = true;
        reviewed.unwritable = false;
        return WriteBack::unchanged;
    }
    // What the file must hold for the write to go ahead: what was loaded,
    // unless the user chose to replace what it holds now.
    Expected expected = Expected::holding(reviewed.onFile);
    bool replacing = false;
    for (;;) {
        if (!replacing) {
            const WriteBackVerdict v =
                writeBackVerdict(reviewed.onFile, readWholeFile(reviewed.file, RecordFiles::kMaxFileBytes), changed);
            if (v.verdict == Verdict::leaveAsItIs) {
                // Nothing of the user's is lost, and what another hand wrote stays.
                reviewed.settled = true;
                return WriteBack::keptTheirs;
            }
            if (v.verdict == Verdict::ask) {
                switch (ask ? ask(changedSinceOpenedQuestion(reviewed.file, v.since)) : OverReadAnswer::cancel) {
                case OverReadAnswer::cancel:
                    return WriteBack::cancelled;
                case OverReadAnswer::saveElsewhere:
                    return WriteBack::saveElsewhere;
                case OverReadAnswer::replace:
                    expected = Expected::now(reviewed.file);
                    replacing = true;
                    break;
                }
            }
        }
        // Bringing an unchanged record up to version 5 is not worth a word
        // where the file cannot be written: nothing of the user's is lost.
        if (!changed && !canReplace(reviewed.file)) {
            reviewed.unwritable = true;
            return WriteBack::leftAsItIs;
        }
        OverRead over{expected, SinceRead::same};
        std::string why;
        if (SaveBinary5(rec, reviewed.file, shared, &why, over))
            break;
        if (over.found != SinceRead::same) {
            // Changed again between the look and the write: looked at anew.
            expected = Expected::holding(reviewed.onFile);
            replacing = false;
            continue;
        }
        reviewed.unwritable = true;
        if (!changed)
            return WriteBack::leftAsItIs;
        // Answered before anything else is asked: the trial window's question
        // as it closes comes after it, and the message is still true then.
        rec.context().host.modalalert(1, writeBackFailedMessage(reviewed.file));
        return WriteBack::failed;
    }
    reviewed.settled = true;
    reviewed.unwritable = false;
    return WriteBack::written;
}

TrialChanges::Answer closingAnswer(const std::function<TrialChanges::Answer()>& ask, cData& rec,
                                   Reviewed& reviewed, FileShared& shared, const AskOverChanged& askOverChanged)
{
    using Answer = TrialChanges::Answer;
    if (reviewed.settled)
        return Answer::discard;
    switch (ask()) {
    case Answer::save:
        // A file already found unwritable is not tried again: the window's
        // own Save asks where the trial goes instead.
        if (reviewed.unwritable)
            return Answer::save;
        switch (writeBack(rec, reviewed, shared, true, askOverChanged)) {
        case WriteBack::written:
        case WriteBack::unchanged:
        case WriteBack::settled:
            return Answer::discard;
        case WriteBack::cancelled:
            return Answer::cancel;
        default:
            return Answer::save;
        }
    case Answer::discard:
        reviewed.settled = true;
        return Answer::discard;
    case Answer::cancel:
        break;
    }
    return Answer::cancel;
}

} // namespace Batch
