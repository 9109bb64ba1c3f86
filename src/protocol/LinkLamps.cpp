/*
 * Stores each link's latest state and text and passes every change to the observer; a master link
 * going off or into error also clears the unit's battery reading.
 */
#include "protocol/LinkLamps.h"

#include "link/LinkObserver.h"
#include "link/cMaster.h"

LinkLamps::LinkLamps(LinkObserver& observer, cMaster& master) : observer_(observer), masterUnit_(master) {}

void LinkLamps::setMasterLink(Globals::linkstatus state, const std::string& text)
{
    master_ = state;
    masterText_ = text;
    const bool down = state == Globals::linkstatus::off || state == Globals::linkstatus::error;
    if (down)
        masterUnit_.clearBattery();
    observer_.setMasterLink(state, text);
    // Told after the lamp change, so the gauge repaints with the cleared level.
    if (down)
        observer_.batteryChanged();
}

void LinkLamps::setSensorLink(Globals::linkstatus state, const std::string& text)
{
    sensor_ = state;
    sensorText_ = text;
    observer_.setSensorLink(state, text);
}

void LinkLamps::setDataLink(Globals::linkstatus state, const std::string& text)
{
    data_ = state;
    dataText_ = text;
    observer_.setDataLink(state, text);
}

void LinkLamps::dataLampWarning() { observer_.dataLampWarning(); }
