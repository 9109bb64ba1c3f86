#pragma once
// The live window's controls: where each stands on the window or on one of
// the mode panel's two pages, the edges it keeps while the window is resized,
// how its text looks and what it says. Positions are in pixels of the
// window's content area at its design size (Live::kDesignWidth x
// Live::kDesignHeight), also for the controls of the pages.

#include <string_view>

#include "shell/ControlTable.h"

namespace Live {

// Every control in the order the window makes them: the mode panel, its
// standing and walking pages ("standingPage", "walkingPage"), then the
// controls of the pages. The graphs, the strips and the mode panel are the
// window's own widgets.
ControlTable::Rows controls();

} // namespace Live
