#pragma once
// How every step of a trial looks wherever it is drawn: its colour, its pen,
// its name, and the rows of the step legend of the trial graphs.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/Basics.h"
#include "shell/GlobalsEnums.h"

namespace Globals {

// A colour as 0xRRGGBB, fully opaque: the drawing's own.
using Rgb = Drawing::Rgb;

// Step 0 is the average step of a trial (black), 1 to 6 the recorded steps;
// anything else is black.
Rgb stepcolor(int64_t n);
// Swing blue, stance red, not yet classified purple; anything else black.
Rgb phasecolor(phase p);

// Pen of a step's curves: 8 for the average step, 4 for the others.
int steppenwidth(int64_t n);
int steppenheight(int64_t n);

// "Average" for step 0, else "Step" and the number: "Step 3".
std::string legendstr(int64_t n);

// One drawn row of the step legend: the step's name at a baseline and a short
// stroke of its colour and pen to the right of it.
struct LegendRow {
    int64_t step = 0;
    Rgb colour = 0;
    std::string text;
    int textX = 0, baselineY = 0;
    int penWidth = 0, penHeight = 0;
    int lineX1 = 0, lineY1 = 0, lineX2 = 0, lineY2 = 0;
    bool operator==(const LegendRow&) const = default;
};

constexpr int kLegendTextSize = 10;

// The rows of the legend at (x, y), in drawing order: from the highest complete
// step down to the average step, each only when it is included, step n's row
// at y + 12 n whether or not the rows above it are drawn. A count above 6
// starts at step 6, since a record holds no more; a negative count draws none.
std::vector<LegendRow> legendLayout(int x, int y, int64_t stanceComplete,
                                    const std::array<bool, 7>& included);

} // namespace Globals
