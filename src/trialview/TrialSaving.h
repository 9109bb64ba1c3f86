#pragma once
// Saving a trial window's record as a binary record file (Save) and writing it
// as a text record file (Export), through the save dialog.
//
// The dialog offers the record's file name up to its first period, in its
// folder, with the kind's extension; where the file has that extension it
// keeps the case it has on disk, so that saving a trial again replaces its
// file ("walk.kvb" is offered as "walk.kvb" to Save and "walk.XLS" to
// Export; "smith.walk.KVB" as "smith.KVB" and "smith.XLS"). A record that has no file yet
// is offered as "Untitled Kavren Data" with the kind's extension, in the
// last-used folder. A save that succeeds makes the chosen file the record's file and
// gives the window its new title; a save that fails says "Error saving data to
// file." with the file and why, and leaves the old file, the record's file and the title as they
// were. An export changes nothing of the record or the window: the text
// writer reports its own failures.

#include <filesystem>
#include <functional>
#include <string>

#include "shell/FileAsRead.h"
#include "trialview/FileChooser.h"

class cData;
struct FileShared;

namespace TrialSaving {

enum class Kind { binary, text };

// The name the save dialog offers for writing the record as `kind`.
std::string suggestedName(const cData& rec, Kind kind);
// What the save dialog is asked: the suggested name, the kind of file, and
// the folder of the record's file (the last-used folder for a record that has
// none). A folder that is there but cannot be written (read-only, or on a
// read-only disk) is not offered: the last-used folder is where it can be
// written, else the home folder (none).
FileDialogRequest saveRequest(const cData& rec, Kind kind, const std::filesystem::path& lastDir);

// The window's title after a save: the file's name up to its first ".".
std::string titleAfterSave(const std::filesystem::path& file);

enum class Status { cancelled, saved, failed };
struct Outcome {
    Status status = Status::cancelled;
    // After a save: the window's new title.
    std::string title;
};

// The question asked before the record is written over its own file that
// changed since it was opened or last saved here (OverReadQuestion on the
// desktop); none answers Cancel.
using AskOverRead = std::function<OverReadAnswer(const std::string& question)>;
// That question: what became of the file, and what each answer does.
std::string changedSinceSavedQuestion(const std::filesystem::path& file, SinceRead since);

// Save: asks for a file and writes the record to it as a binary record. A
// failed write is reported at level 1 through the record's host. The
// record's own file (cData::onDisk) is written only while it holds what the
// record read from it or last saved into it; where it holds anything else
// now, or is gone, `ask` is asked: Save Elsewhere... shows the save dialog
// again, Replace writes over what the file holds then, Cancel saves nothing.
Outcome SaveAs(cData& rec, FileChooser& chooser, FileShared& shared, const AskOverRead& ask = {});
// Export: asks for a file and writes the record to it as a text record; the
// running trial number rises by one. Answers whether a file was written. The
// record's own file (a text record it was imported from) is held as Save
// holds it.
Outcome Export(cData& rec, FileChooser& chooser, FileShared& shared, const AskOverRead& ask = {});

} // namespace TrialSaving
