/*
 * Turns link states into lamp settings and gives the colour a lamp paints at each blink phase and
 * its spoken words. masterLinkView and sensorLinkView start from forLinkState and add the other
 * panel widgets each state changes, leaving a field empty where that state changes nothing.
 */
#include "control/PanelLamp.h"

namespace Lamp {

uint32_t paintedRgb(indicatorcolor c)
{
    switch (c) {
    case indicatorcolor::white: return 0xFFFFFF;
    case indicatorcolor::green: return 0x00FF00;
    case indicatorcolor::red: return 0xFF0000;
    case indicatorcolor::yellow: return 0xFFFF00;
    case indicatorcolor::black: return 0x000000;
    }
    // Reached only for a value outside the five enumerators, such as one cast from the integer 7.
    return 0x000000;
}

indicatorcolor instantaneouscolor(indicatorcolor oncolor, flashmode flashing, bool illuminated)
{
    if (flashing == flashmode::blinking && !illuminated)
        return indicatorcolor::white;
    return oncolor;
}

std::optional<Setting> forLinkState(Globals::linkstatus state)
{
    using Globals::linkstatus;
    switch (state) {
    case linkstatus::off: return Setting{indicatorcolor::red, flashmode::steady};
    case linkstatus::busy: return Setting{indicatorcolor::yellow, flashmode::steady};
    case linkstatus::ready: return Setting{indicatorcolor::green, flashmode::steady};
    case linkstatus::error: return Setting{indicatorcolor::red, flashmode::blinking};
    }
    return std::nullopt;
}

std::string words(const Setting& lamp)
{
    switch (lamp.color) {
    case indicatorcolor::green: return "connected";
    case indicatorcolor::yellow: return "busy";
    // Red splits by mode: blinking red is the error setting from forLinkState, and steady red is
    // off.
    case indicatorcolor::red: return lamp.mode == flashmode::blinking ? "error" : "off";
    case indicatorcolor::white:
    case indicatorcolor::black: break;
    }
    // White and black, like any value outside the enumerators, read as off.
    return "off";
}

} // namespace Lamp

namespace ControlPanel {

MasterLinkView masterLinkView(Globals::linkstatus state)
{
    using Globals::linkstatus;
    MasterLinkView v;
    v.lamp = Lamp::forLinkState(state);
    // Busy leaves the link icon unset, so it keeps whatever off, ready or error last set. Only off
    // asks for the Connect button to be repainted.
    switch (state) {
    case linkstatus::off:
        v.linkIconOn = false;
        v.repaintBattery = true;
        v.connectEnabled = true;
        v.repaintConnect = true;
        break;
    case linkstatus::busy:
        v.connectEnabled = false;
        break;
    case linkstatus::ready:
        v.linkIconOn = true;
        v.connectEnabled = false;
        break;
    case linkstatus::error:
        v.linkIconOn = false;
        v.repaintBattery = true;
        v.connectEnabled = true;
        break;
    }
    return v;
}

SensorLinkView sensorLinkView(Globals::linkstatus state)
{
    SensorLinkView v;
    v.lamp = Lamp::forLinkState(state);
    // An unknown state gives no lamp, and then the buttons are left as they are too.
    if (v.lamp)
        v.buttonsEnabled = state == Globals::linkstatus::ready;
    return v;
}

bool playAndRecEnabled(bool asked, Globals::linkstatus sensorLink)
{
    return asked && sensorLink == Globals::linkstatus::ready;
}

} // namespace ControlPanel
