#include "trialview/TrialOpening.h"

#include <algorithm>

#include "record/cData.h"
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
    const int64_t last = std::min<int64_t>(rec.StanceComplete, cData::kSteps - 1);
    for (int64_t s = 1; s <= last; ++s) {
        const auto st = static_cast<std::size_t>(s);
        rec.dataIndex[st][0] = rec.STANCEindex[st];
        rec.dataIndex[st][1] = rec.SWINGindex[st];
    }
}

std::string fileLabel(const std::string& title) { return LocalizationStrings::str4() + title; }

} // namespace TrialOpening
