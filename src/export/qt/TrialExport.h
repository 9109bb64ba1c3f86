#pragma once
// File > Save to QUIL... of a trial window: the trial and the six pictures
// of its graphs into the records product's database folder
// (export/QuilExport.h), the pictures drawn by this window's graphs
// (export/qt/QuilPictures.h).
//
// The save dialog asked about replacing the name the user gave; the record
// is written under the export's own name ("Walk.KVB" becomes
// "Walk_DATA.KVB"), so a file of that name is asked about here before the
// export replaces it.

#include <filesystem>
#include <functional>
#include <string>

#include "export/QuilExport.h"
#include "trialview/FileChooser.h"
#include "trialview/TrialSaving.h"

class Host;
class cPrefs;
class cWin;
struct FileShared;

namespace QUIL {

// The save dialog of the export: the file the user chooses, and, when the
// record would be written under another name that is already taken, whether
// that file may be replaced (no: the dialog asks again, from that name).
class ExportFileChooser final : public FileChooser {
public:
    // Answers whether the file of that name may be replaced.
    using Confirm = std::function<bool(const std::filesystem::path& file)>;

    ExportFileChooser(FileChooser& dialogs, Confirm confirmReplace);

    std::filesystem::path chooseSaveFile(const FileDialogRequest& request) override;
    std::filesystem::path chooseOpenFile(const FileDialogRequest& request) override;

private:
    FileChooser& dialogs_;
    Confirm confirm_;
};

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
    ExportFileChooser::Confirm confirmReplace = askToReplace;
    // The pictures; empty: drawn by the window's own graphs.
    PictureRenderer render;
    // The clients the records product handed the prescription numbers over
    // with; none: no trial is asked about.
    const ClientHandovers* handovers = nullptr;
    // Whether a trial of another client is filed all the same.
    std::function<bool(const std::string& question)> confirmOtherClient = askToFileForAnotherClient;
};

// Exports the window's trial; answers saved, cancelled or failed (what went
// wrong has been said). A saved trial's file is then the exported record,
// which the window's command takes as its title.
TrialSaving::Status exportTrial(cWin& window, const Settings& settings, TrialExportParts& parts);

} // namespace QUIL
