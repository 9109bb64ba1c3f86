#include "protocol/StoredTrials.h"

#include "files/RecordFiles.h"
#include "files/TransferFile.h"
#include "link/LinkObserver.h"
#include "link/LinkProtocol.h"
#include "link/TrialDirectory.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "protocol/DeviceLink.h"
#include "record/cData.h"
#include "shell/AtomicFile.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"

namespace {
// The model of master and sensor unit that keeps stored trials.
constexpr int64_t kStorageModel = 2;
// A stored trial's start address goes out as six hexadecimal digits.
constexpr int kTrialAddressDigits = 6;
} // namespace

StoredTrials::StoredTrials(CommandLink& commands, DeviceLink& link, std::filesystem::path transferFolder,
                           NameAsker askName)
    : com_(commands.Bluetooth),
      lamps_(commands.lamps),
      master_(link.master),
      directory_(commands.directory),
      host_(commands.parts.host),
      masterUnit_(commands.parts.master),
      sensorUnit_(commands.parts.sensor),
      clock_(commands.parts.clock),
      folder_(std::move(transferFolder)),
      askName_(std::move(askName))
{
}

void StoredTrials::say(const std::string& text)
{
    // Once the port is gone its loss has said all there is to say, and a
    // transfer the user cancelled has said so. Through the link, which holds
    // it with the rest of the operation's messages.
    if (com_.connected && com_.errorcode != LinkProtocol::kCancelled)
        com_.say(text);
}

bool StoredTrials::StoreOnDV(cData& rec)
{
    LinkObserver& ui = lamps_.observer();
    ui.UIPause();
    lamps_.setDataLink(Globals::linkstatus::busy, LocalizationStrings::DataPausedStr());
    master_.stopData(masterUnit_.laserpowered, true);
    ui.ResetSteps();

    // A sensor unit of another model keeps calibration where the directory
    // would go.
    if (masterUnit_.mversion != kStorageModel || sensorUnit_.sversion != kStorageModel) {
        host_.alert(1, kNoStorage);
        return false;
    }
    if (const auto lost = notKept(rec); !lost.empty() && !ui.confirm(notKeptQuestion(lost), kStoreAnyway))
        return false;
    const std::string name = askName_ ? askName_(rec.trialname) : std::string();
    if (name.empty())
        return false;

    // The text carries the new name; the trial takes it only once the unit
    // holds the text under it, so a store that fails leaves the trial's name.
    const std::string before = rec.trialname;
    rec.trialname = name;
    const auto text = CreateDataString(rec, folder_);
    rec.trialname = before;
    if (!text || text->empty()) {
        host_.messageBox(LocalizationStrings::errStr9());
        return false;
    }
    if (!directory_.onUnit([&] { return store(*text, name); }))
        return false;
    rec.trialname = name;
    return true;
}

bool StoredTrials::store(const std::string& text, const std::string& name)
{
    using namespace TrialDirectory;
    const auto n = static_cast<int64_t>(text.size());

    // Where it goes: after the last stored trial, when the directory can be
    // read (a count that cannot be read is never taken for an empty directory).
    const auto slot = directory_.readCount();
    if (!slot) {
        say(LocalizationStrings::MemErr());
        return false;
    }
    // No room in the directory, or more than a length field holds: nothing
    // more needs to be read to know.
    if (const Fit fit = placement(*slot, kFirstTrial, n); fit == Fit::directoryFull || fit == Fit::tooLong) {
        say(LocalizationStrings::DVLowMemStr());
        return false;
    }
    const auto start = directory_.nextAvailableAddress(*slot);
    if (!start) {
        say(LocalizationStrings::MemErr());
        return false;
    }
    if (placement(*slot, *start, n) != Fit::fits) {
        say(LocalizationStrings::DVLowMemStr());
        return false;
    }

    // The text, then the proof that it is there, then the directory entry.
    const auto command = LinkProtocol::bulkWriteCommand(*start, n, kTrialAddressDigits);
    if (!command || !com_.writeDataCmd(*command) || !com_.writeData(text)) {
        say(LocalizationStrings::CmdErrStr());
        return false;
    }
    com_.dropInput();
    if (!com_.getData(*start, n, true)) {
        say(LocalizationStrings::CmdErrStr());
        return false;
    }
    if (com_.datareply != text || !directory_.AddFileToDirectory(*slot, *start, n, name)) {
        say(LocalizationStrings::CmdErrStr());
        return false;
    }
    return true;
}

std::vector<std::string> StoredTrials::notKept(const cData& rec)
{
    std::vector<std::string> lost;
    if (!rec.notes.empty())
        lost.emplace_back("notes");
    // A trial read back includes every step but the first and the last.
    const int64_t last = rec.lastRecordedStep();
    for (int64_t i = 1; i <= last; ++i) {
        if (rec.includestep[static_cast<std::size_t>(i)] != (i >= 2 && i <= last - 1)) {
            lost.emplace_back("choice of included steps");
            break;
        }
    }
    if (rec.pyrAPOffset != 0 || rec.pyrLROffset != 0)
        lost.emplace_back("Vizudad offsets");
    if (rec.prescriptionID != 0)
        lost.emplace_back("QUIL prescription number");
    return lost;
}

std::string StoredTrials::notKeptQuestion(const std::vector<std::string>& names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            list += i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return "The Dorvan cannot keep this trial's " + list +
           ": a trial retrieved from the Dorvan will be without them.\n\nStore the trial without them?";
}

std::optional<TrialDirectory::Entry> StoredTrials::chooseStoredTrial(const SensorDirectory::TrialChooser& choose)
{
    LinkObserver& ui = lamps_.observer();
    ui.UIPause();
    lamps_.setDataLink(Globals::linkstatus::busy, LocalizationStrings::pauseStr());
    master_.stopData(masterUnit_.laserpowered, true);
    ui.ResetSteps();
    if (sensorUnit_.sversion != kStorageModel) {
        host_.alert(1, kNoStorage);
        return std::nullopt;
    }
    if (!directory_.ShowDirectory(choose))
        return std::nullopt;
    return TrialDirectory::Entry{sensorUnit_.selectedTrial[1], sensorUnit_.selectedTrial[2]};
}

bool StoredTrials::RetrieveFromDv(cData& rec, int64_t address, int64_t length)
{
    master_.stopData(masterUnit_.laserpowered, true);
    lamps_.observer().ResetSteps();
    if (length == 0) {
        host_.modalalert(1, kZeroLength);
        return false;
    }
    // Nothing outside the unit's memory can be asked for.
    if (address < 0 || length < 0 || length > TrialDirectory::kLastAddress + 1 - address)
        return false;
    // Only from the unit the trial was chosen from, at this connection:
    // the address means nothing in another unit's memory.
    if (!directory_.onUnit([&] {
            const SensorMemory::UnitCheck unit = directory_.checkListedUnit();
            if (unit.verdict != SensorMemory::UnitCheck::Verdict::sameUnit) {
                com_.say(TrialDirectory::otherUnitRefusal(unit, TrialDirectory::ListAct::retrieve));
                return false;
            }
            return com_.getData(address, length, true);
        }))
        return false;
    // The stored text is exactly the block read, whatever characters it holds.
    // Written and read back under the transfer file's lock, and taken only as
    // written: another copy's hand-over or store waits meanwhile, and a file
    // another program changed is not read as this trial.
    if (folder_.empty())
        return false;
    TransferFile transfer(folder_, &clock_);
    if (!transfer.write(com_.datareply))
        return false;
    std::string why;
    const auto text = transfer.readBack(&why);
    if (!text) {
        host_.messageBox(retrievedChangedMessage());
        return false;
    }
    return readtextBytes(rec, *text, transfer.file());
}

std::string StoredTrials::retrievedChangedMessage()
{
    return "The trial read from the Dorvan could not be opened: " + std::string(TransferFile::kChanged) +
           ".\n\nThe trial is still on the Dorvan: retrieve it again.";
}
