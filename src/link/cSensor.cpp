#include "link/cSensor.h"

namespace SensorMemory {

CalLayout calLayout(int64_t model)
{
    if (model == 2)
        return {0x14, 0x1E, 0x28, 0x32};
    return {0x14, 0x32, 0x50, 0x1C};
}

double tempFromFixed88(int64_t whole, int64_t fraction)
{
    return static_cast<double>(whole) + static_cast<double>(fraction) / 256.0;
}

WriteOutcome TCWrite::outcome() const
{
    if (coefficient == WriteOutcome::written)
        return reference.outcome == WriteOutcome::written ? WriteOutcome::written : WriteOutcome::failed;
    return coefficient;
}

} // namespace SensorMemory
