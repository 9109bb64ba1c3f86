#pragma once
// The controls of the preferences window: where each stands (in window
// coordinates, also inside a group box), what it says and how it starts.
// Rows stand in the order the window makes its controls, which is also the
// order the keyboard focus takes.

#include "shell/ControlTable.h"

namespace PrefsLayout {

// The preferences window's content, which keeps its size.
inline constexpr int kWidth = 618;
inline constexpr int kHeight = 436;

// The rows of the sample-rate pop-up: fixed texts, the same in every language.
inline constexpr const char* kRateRows[] = {"50 Hz", "100 Hz", "150 Hz"};

ControlTable::Rows controls();

} // namespace PrefsLayout
