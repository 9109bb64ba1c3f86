#pragma once
// What the code that opens a trial window decides from the trial: its title
// and whether its alignment analysis is offered.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "files/RecordFiles.h"

class cData;
class Host;

namespace TrialOpening {

// Who opened the window.
enum class Opener {
    processed,   // the Process button, from the live recording
    openBinary,  // File > Open
    openText,    // File > Import
    retrieved,   // read back from the sensor unit
    batchReview, // the batch window's review
};

// "Unsaved", a blank, the client id, "-" and the running trial number:
// "Unsaved 1234-7".
std::string processedTitle(const std::string& id, int64_t trialID);

// Whether the window offers the alignment analysis of its trial. The models
// need more than three complete steps: a trial with fewer is never offered
// for analysis, whatever window was in front before it. A processed or
// retrieved trial with enough steps is offered; one opened from a file or by
// the batch window is offered as the preferences allow.
bool analysisOffered(Opener opener, int64_t stanceComplete, bool prefsEnableAnalyze);

// The step counts by which the graphs and the models walk the steps: for
// steps 1 to StanceComplete, the stance and swing counts the reader read.
// Step 0, the average step, is the window's own.
void takeStepCounts(cData& rec);

// "File: " and the title: what the control panel's file label shows after opening.
std::string fileLabel(const std::string& title);

// The title a trial window shows for a trial of that name: a trial recorded
// while no zero was taken (cData::notZeroed) says so after its name,
// whatever name it takes ("Unsaved JD-7 - Not Zeroed").
std::string windowTitle(const std::string& title, const cData& trial);

// The name of a file as the desktop shows it: its whole name, extension
// included. A window opened from a file takes it as its title.
std::string displayName(const std::filesystem::path& file);

// The opener of a file handed to the application at launch, by what the file
// holds (its first bytes, else its extension): a binary record opens as
// File > Open does, a text record as File > Import does; nothing for any
// other file.
std::optional<Opener> openerForFile(const std::filesystem::path& file);

// What a launch does with an item the desktop handed it. Nothing of that name
// (not even a link) is no file: it is the records product's command line.
// Anything else is a file: a record opens by its kind, as openerForFile says;
// anything but a regular file this account may read (a folder, a pipe, a link
// that leads nowhere or round in a loop), and a file that holds no record,
// is refused, with what the user is told (never opened: a pipe would hold
// the launch up).
struct LaunchItem {
    enum class Action { commandLine, open, refuse };
    Action action = Action::commandLine;
    Opener opener = Opener::openBinary; // for open
    ReadFailure refusal;                // for refuse
};
LaunchItem launchItem(const std::filesystem::path& item);

// Says what a file that could not be opened says (openingFailureText), the
// way its reader would have: an alert of its level, or a plain box.
void reportOpeningFailure(Host& host, const std::filesystem::path& file, const ReadFailure& failure);

// What a clinician reads when a record file could not be opened: which file,
// and why (missing or unreadable, damaged, saved by a newer version, not a
// record at all), with the reader's own words in brackets after it.
std::string openingFailureText(const std::filesystem::path& file, const ReadFailure& failure);
// The why of that text alone, in lower case ("the trial in it is damaged.");
// empty for a file that was read.
std::string openingFailureReason(const ReadFailure& failure);

// Reads a record file into a new window's record as File > Open
// (Opener::openBinary) or File > Import (Opener::openText) does, and answers
// whether the record was read. A file that cannot be read, or is damaged, or
// is not a record of that kind is reported as openingFailureText says, in
// the way the reader would have (an alert of its level, or a plain box); the
// window is then closed unshown, so nothing half read stays on screen bound
// to the file.
//   Open: the record's file, its name (the display name) and `lastDir` (the
//         file's folder) are set first, then the binary reader runs.
//   Import: the text reader runs first; only a record that was read takes the
//         file, the display name and the folder.
bool readRecordFile(cData& rec, const std::filesystem::path& file, Opener opener, std::filesystem::path& lastDir);
// The same read, saying nothing: the failure is the caller's to tell.
ReadFailure readRecordFileQuietly(cData& rec, const std::filesystem::path& file, Opener opener,
                                  std::filesystem::path& lastDir);

} // namespace TrialOpening
