#pragma once
// The Window menu's list of open document windows, the two lookups of the
// front windows, and the tiling of the document windows on the main screen.
//
// A document window is the live view, a trial window, the prosthesis set-up
// window or the support information window; only visible ones count. The
// control panel and every other window never do.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>
#include "shell/WindowPlacement.h"

namespace Globals {

enum class WindowKind { other, liveView, trialWindow, setupWindow, supportWindow };

// One open window of the application, as the window list holds it.
struct WindowInfo {
    WindowKind kind = WindowKind::other;
    bool visible = false;
    std::string title;
};

// Whether a window is listed, tiled and found as a front window.
bool qualifies(const WindowInfo& w);

// One entry below the Window menu's separator.
struct WindowMenuEntry {
    std::string text;
    std::optional<size_t> tag; // the window's index in the list; none for "No Windows Open"
    bool enabled = true;
    bool checked = false;
    bool operator==(const WindowMenuEntry&) const = default;
};

struct WindowMenu {
    std::vector<WindowMenuEntry> entries; // top to bottom
    bool tileEnabled = false;
};

// The entries for a window list ordered front to back: the backmost
// qualifying window first, the frontmost last and checked; an empty title
// reads "Untitled"; with none, one disabled entry `noWindowsText`. Tile
// Windows is enabled from two windows on.
WindowMenu buildwindowmenu(const std::vector<WindowInfo>& frontToBack, const std::string& noWindowsText);

// The index of the frontmost qualifying window; none when none qualifies.
std::optional<size_t> getfrontwindow(const std::vector<WindowInfo>& frontToBack);
// The index of the frontmost qualifying trial window, passing over others in front of it.
std::optional<size_t> getdocumentWindow(const std::vector<WindowInfo>& frontToBack);

// What tiling leaves free at the left of the available area for the control panel.
constexpr int kTileLeftFree = 192;
// The gap between two tiles' frames, and between the panel's frame and theirs.
constexpr int kTileGap = 2;
// How far overlapping tiles stand apart at least, where the room allows: a title bar's height.
constexpr int kTileStagger = 22;

// Where tiling puts the frames of the windows whose smallest readable frames
// are `readable`, window 1 (the frontmost) first, in the main screen's
// available area less `leftFree` pixels at its left. One window takes the
// whole room, two stand side by side, three are one tall at the left and two
// stacked at the right, four take the quarters; more take the grid whose
// tiles come closest to what they need to read. Every window gets a tile of
// its own and every tile lies on the area. A window whose tile would be
// smaller than its readable frame gets that frame instead (no larger than the
// room), and the tiles of its row or column then overlap, spread so that the
// first starts at the room's edge and the last ends at the other, each at
// least a title bar's height from the next where the room allows.
std::vector<Rect> tileFrames(const std::vector<Size>& readable, const Rect& available, int leftFree = kTileLeftFree);

// The room tiling leaves at the left for the control panel whose frame ends
// at x = `panelFrameRight` (its last pixel): 192 pixels, or more where the
// panel's frame reaches further, so that the tiles' frames start a gap beside
// it. Without a panel shown, 192.
int tileLeftFree(const Rect& available, std::optional<int> panelFrameRight);

} // namespace Globals
