#pragma once
// The batch window's controls: where each stands, what it says and how it
// starts. The window is 415 x 264 pixels and keeps its size. Its captions
// and messages are fixed English texts. The progress bar and the separator
// line are the window's own widgets.

#include "shell/ControlTable.h"
#include "shell/WindowPlacement.h"

namespace BatchLayout {

inline constexpr int kWidth = 415;
inline constexpr int kHeight = 264;

inline constexpr const char* kTitle = "Batch Processing of Step Data";
inline constexpr const char* kRunCaption = "Export Analysis";
inline constexpr const char* kStartStatus = "Status: Choose a folder containing files to analyze.";
inline constexpr const char* kNoFolder = "None Selected";
// The status line's colour.
inline constexpr std::uint32_t kStatusColour = 0xFF0000;

// Every control in the order the window makes them, which is also the order
// the keyboard focus takes (the two bevel buttons take none).
ControlTable::Rows controls();

// Where the frame of the trial window under review stands: beside the batch
// window's frame `batch`, so that the batch window, which floats over it,
// covers none of its tabs and graphs. Of the room right of the batch window
// and the room below it (each reaching the available area's far edges, as a
// trial window beside the control panel does), the one that holds
// `readable` (the window's frame at its readable size), the larger where
// both do; else the one that holds `smallest` (the smallest frame it can be
// given), the larger where both do; where neither does, the larger of the
// two, grown to `smallest` and fitted onto the area.
Globals::Rect reviewFrame(const Globals::Rect& available, const Globals::Rect& batch, Globals::Size readable,
                          Globals::Size smallest);
// The room left between the batch window and a window placed beside it.
inline constexpr int kReviewGap = 4;

} // namespace BatchLayout
