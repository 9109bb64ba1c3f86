#pragma once
// The controls of the two service windows as tables (shell/ControlTable.h),
// in the order each window makes them, which is also their tab order:
//
// - the sensor service window "Sensor Properties", 320 x 480, fixed: the
//   unit's identity, offsets and calibration above a separator, one polled
//   reading below it, and three service buttons that only service mode shows;
// - the technical support information window, 690 x 446, resizable: the
//   software, master-unit and sensor-unit columns, every field display-only.
//
// Every text of the sensor service window is a fixed English literal; the
// support window's title is a translated text.

#include <string_view>
#include <vector>

#include "shell/ControlTable.h"

namespace SensorServiceLayout {

constexpr int kWidth = 320;
constexpr int kHeight = 480;
constexpr const char* kTitle = "Sensor Properties";

// The 52 controls, from "readadcbtn" to "Separator1" (a custom row: the
// window makes the line).
ControlTable::Rows controls();

// The order Tab walks the window in: the controls a person types into or
// presses, row by row from the top and left to right along a row, as the
// window is read; read-only fields and labels are passed by.
std::vector<std::string_view> tabOrder();

} // namespace SensorServiceLayout

namespace SupportLayout {

constexpr int kWidth = 690;
constexpr int kHeight = 446;
constexpr int kMinimum = 64;
constexpr int kMaximum = 32000;

// The 67 controls, from "StaticText1" to "StaticText30" (there is no
// StaticText19); "Separator1" is a custom row.
ControlTable::Rows controls();

// The three column headings, drawn bold and underlined.
bool isHeading(std::string_view name);

} // namespace SupportLayout
