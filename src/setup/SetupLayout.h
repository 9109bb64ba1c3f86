#pragma once
// The controls of the prosthesis set-up window and of its two measurement
// windows: where each stands (pixels of the window's content area, also for
// the controls of a group box), how its text looks and what it says, in the
// order the window makes them (their keyboard order).

#include "shell/ControlTable.h"

namespace SetupLayout {

// The set-up window: 646 x 481, not resizable. Its left group box holds the
// client and the pyramid, its right one the prosthesis components; Include,
// Cancel and Save stand below them. Beside the body weight, "Measure" weighs
// the client with the sensor unit (the body-weight measurement).
inline constexpr int kSetupWidth = 646, kSetupHeight = 481;
ControlTable::Rows setupWindow();

// The pyramid angle measurement: 300 x 300.
inline constexpr int kAngleWidth = 300, kAngleHeight = 300;
ControlTable::Rows angleMeasurement();

// The body-weight measurement: 300 x 300.
inline constexpr int kWeightWidth = 300, kWeightHeight = 300;
ControlTable::Rows weightMeasurement();

// The colour of the body-weight reading.
inline constexpr std::uint32_t kReadingColour = 0xFF0000;

} // namespace SetupLayout
