#pragma once
// The status lamps of the control panel: a filled circle in one of five
// colours, steady or blinking with the one blink timer's phase; and what
// each link state shows on a lamp.

#include <cstdint>
#include <optional>
#include <string>

#include "shell/GlobalsEnums.h"

namespace Lamp {

enum class indicatorcolor : int64_t { white = 0, green = 1, red = 2, yellow = 3, black = 4 };
enum class flashmode : int64_t { steady = 0, blinking = 1 };

// The colour painted, as 0xRRGGBB; black for a value outside the five.
uint32_t paintedRgb(indicatorcolor c);

// The colour a lamp shows now: a blinking lamp shows white in the blink
// timer's dark half-period; any mode other than blinking is steady.
indicatorcolor instantaneouscolor(indicatorcolor oncolor, flashmode flashing, bool illuminated);

struct Setting {
    indicatorcolor color = indicatorcolor::black;
    flashmode mode = flashmode::steady;
    bool operator==(const Setting&) const = default;
};

// Off red, busy yellow, ready green (all steady), error red blinking;
// nothing for any other state, which leaves the lamp as it is.
std::optional<Setting> forLinkState(Globals::linkstatus state);

// What a lamp shows, in words, for a screen reader: "off" (red, or nothing
// lit), "busy" (yellow), "connected" (green), "error" (red and blinking).
std::string words(const Setting& lamp);

} // namespace Lamp

namespace ControlPanel {

// What a master link state changes on the panel besides its lamp and text.
struct MasterLinkView {
    std::optional<Lamp::Setting> lamp;
    std::optional<bool> linkIconOn;     // BLUETOOTH20 (on) or BLUETOOTH20disabled
    bool repaintBattery = false;        // the battery reading was cleared: the gauge shows empty at once
    std::optional<bool> connectEnabled; // the Connect button
    bool repaintConnect = false;
    bool operator==(const MasterLinkView&) const = default;
};
MasterLinkView masterLinkView(Globals::linkstatus state);

// What a sensor link state changes: its lamp, and the laser, pause, play,
// record and zero buttons, which need a ready sensor unit.
struct SensorLinkView {
    std::optional<Lamp::Setting> lamp;
    std::optional<bool> buttonsEnabled;
    bool operator==(const SensorLinkView&) const = default;
};
SensorLinkView sensorLinkView(Globals::linkstatus state);

// Whether Play and Record are enabled when the data mode asks for `asked`:
// they start the stream, so they are offered only while the sensor link is
// ready, whatever the data mode says (an alert or a finished batch sets the
// mode while nothing is connected).
bool playAndRecEnabled(bool asked, Globals::linkstatus sensorLink);

} // namespace ControlPanel
