#pragma once
// The rows of a trial window's step list: the average step, then each
// recorded step, each in its colour with its include flag.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/StepStyle.h"

class cData;

namespace StepList {

struct Row {
    std::string text;          // "Average", "Step 1" ... "Step 6"
    Globals::Rgb background;   // the step's colour; the text is white
    bool checked = false;      // the step's include flag
    bool operator==(const Row&) const = default;
};

inline constexpr Globals::Rgb kTextColour = 0xFFFFFF;

// Row 0 the average step, rows 1 to StanceComplete the recorded steps (at most six).
std::vector<Row> rows(const cData& rec);

} // namespace StepList
