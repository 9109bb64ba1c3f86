#pragma once
// The controls of the records-export setup window: where each stands, what
// it says and how it starts. Rows stand in the order the window makes its
// controls, which is also the order the keyboard focus takes.

#include "shell/ControlTable.h"

namespace QuilSetupLayout {

// The setup window's content at its design size; it may be resized, and its
// controls keep their places.
inline constexpr int kWidth = 520;
inline constexpr int kHeight = 420;

ControlTable::Rows controls();

} // namespace QuilSetupLayout
