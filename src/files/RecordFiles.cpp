#include "files/RecordFiles.h"

#include <system_error>

#include "shell/AtomicFile.h"
#include "shell/FileAsRead.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"
#include "files/RecordCodec.h"
#include "files/TextLines.h"
#include "files/TransferFile.h"
#include "record/cData.h"

namespace fs = std::filesystem;
using RecordCodec::ReadError;
using RecordCodec::ReadResult;

namespace {

// The whole file, refusing anything that is not a regular file or is far
// larger than any record.
FileContents load(const fs::path& file) { return readWholeFile(file, RecordFiles::kMaxFileBytes); }

// The user's message and, for `why`, the message with what was found wrong.
void explain(std::string* why, const std::string& message, const std::string& detail)
{
    if (why)
        *why = detail.empty() ? message : message + " (" + detail + ")";
}

ReadFailure failure(ReadFailure::Reason reason, int level, std::string message, std::string detail = {})
{
    return ReadFailure{reason, level, std::move(message), std::move(detail)};
}

ReadFailure damage(const ReadResult& r)
{
    return failure(ReadFailure::Reason::damaged, 2,
                   r.error == ReadError::typeMismatch ? "Data type mismatch in read data."
                                                      : "Object out of bounds in read data.",
                   r.detail);
}

// A version number a later Kavren could have written, rather than bytes
// that were never a record.
bool laterVersion(int64_t version, int64_t newest) { return version > newest && version < 32; }

// Says what a failure says, through the record's host; answers whether the
// record was read.
bool report(cData& rec, const ReadFailure& f, std::string* why)
{
    if (f.reason == ReadFailure::Reason::none)
        return true;
    Host& host = rec.context().host;
    if (f.reason == ReadFailure::Reason::noFile)
        ; // a cancelled dialog: nothing to say
    else if (f.level == kNoMessageLevel)
        host.messageBox(f.message);
    else
        host.alert(f.level, f.message);
    explain(why, f.message, f.detail);
    return false;
}

bool reportResult(cData& rec, const ReadResult& r, std::string* why)
{
    return r.ok() || report(rec, damage(r), why);
}

const char* const kTooLarge = "the file is larger than any record";

// A file that could not be opened or read, and why.
ReadFailure unreadable(std::string message, RegularFile::Refusal why)
{
    ReadFailure f = failure(ReadFailure::Reason::unreadable, 1, std::move(message), RegularFile::reason(why));
    f.refusal = why;
    return f;
}

// What a binary reader says when its file could not be had; nothing when it was.
std::optional<ReadFailure> binaryLoadFailure(const FileContents& loaded)
{
    switch (loaded.error) {
    case FileReadError::none:
        return std::nullopt;
    case FileReadError::tooLarge:
        return damage({ReadError::outOfBounds, kTooLarge});
    case FileReadError::unreadable:
    case FileReadError::readFailed:
        break;
    }
    return unreadable(LocalizationStrings::filenotopenstr(), loaded.refusal);
}

// Loads a binary file for one of the readers; false after the message.
bool loadBinary(cData& rec, const fs::path& file, std::string& bytes)
{
    FileContents l = load(file);
    if (const auto f = binaryLoadFailure(l))
        return report(rec, *f, nullptr);
    bytes = std::move(l.bytes);
    return true;
}

bool readBinaryAs(cData& rec, const fs::path& file, ReadResult (*decode)(cData&, std::string_view))
{
    if (file.empty())
        return false;
    std::string bytes;
    if (!loadBinary(rec, file, bytes))
        return false;
    return reportResult(rec, decode(rec, bytes), nullptr);
}

fs::path folderOf(const fs::path& file)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    return ec ? file.parent_path() : absolute.parent_path();
}

using BinaryEncoder = std::optional<std::string> (*)(const cData&, int64_t&);

struct BinarySave {
    BinaryEncoder encode;
    bool setsRows;    // lastindex becomes the number of rows written
    bool setsName;    // trialname and the last-used folder follow the file
};

// What a save over `file` holds the file to: what the caller says, else, for
// the file the record was read from or last saved into, the bytes it held
// then; any other file is written as it is.
Expected expectedOf(const cData& rec, const fs::path& file, const OverRead* over)
{
    if (over && over->expect)
        return *over->expect;
    if (!rec.onDisk.file.empty() && sameFile(file, rec.onDisk.file))
        return Expected::holding(rec.onDisk.bytes);
    return {};
}

// Writes a record's bytes over `file` as `expected` allows; a write refused
// because the file is no longer as read is told through `over`, else in
// `why` as that reason.
bool writeRecordBytes(const fs::path& file, const Expected& expected, std::string_view bytes, OverRead* over,
                      std::string* why)
{
    const WriteOverRead w = writeOverRead(file, expected, bytes);
    if (over)
        over->found = w.found;
    if (w.written)
        return true;
    if (why)
        *why = w.found != SinceRead::same ? sinceReadReason(w.found) : w.error;
    return false;
}

// Why a record was not written when its steps do not fit the file's arrays.
const char* const kDoesNotFit = "the trial's steps do not fit a record";

bool saveBinary(cData& rec, const fs::path& file, const BinarySave& how, fs::path* lastDir, std::string* why,
                OverRead* over = nullptr)
{
    if (over)
        over->found = SinceRead::same;
    if (file.empty())
        return false;
    int64_t rows = 0;
    auto bytes = how.encode(rec, rows);
    if (!bytes) {
        if (why)
            *why = kDoesNotFit;
        return false;
    }
    if (!writeRecordBytes(file, expectedOf(rec, file, over), *bytes, over, why))
        return false;
    rec.onDisk = FileAsRead{file, std::move(*bytes)};
    if (how.setsRows)
        rec.lastindex = rows;
    rec.myFile = file;
    if (how.setsName) {
        rec.trialname = Globals::removeextension(file.filename().string());
        if (lastDir)
            *lastDir = folderOf(file);
    }
    return true;
}

// Loads a text file for one of the version readers: false without a message.
bool loadText(const fs::path& file, std::string& text)
{
    if (file.empty())
        return false;
    FileContents l = load(file);
    if (l.error != FileReadError::none)
        return false;
    text = std::move(l.bytes);
    return true;
}

using TextEncoder = std::optional<std::string> (*)(const cData&, int64_t&);

bool saveText(cData& rec, const fs::path& file, FileShared& shared, TextEncoder encode, OverRead* over = nullptr)
{
    if (over)
        over->found = SinceRead::same;
    ++shared.trialID;
    if (file.empty())
        return false;
    int64_t rows = 0;
    auto text = encode(rec, rows);
    if (!text) {
        rec.context().host.alert(2, "Object out of bounds in save data.");
        return false;
    }
    if (std::string why; !writeRecordBytes(file, expectedOf(rec, file, over), *text, over, &why)) {
        // A file found changed is the caller's to ask about, where it asks.
        if (!over || over->found == SinceRead::same)
            rec.context().host.alert(1, fileNotWrittenText(LocalizationStrings::errStr9(), file, why));
        return false;
    }
    // The record's own file written again holds what was written now.
    if (!rec.onDisk.file.empty() && sameFile(file, rec.onDisk.file))
        rec.onDisk.bytes = std::move(*text);
    rec.lastindex = rows;
    return true;
}

} // namespace

ReadFailure readBinaryQuietly(cData& rec, const fs::path& file)
{
    if (file.empty())
        return failure(ReadFailure::Reason::noFile, 1, "no file");
    FileContents l = load(file);
    if (const auto f = binaryLoadFailure(l))
        return *f;
    return readBinaryBytesQuietly(rec, l.bytes, file);
}

ReadFailure readBinaryBytesQuietly(cData& rec, std::string_view bytes, const fs::path& file)
{
    rec.filename = file.filename().string();
    const ReadResult r = RecordCodec::decodeBinary(rec, bytes);
    if (r.ok())
        rec.onDisk = FileAsRead{file, std::string(bytes)};
    if (r.error == ReadError::unknownVersion) {
        // A plain message box: it does not pause acquisition as an alert would.
        const bool later = !bytes.empty() && laterVersion(static_cast<unsigned char>(bytes[0]), 5);
        return failure(later ? ReadFailure::Reason::newerVersion : ReadFailure::Reason::notARecord, kNoMessageLevel,
                       LocalizationStrings::FileBadTypestr(), r.detail);
    }
    return r.ok() ? ReadFailure{} : damage(r);
}

bool readBinaryBytes(cData& rec, std::string_view bytes, const fs::path& file)
{
    return report(rec, readBinaryBytesQuietly(rec, bytes, file), nullptr);
}

bool readBinary(cData& rec, const fs::path& file, std::string* why)
{
    return report(rec, readBinaryQuietly(rec, file), why);
}

bool readBinary5(cData& rec, const fs::path& file) { return readBinaryAs(rec, file, RecordCodec::decodeBinary5); }
bool readBinary4(cData& rec, const fs::path& file) { return readBinaryAs(rec, file, RecordCodec::decodeBinary4); }
bool readBinary3(cData& rec, const fs::path& file) { return readBinaryAs(rec, file, RecordCodec::decodeBinary3); }
bool readBinary2(cData& rec, const fs::path& file) { return readBinaryAs(rec, file, RecordCodec::decodeBinary2); }

bool SaveBinary5(cData& rec, const fs::path& file, FileShared& shared)
{
    return SaveBinary5(rec, file, shared, nullptr);
}

bool SaveBinary5(cData& rec, const fs::path& file, FileShared& shared, std::string* why)
{
    return saveBinary(rec, file, {RecordCodec::encodeBinary5, true, true}, &shared.lastDir, why);
}

bool SaveBinary5(cData& rec, const fs::path& file, FileShared& shared, std::string* why, OverRead& over)
{
    return saveBinary(rec, file, {RecordCodec::encodeBinary5, true, true}, &shared.lastDir, why, &over);
}

bool SaveBinary5HandOver(cData& rec, const fs::path& transferFile)
{
    // The transfer file lives in the preferences folder, where no one wants
    // the next Open dialog to start: the last-used folder stays.
    if (transferFile.empty())
        return false;
    int64_t rows = 0;
    const auto bytes = handOverBytes(rec, rows);
    if (!bytes || !writeFileAtomically(transferFile, *bytes))
        return false;
    handedOver(rec, transferFile, rows);
    return true;
}

std::optional<std::string> handOverBytes(const cData& rec, int64_t& rows)
{
    return RecordCodec::encodeBinary5(rec, rows);
}

void handedOver(cData& rec, const fs::path& transferFile, int64_t rows)
{
    rec.lastindex = rows;
    rec.myFile = transferFile;
    rec.trialname = Globals::removeextension(transferFile.filename().string());
}

bool SaveBinary4(cData& rec, const fs::path& file, FileShared& shared)
{
    return saveBinary(rec, file, {RecordCodec::encodeBinary4, true, true}, &shared.lastDir, nullptr);
}

bool SaveBinary3(cData& rec, const fs::path& file, FileShared& shared)
{
    return saveBinary(rec, file, {RecordCodec::encodeBinary3, false, true}, &shared.lastDir, nullptr);
}

bool SaveBinary2(cData& rec, const fs::path& file)
{
    return saveBinary(rec, file, {RecordCodec::encodeBinary2, false, false}, nullptr, nullptr);
}

ReadFailure readtextQuietly(cData& rec, const fs::path& file)
{
    const std::string cannotOpen = LocalizationStrings::filenotopenstr();
    if (file.empty())
        return failure(ReadFailure::Reason::noFile, 1, cannotOpen + " ,3", "no file");
    FileContents l = load(file);
    switch (l.error) {
    case FileReadError::none:
        break;
    case FileReadError::unreadable:
        return unreadable(cannotOpen + " ,3", l.refusal);
    case FileReadError::readFailed:
        return unreadable(cannotOpen + " ,2", l.refusal);
    case FileReadError::tooLarge:
        return damage({ReadError::outOfBounds, kTooLarge});
    }
    return readtextBytesQuietly(rec, l.bytes, file);
}

ReadFailure readtextBytesQuietly(cData& rec, std::string_view bytes, const fs::path& file)
{
    const std::string cannotOpen = LocalizationStrings::filenotopenstr();
    const int64_t version = RecordCodec::textVersion(bytes);
    if (version == 1)
        rec.myFile = file;
    const ReadResult r = RecordCodec::decodeText(rec, bytes);
    if (r.ok())
        rec.onDisk = FileAsRead{file, std::string(bytes)};
    if (r.error == ReadError::unknownVersion)
        return failure(laterVersion(version, 4) ? ReadFailure::Reason::newerVersion : ReadFailure::Reason::notARecord,
                       1, cannotOpen + " ,1", r.detail);
    return r.ok() ? ReadFailure{} : damage(r);
}

bool readtextBytes(cData& rec, std::string_view bytes, const fs::path& file)
{
    return report(rec, readtextBytesQuietly(rec, bytes, file), nullptr);
}

bool readtext(cData& rec, const fs::path& file, std::string* why)
{
    return report(rec, readtextQuietly(rec, file), why);
}

bool readdata4(cData& rec, const fs::path& file)
{
    std::string text;
    return loadText(file, text) && reportResult(rec, RecordCodec::decodeText4(rec, text), nullptr);
}

bool readdata3(cData& rec, const fs::path& file)
{
    std::string text;
    return loadText(file, text) && reportResult(rec, RecordCodec::decodeText3(rec, text), nullptr);
}

bool readdata2(cData& rec, const fs::path& file)
{
    std::string text;
    return loadText(file, text) && reportResult(rec, RecordCodec::decodeText2(rec, text), nullptr);
}

bool readdata1(cData& rec, const fs::path& file)
{
    std::string text;
    if (!loadText(file, text))
        return false;
    rec.myFile = file;
    return reportResult(rec, RecordCodec::decodeText1(rec, text), nullptr);
}

bool SaveText4(cData& rec, const fs::path& file, FileShared& shared)
{
    return saveText(rec, file, shared, RecordCodec::encodeText4);
}

bool SaveText4(cData& rec, const fs::path& file, FileShared& shared, OverRead& over)
{
    return saveText(rec, file, shared, RecordCodec::encodeText4, &over);
}

bool SaveText3(cData& rec, const fs::path& file, FileShared& shared)
{
    return saveText(rec, file, shared, RecordCodec::encodeText3File);
}

bool SaveText2(cData& rec, const fs::path& file, FileShared& shared)
{
    return saveText(rec, file, shared, RecordCodec::encodeText2);
}

std::optional<std::string> CreateDataString(cData& rec, const fs::path& prefsFolder)
{
    if (prefsFolder.empty())
        return std::nullopt;
    int64_t rows = 0;
    auto text = RecordCodec::encodeText3Device(rec, rows);
    // What is sent to the sensor unit is what is in the file: built once, and
    // answered only when the file holds it, never an earlier content. Written
    // under the transfer file's lock, so that another copy's hand-over between
    // its write and its read-back waits for it rather than finding it.
    TransferFile transfer(prefsFolder, &rec.context().clock);
    if (!text || !transfer.write(*text))
        return std::nullopt;
    rec.lastindex = rows;
    return text;
}

namespace RecordFiles {

KavrenFiles::RecordKind recordKindOfFile(const fs::path& file)
{
    // Only a regular file is opened: a pipe would hold the caller up.
    const FileContents start = readFileStart(file, 64);
    if (start.error == FileReadError::none) {
        const std::string& head = start.bytes;
        if (!head.empty()) {
            const auto first = static_cast<unsigned char>(head[0]);
            if (first >= 2 && first <= 5)
                return KavrenFiles::RecordKind::binary;
            // The version line of a text record is the digit alone.
            LineCursor lines(head);
            std::string_view line;
            lines.next(line);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.remove_suffix(1);
            if (line.size() == 1 && line[0] >= '1' && line[0] <= '4' && lines.lineCount() > 1)
                return KavrenFiles::RecordKind::text;
        }
    }
    return KavrenFiles::recordKindOf(file.filename().string());
}

} // namespace RecordFiles
