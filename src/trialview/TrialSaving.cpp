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

std::string changedSinceSavedQuestion(const fs::path& file, SinceRead since)
{
    return sinceReadSentence(file, since, "opened or last saved here") +
           "\n\nSave Elsewhere... leaves the file as it is and saves the trial in another file; " +
           replaceDoes(since) + "; Cancel saves nothing.";
}

namespace {

// One save through the dialog: `write` writes the record to the file chosen,
// held to what `over` says. Where the file chosen is the record's own and no
// longer holds what the record read or last saved, the user is asked.
template <class Write>
Outcome saveThroughDialog(cData& rec, FileChooser& chooser, FileShared& shared, Kind kind, const AskOverRead& ask,
                          Write write)
{
    for (;;) {
        const fs::path file = chooser.chooseSaveFile(saveRequest(rec, kind, shared.lastDir));
        if (file.empty())
            return {};
        OverRead over;
        for (;;) {
            if (write(file, over))
                return {Status::saved, kind == Kind::binary ? titleAfterSave(rec.myFile) : std::string()};
            if (over.found == SinceRead::same)
                return {Status::failed, {}};
            const OverReadAnswer answer = ask ? ask(changedSinceSavedQuestion(file, over.found)) : OverReadAnswer::cancel;
            if (answer == OverReadAnswer::cancel)
                return {};
            if (answer == OverReadAnswer::saveElsewhere)
                break;
            // Replace: over what the file holds as the user answered; should
            // it change again before the write, the user is asked again.
            over.expect = Expected::now(file);
        }
    }
}

} // namespace

Outcome SaveAs(cData& rec, FileChooser& chooser, FileShared& shared, const AskOverRead& ask)
{
    // The writer replaces the file in one step and changes the record's file,
    // name and the last-used folder only once the new file is in place.
    return saveThroughDialog(rec, chooser, shared, Kind::binary, ask, [&](const fs::path& file, OverRead& over) {
        std::string why;
        if (SaveBinary5(rec, file, shared, &why, over))
            return true;
        if (over.found == SinceRead::same)
            rec.context().host.alert(1, fileNotWrittenText(LocalizationStrings::errStr9(), file, why));
        return false;
    });
}

Outcome Export(cData& rec, FileChooser& chooser, FileShared& shared, const AskOverRead& ask)
{
    return saveThroughDialog(rec, chooser, shared, Kind::text, ask, [&](const fs::path& file, OverRead& over) {
        return SaveText4(rec, file, shared, over);
    });
}

} // namespace TrialSaving
