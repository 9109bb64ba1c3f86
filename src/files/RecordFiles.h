#pragma once
// Reading and writing trial records as files: binary records (written as
// version 5, read as versions 2 to 5), text records (written as version 4, read
// as versions 1 to 4), the version-3 text that the sensor unit stores, and the
// transfer file.
//
// A file is given by its path; an empty path stands for no file (a cancelled
// dialog) and answers false without a message. Messages go to the record's
// Host, in the system's own words.
//
// Every writer builds the whole file in memory, writes it under a temporary
// name in the same folder and renames it into place: a failure leaves any
// earlier file of that name as it was, and the record's file, name, row count
// and the last-used folder change only once the file is in place.
//
// Readers take the whole file at once. A file that ends before what its counts
// announce, or whose counts do not fit the record (more than six steps, more
// than 300 rows or stance samples, a negative count, a count that is not a
// number), is refused with "Object out of bounds in read data." or "Data type
// mismatch in read data." at level 2; nothing is written outside the record's
// arrays. A swing count that reaches past its step is taken as far as the step
// reaches. A prescription id that is no number, or larger than a double keeps
// exactly, is read as none (0): the rest of the trial is read as usual. The
// fields read before the damage keep their new values, so a caller shows the
// record only after a read answered true.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/FileAsRead.h"
#include "shell/KavrenFiles.h"
#include "shell/RegularFile.h"

class cData;

namespace RecordFiles {

// The transfer file in the preferences folder: the hand-over of a finished
// recording (binary version 5) and the trials going to and from the sensor
// unit (text version 3).
inline constexpr const char* kTransferFileName = "kavrenxfer.tmp";

// The largest record file read; a record is tens of kilobytes at most.
inline constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

// What kind of record a file holds, judged by its first bytes: a binary
// record starts with its version byte (2 to 5, never a printable character),
// a text record with its version line (1 to 4). Where the bytes say neither
// (or the file cannot be read) the name decides, by its extension. So a record
// saved under the other kind's extension, or under none, still opens as what
// it is.
KavrenFiles::RecordKind recordKindOfFile(const std::filesystem::path& file);

} // namespace RecordFiles

// The application's shared values that the record files change: the running
// trial number and the folder last used for record files.
struct FileShared {
    int64_t& trialID;
    std::filesystem::path& lastDir;
};

// A save over a file that may have changed since the record read it. Unless
// `expect` says otherwise, the file the record was read from or last saved
// into (cData::onDisk) is written only while it still holds what it held
// then, and any other file as it is. A save refused so answers false,
// writes nothing and leaves `found` saying what the file holds now (not
// `same`), for the caller to ask the user; every other failure leaves it
// `same`.
struct OverRead {
    std::optional<Expected> expect;
    SinceRead found = SinceRead::same;
};

// Why a record file was not read, for a caller that says so in its own words.
struct ReadFailure {
    enum class Reason {
        none,         // it was read
        noFile,       // no file was given (a cancelled dialog): nothing to say
        unreadable,   // missing, not a regular file, or not readable by this user
        damaged,      // a record whose counts or values do not fit a trial record
        newerVersion, // a version number later than any this reader knows
        notARecord,   // bytes that were never a record of this kind
    };
    Reason reason = Reason::none;
    // How the reader says it: an alert of this level, or a plain message box
    // for kNoMessageLevel.
    int level = 0;
    std::string message; // the reader's own words
    std::string detail;  // what was found wrong, for a developer
    // For an unreadable file, why it was not opened: missing, a folder, a
    // pipe, a link that leads nowhere, not readable by this account...
    RegularFile::Refusal refusal = RegularFile::Refusal::none;
};

// --- Binary records ---

// Reads a binary record of any version: byte 0 goes to dversion and the file's
// name to filename, then the reader of that version takes the file. A version
// no reader handles shows "File type not recognized." in a plain message box;
// a file that cannot be read, "The file could not be opened." at level 1.
// The record's notes are the file's; showing them is the caller's.
// `why`, when given, receives on failure the message and what was found wrong
// (for developers' tools; the user sees the message).
bool readBinary(cData& rec, const std::filesystem::path& file, std::string* why = nullptr);
// The same read, saying nothing: the failure is the caller's to tell.
ReadFailure readBinaryQuietly(cData& rec, const std::filesystem::path& file);
// The same reads of bytes read from `file` already (the transfer file, read
// once and compared with what was written), saying what readBinary says.
ReadFailure readBinaryBytesQuietly(cData& rec, std::string_view bytes, const std::filesystem::path& file);
bool readBinaryBytes(cData& rec, std::string_view bytes, const std::filesystem::path& file);
// The readers of one version, whatever byte 0 says (the dispatcher chose them by it).
bool readBinary5(cData& rec, const std::filesystem::path& file);
bool readBinary4(cData& rec, const std::filesystem::path& file);
bool readBinary3(cData& rec, const std::filesystem::path& file);
bool readBinary2(cData& rec, const std::filesystem::path& file);

// Writes the record as a binary record of version 5. After success: lastindex
// is the number of rows written, myFile the file, onDisk the file and what
// it now holds, trialname its name before the first ".", and the last-used
// folder the file's folder. On failure it answers false without a message:
// its callers say what failed in their words. The record's own file is
// written only while it holds what the record read from it or last saved
// into it (OverRead); otherwise the reason says what became of it.
bool SaveBinary5(cData& rec, const std::filesystem::path& file, FileShared& shared);
// The same, giving on failure the reason in `why` ("the folder does not exist").
bool SaveBinary5(cData& rec, const std::filesystem::path& file, FileShared& shared, std::string* why);
// The same, held to what `over` says and telling there what was found.
bool SaveBinary5(cData& rec, const std::filesystem::path& file, FileShared& shared, std::string* why,
                 OverRead& over);
// The control panel's hand-over of a finished recording to a new trial window
// through the transfer file: SaveBinary5, except that the last-used folder
// stays where the user left it.
bool SaveBinary5HandOver(cData& rec, const std::filesystem::path& transferFile);
// The same in two steps, for the transfer file's own writer: the bytes it
// writes (nothing when the trial's steps do not fit a record), and, once
// they are in `transferFile`, what it records of the file written.
std::optional<std::string> handOverBytes(const cData& rec, int64_t& rows);
void handedOver(cData& rec, const std::filesystem::path& transferFile, int64_t rows);
// The older layouts, which nothing in the system writes any more; they define
// what their readers accept. SaveBinary4 and SaveBinary3 change what
// SaveBinary5 changes; SaveBinary2 sets only myFile.
bool SaveBinary4(cData& rec, const std::filesystem::path& file, FileShared& shared);
bool SaveBinary3(cData& rec, const std::filesystem::path& file, FileShared& shared);
bool SaveBinary2(cData& rec, const std::filesystem::path& file);

// --- Text records ---

// Reads a text record of any version by its first line. A file that cannot be
// read gives "The file could not be opened. ,3" (",2" when it exists but
// reading it failed) and a version line other than 1 to 4 gives
// "The file could not be opened. ,1", both at level 1. `why` as for readBinary.
bool readtext(cData& rec, const std::filesystem::path& file, std::string* why = nullptr);
// The same read, saying nothing: the failure is the caller's to tell.
ReadFailure readtextQuietly(cData& rec, const std::filesystem::path& file);
// The same reads of bytes read from `file` already, as for readBinaryBytes.
ReadFailure readtextBytesQuietly(cData& rec, std::string_view bytes, const std::filesystem::path& file);
bool readtextBytes(cData& rec, std::string_view bytes, const std::filesystem::path& file);
// The readers of one version; a file that cannot be read answers false
// without a message. readdata1 makes the file the record's myFile first.
bool readdata4(cData& rec, const std::filesystem::path& file);
bool readdata3(cData& rec, const std::filesystem::path& file);
bool readdata2(cData& rec, const std::filesystem::path& file);
bool readdata1(cData& rec, const std::filesystem::path& file);

// Writes the record as a text record of version 4 (the export). The trial
// number rises by one first, also when nothing is then written. A record
// whose steps do not fit its arrays gives "Object out of bounds in save data."
// at level 2; a file that cannot be written "Error saving data to file." at
// level 1, followed by the file and why ("... /a/walk.XLS: the folder does
// not exist."). After success lastindex holds the number of rows written. myFile
// does not change. The record's own file (a text record imported) is held
// to what was read from it, as SaveBinary5 holds it.
bool SaveText4(cData& rec, const std::filesystem::path& file, FileShared& shared);
// The same, held to what `over` says; a file found changed is not said (the
// caller asks), any other failure is.
bool SaveText4(cData& rec, const std::filesystem::path& file, FileShared& shared, OverRead& over);
// Version 3 in the form written to a chosen file, and version 2: as SaveText4.
bool SaveText3(cData& rec, const std::filesystem::path& file, FileShared& shared);
bool SaveText2(cData& rec, const std::filesystem::path& file, FileShared& shared);

// The record as the version-3 text that the sensor unit stores: written to
// the transfer file in `prefsFolder`, and answered (exactly the bytes of the
// file) once the file is in place; lastindex then holds its number of rows.
// Nothing, and no message, when the text cannot be made or written: the
// caller says so, sends nothing, and the transfer file keeps what it held.
std::optional<std::string> CreateDataString(cData& rec, const std::filesystem::path& prefsFolder);
