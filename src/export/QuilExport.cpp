#include "export/QuilExport.h"

#include <system_error>

#include "files/RecordFiles.h"
#include "record/cData.h"
#include "shell/AtomicFile.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "shell/KavrenFiles.h"
#include "shell/Numbers.h"
#include "shell/RecordsCommandLine.h"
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

void ClientHandovers::handedOver(int64_t prescriptionID, std::string id) { clients_[prescriptionID] = std::move(id); }

const std::string* ClientHandovers::clientOf(int64_t prescriptionID) const
{
    const auto found = clients_.find(prescriptionID);
    return found == clients_.end() ? nullptr : &found->second;
}

std::optional<std::string> otherClientQuestion(int64_t prescriptionID, std::string_view trialClient,
                                               const ClientHandovers& handovers)
{
    const std::string* handed = handovers.clientOf(prescriptionID);
    // The identifier is compared as it stands: "aaa-1" may be another client
    // than "AAA-1" in the records product.
    if (!handed || *handed == trialClient)
        return std::nullopt;
    const std::string number = clientFolderName(prescriptionID);
    std::string text = trialClient.empty() ? std::string("This trial has no client identifier")
                                           : "This trial is of client \"" + std::string(trialClient) + "\"";
    text += ", but QUIL handed prescription " + number + " over ";
    text += handed->empty() ? std::string("with no client identifier") : "for client \"" + *handed + "\"";
    text += ". Save it to QUIL under prescription " + number + " all the same?";
    return text;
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
        if (const auto question = otherClientQuestion(rec.prescriptionID, rec.id, *services.handovers)) {
            if (!services.confirmOtherClient || !services.confirmOtherClient(*question))
                return TrialSaving::Status::cancelled;
        }
    }
    std::string problem;
    const auto folder = clientFolder(settings, rec.prescriptionID, &problem);
    if (!folder) {
        host.alert(1, problem);
        return TrialSaving::Status::failed;
    }

    FileDialogRequest request;
    request.title = kDialogTitle;
    request.folder = *folder;
    request.suggestedName = kSuggestedName;
    request.prompt = kDialogPrompt;
    request.filter = &KavrenFiles::binarydatafile();
    const fs::path answered = services.chooser.chooseSaveFile(request);
    if (answered.empty()) {
        host.beep();
        return TrialSaving::Status::cancelled;
    }

    const ExportNames names = exportNames(answered.filename().string());
    bool saved = false;
    const fs::path recordFile = answered.parent_path() / names.recordName;
    std::string why = "that is no name for a file";
    if (isPlainName(names.recordName))
        saved = SaveBinary5(rec, recordFile, services.shared, &why);
    if (!saved)
        host.alert(1, fileNotWrittenText(LocalizationStrings::errStr9(), recordFile, why));

    std::string firstFailed, firstWhy;
    int failed = 0;
    constexpr std::size_t kPictures = std::tuple_size_v<decltype(pictureShapes(Globals::myunits::us))>;
    for (std::size_t i = 0; i < kPictures; ++i) {
        // The units as they stand when this picture is made.
        const PictureShape shape = pictureShapes(services.prefs.pUnits)[i];
        const std::string name = pictureName(names.pictureBase, shape);
        bool ok = false;
        std::string reason = "that is no name for a file";
        if (isPlainName(name)) {
            reason = "the graph could not be drawn";
            if (const std::optional<std::string> jpeg = services.render ? services.render(shape) : std::nullopt)
                ok = writeFileAtomically(*folder / name, *jpeg, &reason);
        }
        if (!ok) {
            if (failed == 0) {
                firstFailed = name;
                firstWhy = reason;
            }
            ++failed;
        }
    }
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
