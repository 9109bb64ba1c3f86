#include "live/LiveGeometry.h"

#include <algorithm>
#include <cmath>

namespace Live {

int toPixel(double value)
{
    // Far beyond any screen, yet far inside int.
    constexpr double kLimit = 1 << 24;
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

} // namespace Live
