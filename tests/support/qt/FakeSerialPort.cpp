/*
 * Implements the in-memory port on the shared fake clock, counted in microseconds. arrive() queues
 * time-stamped batches of bytes. Every read, peek, clear and wait first calls deliverDue(), which
 * moves the batches now due into the received buffer. write() cuts the output into commands at
 * each carriage return and hands them to the scripted device. waitForReadyRead() is the only call
 * here that moves the clock forward on its own, apart from a stalled waitForBytesWritten().
 */
#include "support/qt/FakeSerialPort.h"

#include <algorithm>

void FakeSerialPort::arrive(const QByteArray& bytes, double afterMs)
{
    if (vanished_)
        return;
    // The clock counts microseconds, so now 2000 with afterMs 1.5 gives 3500; a negative delay
    // counts as now.
    double at = clock_.now + std::max(afterMs, 0.0) * 1000.0;
    // A serial line keeps order: nothing overtakes bytes sent before it.
    if (!pending_.empty())
        at = std::max(at, pending_.back().atUs);
    pending_.push_back({at, bytes});
}

void FakeSerialPort::vanish()
{
    vanished_ = true;
    pending_.clear();
    if (open_)
        error_ = 101;
}

bool FakeSerialPort::open()
{
    ++opens;
    // A new session drops bytes received and any half-written command from before, but batches
    // still queued stay queued.
    received_.clear();
    partialLine_.clear();
    if (vanished_ || name_.isEmpty() || (!devices.isEmpty() && !devices.contains(name_))) {
        error_ = 101;
        return false;
    }
    if (openError != 0) {
        error_ = openError;
        return false;
    }
    error_ = 0;
    open_ = true;
    if (onOpen)
        onOpen();
    return true;
}

void FakeSerialPort::close()
{
    open_ = false;
    received_.clear();
}

bool FakeSerialPort::deliverDue()
{
    if (!open_ || vanished_)
        return false;
    bool any = false;
    // The queue is in time order, kept so by arrive(), so delivery can stop at the first batch not
    // yet due.
    while (!pending_.empty() && pending_.front().atUs <= clock_.now) {
        received_ += pending_.front().bytes;
        pending_.erase(pending_.begin());
        any = true;
    }
    return any;
}

void FakeSerialPort::clear()
{
    ++clears;
    deliverDue();
    received_.clear();
}

QByteArray FakeSerialPort::peekAll()
{
    deliverDue();
    return received_;
}

QByteArray FakeSerialPort::read(qint64 count)
{
    deliverDue();
    const QByteArray taken = received_.left(std::max<qint64>(count, 0));
    received_.remove(0, taken.size());
    return taken;
}

QByteArray FakeSerialPort::readAll()
{
    deliverDue();
    QByteArray taken;
    taken.swap(received_);
    return taken;
}

bool FakeSerialPort::write(const QByteArray& bytes)
{
    if (!open_ || vanished_)
        return false;
    written += bytes;
    for (char c : bytes) {
        if (c != '\r') {
            partialLine_.append(c);
            continue;
        }
        // The carriage return is dropped, but other bytes such as a line feed stay in the command;
        // with the output stalled the command is still recorded, only the device never hears it.
        const QByteArray command = partialLine_;
        partialLine_.clear();
        commands.append(command);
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
    // With now at 1000 and ms 500, until is 501000; a batch due at 200000 moves the clock only to
    // 200000, otherwise the clock jumps to until and the wait fails.
    const double until = clock_.now + std::max(ms, 0) * 1000.0;
    if (!pending_.empty() && pending_.front().atUs <= until) {
        clock_.now = std::max(clock_.now, pending_.front().atUs);
        return deliverDue();
    }
    clock_.now = until;
    return false;
}

bool FakeSerialPort::waitForBytesWritten(int ms)
{
    if (!open_)
        return false;
    if (stallOutput) {
        // A stalled write uses up the whole wait on the clock.
        clock_.now += std::max(ms, 0) * 1000.0;
        return false;
    }
    return true;
}

void FakeSerialPort::clearError()
{
    // A device that went away stays gone.
    error_ = vanished_ && open_ ? 101 : 0;
}
