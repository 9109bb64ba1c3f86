#pragma once
// Rectangles of the screen in pixels, and where a window stands on it.
//
// A window's frame is what the desktop shows of it: the content area with the
// title bar, the borders and, for a window with one, its menu bar. A window
// is placed by its frame, so that all of it lies on the screen.

namespace Globals {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }   // one past the last pixel
    int bottom() const { return top + height; } // one past the last pixel
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// What a window's frame adds on each side of its geometry.
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Margins&) const = default;
};

// The frame of a window whose geometry (content area and menu bar) is
// `geometry`, and the geometry inside a frame.
Rect frameAround(const Rect& geometry, const Margins& m);
Rect geometryInside(const Rect& frame, const Margins& m);

// A document window (the live view, a trial window) beside the control panel
// (201 pixels wide at the screen's left edge), from the screen's available
// area: its frame starts 208 pixels right of the area's left edge and 22
// below its top, reaches the area's bottom edge and ends one pixel short of
// its right edge.
Rect besideControlPanel(const Rect& available);

// A window of its own `frame` size beside the control panel: where
// besideControlPanel() starts, fitted onto the available area.
Rect besideControlPanel(const Rect& available, Size frame, Size smallest);

// `frame` moved and, where it is larger than the available area, shrunk so
// that it lies wholly on the area; never smaller than `smallest` (the frame of
// the window's smallest content). A frame that cannot fit even then keeps its
// top-left corner, and so its title bar, on the area.
Rect fitFrame(const Rect& frame, const Rect& available, Size smallest);

// Where a new window of a cascade stands: `step` pixels right of and below
// the frame of the window opened before it, `last`, as large as that one
// where the area has room and cut at the area's right and bottom edges where
// it has not. Once that leaves less than `smallest`, or `last` is off the
// area, the cascade starts again at `first`.
Rect cascadeFrame(const Rect& last, const Rect& first, const Rect& available, int step, Size smallest);

} // namespace Globals
