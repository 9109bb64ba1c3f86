#include "link/qt/QtSerialPort.h"

#include "link/LinkProtocol.h"

QtSerialPort::QtSerialPort()
{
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

void QtSerialPort::setPortName(const QString& name) { port_.setPortName(name); }

QString QtSerialPort::portName() const { return port_.portName(); }

bool QtSerialPort::open()
{
    error_ = 0;
    lookAhead_.clear();
    port_.setBaudRate(QSerialPort::Baud115200);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        if (error_ == 0)
            error_ = static_cast<int>(LinkProtocol::kDeviceInvalid);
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

QByteArray QtSerialPort::peekAll()
{
    pull();
    return lookAhead_;
}

QByteArray QtSerialPort::read(qint64 count)
{
    pull();
    if (count <= 0)
        return {};
    const QByteArray taken = lookAhead_.left(count);
    lookAhead_.remove(0, taken.size());
    return taken;
}

QByteArray QtSerialPort::readAll()
{
    pull();
    QByteArray taken;
    taken.swap(lookAhead_);
    return taken;
}

bool QtSerialPort::write(const QByteArray& bytes)
{
    if (!port_.isOpen())
        return false;
    return port_.write(bytes) == bytes.size();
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
    if (port_.bytesToWrite() == 0)
        return true;
    port_.waitForBytesWritten(ms);
    return port_.bytesToWrite() == 0;
}

void QtSerialPort::clearError()
{
    error_ = 0;
    port_.clearError();
}
