#pragma once
// The export of a trial into the records product's database folder:
//
//   <database folder>/<prescription id>/             the client's folder, made when missing
//   <client's folder>/<name>_DATA.KVB                the trial, a binary record of version 5
//   <client's folder>/<name>_APST.JPG ... _WTDB.JPG  six pictures of its graphs
//
// The save dialog starts in the client's folder, and the record goes there
// with its pictures, always together: a name that leads out of the client's
// folder (the dialog moved to another folder, or a path typed into another
// client's folder, the database's top or anywhere else) is refused, saying
// so, and nothing is written. The name the user gives is adjusted
// (exportNames): "Walk.KVB" is saved as "Walk_DATA.KVB" and its pictures
// are "Walk_APST.JPG" and so on.
//
// The pictures are drawn by the trial window's own graphs, through a
// renderer the window hands in (the export never looks for a front window):
// it is asked for each picture by its PictureShape and answers the JPEG bytes.
// Every file is written in one step.
//
// The database is shared with other copies of Kavren, the records product
// and people at the file manager, and the user takes time over the dialogs.
// So once the dialogs are answered, the client's folder is looked at again
// (made again when it went, refused when the database folder went or a link
// now stands in its place), and the files are written while this copy holds
// the client's folder's lock (the same lock every copy takes to file into
// it), and only when the record of that name still is what the user saw:
// not there when there was none, the very file they agreed to replace. The
// pictures are written before the record, so a copy ended part way leaves
// no record without its pictures (at worst pictures without their record,
// which the next export of that name replaces, removing the temporary file
// such a copy left of any of them).
//
// What the user is told:
//   - a trial of another client than the one the records product handed its
//     prescription number over with (the set-up's identifier changed for a
//     second client during the visit, or the trial opened from a file in
//     another run or another copy), or whose prescription Kavren cannot
//     tell the client of: a question naming the client, or saying that it is
//     not known and why, and nothing is made or written unless the user
//     files it all the same;
//   - no database folder chosen, or the folder missing: a message, and
//     nothing is made;
//   - the client's folder cannot be made, or would not lie directly inside
//     the database folder (a link leading elsewhere): a message, nothing written;
//   - the save dialog cancelled: the closing beep only (the client's folder
//     stays);
//   - a name that leads out of the client's folder, or that is no name for
//     a file: a message naming the client's folder, nothing written;
//   - a record of that name saved meanwhile by another hand, or another
//     copy filing into the client's folder for too long: a message, nothing
//     written;
//   - the record not saved: "Error saving data to file." with the file and
//     why (the pictures are written all the same);
//   - a picture not drawn or not written: one message after all six, naming
//     the first that failed and why, and how many more failed;
//   - the closing beep after every export that reached the dialog.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "export/QuilClients.h"
#include "export/QuilSettings.h"
#include "shell/GlobalsEnums.h"
#include "trialview/FileChooser.h"
#include "trialview/TrialSaving.h"

class Clock;
class Host;
class cData;
class cPrefs;
struct FileShared;

namespace QUIL {

inline constexpr const char* kDialogTitle = "Saving to QUIL Database...";
inline constexpr const char* kDialogPrompt = "Name The Kavren Trial";
inline constexpr const char* kSuggestedName = "Trial Name";

// The graph a picture shows and its phase.
enum class Graph { anteriorPosterior, medialLateral, centreOfPressure, axialForce };
enum class Phase { stance, swing };

struct PictureShape {
    std::string suffix; // "APST.JPG"
    Graph graph = Graph::anteriorPosterior;
    Phase phase = Phase::stance;
    int width = 0, height = 0; // pixels
    // Drawn over the graph at (titleX, titleY) in text size titleSize; none when empty.
    std::string title;
    int titleX = 75, titleY = 28, titleSize = 10;
};

// The six pictures, in the order they are written, with the titles of the
// moment graphs in the given units: "Sagittal Moment (Nm)" in metric units,
// "... (ft.lb.)" in any other.
std::array<PictureShape, 6> pictureShapes(Globals::myunits units);
// The title word and the unit.
std::string momentTitle(const std::string& word, Globals::myunits units);

// The client's folder's name: the prescription id in plain digits.
std::string clientFolderName(int64_t prescriptionID);

struct ExportNames {
    std::string recordName;  // the file the record is written to
    std::string pictureBase; // what the six picture names begin with
};
// The names from the file name the dialog answered (its last component):
// without "_DATA", the first ".KVB" becomes "_DATA.KVB"; the picture base is
// the result without its first "_DATA.KVB", or the whole result when it has
// none. "_DATA" and ".KVB" are found in any case; what is added is written
// as shown.
ExportNames exportNames(std::string_view answeredName);

// The picture's file name: the base, "_", the suffix.
std::string pictureName(const std::string& base, const PictureShape& shape);

// Whether `name` is one plain file name that stays inside the folder it is
// put in (not empty, not "." or "..", no "/").
bool isPlainName(std::string_view name);

// The client's folder of a trial, made when missing. Nothing, and in
// `problem` what to say, when it cannot be had.
std::optional<std::filesystem::path> clientFolder(const Settings& settings, int64_t prescriptionID,
                                                  std::string* problem);

// Draws one picture of the trial into JPEG bytes; nothing when it could not.
using PictureRenderer = std::function<std::optional<std::string>(const PictureShape&)>;

struct ExportServices {
    FileChooser& chooser;
    PictureRenderer render;
    Host& host;
    FileShared& shared;
    const cPrefs& prefs; // the units of the titles, read as each picture is made
    // What the records product handed over, read again as the question is
    // decided; none: no trial is asked about.
    const ClientHandovers* handovers = nullptr;
    // Asks the question of otherClientQuestion; true files the trial. None
    // files nothing that would be asked about.
    std::function<bool(const std::string& question)> confirmOtherClient = {};
    // Whether the record file of the export's name, there already, may be
    // replaced (asked only when the dialog answered another name: the
    // dialog asked about its own); no: the dialog asks again, from that
    // name. None replaces it.
    std::function<bool(const std::filesystem::path& file)> confirmReplace = {};
    // Paces the wait for another copy that files into the same client's
    // folder; none: not waited for.
    Clock* clock = nullptr;
};

// The export. Saved when the record was written (its file is then the
// exported file); cancelled when the user cancelled the dialog or did not
// file a trial of another client; failed otherwise (the user has been told
// why).
TrialSaving::Status SaveToQuil(cData& rec, const Settings& settings, ExportServices& services);

} // namespace QUIL
