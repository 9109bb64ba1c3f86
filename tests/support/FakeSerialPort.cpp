/*
 * Simulates a serial line in memory. Scripted arrivals queue in pending_, and the peer's transmit
 * output is pulled in; deliverDue moves both into received_, and every read, peek and clear calls
 * it first. Waits move the shared FakeClock to the next arrival instead of sleeping. Writes are
 * recorded and split at carriage returns into commands, while vanish and stallOutput cut the line
 * in either direction.
 */
#include "support/FakeSerialPort.h"

#include <algorithm>
#include <cmath>

#include "link/LinkProtocol.h"

namespace {
// The link's not-found code, as the int that errorCode reports.
constexpr int kNotFound = static_cast<int>(LinkProtocol::kNotFound);
} // namespace

int64_t FakeSerialPort::nowUs() const { return static_cast<int64_t>(std::floor(clock_.now)); }

void FakeSerialPort::arrive(std::string_view bytes, double afterMs)
{
    if (vanished_)
        return;
    // A negative delay counts as now. If an arrival is already due at 5000 us, a new one asked for
    // at 2000 us is held back to 5000 us.
    double at = clock_.now + std::max(afterMs, 0.0) * 1000.0;
    // A serial line keeps order: nothing overtakes bytes sent before it.
    if (!pending_.empty())
        at = std::max(at, pending_.back().atUs);
    pending_.push_back({at, std::string(bytes)});
}

void FakeSerialPort::vanish()
{
    if (open_ && peer && !vanished_)
        peer->closed(nowUs());
    vanished_ = true;
    pending_.clear();
    // Only an open port reports not found here; a closed one finds out at its next open.
    if (open_)
        error_ = kNotFound;
}

void FakeSerialPort::reappear() { vanished_ = false; }

bool FakeSerialPort::open()
{
    ++opens;
    // Each open starts with empty input and no half-written command.
    received_.clear();
    partialLine_.clear();
    if (vanished_ || name_.empty() ||
        (!devices.empty() && std::find(devices.begin(), devices.end(), name_) == devices.end())) {
        error_ = kNotFound;
        return false;
    }
    if (openError != 0) {
        error_ = openError;
        return false;
    }
    error_ = 0;
    open_ = true;
    if (peer)
        peer->opened(nowUs());
    if (onOpen)
        onOpen();
    return true;
}

void FakeSerialPort::close()
{
    if (open_ && peer && !vanished_)
        peer->closed(nowUs());
    open_ = false;
    received_.clear();
    unsent_ = 0;
}

bool FakeSerialPort::deliverDue()
{
    if (!open_ || vanished_)
        return false;
    bool any = false;
    // pending_ stays in time order because arrive keeps it so, so stopping at the first entry that
    // is not yet due misses nothing.
    while (!pending_.empty() && pending_.front().atUs <= clock_.now) {
        received_ += pending_.front().bytes;
        pending_.erase(pending_.begin());
        any = true;
    }
    if (peer) {
        // Peer output goes after any scripted bytes delivered in the same call.
        const std::string bytes = peer->transmit(nowUs());
        if (!bytes.empty()) {
            received_ += bytes;
            any = true;
        }
    }
    return any;
}

std::optional<double> FakeSerialPort::nextArrivalUs() const
{
    std::optional<double> next;
    if (!pending_.empty())
        next = pending_.front().atUs;
    if (peer) {
        if (const auto at = peer->nextActivityUs())
            next = next ? std::min(*next, static_cast<double>(*at)) : static_cast<double>(*at);
    }
    return next;
}

void FakeSerialPort::clear()
{
    ++clears;
    deliverDue();
    received_.clear();
    unsent_ = 0;
}

std::string FakeSerialPort::peekAll()
{
    deliverDue();
    return received_;
}

std::string FakeSerialPort::read(std::size_t count)
{
    deliverDue();
    const std::size_t n = std::min(count, received_.size());
    std::string taken = received_.substr(0, n);
    received_.erase(0, n);
    return taken;
}

std::string FakeSerialPort::readAll()
{
    deliverDue();
    std::string taken;
    taken.swap(received_);
    return taken;
}

bool FakeSerialPort::write(std::string_view bytes)
{
    if (!open_ || vanished_)
        return false;
    written += bytes;
    // Stalled bytes count as unsent and are kept from the peer and onCommand, but they are still
    // recorded in written and commands.
    if (stallOutput)
        unsent_ += bytes.size();
    if (peer && !stallOutput)
        peer->received(bytes, nowUs());
    for (char c : bytes) {
        if (c != '\r') {
            partialLine_.push_back(c);
            continue;
        }
        const std::string command = partialLine_;
        partialLine_.clear();
        commands.push_back(command);
        commandTimesMs.push_back(nowMs());
        if (onCommand && !stallOutput)
            onCommand(command);
    }
    return true;
}

bool FakeSerialPort::waitForReadyRead(int ms)
{
    if (!open_ || error_ != 0)
        return false;
    if (deliverDue())
        return true;
    const double until = clock_.now + std::max(ms, 0) * 1000.0;
    // Step from one arrival (or device activity) to the next until bytes come.
    while (!vanished_) {
        const auto next = nextArrivalUs();
        if (!next || *next > until)
            break;
        // A device whose activity brought no bytes moves on at least a microsecond.
        clock_.now = std::max(clock_.now + (*next <= clock_.now ? 1.0 : 0.0), *next);
        if (deliverDue())
            return true;
    }
    // Nothing came in time, so the whole wait elapses, and a last delivery catches anything due
    // exactly at the deadline.
    clock_.now = std::max(clock_.now, until);
    return deliverDue();
}

bool FakeSerialPort::waitForBytesWritten(int ms)
{
    if (!open_)
        return false;
    if (stallOutput) {
        // A stalled write times out only after using the full wait on the clock.
        clock_.now += std::max(ms, 0) * 1000.0;
        return false;
    }
    return true;
}

void FakeSerialPort::clearError()
{
    // A device that went away stays gone.
    error_ = vanished_ && open_ ? kNotFound : 0;
}
