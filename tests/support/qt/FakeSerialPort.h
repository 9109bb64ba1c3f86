#pragma once
// A serial port in memory, on a clock that moves only when told to.
//
// The device side schedules bytes to arrive some milliseconds from now; a
// wait for bytes moves the clock to the next arrival (or by the whole wait
// when nothing comes), so a 1.5 s time-out costs no real time. Every byte
// written is kept, and each command (the text before a carriage return) is
// handed to `onCommand`, where a scripted device can answer it.
//
// Faults: refuse to open (with a link code), stall the output, or vanish
// (the device goes away: the port reports "not found" and delivers nothing).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "support/FakeClock.h"
#include "link/SerialPort.h"

class FakeSerialPort final : public SerialPort {
public:
    explicit FakeSerialPort(FakeClock& clock) : clock_(clock) {}

    // --- The device side ---
    // Bytes that arrive `afterMs` milliseconds from now, after any scheduled earlier.
    void arrive(const QByteArray& bytes, double afterMs = 0);
    // Each command written, without its carriage return.
    std::function<void(const QByteArray& command)> onCommand;
    // Called when the port opens (a device sends its banner).
    std::function<void()> onOpen;
    // The device goes away: nothing more arrives and the port reports 101.
    void vanish();
    // Bytes still to arrive.
    int pendingArrivals() const { return static_cast<int>(pending_.size()); }

    // --- Faults ---
    QStringList devices;      // when not empty, only these names open (others are not found)
    int openError = 0;        // open() fails with this link code
    bool stallOutput = false; // written bytes never leave the port

    // --- What happened ---
    QByteArray written;         // every byte written, in order
    QList<QByteArray> commands; // every command, without its carriage return
    std::vector<double> commandTimesMs; // the clock when each command was written
    int opens = 0;
    int clears = 0;

    // --- SerialPort ---
    void setPortName(const QString& name) override { name_ = name; }
    QString portName() const override { return name_; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    void clear() override;
    QByteArray peekAll() override;
    QByteArray read(qint64 count) override;
    QByteArray readAll() override;
    bool write(const QByteArray& bytes) override;
    bool waitForReadyRead(int ms) override;
    bool waitForBytesWritten(int ms) override;
    int errorCode() const override { return error_; }
    void clearError() override;

    double nowMs() const { return clock_.now / 1000.0; }

private:
    struct Arrival {
        double atUs;
        QByteArray bytes;
    };
    // Moves what has arrived by now into the received bytes; true when any did.
    bool deliverDue();

    FakeClock& clock_;
    QString name_;
    bool open_ = false;
    bool vanished_ = false;
    int error_ = 0;
    QByteArray received_;
    QByteArray partialLine_;
    std::vector<Arrival> pending_;
};
