#pragma once
// The continuous spool file: while the user records continuously to disk,
// every streamed sample becomes one line of a tab-separated text file that
// starts with the version line "1" and a header of the recording's set-up.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/MacDate.h"
#include "files/RecordFiles.h"
#include "record/SpoolStream.h"

class Host;
class cData;
class cSensor;

// A spool file open for writing. Each line goes to the file as it is written,
// so a failure (a full disk) is seen at once: the first one is reported with
// "Error saving data to file." and the file and why, at level 1 (an alert,
// which in the application also ends continuous recording), and later lines
// are dropped.
//
// While it is open the stream holds the file's lock (flock, released with the
// stream or the process), so that no two copies of Kavren ever record into
// one file: the second is refused before it truncates or writes anything.
class FileSpoolStream final : public SpoolStream, public std::enable_shared_from_this<FileSpoolStream> {
public:
    enum class Mode {
        replace, // made when missing, emptied once the lock is held
        append,  // only an existing file, written on at its end
    };
    // Why a file was not opened.
    enum class Refusal {
        none,
        cannotOpen,      // missing (to append), a folder, not to be written...
        recordedByAnother, // another copy of Kavren is recording into it
    };

    // Nothing when the file cannot be opened, with why in `refusal`.
    static std::shared_ptr<FileSpoolStream> open(const std::filesystem::path& file, Mode mode, Host& host,
                                                 Refusal* refusal = nullptr);
    ~FileSpoolStream() override;
    FileSpoolStream(const FileSpoolStream&) = delete;
    FileSpoolStream& operator=(const FileSpoolStream&) = delete;

    void writeLine(const std::string& line) override;
    // Writes a line without reporting a failure; false when it failed.
    bool writeQuietly(std::string_view line);
    bool failed() const { return failed_; }
    const std::filesystem::path& path() const { return path_; }
    // The file it writes and how long it has made it, kept up to date.
    std::shared_ptr<const SpoolFileMark> mark() const { return mark_; }

private:
    FileSpoolStream(std::FILE* file, std::filesystem::path path, Host& host, std::shared_ptr<SpoolFileMark> mark)
        : file_(file), path_(std::move(path)), host_(host), mark_(std::move(mark))
    {
    }

    std::FILE* file_;
    std::filesystem::path path_;
    int error_ = 0; // the system's error of the failed write
    Host& host_;
    bool failed_ = false;
    std::shared_ptr<SpoolFileMark> mark_;
};

// The spool file's default name: the client id, "-", the trial number and
// ".xls". Characters that would lead into another folder or that a file name
// should not hold ("/", control characters) become "_".
std::string spoolDefaultName(std::string_view id, int64_t trialID);

// The thirteen header lines of a spool file started at `started` on the
// record, with the sensor unit's present zero corrections.
std::vector<std::string> spoolHeaderLines(const cData& rec, const cSensor& sensor, const Globals::DateTime& started);

// Asks for the spool file (the application's save dialog): given the default
// name, answers the chosen file, or an empty path when the user cancels.
using SpoolFileChooser = std::function<std::filesystem::path(const std::string& defaultName)>;

// Starts continuous recording on the live record: raises the trial number,
// asks for the file with the default name, and when one is chosen replaces
// spoolTOS by a stream on it (closing the one held before first, so that the
// same file may be chosen again) and writes the header, dated by `clock`.
// True when recording may start.
// A cancelled dialog clears spoolfile and answers false, leaving spoolTOS.
// A file that cannot be created or written answers false after "The file
// could not be opened." (level 1), and one that another copy of Kavren is
// recording into after recordedByAnotherText; then spoolfile is cleared and
// spoolTOS closed, so no sample of the new recording goes into an earlier file.
bool startSpoolFile(cData& rec, FileShared& shared, const SpoolFileChooser& choose,
                    Globals::LocalTimeSource& clock);
std::string recordedByAnotherText(const std::filesystem::path& file);

// At a start of the stream, when spoolfile is set: recording goes on in it
// only while it is the very file the recording wrote, as long as it was left
// (spoolMark): a stream still open on it is kept, a closed one is opened again
// to append. Answers whether it goes on. Otherwise (the file removed,
// replaced or changed meanwhile, another copy recording into it) nothing is
// opened or written, the stream held is let go, spoolfile is cleared so that
// no later start touches that file, and `why`, when given, receives
// spoolStoppedText.
bool reopenSpoolFile(cData& rec, std::string* why = nullptr);
// The same at every start of the stream, only while the record is in the
// continuous data mode (in any other mode a stream reopened would receive
// nothing, and would keep another copy from recording into that file): why
// continuous recording cannot go on, or nothing.
std::string resumeSpoolFile(cData& rec);
// "Recording to disk stopped: while the data was stopped, "/home/a/A17-3.xls"
// was removed. ..."
std::string spoolStoppedText(const std::filesystem::path& file, const std::string& whatBecameOfIt);

// What is said when the link is lost while recording continuously: the lines
// recorded until then are in the file, which is closed.
std::string spoolEndedByLinkText(const std::filesystem::path& file);
