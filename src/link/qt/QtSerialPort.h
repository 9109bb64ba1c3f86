#pragma once
// The serial port of the computer behind the link's byte port.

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

    QSerialPort port_;
    QByteArray lookAhead_;
    int error_ = 0;
};
