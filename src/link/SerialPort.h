#pragma once
// The byte port to the master unit, as the link uses it. QtSerialPort puts
// QSerialPort behind it; link tests use an in-memory port on a stepped clock.
//
// Bytes stay bytes: everything here is QByteArray, never text.

#include <QByteArray>
#include <QString>

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // The device the next open() opens (a system name such as "/dev/ttyUSB0").
    virtual void setPortName(const QString& name) = 0;
    virtual QString portName() const = 0;

    // Opens the port at 115200 baud, 8 data bits, no parity, 1 stop bit, no
    // software flow control. False when it did not open; errorCode() says why.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Empties what was received and what waits to be sent: afterwards nothing
    // received earlier is left to be read.
    virtual void clear() = 0;
    // The received bytes not yet read, without consuming them.
    virtual QByteArray peekAll() = 0;
    // Consumes and answers up to `count` received bytes.
    virtual QByteArray read(qint64 count) = 0;
    // Consumes and answers every received byte.
    virtual QByteArray readAll() = 0;
    // Queues bytes for sending; false when the port refused them.
    virtual bool write(const QByteArray& bytes) = 0;

    // Waits up to `ms` milliseconds for more bytes to arrive; true when some did.
    virtual bool waitForReadyRead(int ms) = 0;
    // Waits up to `ms` milliseconds until everything queued has been sent;
    // true when nothing is left to send.
    virtual bool waitForBytesWritten(int ms) = 0;

    // The port's last error as a link code: 0 none, 100 access denied, 101
    // not found (also a device that went away), 102 the device could not be
    // opened or used. Waiting in vain is not an error.
    virtual int errorCode() const = 0;
    virtual void clearError() = 0;
};
