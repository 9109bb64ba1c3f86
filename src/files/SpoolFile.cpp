/*
 * Opens, writes and later re-checks the file a continuous recording goes into. open takes an
 * exclusive lock before emptying anything, and returns a stream that shares a mark holding the
 * file's device, inode and the bytes the stream has written; writeQuietly and writeLine keep that
 * size current. startSpoolFile writes the header through a new stream and stores both the stream
 * and its mark in the record. When the data starts again, reopenSpoolFile compares the file now
 * found under the name with that mark: it keeps the stream, opens the file again, or drops it for
 * good and builds the sentence that says why.
 */
#include "files/SpoolFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/AtomicFile.h"
#include "shell/Clock.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"
#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "record/cData.h"
#include "link/cSensor.h"

namespace fs = std::filesystem;

namespace {

// A file's device, number and size.
SpoolFileMark markOf(const struct stat& st)
{
    SpoolFileMark m;
    m.device = static_cast<std::uint64_t>(st.st_dev);
    m.inode = static_cast<std::uint64_t>(st.st_ino);
    m.size = static_cast<std::int64_t>(st.st_size);
    return m;
}

// Identity is the device plus the inode only. whatBecameOf compares the size on its own, so a file
// that grew is still the same file, but it is reported as written to.
bool sameFile(const SpoolFileMark& a, const SpoolFileMark& b) { return a.device == b.device && a.inode == b.inode; }

// What became of the file a recording wrote, as found under its name now
// (the end of a sentence); nothing when it is still that file, as long as
// the recording left it.
std::string whatBecameOf(const fs::path& file, const SpoolFileMark* mark)
{
    // A missing or spoiled mark means this stream's own write failed, so the file is not what the
    // recording meant to leave, whatever is found there now.
    if (!mark || mark->spoiled)
        return "could not be written whole";
    struct stat st {};
    // ENOENT is told apart so that a deleted file gets its own sentence; any other stat error
    // reads as the file being out of reach.
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? "was removed" : "can no longer be reached";
    const SpoolFileMark now = markOf(st);
    if (!sameFile(now, *mark))
        return "was replaced by another file";
    // The mark's size counts every byte this stream wrote. For example, a mark of 120 bytes
    // against 150 bytes now means 30 bytes were appended by something else.
    if (now.size != mark->size)
        return "was written to by another program or copy of Kavren";
    return {};
}

} // namespace

std::shared_ptr<FileSpoolStream> FileSpoolStream::open(const fs::path& file, Mode mode, Host& host,
                                                       Refusal* refusal)
{
    // Each refusal closes the descriptor it is given, so no early return keeps the file open or
    // keeps its lock.
    const auto refuse = [refusal](Refusal why, int fd) {
        if (fd >= 0)
            ::close(fd);
        if (refusal)
            *refusal = why;
        return std::shared_ptr<FileSpoolStream>();
    };
    if (refusal)
        *refusal = Refusal::none;
    // Never emptied before the lock is held, never held up by a named pipe
    // that nothing reads, and appending never makes a file that went away.
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // Only replace may create the file. Appending to a missing file fails in ::open and is
    // reported as cannotOpen.
    if (mode == Mode::replace)
        flags |= O_CREAT;
    const int fd = ::open(file.c_str(), flags, 0666);
    if (fd < 0)
        return refuse(Refusal::cannotOpen, fd);
    struct stat st {};
    // Folders, pipes and sockets are refused, so recording goes only into something that holds the
    // lines written to it.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return refuse(Refusal::cannotOpen, fd);
    // A disk that keeps no locks records all the same.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return refuse(Refusal::recordedByAnother, fd);
    // The file is emptied only after the lock is won, so a file that another copy holds is never
    // truncated. Files that are not regular are not truncated.
    if (mode == Mode::replace && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)
        return refuse(Refusal::cannotOpen, fd);
    // O_NONBLOCK served only the open. It is cleared so that later writes wait instead of failing
    // with EAGAIN. The file is stat'ed again so that the mark carries the size after truncation,
    // which is 0 for a replaced file.
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 || ::fstat(fd, &st) != 0)
        return refuse(Refusal::cannotOpen, fd);
    // Once fdopen succeeds, the FILE owns the descriptor, and the destructor's fclose closes it
    // and releases the lock.
    std::FILE* f = ::fdopen(fd, "ab");
    if (!f)
        return refuse(Refusal::cannotOpen, fd);
    return std::shared_ptr<FileSpoolStream>(
        new FileSpoolStream(f, file, host, std::make_shared<SpoolFileMark>(markOf(st))));
}

FileSpoolStream::~FileSpoolStream() { std::fclose(file_); }

bool FileSpoolStream::writeQuietly(std::string_view line)
{
    // After the first failure nothing more is written, so the file never holds lines that come
    // after a gap.
    if (failed_)
        return false;
    // Each line is flushed at once, so a full disk shows up here rather than at close, and the
    // mark's size follows what is on disk.
    const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
                    std::fflush(file_) == 0;
    if (!ok) {
        failed_ = true;
        error_ = errno;
        // A spoiled shared mark makes a later reopen give up this file, even if its size still
        // matches.
        mark_->spoiled = true;
        return false;
    }
    // The +1 counts the newline, so after the thirteen header lines the mark equals the file's
    // length in bytes.
    mark_->size += static_cast<std::int64_t>(line.size()) + 1;
    return true;
}

void FileSpoolStream::writeLine(const std::string& line)
{
    // Returning on failed_ raises the alert once per stream, for the first failed line only.
    if (failed_)
        return;
    if (writeQuietly(line))
        return;
    // The alert ends continuous recording, which lets go of this stream:
    // keep it alive until this call has returned.
    const auto keep = shared_from_this();
    host_.alert(1, fileNotWrittenText(LocalizationStrings::errStr9(), path_, fileErrorReason(error_)));
}

std::string spoolDefaultName(std::string_view id, int64_t trialID)
{
    std::string name(id);
    // For example, the id "A/1" with trial 3 gives "A_1-3.xls".
    for (char& c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    return name + "-" + Globals::Str(trialID) + ".xls";
}

std::vector<std::string> spoolHeaderLines(const cData& rec, const cSensor& sensor, const Globals::DateTime& started)
{
    using Globals::Str;
    using Globals::USformat;
    std::string id = rec.id;
    // A line break in the id would split it across header lines, so each becomes a space and the
    // header stays thirteen lines.
    for (char& c : id)
        if (c == '\r' || c == '\n')
            c = ' ';
    // The zero corrections are read from the sensor as it stands at this call, not from the
    // record's saved corrections.
    return {
        "1",
        id,
        Str(static_cast<int64_t>(rec.ampside)),
        Str(static_cast<int64_t>(rec.Porientation)),
        USformat(rec.sensorHt, "0.0"),
        USformat(rec.bodywt, "0.0"),
        USformat(sensor.lrcorrection, "+0.0000"),
        USformat(sensor.apcorrection, "+0.0000"),
        USformat(sensor.axcorrection, "+0.0000"),
        USformat(rec.gAngleCorrection, "+0.0000"),
        USformat(rec.sampleTime, "0.000"),
        Globals::formatDateTime(started),
        "LRM\tAPM\tAxial\tRadians",
    };
}

bool startSpoolFile(cData& rec, FileShared& shared, const SpoolFileChooser& choose, Globals::LocalTimeSource& clock)
{
    // The trial number rises even when the dialog is then cancelled, so each name offered carries
    // a new number.
    ++shared.trialID;
    const std::string name = spoolDefaultName(rec.id, shared.trialID);
    // Without a chooser the path stays empty, and the start is refused as if the dialog had been
    // cancelled.
    rec.spoolfile = choose ? choose(name) : fs::path{};
    if (rec.spoolfile.empty())
        return false;

    // The stream held before goes first: no sample of the new recording goes
    // into the earlier file, and the same file chosen again is this copy's
    // to open.
    rec.spoolTOS.reset();
    rec.spoolMark.reset();
    Host& host = rec.context().host;
    const Globals::DateTime started = clock.localNow();
    FileSpoolStream::Refusal refusal = FileSpoolStream::Refusal::none;
    auto stream = FileSpoolStream::open(rec.spoolfile, FileSpoolStream::Mode::replace, host, &refusal);
    // The && stops header writing at the first failed line. refusal then stays none, so a write
    // failure is reported with the file-not-opened text.
    bool ok = stream != nullptr;
    if (ok) {
        for (const std::string& line : spoolHeaderLines(rec, rec.context().sensor, started))
            ok = ok && stream->writeQuietly(line);
    }
    // On failure the local stream is released at return, which closes the file and its lock;
    // spoolTOS was already reset above.
    if (!ok) {
        // The path is copied before it is cleared so that the alert can still name it.
        const fs::path file = rec.spoolfile;
        rec.spoolfile.clear();
        host.alert(1, refusal == FileSpoolStream::Refusal::recordedByAnother ? recordedByAnotherText(file)
                                                                              : LocalizationStrings::filenotopenstr());
        return false;
    }
    rec.spoolTOS = stream;
    rec.spoolMark = stream->mark();
    // A start time that cannot be expressed in Mac seconds falls back to kNoMacDate instead of
    // failing the start.
    rec.StartTime = Globals::toMacSeconds(started).value_or(Globals::kNoMacDate);
    rec.startMicroseconds = rec.context().clock.microseconds();
    rec.writecount = 0;
    return true;
}

std::string recordedByAnotherText(const fs::path& file)
{
    return "Another copy of Kavren is recording into \"" + file.string() +
           "\". Nothing was written to it: choose another file to record into.";
}

bool reopenSpoolFile(cData& rec, std::string* why)
{
    if (rec.spoolfile.empty())
        return false;
    // A spool stream of another kind has no live mark, so the mark saved in the record is used
    // instead.
    const auto held = std::dynamic_pointer_cast<FileSpoolStream>(rec.spoolTOS);
    const std::shared_ptr<const SpoolFileMark> mark = held ? held->mark() : rec.spoolMark;
    // A null mark gives "could not be written whole". From here on, an empty answer means the mark
    // is present and not spoiled.
    std::string became = whatBecameOf(rec.spoolfile, mark.get());
    if (became.empty() && held)
        return true; // still open on that very file: the lines go on in it
    if (became.empty()) {
        FileSpoolStream::Refusal refusal = FileSpoolStream::Refusal::none;
        auto stream =
            FileSpoolStream::open(rec.spoolfile, FileSpoolStream::Mode::append, rec.context().host, &refusal);
        // Opened by name: it must still be the file looked at a moment ago.
        const auto opened = stream ? stream->mark() : nullptr;
        // The file may have changed between the stat above and this open. Reopening counts only
        // when the device, inode and size still equal the mark; otherwise the new stream and its
        // lock are let go at return.
        if (opened && sameFile(*opened, *mark) && opened->size == mark->size) {
            rec.spoolTOS = stream;
            rec.spoolMark = opened;
            return true;
        }
        // A refused open keeps the refusal as its reason. An open that succeeded on a different or
        // resized file is described as written to.
        if (refusal == FileSpoolStream::Refusal::recordedByAnother)
            became = "is being recorded into by another copy of Kavren";
        else
            became = opened ? "was written to by another program or copy of Kavren" : "could not be opened again";
    }
    // Every path that does not go on ends here and clears spoolfile, so later starts return false
    // at once without touching the file.
    const fs::path file = rec.spoolfile;
    rec.spoolTOS.reset();
    rec.spoolMark.reset();
    rec.spoolfile.clear();
    if (why)
        *why = spoolStoppedText(file, became);
    return false;
}

std::string resumeSpoolFile(cData& rec)
{
    // Outside the spooling mode nothing is checked or reported. An empty answer also means that
    // recording goes on.
    if (rec.context().datamode != Globals::DAQmode::spooling || rec.spoolfile.empty())
        return {};
    std::string why;
    reopenSpoolFile(rec, &why);
    return why;
}

std::string spoolStoppedText(const fs::path& file, const std::string& whatBecameOfIt)
{
    return "Recording to disk stopped: while the data was stopped, \"" + file.string() + "\" " + whatBecameOfIt +
           ". Nothing more is recorded into it.";
}

std::string spoolEndedByLinkText(const fs::path& file)
{
    return "Recording to disk stopped when the link was lost. What was recorded until then is in \"" +
           file.string() + "\".";
}
