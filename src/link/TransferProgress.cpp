/*
 * Turns transfer byte counts into the progress window's count texts and bar values; each bar goes
 * through percent, which truncates and caps at kBarMaximum.
 */
#include "link/TransferProgress.h"

#include <algorithm>
#include <cmath>

#include "shell/Numbers.h"
#include "texts/LocalizationStrings.h"

namespace TransferProgress {

namespace {
int percent(int64_t part, int64_t whole)
{
    // A zero or negative whole or part gives 0, so there is never a division by zero.
    if (whole <= 0 || part <= 0)
        return 0;
    // For example, 1024 of 5234 bytes gives 19.56, truncated to 19; a part above the whole (6000
    // of 5000 gives 120) is capped at 100.
    const double p = std::trunc(static_cast<double>(part) / static_cast<double>(whole) * 100.0);
    return static_cast<int>(std::min(p, static_cast<double>(kBarMaximum)));
}
} // namespace

std::string readText(int64_t waiting, int64_t length)
{
    // A negative length makes the upper bound 0, so the shown count never goes below 0 or above a
    // non-negative length.
    const int64_t shown = std::clamp<int64_t>(waiting, 0, std::max<int64_t>(length, 0));
    return Globals::Str(shown) + " / " + Globals::Str(length) + " bytes.";
}

int readBar(int64_t waiting, int64_t length) { return percent(waiting, length); }

int64_t writeEstimate(int64_t ticks, int64_t length)
{
    if (ticks <= 0 || length <= 0)
        return 0;
    // 60 ticks (one second) give 510 bytes; the estimate is truncated and then capped at the
    // block's length.
    const double estimate = std::trunc(static_cast<double>(ticks) * 8.5);
    return estimate >= static_cast<double>(length) ? length : static_cast<int64_t>(estimate);
}

std::string sentText(int64_t length, int64_t waiting)
{
    const int64_t whole = std::max<int64_t>(length, 0);
    // For example, a length of 5000 with 3980 bytes waiting gives 1020 sent; waiting above the
    // length gives 0.
    const int64_t sent = whole - std::clamp<int64_t>(waiting, 0, whole);
    return Globals::Str(sent) + " / " + Globals::Str(length) + kBytesSent;
}

std::string writeText(int64_t stored, int64_t length)
{
    return Globals::Str(stored) + " / " + Globals::Str(length) + LocalizationStrings::bytestorestr();
}

int writeBar(int64_t stored, int64_t length) { return percent(stored, length); }

} // namespace TransferProgress
