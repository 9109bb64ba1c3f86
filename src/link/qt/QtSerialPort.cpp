/*
 * Wraps QSerialPort as the link's serial port. open first takes an exclusive flock on the device
 * to detect another program's use, sets 115200 baud 8N1 without flow control, then switches to
 * hardware flow control and DTR. Received bytes gather in lookAhead_, so peekAll can show them and
 * read can take part of them without losing the rest. Errors from Qt, from the lock and from the
 * open are mapped to LinkProtocol codes kept in error_.
 */
#include "link/qt/QtSerialPort.h"

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "link/LinkProtocol.h"

namespace {
std::string bytesOf(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }
} // namespace

QtSerialPort::QtSerialPort()
{
    // Only nonzero codes are kept, so a later timeout does not erase an earlier error.
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_, [this](QSerialPort::SerialPortError e) {
        if (const int code = linkCode(e))
            error_ = code;
    });
}

QtSerialPort::~QtSerialPort() { close(); }

int QtSerialPort::linkCode(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
        return 0;
    case QSerialPort::PermissionError:
        return static_cast<int>(LinkProtocol::kAccessDenied);
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::ResourceError: // the device went away while open
    case QSerialPort::ReadError:     // a link that hung up reads no more
    case QSerialPort::NotOpenError:
        return static_cast<int>(LinkProtocol::kNotFound);
    default:
        return static_cast<int>(LinkProtocol::kDeviceInvalid);
    }
}

void QtSerialPort::setPortName(const std::string& name)
{
    device_ = name;
    port_.setPortName(QString::fromStdString(name));
}

std::string QtSerialPort::portName() const { return port_.portName().toStdString(); }

bool QtSerialPort::hold()
{
    release();
    // With no device name there is nothing to lock, and the open goes on.
    if (device_.empty())
        return true;
    // Opening changes nothing of the line: no settings, no flush. A port in
    // another program's exclusive use answers EBUSY.
    const int fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Open failures other than EBUSY are left for QSerialPort's open to report.
        if (errno != EBUSY)
            return true;
        error_ = static_cast<int>(LinkProtocol::kPortHeld);
        return false;
    }
    // The lock is exclusive and non-blocking, so another holder makes it fail at once and the port
    // counts as held.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        error_ = static_cast<int>(LinkProtocol::kPortHeld);
        return false;
    }
    // The descriptor stays open so that the lock lasts until release.
    held_ = fd;
    return true;
}

void QtSerialPort::release()
{
    if (held_ >= 0)
        ::close(held_);
    held_ = -1;
}

bool QtSerialPort::open()
{
    // Each open starts with no error and an empty buffer.
    error_ = 0;
    lookAhead_.clear();
    if (!hold())
        return false;
    port_.setBaudRate(QSerialPort::Baud115200);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        // Refused for want of permission although the device opened above:
        // the port's lock file is another program's.
        if (error_ == static_cast<int>(LinkProtocol::kAccessDenied) && held_ >= 0)
            error_ = static_cast<int>(LinkProtocol::kPortHeld);
        if (error_ == 0)
            error_ = static_cast<int>(LinkProtocol::kDeviceInvalid);
        // The lock is given up whenever the open fails.
        release();
        return false;
    }
    // The master unit's line wants DTR on and CTS flow control. A
    // pseudo-terminal has neither line and refuses both; that is no fault of
    // the connection, so such a refusal is forgotten.
    const int before = error_;
    port_.setFlowControl(QSerialPort::HardwareControl);
    port_.setDataTerminalReady(true);
    port_.clearError();
    error_ = before;
    return true;
}

void QtSerialPort::close()
{
    if (port_.isOpen())
        port_.close();
    release();
    lookAhead_.clear();
}

bool QtSerialPort::isOpen() const { return port_.isOpen(); }

void QtSerialPort::pull()
{
    if (port_.isOpen() && port_.bytesAvailable() > 0)
        lookAhead_ += port_.readAll();
}

void QtSerialPort::clear()
{
    // Discards; QSerialPort::flush() would instead push pending output out.
    if (port_.isOpen())
        port_.clear(QSerialPort::AllDirections);
    lookAhead_.clear();
}

std::string QtSerialPort::peekAll()
{
    pull();
    return bytesOf(lookAhead_);
}

std::string QtSerialPort::read(std::size_t count)
{
    pull();
    // Asking for 10 bytes with 4 buffered returns those 4 and leaves the buffer empty.
    const auto n = static_cast<qsizetype>(std::min<std::size_t>(count, static_cast<std::size_t>(lookAhead_.size())));
    const QByteArray taken = lookAhead_.left(n);
    lookAhead_.remove(0, n);
    return bytesOf(taken);
}

std::string QtSerialPort::readAll()
{
    pull();
    QByteArray taken;
    // Swapping empties the buffer and hands over its bytes in one step.
    taken.swap(lookAhead_);
    return bytesOf(taken);
}

bool QtSerialPort::write(std::string_view bytes)
{
    if (!port_.isOpen())
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    // A write that Qt accepts only in part counts as failed.
    return port_.write(bytes.data(), size) == size;
}

bool QtSerialPort::waitForReadyRead(int ms)
{
    if (!port_.isOpen())
        return false;
    return port_.waitForReadyRead(ms);
}

bool QtSerialPort::waitForBytesWritten(int ms)
{
    if (!port_.isOpen())
        return false;
    // With nothing pending, the call succeeds without waiting.
    if (port_.bytesToWrite() == 0)
        return true;
    port_.waitForBytesWritten(ms);
    // Success is judged by what is left to write after the wait, not by the wait's own result.
    return port_.bytesToWrite() == 0;
}

std::size_t QtSerialPort::bytesToWrite() const
{
    // A closed port, or a negative count from Qt, reads as 0.
    return port_.isOpen() ? static_cast<std::size_t>(std::max<qint64>(port_.bytesToWrite(), 0)) : 0;
}

void QtSerialPort::clearError()
{
    error_ = 0;
    port_.clearError();
}
