#pragma once
// The serial port of the computer behind the link's byte port.
//
// A port is the link of one copy of the application at a time. QSerialPort
// keeps a lock file for the name it opens, but a device has more names than
// one (a link in /dev/serial/by-id, a link to a pseudo-terminal), and its
// own exclusive mode does not hold against root. So open() first takes a
// lock of its own on the device itself, whatever name it was reached by: a
// port another copy holds is refused before anything touches it, and the
// refusal (LinkProtocol::kPortHeld) says that another program holds it.

#include <QByteArray>
#include <QSerialPort>

#include "link/SerialPort.h"

class QtSerialPort final : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    void setPortName(const std::string& name) override;
    std::string portName() const override;
    bool open() override;
    void close() override;
    bool isOpen() const override;
    void clear() override;
    std::string peekAll() override;
    std::string read(std::size_t count) override;
    std::string readAll() override;
    bool write(std::string_view bytes) override;
    bool waitForReadyRead(int ms) override;
    bool waitForBytesWritten(int ms) override;
    std::size_t bytesToWrite() const override;
    int errorCode() const override { return error_; }
    void clearError() override;

    // The link code of a QSerialPort error; 0 for none and for a wait that timed out.
    static int linkCode(QSerialPort::SerialPortError error);

private:
    // Moves what the port has received into the look-ahead.
    void pull();
    // Takes the lock on the device: false, with the error set, when another
    // program holds the port; true otherwise (also when the device cannot
    // be opened here at all: the port's own opening then says why).
    bool hold();
    void release();

    QSerialPort port_;
    std::string device_; // the name the port was given
    int held_ = -1;      // the descriptor the lock is taken on, while the port is open
    QByteArray lookAhead_;
    int error_ = 0;
};
