/*
 * Hands a live recording to a trial window through a transfer file in the preferences folder.
 * write serializes the live record and remembers its notZeroed flag, and read loads the file's
 * bytes into the trial record and gives it the flag from the last successful write.
 */
#include "trialview/HandOver.h"

#include "files/RecordFiles.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "record/cData.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"

namespace HandOver {

std::filesystem::path transferFile(const std::filesystem::path& prefsFolder)
{
    return TransferFile::in(prefsFolder);
}

void completeLiveRecord(cData& live, double now)
{
    // Stamps the record with the time and copies the sensor's corrections and the master's sample
    // time into it, so that it carries them from here on.
    live.trialident = now;
    const cSensor& sensor = live.context().sensor;
    live.lrcorrsaved = sensor.lrcorrection;
    live.apcorrsaved = sensor.apcorrection;
    live.axcorrsaved = sensor.axcorrection;
    live.sampleTime = live.context().master.sampleTime;
    live.initincludelist();
    live.logsymmetry();
}

std::string changedMessage()
{
    return "The recording could not be handed to its trial window: " + std::string(TransferFile::kChanged) +
           ".\n\nThe recording is kept: press " + LocalizationStrings::processStr() + " again.";
}

Transfer::Transfer(const std::filesystem::path& prefsFolder, Clock* clock)
    : folder_(prefsFolder), file_(prefsFolder, clock)
{
}

bool Transfer::write(cData& live)
{
    // An empty folder leaves nowhere to put the file, so write and read both fail without touching
    // it.
    if (folder_.empty())
        return false;
    int64_t rows = 0;
    auto bytes = handOverBytes(live, rows);
    if (!bytes || !file_.write(std::move(*bytes)))
        return false;
    handedOver(live, file_.file(), rows);
    notZeroed_ = live.notZeroed;
    return true;
}

bool Transfer::read(cData& trial)
{
    if (folder_.empty())
        return false;
    std::string why;
    const auto bytes = file_.readBack(&why);
    if (!bytes) {
        // Only the changed-file case reaches the user; every other failure returns false silently.
        if (why == TransferFile::kChanged)
            trial.context().host.messageBox(changedMessage());
        return false;
    }
    if (!readBinaryBytes(trial, *bytes, file_.file()))
        return false;
    // The flag comes from this object's memory, not from the bytes, so it is set only when this
    // Transfer wrote earlier.
    trial.notZeroed = notZeroed_;
    return true;
}

} // namespace HandOver
