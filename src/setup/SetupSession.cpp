#include "setup/SetupSession.h"

#include "record/cData.h"
#include "setup/SetupServices.h"

namespace Setup {

SetupSession::SetupSession(cData& live, SetupServices& services) : live_(live), services_(services) {}

void SetupSession::shown()
{
    // Shown again while open (the set-up button pressed once more): what was
    // kept is kept; a stream started meanwhile stops, and runs again after.
    if (open_) {
        if (services_.isStreaming()) {
            wasstreaming_ = true;
            services_.stopData(services_.laserpowered(), false);
        }
        return;
    }
    open_ = true;
    wasstreaming_ = services_.isStreaming();
    services_.stopData(services_.laserpowered(), false);
    kept_ = Kept{live_.amplevel, live_.Porientation, live_.gAngleCorrection, live_.bodywt};
}

StoreOutcome SetupSession::save(const SetupDisplay& shown, const SetupEntry& entry, std::string_view decimalPoint)
{
    StoreOutcome r = storeSetup(live_, shown, entry, Surface::setupWindow, decimalPoint);
    if (!r.stored())
        return r;
    open_ = false;
    services_.refreshLiveAngle();
    services_.prosthesisDefined();
    services_.ResetSteps();
    restartStream();
    return r;
}

void SetupSession::cancel()
{
    if (!open_)
        return;
    open_ = false;
    live_.amplevel = kept_.level;
    live_.Porientation = kept_.orientation;
    live_.gAngleCorrection = kept_.angle;
    live_.bodywt = kept_.bodywt;
    services_.refreshLiveAngle();
    restartStream();
}

void SetupSession::restartStream()
{
    // Refused at the link's gate (which has said why), it is not asked for
    // again: the stream no longer runs to be restarted.
    if (wasstreaming_ && !services_.startData(true))
        wasstreaming_ = false;
}

} // namespace Setup
