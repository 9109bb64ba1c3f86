#pragma once
// Trials stored in the sensor unit's own memory, so that a trial travels with
// the prosthesis and can be read back later: storing a trial record as the
// version-3 text, and reading one back through the transfer file.
//
// Both stop the master unit's stream first and leave it stopped; the user
// starts it again from the control panel.
//
// Storing never overwrites a stored trial or the calibration below the
// directory: it needs a unit of model 2 (master and sensor), a directory it
// could read, room in memory and in the directory, and it reads back every
// byte it wrote before it enters the trial in the directory. Any failure
// leaves the directory as it was, with a message.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/TrialDirectory.h"
#include "protocol/SensorDirectory.h"

class Clock;
class CommandLink;
class DeviceLink;
class Host;
class LinkLamps;
class MasterLink;
class SensorDirectory;
class cCom;
class cData;
class cMaster;
class cSensor;

class StoredTrials {
public:
    // The name dialog: the record's present name in its field; answers the
    // name to store under (the typed name, five blanks and the date), or ""
    // when the user cancelled.
    using NameAsker = std::function<std::string(const std::string& current)>;

    // The transfer file "kavrenxfer.tmp" lies in `transferFolder`.
    StoredTrials(CommandLink& commands, DeviceLink& link, std::filesystem::path transferFolder, NameAsker askName);

    // Stores `rec` on the sensor unit under a name the user enters (which the
    // record then keeps; a store that fails leaves the record its name). True
    // when the trial is stored and entered in the directory; nothing is said
    // on success (the progress window counted). A unit that falls silent
    // under the store has gone: the link is given up (SensorDirectory::onUnit).
    // A trial that holds what the stored text cannot carry asks first
    // whether to store it without (notKeptQuestion); Cancel stores nothing.
    bool StoreOnDV(cData& rec);

    // What a trial holds that the text the sensor unit stores cannot carry,
    // by name, in this order: its notes, a choice of included steps other
    // than the one a trial read back starts with, its Vizudad offsets, its
    // QUIL prescription number. Empty when a trial read back would hold
    // all it holds.
    static std::vector<std::string> notKept(const cData& rec);
    // The question that names them before the trial is stored, and its button that stores.
    static std::string notKeptQuestion(const std::vector<std::string>& names);
    static constexpr const char* kStoreAnyway = "Store";
    // The first half of the retrieve command: pauses acquisition, and on a
    // sensor unit that stores trials shows the list of stored trials; the
    // start and length of the trial the user chose, nothing when none was
    // chosen (or the unit stores none, or the list could not be read, each
    // of which has said so).
    std::optional<TrialDirectory::Entry> chooseStoredTrial(const SensorDirectory::TrialChooser& choose);
    // Reads the stored trial of `length` bytes at `address` into `rec`
    // through the transfer file, from the unit the list was read from at
    // this connection only (SensorDirectory::checkListedUnit: on another,
    // nothing is read and the message names both). False when it could not
    // (the caller closes its window and says so); a length of 0 says "File
    // has zero length". The transfer file is written and read back under its
    // lock and taken only when it holds what was written (TransferFile): when
    // another program changed it meanwhile, retrievedChangedMessage is said.
    bool RetrieveFromDv(cData& rec, int64_t address, int64_t length);
    static std::string retrievedChangedMessage();

    // The fixed messages of storage.
    static constexpr const char* kNoStorage = "This version of Dorvan does not support file storage.";
    static constexpr const char* kZeroLength = "File has zero length";

private:
    // Stores the trial's text: its place, the text, its read-back and its
    // directory entry; false at the first failure, which has been said.
    bool store(const std::string& text, const std::string& name);
    // A message of the store, held with the link's (none once the link is
    // gone or the user cancelled).
    void say(const std::string& text);

    cCom& com_;
    LinkLamps& lamps_;
    MasterLink& master_;
    SensorDirectory& directory_;
    Host& host_;
    cMaster& masterUnit_;
    cSensor& sensorUnit_;
    Clock& clock_;
    std::filesystem::path folder_;
    NameAsker askName_;
};
