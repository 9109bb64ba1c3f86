#pragma once
// The controls of the control panel and of the connect dialog: where each
// stands, how its text looks, what it says and shows. Every position is in
// pixels of the window's content area (also for the controls of the two tab
// pages); a negative top lies above the content area's top edge.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/ControlTable.h"
#include "shell/WindowMenu.h"

namespace ControlPanel {

// The design size of the content area; the height then follows the screen.
constexpr int kDesignWidth = 201;
constexpr int kDesignHeight = 563;

// Every control, in the order the panel makes them: the tab panel and its
// two pages ("livePage", "trialPage"), then the controls of the pages and
// of the window. The lamps, the battery gauge and the tab panel are the
// panel's own widgets.
ControlTable::Rows controls();
// The control of that name; null when there is none.
const ControlTable::Row* geometryOf(std::string_view name);

// The window's frame on the main screen: at the left edge of the available
// area, 17 pixels below its top, down to its bottom, 201 wide.
Globals::Rect placement(const Globals::Rect& available);

} // namespace ControlPanel

namespace ControlPanel {

// Closing the control panel closes every other window, the backmost first.
// Given the open windows front to back (true for a floating window), answers
// the one to close next; none once fewer than two are open. The panel, the
// one floating window, is never chosen.
std::optional<size_t> nextToClose(const std::vector<bool>& floatingFrontToBack);

} // namespace ControlPanel

namespace ConnectDialog {

// The connect dialog's content size and its controls, in the order it makes
// them (the tab order). The port menu is the dialog's own widget.
constexpr int kWidth = 620;
constexpr int kHeight = 294;

ControlTable::Rows controls();
const ControlTable::Row* geometryOf(std::string_view name);

} // namespace ConnectDialog
