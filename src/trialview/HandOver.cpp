#include "trialview/HandOver.h"

#include "files/RecordFiles.h"
#include "link/cMaster.h"
#include "link/cSensor.h"
#include "record/cData.h"

namespace HandOver {

std::filesystem::path transferFile(const std::filesystem::path& prefsFolder)
{
    return prefsFolder / RecordFiles::kTransferFileName;
}

void completeLiveRecord(cData& live, double now)
{
    live.trialident = now;
    const cSensor& sensor = live.context().sensor;
    live.lrcorrsaved = sensor.lrcorrection;
    live.apcorrsaved = sensor.apcorrection;
    live.axcorrsaved = sensor.axcorrection;
    live.sampleTime = live.context().master.sampleTime;
    live.initincludelist();
    live.logsymmetry();
}

bool writeTransferFile(cData& live, const std::filesystem::path& prefsFolder)
{
    if (prefsFolder.empty())
        return false;
    return SaveBinary5HandOver(live, transferFile(prefsFolder));
}

bool readTransferFile(cData& trial, const cData& live, const std::filesystem::path& prefsFolder)
{
    if (prefsFolder.empty() || !readBinary(trial, transferFile(prefsFolder)))
        return false;
    trial.notZeroed = live.notZeroed;
    return true;
}

} // namespace HandOver
