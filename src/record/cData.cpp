#include "record/cData.h"

#include "record/Zeroing.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"
#include "shell/Numbers.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"

cData::cData(RecordContext context) : ctx_(context) { init(); }

void cData::report(const std::string& text) { ctx_.host.alert(2, text); }

void cData::init()
{
    stanceMaxT = 1.2 * ctx_.prefs.pCadence;
    stanceMinT = 0.6 * ctx_.prefs.pCadence;
    samplecount = 0;
    stancecount = 1;
    StanceComplete = 0;
    stanceLastT = 0;
    gAngle = 0;
    gInstantRate = 0;
    for (int i = 1; i <= 4; ++i)
        stanceTime[static_cast<std::size_t>(i)] = 0;
    for (std::size_t i = 0; i <= 9; ++i) {
        IPSILATERALsymmetry[i] = 0;
        CONTRALATERALsymmetry[i] = 0;
    }
    if (bodywt < kLightestBodyWeight)
        bodywt = kDefaultBodyWeight;
    if (sensorHt < kLowestSensorHeight)
        sensorHt = kDefaultSensorHeight;
    sampleTime = ctx_.master.sampleTime;

    // A new recording starts with no stance or swing under way: otherwise the
    // first load after a reset in mid-swing would complete a step made of the
    // previous trial's samples.
    inStance = false;
    inswing = false;
    endstance = false;
    swingcount = 0;
    stanceDuration = 0;
    // Its frames say for themselves whether they are zeroed.
    notZeroed = false;
}

void cData::initincludelist()
{
    const int64_t last = lastRecordedStep();
    for (int64_t i = 0; i <= last; ++i)
        includestep[static_cast<std::size_t>(i)] = false;
    for (int64_t i = 2; i <= last - 1; ++i)
        includestep[static_cast<std::size_t>(i)] = true;
}

void cData::updateincludelist(std::span<const bool> rowChecks)
{
    const int64_t last = lastRecordedStep();
    for (int64_t i = 0; i <= last && static_cast<std::size_t>(i) < rowChecks.size(); ++i)
        includestep[static_cast<std::size_t>(i)] = rowChecks[static_cast<std::size_t>(i)];
}

bool cData::StepActive(int64_t i) const
{
    return i >= 0 && i < kSteps && includestep[static_cast<std::size_t>(i)];
}

void cData::logsymmetry()
{
    const int64_t last = lastRecordedStep();
    for (int64_t s = 1; s <= last; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const int64_t n = STANCEindex[i] + SWINGindex[i];
        // A step without samples (only a damaged file has one) has no shares.
        IPSILATERALsymmetry[i] = n != 0 ? static_cast<double>(STANCEindex[i]) / static_cast<double>(n) : 0.0;
        CONTRALATERALsymmetry[i] = n != 0 ? static_cast<double>(SWINGindex[i]) / static_cast<double>(n) : 0.0;
    }
    // The means over steps 2 to StanceComplete - 1; with two steps or fewer
    // there are none to average.
    double ipsi = 0, contra = 0;
    for (int64_t s = 2; s <= last - 1; ++s) {
        ipsi += IPSILATERALsymmetry[static_cast<std::size_t>(s)];
        contra += CONTRALATERALsymmetry[static_cast<std::size_t>(s)];
    }
    if (last > 2) {
        IPSILATERALsymmetry[0] = ipsi / static_cast<double>(last - 2);
        CONTRALATERALsymmetry[0] = contra / static_cast<double>(last - 2);
    } else {
        IPSILATERALsymmetry[0] = 0;
        CONTRALATERALsymmetry[0] = 0;
    }
}

std::string cData::StepsStr() const
{
    const std::string steps = StanceComplete > 0
                                  ? LocalizationStrings::usablestr() + " = " + Globals::Str(StanceComplete)
                                  : LocalizationStrings::waitingstepstr();
    if (notZeroed)
        return steps + " (" + Zeroing::kNotZeroed + ")";
    return steps;
}
