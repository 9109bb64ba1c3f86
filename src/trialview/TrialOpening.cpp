#include "trialview/TrialOpening.h"

#include <algorithm>

#include "files/RecordFiles.h"
#include "record/cData.h"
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
    return false;
}

void takeStepCounts(cData& rec)
{
    const int64_t last = rec.lastRecordedStep();
    for (int64_t s = 1; s <= last; ++s) {
        const auto st = static_cast<std::size_t>(s);
        rec.dataIndex[st][0] = rec.STANCEindex[st];
        rec.dataIndex[st][1] = rec.SWINGindex[st];
    }
}

std::string fileLabel(const std::string& title) { return LocalizationStrings::str4() + title; }

std::string displayName(const std::filesystem::path& file) { return file.filename().string(); }

std::optional<Opener> openerForFile(const std::filesystem::path& file)
{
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

bool readRecordFile(cData& rec, const std::filesystem::path& file, Opener opener, std::filesystem::path& lastDir)
{
    if (file.empty())
        return false;
    const std::filesystem::path folder = file.parent_path();
    if (opener == Opener::openText) {
        if (!readtext(rec, file))
            return false;
        lastDir = folder;
        rec.myFile = file;
        rec.trialname = displayName(file);
        return true;
    }
    rec.myFile = file;
    rec.trialname = displayName(file);
    lastDir = folder;
    return readBinary(rec, file);
}

} // namespace TrialOpening
