#pragma once
// Where the control panel, the connect dialog and their controls stand. Every position is in
// pixels of the window's content area (also for the controls of the two tab
// pages); a negative top lies above the content area's top edge.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "shell/WindowMenu.h"

namespace ControlPanel {

// The design size of the content area; the height then follows the screen.
constexpr int kDesignWidth = 201;
constexpr int kDesignHeight = 563;

enum class Place { window, livePage, trialPage };

struct ControlGeometry {
    std::string_view name;
    Place place = Place::window;
    int left = 0, top = 0, width = 0, height = 0;
};

// Every placed control, in the order the panel creates them.
std::span<const ControlGeometry> controls();
// The control of that name; null when there is none.
const ControlGeometry* geometryOf(std::string_view name);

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

// The connect dialog's content size and its controls' places.
constexpr int kWidth = 620;
constexpr int kHeight = 294;

struct ControlGeometry {
    std::string_view name;
    int left = 0, top = 0, width = 0, height = 0;
};
std::span<const ControlGeometry> controls();
const ControlGeometry* geometryOf(std::string_view name);

} // namespace ConnectDialog
