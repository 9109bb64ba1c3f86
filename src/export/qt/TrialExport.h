#pragma once
// File > Save to QUIL... of a trial window: the trial and the six pictures
// of its graphs into the records product's database folder
// (export/QuilExport.h), the pictures drawn by this window's graphs
// (export/qt/QuilPictures.h), with the desktop's questions the export asks.

#include <filesystem>
#include <functional>
#include <string>

#include "export/QuilExport.h"
#include "trialview/FileChooser.h"
#include "trialview/TrialSaving.h"

class Clock;
class Host;
class cPrefs;
class cWin;
struct FileShared;

namespace QUIL {

// The desktop's question: '"Walk_DATA.KVB" already exists. Do you want to replace it?'
bool askToReplace(const std::filesystem::path& file);

// The question before a trial of another client is filed under the
// prescription handed over (QUIL::otherClientQuestion): true only when the
// user chose to save it all the same. Cancel is the default, and nothing is
// saved when the trial's window went meanwhile.
bool askToFileForAnotherClient(const std::string& question);

struct TrialExportParts {
    FileChooser& chooser;
    Host& host;
    FileShared& shared;
    const cPrefs& prefs;
    // Whether an existing record file of the export's name may be replaced.
    std::function<bool(const std::filesystem::path& file)> confirmReplace = askToReplace;
    // The pictures; empty: drawn by the window's own graphs.
    PictureRenderer render;
    // The clients the records product handed the prescription numbers over
    // with; none: no trial is asked about.
    const ClientHandovers* handovers = nullptr;
    // Whether a trial of another client is filed all the same.
    std::function<bool(const std::string& question)> confirmOtherClient = askToFileForAnotherClient;
    // Paces the wait for another copy filing into the same client's folder.
    Clock* clock = nullptr;
};

// Exports the window's trial; answers saved, cancelled or failed (what went
// wrong has been said). A saved trial's file is then the exported record,
// which the window's command takes as its title.
TrialSaving::Status exportTrial(cWin& window, const Settings& settings, TrialExportParts& parts);

} // namespace QUIL
