/*
 * Keeps each lamp's state and text and passes every change to the observer. A master lamp going
 * off or to error also clears the master unit's battery, and a sensor lamp going ready flags a
 * first correction on the live record.
 */
#include "link/protocol/LinkLamps.h"

#include "link/LinkObserver.h"
#include "record/cData.h"
#include "link/cMaster.h"

LinkLamps::LinkLamps(LinkObserver& observer, cMaster& master, cData& live)
    : observer_(observer), masterUnit_(master), live_(live)
{
}

void LinkLamps::setMasterLink(Globals::linkstatus state, const std::string& text)
{
    master_ = state;
    masterText_ = text;
    // The battery is cleared before the observer hears of the lamp change, and the battery change
    // is announced after it.
    if (state == Globals::linkstatus::off || state == Globals::linkstatus::error)
        masterUnit_.clearBattery();
    observer_.setMasterLink(state, text);
    if (state == Globals::linkstatus::off || state == Globals::linkstatus::error)
        observer_.batteryChanged();
}

void LinkLamps::setSensorLink(Globals::linkstatus state, const std::string& text)
{
    sensor_ = state;
    sensorText_ = text;
    if (state == Globals::linkstatus::ready)
        live_.doFirstCorrection = true;
    observer_.setSensorLink(state, text);
}

void LinkLamps::setDataLink(Globals::linkstatus state, const std::string& text)
{
    data_ = state;
    dataText_ = text;
    observer_.setDataLink(state, text);
}

void LinkLamps::dataLampWarning() { observer_.dataLampWarning(); }
