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
class FileSpoolStream final : public SpoolStream, public std::enable_shared_from_this<FileSpoolStream> {
public:
    enum class Mode { replace, append };

    // Nothing when the file cannot be opened.
    static std::shared_ptr<FileSpoolStream> open(const std::filesystem::path& file, Mode mode, Host& host);
    ~FileSpoolStream() override;
    FileSpoolStream(const FileSpoolStream&) = delete;
    FileSpoolStream& operator=(const FileSpoolStream&) = delete;

    void writeLine(const std::string& line) override;
    // Writes a line without reporting a failure; false when it failed.
    bool writeQuietly(std::string_view line);
    bool failed() const { return failed_; }

private:
    FileSpoolStream(std::FILE* file, std::filesystem::path path, Host& host)
        : file_(file), path_(std::move(path)), host_(host)
    {
    }

    std::FILE* file_;
    std::filesystem::path path_;
    int error_ = 0; // the system's error of the failed write
    Host& host_;
    bool failed_ = false;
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
// spoolTOS by a stream on it (closing the one held before) and writes the
// header, dated by `clock`. True when recording may start.
// A cancelled dialog clears spoolfile and answers false, leaving spoolTOS.
// A file that cannot be created or written answers false after "The file
// could not be opened." (level 1); then spoolfile is cleared and spoolTOS
// closed, so no sample of the new recording goes into an earlier file.
bool startSpoolFile(cData& rec, FileShared& shared, const SpoolFileChooser& choose,
                    Globals::LocalTimeSource& clock);

// At a start of the stream: when spoolfile is set and can be written, a new
// stream that appends to it replaces spoolTOS (whatever the data mode).
// Answers whether it did.
bool reopenSpoolFile(cData& rec);
