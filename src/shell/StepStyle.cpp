/*
 * Gives each step number and phase its colour, pen size and legend name. legendLayout() builds
 * legend rows from those same functions, so the legend matches the curves drawn elsewhere.
 */
#include "shell/StepStyle.h"

#include <algorithm>

#include "texts/LocalizationStrings.h"
#include "shell/Numbers.h"

namespace Globals {

Rgb stepcolor(int64_t n)
{
    switch (n) {
    case 1: return 0x996633;
    case 2: return 0x7F007F;
    case 3: return 0xFF0000;
    case 4: return 0x0000FF;
    case 5: return 0xFF8000;
    case 6: return 0x4D4D4D;
    default: return 0x000000;
    }
}

Rgb phasecolor(phase p)
{
    switch (p) {
    case phase::swing: return 0x0000FF;
    case phase::stance: return 0xFF0000;
    case phase::unclassified: return 0x7F007F;
    }
    return 0x000000;
}

int steppenwidth(int64_t n) { return n == 0 ? 8 : 4; }
int steppenheight(int64_t n) { return n == 0 ? 8 : 4; }

std::string legendstr(int64_t n)
{
    if (n == 0)
        return LocalizationStrings::AverageStr();
    return LocalizationStrings::StepStr() + " " + Str(n);
}

std::vector<LegendRow> legendLayout(int x, int y, int64_t stanceComplete, const std::array<bool, 7>& included)
{
    std::vector<LegendRow> rows;
    // Starts at the lower of stanceComplete and 6 and counts down to 0, so `included` is read only
    // at 0 to 6. A negative count skips the loop and returns no rows.
    for (int64_t n = std::min<int64_t>(stanceComplete, 6); n >= 0; --n) {
        if (!included[static_cast<std::size_t>(n)])
            continue;
        // Row places are fixed by step number: with y 100, step 3's row is 136, its text baseline
        // 144, and its stroke runs from (x+42, 138) to (x+48, 136).
        const int row = y + 12 * static_cast<int>(n);
        rows.push_back({n, stepcolor(n), legendstr(n), x, row + 8, steppenwidth(n), steppenheight(n),
                        x + 42, row + 2, x + 48, row});
    }
    return rows;
}

} // namespace Globals
