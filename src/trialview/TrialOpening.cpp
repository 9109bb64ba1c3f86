/*
 * Decides how a trial window is opened and titled, and reads a record file into its cData. A
 * launch item goes through launchItem, which refuses what cannot be read and picks an Opener
 * through openerForFile. readRecordFileQuietly then runs the text or binary reader and sets the
 * record's file, name and lastDir. readRecordFile hands the resulting ReadFailure to
 * reportOpeningFailure, whose words come from openingFailureText and openingFailureReason. The
 * other functions only derive titles and flags from the values they are given.
 */
#include "trialview/TrialOpening.h"

#include <algorithm>

#include "files/RecordFiles.h"
#include "record/Zeroing.h"
#include "record/cData.h"
#include "shell/Host.h"
#include "shell/KavrenFiles.h"
#include "shell/Numbers.h"
#include "texts/LocalizationStrings.h"

namespace TrialOpening {

std::string processedTitle(const std::string& id, int64_t trialID)
{
    return LocalizationStrings::UnsavedStr() + " " + id + "-" + Globals::Str(trialID);
}

bool analysisOffered(Opener opener, int64_t stanceComplete, bool prefsEnableAnalyze)
{
    // For example, a stanceComplete of 3 answers false for every opener, even processed; a
    // stanceComplete of 4 goes on to the switch.
    if (stanceComplete <= 3)
        return false;
    switch (opener) {
    case Opener::processed:
    case Opener::retrieved:
        return true;
    case Opener::openBinary:
    case Opener::openText:
    case Opener::batchReview:
        return prefsEnableAnalyze;
    }
    // Reached only by an opener value outside the enumerators, which is never offered.
    return false;
}

void takeStepCounts(cData& rec)
{
    const int64_t last = rec.lastRecordedStep();
    // Steps start at 1, so row 0 of dataIndex (the average step) is untouched; dataIndex,
    // STANCEindex and SWINGindex must each hold at least last + 1 entries.
    for (int64_t s = 1; s <= last; ++s) {
        const auto st = static_cast<std::size_t>(s);
        rec.dataIndex[st][0] = rec.STANCEindex[st];
        rec.dataIndex[st][1] = rec.SWINGindex[st];
    }
}

std::string fileLabel(const std::string& title) { return LocalizationStrings::str4() + title; }

std::string windowTitle(const std::string& title, const cData& trial)
{
    return trial.notZeroed ? title + " - " + Zeroing::kNotZeroed : title;
}

std::string displayName(const std::filesystem::path& file) { return file.filename().string(); }

std::optional<Opener> openerForFile(const std::filesystem::path& file)
{
    // A kind of none, or any value outside the enumerators, falls through to nullopt.
    switch (RecordFiles::recordKindOfFile(file)) {
    case KavrenFiles::RecordKind::binary:
        return Opener::openBinary;
    case KavrenFiles::RecordKind::text:
        return Opener::openText;
    case KavrenFiles::RecordKind::none:
        break;
    }
    return std::nullopt;
}

std::string openingFailureReason(const ReadFailure& failure)
{
    switch (failure.reason) {
    // A file that was read and an empty path have no reason, so openingFailureText gives an empty
    // string for them.
    case ReadFailure::Reason::none:
    case ReadFailure::Reason::noFile:
        break;
    case ReadFailure::Reason::unreadable:
        // A refusal known from the file system gives its own reason in place of the general
        // sentence.
        if (failure.refusal != RegularFile::Refusal::none)
            return RegularFile::reason(failure.refusal);
        return "it is missing, or this account may not read it.";
    case ReadFailure::Reason::damaged:
        return "the trial in it is damaged.";
    case ReadFailure::Reason::newerVersion:
        return "it was saved by a newer version of Kavren.";
    case ReadFailure::Reason::notARecord:
        return "it is not a Kavren trial record.";
    }
    return {};
}

std::string openingFailureText(const std::filesystem::path& file, const ReadFailure& failure)
{
    const std::string why = openingFailureReason(failure);
    // With no reason there is nothing to report, so no sentence is built around an empty why.
    if (why.empty())
        return {};
    return "\u201C" + displayName(file) + "\u201D could not be opened: " + why + " (" + failure.message + ")";
}

void reportOpeningFailure(Host& host, const std::filesystem::path& file, const ReadFailure& failure)
{
    // Checked here as well as in openingFailureText, so an empty text never reaches a box.
    if (failure.reason == ReadFailure::Reason::none || failure.reason == ReadFailure::Reason::noFile)
        return;
    const std::string text = openingFailureText(file, failure);
    // kNoMessageLevel selects the plain box; any other level is passed on as the alert's level.
    if (failure.level == kNoMessageLevel)
        host.messageBox(text);
    else
        host.alert(failure.level, text);
}

LaunchItem launchItem(const std::filesystem::path& item)
{
    LaunchItem out;
    const RegularFile::Refusal refused = RegularFile::refusal(item);
    // A missing item keeps the default action, commandLine, and an empty refusal.
    if (refused == RegularFile::Refusal::missing)
        return out;
    // Refuse is set before the checks, so every path below that does not switch to open leaves the
    // item refused.
    out.action = LaunchItem::Action::refuse;
    if (refused != RegularFile::Refusal::none) {
        // As the readers refuse a file they cannot open.
        out.refusal = ReadFailure{ReadFailure::Reason::unreadable, 1, LocalizationStrings::filenotopenstr(),
                                  RegularFile::reason(refused), refused};
        return out;
    }
    if (const auto opener = openerForFile(item)) {
        out.action = LaunchItem::Action::open;
        out.opener = *opener;
        return out;
    }
    // A plain box, as the binary reader says it of bytes that are no record.
    out.refusal = ReadFailure{ReadFailure::Reason::notARecord, kNoMessageLevel, LocalizationStrings::FileBadTypestr(),
                              "neither its first bytes nor its name are a record's"};
    return out;
}

namespace {

// Says why a file could not be opened, the way its reader would have.
bool reported(cData& rec, const std::filesystem::path& file, const ReadFailure& failure)
{
    reportOpeningFailure(rec.context().host, file, failure);
    // Answers true only for a read that succeeded; noFile is reported as nothing, yet still
    // answers false.
    return failure.reason == ReadFailure::Reason::none;
}

} // namespace

ReadFailure readRecordFileQuietly(cData& rec, const std::filesystem::path& file, Opener opener,
                                  std::filesystem::path& lastDir)
{
    // An empty path gives noFile at level 1 and touches neither rec nor lastDir.
    if (file.empty())
        return ReadFailure{ReadFailure::Reason::noFile, 1, {}, {}};
    const std::filesystem::path folder = file.parent_path();
    // The text reader runs before the file, the name and lastDir are set, so a failed import
    // leaves all three as they were.
    if (opener == Opener::openText) {
        ReadFailure failure = readtextQuietly(rec, file);
        if (failure.reason != ReadFailure::Reason::none)
            return failure;
        lastDir = folder;
        rec.myFile = file;
        rec.trialname = displayName(file);
        return failure;
    }
    // These are set before the binary reader runs, so they already name the file even when
    // readBinaryQuietly then fails.
    rec.myFile = file;
    rec.trialname = displayName(file);
    lastDir = folder;
    return readBinaryQuietly(rec, file);
}

bool readRecordFile(cData& rec, const std::filesystem::path& file, Opener opener, std::filesystem::path& lastDir)
{
    return reported(rec, file, readRecordFileQuietly(rec, file, opener, lastDir));
}

} // namespace TrialOpening
