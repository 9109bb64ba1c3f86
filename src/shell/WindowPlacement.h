#pragma once
// Rectangles of the screen in pixels, and where a document window stands.

namespace Globals {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// A document window (the live view, a trial window) beside the control panel
// (201 pixels wide at the screen's left edge), from the screen's available
// area: its frame starts 208 pixels right of the area's left edge and 22
// below its top, reaches the area's bottom edge and ends one pixel short of
// its right edge.
Rect besideControlPanel(const Rect& available);

} // namespace Globals
