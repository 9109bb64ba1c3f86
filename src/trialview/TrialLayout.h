#pragma once
// The trial window's controls: where each stands on one of the tab panel's
// three pages (Setup, Standing, Walking) or in one of the Setup page's two
// group boxes, the edges it keeps while the window is resized, how its text
// looks and what it says. Positions are in pixels of the window's content
// area at its design size of 800 x 525, also for the controls of the pages
// and the group boxes.

#include "shell/ControlTable.h"

namespace TrialLayout {

// Every control in the order the window makes them: the tab panel and its
// pages ("setupPage", "standingPage", "walkingPage"), then the controls.
// The graphs, the step list and the tab panel are the window's own widgets.
ControlTable::Rows controls();

} // namespace TrialLayout
