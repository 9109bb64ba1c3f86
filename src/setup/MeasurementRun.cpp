#include "setup/MeasurementRun.h"

#include "setup/SetupServices.h"
#include "shell/Clock.h"
#include "texts/LocalizationStrings.h"

namespace Setup {

MeasurementRun::MeasurementRun(cData& live, SetupServices& services, MeasurementKind kind)
    : live_(live), services_(services), kind_(kind)
{
}

MeasurementRun::~MeasurementRun()
{
    if (open_)
        close(std::nullopt);
}

bool MeasurementRun::open()
{
    if (open_)
        return true;
    open_ = true;
    completed_ = false;
    refused_ = false;
    endedByLink_ = false;
    connection_ = services_.connection();
    wasStreaming_ = services_.isStreaming();
    laserWasOn_ = services_.laserpowered();
    mode_ = services_.datamode();
    processEnabled_ = services_.processEnabled();
    dataStatus_ = services_.dataStatus();
    recording_.emplace(live_);

    if (kind_ == MeasurementKind::angle) {
        services_.switchLaserON();
        live_.zeroGyro = true;
        live_.trackgyro = true;
        services_.initSteps();
        services_.RTUpdate();
        live_.context().clock.wait(100);
    } else {
        services_.stopData(services_.laserpowered(), false);
        services_.initSteps();
        services_.RTUpdate();
    }
    // A stream that ran and did not survive the laser's switch was refused
    // there already (and said so): it is not asked for a second time.
    const bool refusedByTheLaser = wasStreaming_ && kind_ == MeasurementKind::angle && !services_.isStreaming();
    if (refusedByTheLaser || !services_.startData(false)) {
        // Refused at the link's gate, which has said why: no measurement
        // without its stream. Everything goes back as it was, and the stream
        // is not asked for again.
        refused_ = true;
        close(std::nullopt);
        return false;
    }
    if (kind_ == MeasurementKind::weight)
        services_.beep();
    return true;
}

void MeasurementRun::angleComplete()
{
    if (!open_ || completed_ || kind_ != MeasurementKind::angle)
        return;
    completed_ = true;
    live_.trackgyro = false;
    // Off, never toggled: a laser that was already off must not come on.
    services_.switchLaserOFF();
    services_.playChimes();
}

bool MeasurementRun::linkGone() const
{
    // Opened with the link down, it never measured: its refusal closes it as Cancel does.
    return connection_ != 0 && services_.connection() != connection_;
}

bool MeasurementRun::endIfLinkGone()
{
    if (endedByLink_)
        return true;
    if (!open_ || !linkGone())
        return false;
    open_ = false;
    endedByLink_ = true;
    live_.trackgyro = false;
    // A stream of the connection on the line now is that connection's, with
    // the trial it started: nothing of it is touched, and nothing measured is
    // stored. With none, the recording the user had comes back.
    if (!services_.isStreaming())
        putBack();
    recording_.reset();
    return true;
}

void MeasurementRun::putBack()
{
    if (recording_) {
        // The stream's own state goes on from where the measurement left it:
        // the correction it makes on its first frames once a sensor is ready
        // (made again, it would take a standing client's load as zero), its
        // frame count and the gyroscope's rest reading.
        const bool firstCorrection = live_.doFirstCorrection;
        const int64_t packets = live_.packets;
        const double gyroRest = live_.gOffset;
        live_ = *recording_;
        recording_.reset();
        live_.doFirstCorrection = firstCorrection;
        live_.packets = packets;
        live_.gOffset = gyroRest;
    }
    if (services_.datamode() != mode_)
        services_.setdatamode(mode_);
    services_.EnableProcess(processEnabled_);
}

void MeasurementRun::close(std::optional<double> accepted)
{
    // The one gate of what a measurement stores: nothing once its link has gone.
    if (!open_ || endIfLinkGone())
        return;
    open_ = false;
    live_.trackgyro = false;
    // The stream stops with the laser as it was; switched off first, so that
    // its sound says so, when it was off.
    if (!laserWasOn_)
        services_.switchLaserOFF();
    services_.stopData(laserWasOn_, false);

    putBack();
    if (accepted) {
        if (kind_ == MeasurementKind::angle)
            live_.gAngleCorrection = *accepted;
        else
            live_.bodywt = *accepted;
    }
    services_.setDataStatus(dataStatus_);
    // Refused at the link's gate, the stream that ran before stays stopped
    // and the status says so rather than the steps it counted.
    if (wasStreaming_ && (refused_ || !services_.startData(true)))
        services_.setDataStatus({Globals::linkstatus::off, LocalizationStrings::DataStopStr()});
}

} // namespace Setup
