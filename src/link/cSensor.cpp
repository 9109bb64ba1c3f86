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

TextWrite settled(TextWrite w, std::string_view meant, const std::optional<std::string>& lastRead)
{
    // Nothing was sent without the old bytes read first: the cell is as it was.
    if (!lastRead || (w.old.empty() && w.outcome != WriteOutcome::written))
        return w;
    w.held = *lastRead;
    if (*lastRead == meant) {
        w.outcome = WriteOutcome::written;
        w.left = Left::unchanged;
    } else if (*lastRead == w.old) {
        w.outcome = WriteOutcome::failed;
        if (w.left != Left::restored)
            w.left = Left::unchanged;
    } else {
        w.outcome = WriteOutcome::failed;
        w.left = Left::partlyWritten;
    }
    return w;
}

ByteWrite settled(ByteWrite w, int64_t meant, int64_t old, std::optional<int64_t> lastRead)
{
    if (!lastRead || w.outcome == WriteOutcome::notSent)
        return w;
    w.held = lastRead;
    if (*lastRead == meant) {
        w.outcome = WriteOutcome::written;
        w.left = Left::unchanged;
    } else {
        w.outcome = WriteOutcome::failed;
        if (*lastRead != old)
            w.left = Left::partlyWritten;
        else if (w.left != Left::restored)
            w.left = Left::unchanged;
    }
    return w;
}

TCWrite settled(TCWrite w, int64_t meant, int64_t old, std::optional<int64_t> lastRead)
{
    if (!lastRead || w.coefficient == WriteOutcome::notSent)
        return w;
    w.held = lastRead;
    if (w.coefficient == WriteOutcome::written && *lastRead == meant)
        return w;
    w.coefficient = WriteOutcome::failed;
    if (*lastRead == meant)
        w.left = Left::unconfirmed; // taken, but its reference did not follow
    else if (*lastRead == old)
        w.left = Left::unchanged;
    else
        w.left = Left::partlyWritten;
    return w;
}

} // namespace SensorMemory
