#include "trialview/TrialSaving.h"

#include <cerrno>

#include "files/RecordFiles.h"
#include "record/cData.h"
#include "shell/AtomicFile.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "shell/KavrenFiles.h"
#include "texts/LocalizationStrings.h"

namespace fs = std::filesystem;

namespace TrialSaving {

std::string suggestedName(const cData& rec, Kind kind)
{
    const FileType& type = kind == Kind::binary ? KavrenFiles::binarydatafile() : KavrenFiles::textdatafile();
    if (rec.myFile.empty())
        return LocalizationStrings::untitledStr() + type.extension;
    // The name up to its first period, with the kind's extension; where the
    // file already has it, in the case it has on disk, so that saving a trial
    // opened from "walk.kvb" replaces that file rather than writing
    // "walk.KVB" beside it.
    const std::string name = rec.myFile.filename().string();
    const std::string base = Globals::removeextension(name);
    if (type.matchesName(name))
        return base + name.substr(name.size() - type.extension.size());
    return base + type.extension;
}

FileDialogRequest saveRequest(const cData& rec, Kind kind, const fs::path& lastDir)
{
    FileDialogRequest r;
    r.suggestedName = suggestedName(rec, kind);
    r.filter = kind == Kind::binary ? &KavrenFiles::binarydatafile() : &KavrenFiles::textdatafile();
    r.folder = rec.myFile.empty() ? lastDir : rec.myFile.parent_path();
    // A folder that is there but cannot be written (a read-only folder or
    // disk) is not offered: the save would only fail. The last-used folder
    // is, where it can be written; else the home folder.
    if (const int error = folderWriteError(r.folder); error != 0 && error != ENOENT && error != ENOTDIR)
        r.folder = folderWriteError(lastDir) == 0 ? lastDir : fs::path();
    return r;
}

std::string titleAfterSave(const fs::path& file) { return Globals::removeextension(file.filename().string()); }

Outcome SaveAs(cData& rec, FileChooser& chooser, FileShared& shared)
{
    const fs::path file = chooser.chooseSaveFile(saveRequest(rec, Kind::binary, shared.lastDir));
    if (file.empty())
        return {};
    // The writer replaces the file in one step and changes the record's file,
    // name and the last-used folder only once the new file is in place.
    if (std::string why; !SaveBinary5(rec, file, shared, &why)) {
        rec.context().host.alert(1, fileNotWrittenText(LocalizationStrings::errStr9(), file, why));
        return {Status::failed, {}};
    }
    return {Status::saved, titleAfterSave(rec.myFile)};
}

Outcome Export(cData& rec, FileChooser& chooser, FileShared& shared)
{
    const fs::path file = chooser.chooseSaveFile(saveRequest(rec, Kind::text, shared.lastDir));
    if (file.empty())
        return {};
    return {SaveText4(rec, file, shared) ? Status::saved : Status::failed, {}};
}

} // namespace TrialSaving
