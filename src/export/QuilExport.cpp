#include "export/QuilExport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "files/RecordFiles.h"
#include "record/cData.h"
#include "shell/AtomicFile.h"
#include "shell/Clock.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "shell/KavrenFiles.h"
#include "shell/Numbers.h"
#include "shell/RecordsCommandLine.h"
#include "shell/SharedFile.h"
#include "shell/cPrefs.h"
#include "texts/LocalizationStrings.h"

namespace fs = std::filesystem;

namespace QUIL {

namespace {

constexpr std::string_view kDataMark = "_DATA";
constexpr std::string_view kRecordExtension = ".KVB";
constexpr std::string_view kDataRecordEnd = "_DATA.KVB";

// Where `what` first stands in `text`, ignoring the case of ASCII letters.
std::size_t findIgnoringCase(std::string_view text, std::string_view what)
{
    const std::string t = Globals::asciiLower(text), w = Globals::asciiLower(what);
    return t.find(w);
}

std::string folderMissing(const fs::path& folder)
{
    return "The QUIL database folder " + folder.string() + " cannot be found. Check that it is there, or choose it "
           "again with the QUIL button of the preferences.";
}


// What stood at a name when it was looked at: nothing, or which file as it
// was then (a file written since, or another put in its place, differs).
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    mode_t mode = 0;
    bool operator==(const FileStamp&) const = default;

    static FileStamp of(const fs::path& file)
    {
        FileStamp s;
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0)
            return s;
        s.exists = true;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        s.mode = st.st_mode;
        return s;
    }
};

// Whether the dialog's answer names a file directly inside `folder` (the
// same folder, however the path reaches it).
bool isInFolder(const fs::path& answered, const fs::path& folder)
{
    if (!answered.has_parent_path())
        return false;
    // As written (the folder may have gone meanwhile: that is looked at
    // later), or by another road to the same folder.
    if ((answered.parent_path() / "").lexically_normal() == (folder / "").lexically_normal())
        return true;
    std::error_code ec;
    return fs::equivalent(answered.parent_path(), folder, ec) && !ec;
}

std::string leadsElsewhereText(const fs::path& answered, const fs::path& folder)
{
    return "The trial was not saved to QUIL: a trial and its pictures are saved only into the client's folder " +
           folder.string() + ", and " + answered.lexically_normal().string() +
           " lies elsewhere. Nothing was saved; choose Save to QUIL... again and give a name only.";
}

// The name answered and every file it gives stay inside the client's folder.
bool allPlainNames(const std::string& answered, const ExportNames& names)
{
    if (!isPlainName(answered) || !isPlainName(names.recordName) || !isPlainName(names.pictureBase))
        return false;
    for (const PictureShape& shape : pictureShapes(Globals::myunits::us))
        if (!isPlainName(pictureName(names.pictureBase, shape)))
            return false;
    return true;
}

// The lock every copy of Kavren takes on a client's folder while it files a
// trial into it: the folder's own (no file is added to the database), held
// for as long as this lives. Another copy holds it only for its few writes:
// it is waited for a bounded time. Where the disk keeps no locks, nothing is
// held and the export goes on as before.
class FolderLock {
public:
    static constexpr int kTries = 40;
    static constexpr double kPauseMs = 50;

    FolderLock(const fs::path& folder, Clock* clock)
    {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) {
            why_ = errno == ELOOP || errno == ENOTDIR ? "is no longer a folder" : "cannot be opened: " + fileErrorReason(errno);
            return;
        }
        for (int tries = 0;; ++tries) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                locked_ = true;
                break;
            }
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                break; // a disk that keeps no locks
            if (!clock || tries >= kTries) {
                why_ = "is kept busy by another copy of Kavren filing a trial into it";
                ::close(fd_);
                fd_ = -1;
                return;
            }
            clock->wait(kPauseMs);
        }
        // Still the folder that was looked at, not one put in its place.
        struct stat held {}, named {};
        if (::fstat(fd_, &held) != 0 || ::lstat(folder.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
            held.st_ino != named.st_ino) {
            why_ = "was replaced while the trial was being saved";
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // Held against every other copy (not merely gone on where the disk keeps no locks).
    bool exclusive() const { return held() && locked_; }
    const std::string& why() const { return why_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    std::string why_;
};

} // namespace

std::string momentTitle(const std::string& word, Globals::myunits units)
{
    return word + (units == Globals::myunits::metric ? " (Nm)" : " (ft.lb.)");
}

std::array<PictureShape, 6> pictureShapes(Globals::myunits units)
{
    const std::string sagittal = momentTitle(LocalizationStrings::sagittalstr(), units);
    const std::string coronal = momentTitle(LocalizationStrings::CoronalStr(), units);
    return {{
        {"APST.JPG", Graph::anteriorPosterior, Phase::stance, 1000, 400, sagittal},
        {"APSW.JPG", Graph::anteriorPosterior, Phase::swing, 1000, 400, sagittal},
        {"MLST.JPG", Graph::medialLateral, Phase::stance, 1000, 400, coronal},
        {"MLSW.JPG", Graph::medialLateral, Phase::swing, 1000, 400, coronal},
        {"WBAL.JPG", Graph::centreOfPressure, Phase::stance, 1000, 1000, {}},
        {"WTDB.JPG", Graph::axialForce, Phase::stance, 400, 1000, {}},
    }};
}

std::string clientFolderName(int64_t prescriptionID) { return Globals::Str(prescriptionID); }

ExportNames exportNames(std::string_view answeredName)
{
    std::string record(answeredName);
    if (findIgnoringCase(record, kDataMark) == std::string::npos) {
        if (const auto at = findIgnoringCase(record, kRecordExtension); at != std::string::npos)
            record.replace(at, kRecordExtension.size(), kDataRecordEnd);
    }
    std::string base = record;
    if (const auto at = findIgnoringCase(base, kDataRecordEnd); at != std::string::npos)
        base.erase(at, kDataRecordEnd.size());
    return {record, base};
}

std::string pictureName(const std::string& base, const PictureShape& shape) { return base + "_" + shape.suffix; }

bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::optional<fs::path> clientFolder(const Settings& settings, int64_t prescriptionID, std::string* problem)
{
    auto say = [&](std::string text) {
        if (problem)
            *problem = std::move(text);
        return std::nullopt;
    };
    if (settings.QuilDir.empty() || !settings.QuilDir.is_absolute())
        return say("The QUIL database folder has not been chosen. Choose it with the QUIL button of the "
                   "preferences.");
    if (!Globals::isPrescriptionNumber(prescriptionID))
        return say("This trial has no QUIL prescription number, so it cannot be saved to QUIL.");
    std::error_code ec;
    if (!fs::is_directory(settings.QuilDir, ec))
        return say(folderMissing(settings.QuilDir));
    const fs::path folder = settings.QuilDir / clientFolderName(prescriptionID);
    fs::create_directory(folder, ec);
    const fs::path real = fs::canonical(folder, ec);
    std::error_code ec2;
    const fs::path database = fs::canonical(settings.QuilDir, ec2);
    if (ec || ec2 || !fs::is_directory(real, ec) || real.parent_path() != database)
        return say("Unable to make the client's folder " + folder.string() + " in the QUIL database folder.");
    return folder;
}

TrialSaving::Status SaveToQuil(cData& rec, const Settings& settings, ExportServices& services)
{
    Host& host = services.host;
    // Another client's trial is filed under this prescription only when the
    // user says so, before anything is made.
    if (services.handovers) {
        const auto handedOver = services.handovers->clientOf(rec.prescriptionID);
        if (const auto question = otherClientQuestion(rec.prescriptionID, rec.id, handedOver)) {
            if (!services.confirmOtherClient || !services.confirmOtherClient(*question))
                return TrialSaving::Status::cancelled;
        }
    }
    std::string problem;
    auto folder = clientFolder(settings, rec.prescriptionID, &problem);
    if (!folder) {
        host.alert(1, problem);
        return TrialSaving::Status::failed;
    }
    const auto fail = [&](const std::string& text) {
        host.alert(1, text);
        host.beep();
        return TrialSaving::Status::failed;
    };

    FileDialogRequest request;
    request.title = kDialogTitle;
    request.folder = *folder;
    request.suggestedName = kSuggestedName;
    request.prompt = kDialogPrompt;
    request.filter = &KavrenFiles::binarydatafile();
    ExportNames names;
    fs::path recordFile;
    FileStamp seen;
    while (true) {
        const fs::path answered = services.chooser.chooseSaveFile(request);
        if (answered.empty()) {
            host.beep();
            return TrialSaving::Status::cancelled;
        }
        if (!isInFolder(answered, *folder))
            return fail(leadsElsewhereText(answered, *folder));
        names = exportNames(answered.filename().string());
        if (!allPlainNames(answered.filename().string(), names))
            return fail("The trial was not saved to QUIL: " + answered.string() +
                        " gives no name for a file in the client's folder " + folder->string() +
                        ". Nothing was saved; choose Save to QUIL... again and give a name.");
        recordFile = *folder / names.recordName;
        seen = FileStamp::of(recordFile);
        // The dialog asked about the name it answered; the export's own name
        // is asked about here.
        if (!seen.exists || names.recordName == answered.filename().string() || !services.confirmReplace ||
            services.confirmReplace(recordFile))
            break;
        request.suggestedName = names.recordName;
    }

    // The user took their time: the folder is taken again as it is now.
    folder = clientFolder(settings, rec.prescriptionID, &problem);
    if (!folder)
        return fail(problem + " Nothing was saved.");
    FolderLock lock(*folder, services.clock);
    if (!lock.held())
        return fail("The trial was not saved to QUIL: the client's folder " + folder->string() + " " + lock.why() +
                    ". Nothing was saved.");
    if (FileStamp::of(recordFile) != seen)
        return fail("The trial was not saved to QUIL: " + recordFile.string() +
                    (seen.exists ? " was changed or removed" : " was saved by another hand") +
                    " after you chose its name. Nothing was saved; choose Save to QUIL... again.");

    // Every copy writes into the folder only while it holds its lock: a
    // temporary file of these names found now was left by a copy that ended
    // before renaming it into place.
    if (lock.exclusive()) {
        SharedFile(recordFile).removeLeftovers();
        for (const PictureShape& shape : pictureShapes(Globals::myunits::us))
            SharedFile(*folder / pictureName(names.pictureBase, shape)).removeLeftovers();
    }

    // The pictures first: the record, written last, finds them there.
    std::string firstFailed, firstWhy;
    int failed = 0;
    constexpr std::size_t kPictures = std::tuple_size_v<decltype(pictureShapes(Globals::myunits::us))>;
    for (std::size_t i = 0; i < kPictures; ++i) {
        // The units as they stand when this picture is made.
        const PictureShape shape = pictureShapes(services.prefs.pUnits)[i];
        const std::string name = pictureName(names.pictureBase, shape);
        bool ok = false;
        std::string reason = "the graph could not be drawn";
        if (const std::optional<std::string> jpeg = services.render ? services.render(shape) : std::nullopt)
            ok = writeFileAtomically(*folder / name, *jpeg, &reason);
        if (!ok) {
            if (failed == 0) {
                firstFailed = name;
                firstWhy = reason;
            }
            ++failed;
        }
    }
    std::string why;
    // The stamp looked at under the folder's lock is this road's one check
    // of what the record's file holds: the user agreed to it as it is.
    OverRead asAgreed{Expected{}};
    const bool saved = SaveBinary5(rec, recordFile, services.shared, &why, asAgreed);
    if (!saved)
        host.alert(1, fileNotWrittenText(LocalizationStrings::errStr9(), recordFile, why));
    if (failed > 0) {
        std::string text = fileNotWrittenText("Unable to save the picture", *folder / firstFailed, firstWhy);
        if (failed == 2)
            text += " 1 more picture was not saved either.";
        else if (failed > 2)
            text += " " + Globals::Str(static_cast<int64_t>(failed - 1)) + " more pictures were not saved either.";
        host.alert(1, text);
    }
    host.beep();
    return saved ? TrialSaving::Status::saved : TrialSaving::Status::failed;
}

} // namespace QUIL
