#include "files/SpoolFile.h"

#include <cerrno>

#include "shell/AtomicFile.h"
#include "shell/Clock.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"
#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "record/cData.h"
#include "link/cSensor.h"

namespace fs = std::filesystem;

std::shared_ptr<FileSpoolStream> FileSpoolStream::open(const fs::path& file, Mode mode, Host& host)
{
    std::FILE* f = std::fopen(file.c_str(), mode == Mode::append ? "ab" : "wb");
    if (!f)
        return nullptr;
    return std::shared_ptr<FileSpoolStream>(new FileSpoolStream(f, file, host));
}

FileSpoolStream::~FileSpoolStream() { std::fclose(file_); }

bool FileSpoolStream::writeQuietly(std::string_view line)
{
    if (failed_)
        return false;
    const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
                    std::fflush(file_) == 0;
    if (!ok) {
        failed_ = true;
        error_ = errno;
    }
    return ok;
}

void FileSpoolStream::writeLine(const std::string& line)
{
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
    for (char& c : id)
        if (c == '\r' || c == '\n')
            c = ' ';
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
    ++shared.trialID;
    const std::string name = spoolDefaultName(rec.id, shared.trialID);
    rec.spoolfile = choose ? choose(name) : fs::path{};
    if (rec.spoolfile.empty())
        return false;

    Host& host = rec.context().host;
    const Globals::DateTime started = clock.localNow();
    auto stream = FileSpoolStream::open(rec.spoolfile, FileSpoolStream::Mode::replace, host);
    bool ok = stream != nullptr;
    if (ok) {
        for (const std::string& line : spoolHeaderLines(rec, rec.context().sensor, started))
            ok = ok && stream->writeQuietly(line);
    }
    if (!ok) {
        rec.spoolfile.clear();
        rec.spoolTOS.reset();
        host.alert(1, LocalizationStrings::filenotopenstr());
        return false;
    }
    rec.spoolTOS = stream;
    rec.StartTime = Globals::toMacSeconds(started).value_or(Globals::kNoMacDate);
    rec.startMicroseconds = rec.context().clock.microseconds();
    rec.writecount = 0;
    return true;
}

bool reopenSpoolFile(cData& rec)
{
    if (rec.spoolfile.empty() || !isWritableFile(rec.spoolfile))
        return false;
    auto stream = FileSpoolStream::open(rec.spoolfile, FileSpoolStream::Mode::append, rec.context().host);
    if (!stream)
        return false;
    rec.spoolTOS = stream;
    return true;
}
