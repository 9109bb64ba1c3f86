#include "batch/BatchReview.h"

#include <utility>

#include "batch/BatchRun.h"
#include "files/RecordFiles.h"
#include "record/cData.h"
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

std::string writeBackFailedMessage(std::string_view displayName)
{
    return "Sorry, I was unable to save the file: " + std::string(displayName) +
           ". It keeps what it held before.";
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
    // A trial window a review left open is closed; it was written back when
    // its review moved on or ended, or was left by closing the batch window.
    a.closeUnwritten = true;
    a.status = reviewStatus(1, files_.size(), TrialOpening::displayName(file(1)));
    a.load = 1;
    return a;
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
    Reviewed r{file, false, {}};
    const ReadFailure failure =
        TrialOpening::readRecordFileQuietly(rec, file, TrialOpening::Opener::openBinary, lastDir);
    r.read = failure.reason == ReadFailure::Reason::none;
    if (r.read)
        TrialOpening::takeStepCounts(rec);
    else
        r.message = unreadableFileMessage(file, failure);
    return r;
}

WriteBack writeBack(cData& rec, Reviewed& reviewed, FileShared& shared)
{
    if (!reviewed.read || reviewed.file.empty())
        return WriteBack::notRead;
    if (reviewed.settled)
        return WriteBack::settled;
    if (!SaveBinary5(rec, reviewed.file, shared)) {
        rec.context().host.alert(1, writeBackFailedMessage(TrialOpening::displayName(reviewed.file)));
        return WriteBack::failed;
    }
    reviewed.settled = true;
    return WriteBack::written;
}

TrialChanges::Answer closingAnswer(const std::function<TrialChanges::Answer()>& ask, cData& rec,
                                   Reviewed& reviewed, FileShared& shared)
{
    using Answer = TrialChanges::Answer;
    if (reviewed.settled)
        return Answer::discard;
    switch (ask()) {
    case Answer::save:
        return writeBack(rec, reviewed, shared) == WriteBack::written ? Answer::discard : Answer::cancel;
    case Answer::discard:
        reviewed.settled = true;
        return Answer::discard;
    case Answer::cancel:
        break;
    }
    return Answer::cancel;
}

} // namespace Batch
