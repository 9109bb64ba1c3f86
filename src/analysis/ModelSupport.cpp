#include "analysis/ModelSupport.h"

#include <algorithm>
#include <cmath>
#include <compare>

#include "shell/Host.h"
#include "record/cData.h"

namespace Analysis {

namespace {
std::string_view where(Operation op)
{
    switch (op) {
    case Operation::calculation:
        return "alignment calculation";
    case Operation::analysis:
        return "analyze model";
    case Operation::feedback:
        break;
    }
    return "model feedback";
}
} // namespace

void reportOutOfBounds(Host& host, Operation op)
{
    host.alert(2, "Object out of bounds in " + std::string(where(op)) + ".");
}

void reportHeightNotPositive(Host& host)
{
    host.alert(2, "Sensor height must be positive. Correct it in the set-up and analyse again.");
}

bool stanceIsFinite(const cData& data, int step, int64_t stanceCount)
{
    const auto s = static_cast<std::size_t>(step);
    for (int64_t n = 1; n <= stanceCount; ++n) {
        const auto c = static_cast<std::size_t>(n);
        if (!std::isfinite(data.APstepdata[s][c]) || !std::isfinite(data.LRstepdata[s][c]))
            return false;
    }
    return true;
}

void sortAscending(std::span<double> values)
{
    std::sort(values.begin(), values.end(),
              [](double a, double b) { return std::strong_order(a, b) == std::strong_ordering::less; });
}

} // namespace Analysis
