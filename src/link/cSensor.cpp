#include "link/cSensor.h"

#include <utility>

void cSensor::markRead(SensorValue value, uint64_t connection)
{
    const auto i = static_cast<std::size_t>(value);
    if (i < readAt_.size())
        readAt_[i] = connection;
}

bool cSensor::isRead(SensorValue value, uint64_t connection) const
{
    const auto i = static_cast<std::size_t>(value);
    return connection != 0 && i < readAt_.size() && readAt_[i] == connection;
}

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

namespace {

// What a failed write left, by the last read: the old value (put back, when
// the writer said so), or something else.
template <typename T>
Left leftAfterFailure(Left was, const T& last, const T& old)
{
    if (last != old)
        return Left::partlyWritten;
    return was == Left::restored ? Left::restored : Left::unchanged;
}

// A text or a byte by its last read, once something may have reached it.
template <typename Write, typename Value>
Write byLastRead(Write w, const Value& meant, const Value& old, const Value& last)
{
    const bool whole = last == meant;
    w.left = whole ? Left::unchanged : leftAfterFailure(w.left, last, old);
    w.outcome = whole ? WriteOutcome::written : WriteOutcome::failed;
    return w;
}

} // namespace

TextWrite settled(TextWrite w, std::string_view meant, const std::optional<std::string>& lastRead)
{
    // Nothing was sent without the old bytes read first: the cell is as it was.
    if (!lastRead || (w.old.empty() && w.outcome != WriteOutcome::written))
        return w;
    w.held = *lastRead;
    const std::string old = w.old;
    return byLastRead(std::move(w), std::string(meant), old, *lastRead);
}

ByteWrite settled(ByteWrite w, int64_t meant, int64_t old, std::optional<int64_t> lastRead)
{
    if (!lastRead || w.outcome == WriteOutcome::notSent)
        return w;
    w.held = lastRead;
    return byLastRead(w, meant, old, *lastRead);
}

TCWrite settled(TCWrite w, int64_t meant, int64_t old, std::optional<int64_t> lastRead)
{
    if (!lastRead || w.coefficient == WriteOutcome::notSent)
        return w;
    w.held = lastRead;
    if (w.coefficient == WriteOutcome::written && *lastRead == meant)
        return w;
    w.coefficient = WriteOutcome::failed;
    // Taken without its confirmation, its reference did not follow it.
    w.left = *lastRead == meant ? Left::unconfirmed : leftAfterFailure(Left::unchanged, *lastRead, old);
    return w;
}

} // namespace SensorMemory
