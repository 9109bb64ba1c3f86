#pragma once
// The byte port to the master unit, as the link uses it. The application puts
// QSerialPort behind it (link/qt/QtSerialPort); link tests use an in-memory
// port on a stepped clock.
//
// Bytes stay bytes: everything here is std::string holding raw bytes, never
// text in any encoding. Waits are in milliseconds.

#include <cstddef>
#include <string>
#include <string_view>

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // The device the next open() opens (a system name such as "/dev/ttyUSB0");
    // "" names none, and opening it fails.
    virtual void setPortName(const std::string& name) = 0;
    virtual std::string portName() const = 0;

    // Opens the port at 115200 baud, 8 data bits, no parity, 1 stop bit, no
    // software flow control. False when it did not open; errorCode() says why.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Empties what was received and what waits to be sent: afterwards nothing
    // received earlier is left to be read.
    virtual void clear() = 0;
    // The received bytes not yet read, without consuming them.
    virtual std::string peekAll() = 0;
    // Consumes and answers up to `count` received bytes.
    virtual std::string read(std::size_t count) = 0;
    // Consumes and answers every received byte.
    virtual std::string readAll() = 0;
    // Queues bytes for sending; false when the port refused them.
    virtual bool write(std::string_view bytes) = 0;

    // Waits up to `ms` milliseconds for more bytes to arrive; true when some did.
    virtual bool waitForReadyRead(int ms) = 0;
    // Waits up to `ms` milliseconds until everything queued has been sent;
    // true when nothing is left to send.
    virtual bool waitForBytesWritten(int ms) = 0;
    // The bytes queued that have not yet left the port.
    virtual std::size_t bytesToWrite() const = 0;

    // The port's last error as a link code (LinkProtocol::kAccessDenied,
    // kNotFound, kDeviceInvalid), 0 for none. A device that went away while
    // open reads as not found. Waiting in vain is not an error.
    virtual int errorCode() const = 0;
    virtual void clearError() = 0;
};
