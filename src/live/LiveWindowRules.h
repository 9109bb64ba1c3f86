#pragma once
// The live window's own rules, apart from its drawing: where it is placed,
// how its labels follow a resize, which menu items it enables, and the
// readouts it writes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "live/LiveGeometry.h"
#include "shell/GlobalsEnums.h"
#include "shell/MenuModel.h"

class cData;

namespace Live {

// The window's design size and its limits, in pixels of the content area.
inline constexpr int kDesignWidth = 800;
inline constexpr int kDesignHeight = 600;
inline constexpr int kMinimumWidth = 500;
inline constexpr int kMinimumHeight = 300;
inline constexpr int kMaximumWidth = 1200;
inline constexpr int kMaximumHeight = 800;

// The pages of the mode panel.
inline constexpr int kStandingPage = 0;
inline constexpr int kWalkingPage = 1;

// Where the window goes on a screen whose available area (without the
// desktop's panels) is `available`: beside the control panel, as every
// document window (Globals::besideControlPanel).
Drawing::Rect livePlacement(const Drawing::Rect& available);

// The size of the window's content for a frame of `frame` size when the
// frame adds `decorationWidth` and `decorationHeight` pixels around the
// content (title bar, borders, menu bar): the frame's width (the controls
// keep their place across), its height less the decorations, both held
// within the window's minimum and maximum sizes.
struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
};
Size liveContentSize(const Drawing::Rect& frame, int decorationHeight);

// The medial-lateral value label's left edge after a resize: the middle of
// the medial-lateral strip, the half pixel of an odd width dropped.
int lrfldLeftAfterResize(int lrgraphLeft, int lrgraphWidth);

// One menu item and whether the live window enables it.
struct MenuItemState {
    KavrenMenu::Command item;
    bool enabled = false;
    bool operator==(const MenuItemState&) const = default;
};
// The live window's menu enabling, in the order it is applied: set-up always,
// Save from the first complete stance, Close always, and the five device
// commands (zero, laser, re-initialise, shut down, continuous recording)
// exactly while the master and sensor links are both ready.
std::vector<MenuItemState> liveMenuEnabling(int64_t stanceComplete, Globals::linkstatus masterLink,
                                            Globals::linkstatus sensorLink);

// The walking page's share of body weight on the prosthesis, from the middle
// sample of the frame: "50%", "120%"; "0%" for a negative load or a ratio that
// is not a number, and "--" while the body weight is not a positive number
// (the share is then unknown).
std::string proFldText(double load, double bodywt, std::string_view decimalPoint = ".");

// A bias of the standing target as the standing page shows it: "+1.5", "-0.5", "+0.0".
std::string biasText(double bias, std::string_view decimalPoint = ".");

// How the window shows whether its figures are current and zeroed. While a
// stream runs they are current; once it stops they are the last ones read,
// not the load on the limb now: the title says "Data Stopped" after the
// window's name, a notice beside the page tabs says so, and the readouts are
// written in grey with a description that says so. While no zero of the
// unit was taken at this connection (`zeroed` false: the limb was loaded
// when it connected), the title, the notice and the readouts' description
// say "Not Zeroed" and what to do, stream or no stream.
struct Currency {
    std::string title;
    bool greyed = false;
    std::string notice;             // "" while current and zeroed
    std::string readoutDescription; // added to each readout's own; "" while current and zeroed
    bool operator==(const Currency&) const = default;
};
Currency currency(bool streaming, bool zeroed = true);
// Whether the live view shows the live record's figures as zeroed: a zero of
// this connection stands, or the connection's zero is still to come on the
// stream's first frames (it is said, once refused).
bool showsZeroed(const cData& live);
// The grey of readouts that are not current, and the colour of the notice (RGB).
inline constexpr std::uint32_t kNotCurrentGrey = 0x8C8C8C;
inline constexpr std::uint32_t kNoticeColour = 0xA00000;

} // namespace Live
