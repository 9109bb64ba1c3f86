#pragma once
// Where the control panel and its controls stand. Every position is in
// pixels of the window's content area (also for the controls of the two tab
// pages); a negative top lies above the content area's top edge.

#include <span>
#include <string_view>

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
