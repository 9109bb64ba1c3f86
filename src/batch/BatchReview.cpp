#include "batch/BatchReview.h"

#include <utility>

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

std::string reviewUnreadableMessage(std::string_view displayName)
{
    return "Sorry, I am unable to read data from the file: " + std::string(displayName) +
           ".  I will try to continue with batch....";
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
    Reviewed r{file, false};
    r.read = TrialOpening::readRecordFile(rec, file, TrialOpening::Opener::openBinary, lastDir);
    if (r.read)
        TrialOpening::takeStepCounts(rec);
    return r;
}

WriteBack writeBack(cData& rec, const Reviewed& reviewed, FileShared& shared)
{
    if (!reviewed.read || reviewed.file.empty())
        return WriteBack::notRead;
    if (!SaveBinary5(rec, reviewed.file, shared)) {
        rec.context().host.alert(1, writeBackFailedMessage(TrialOpening::displayName(reviewed.file)));
        return WriteBack::failed;
    }
    return WriteBack::written;
}

} // namespace Batch
