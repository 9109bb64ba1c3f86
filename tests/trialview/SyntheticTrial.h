#pragma once
// Six steps of a plausible walk for drawing a trial window: a sagittal moment
// that dips at heel strike and rises to a toe-off peak, a one-signed coronal
// moment and a double-humped axial force, stance and swing lengths varying a
// little from step to step. Step s's stance is 84 + 3 s samples, its swing 56.

#include <cmath>
#include <numbers>

#include "record/cData.h"

inline void fillSyntheticWalk(cData& r, int steps = 6, Globals::amputationlevel level = Globals::amputationlevel::transtibial)
{
    constexpr double pi = std::numbers::pi;
    r.amplevel = level;
    r.StanceComplete = steps;
    r.MAXLRmax = 0;
    r.MAXAPmax = 0;
    r.MAXAXmax = 0;
    r.bodywt = 75;
    for (int s = 1; s <= steps; ++s) {
        const auto st = static_cast<std::size_t>(s);
        const int64_t stance = 84 + 3 * s;
        const int64_t swing = 56;
        r.STANCEindex[st] = stance;
        r.SWINGindex[st] = swing;
        r.dataIndex[st] = {stance, swing};
        const double peak = 55 + 3 * s;
        for (int64_t n = 1; n <= stance + swing; ++n) {
            const auto k = static_cast<std::size_t>(n);
            if (n <= stance) {
                const double p = static_cast<double>(n) / static_cast<double>(stance);
                r.APstepdata[st][k] = p < 0.3 ? -12 * std::sin(p / 0.3 * pi) : peak * std::sin((p - 0.3) / 0.7 * pi);
                r.LRstepdata[st][k] = (6.5 + 0.2 * s) * std::sin(p * pi);
                r.AXstepdata[st][k] = 75 * (0.75 + 0.25 * std::cos(p * 4 * pi - pi)) * std::sin(p * pi);
            } else {
                const double p = static_cast<double>(n - stance) / static_cast<double>(swing);
                r.APstepdata[st][k] = 1.5 * std::sin(p * 2 * pi) - 0.5 * s * std::sin(p * pi);
                r.LRstepdata[st][k] = 0.3 * std::sin(p * pi);
                r.AXstepdata[st][k] = 0;
            }
            r.MAXLRmax = std::max(r.MAXLRmax, r.LRstepdata[st][k]);
            r.MAXAPmax = std::max(r.MAXAPmax, std::abs(r.APstepdata[st][k]));
            r.MAXAXmax = std::max(r.MAXAXmax, r.AXstepdata[st][k]);
        }
    }
    r.initincludelist();
}
