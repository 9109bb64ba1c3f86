#pragma once
// Turning a computed position into a whole pixel: truncation toward zero, as
// every graph does, but defined for every double. A position that is not a
// number (a damaged record) gives 0, and one beyond a million pixels is held
// there, so no conversion is undefined and no drawing call gets a coordinate
// the painter cannot take.

#include <cmath>

namespace Graphs {

inline constexpr double kPixelLimit = 1.0e6;

inline int pixel(double v)
{
    if (std::isnan(v))
        return 0;
    if (v > kPixelLimit)
        v = kPixelLimit;
    else if (v < -kPixelLimit)
        v = -kPixelLimit;
    return static_cast<int>(v); // truncates toward zero
}

} // namespace Graphs
