#pragma once
// A master unit and its sensor unit, scripted, on the other side of a
// FakeSerialPort: it answers each command the way the protocol describes
// (the command's text, the value in parentheses, CR LF and the ">" prompt),
// reads and writes a sensor memory image, and can be told to misbehave for
// a given command: stay silent, answer late, answer only in part.

#include <QByteArray>
#include <QList>

#include <map>
#include <string_view>
#include <vector>

#include "support/qt/FakeSerialPort.h"

class ScriptedMaster {
public:
    explicit ScriptedMaster(FakeSerialPort& port);

    enum class Fault {
        silent,  // no answer at all
        late,    // the normal answer, `ms` later than usual
        answer,  // `text` instead of the normal answer
    };
    // The next `times` occurrences of `command` (every one when -1) misbehave.
    void fault(const QByteArray& command, Fault kind, int times = -1, double ms = 0, const QByteArray& text = {});

    // The normal answer to a command; empty when the unit answers nothing.
    QByteArray answerTo(const QByteArray& command);
    // Writes bytes into the sensor memory image.
    void poke(int address, std::string_view bytes);

    std::vector<unsigned char> memory;
    QByteArray banner = "Kavren Master\r\nKVM FW 2.10\r\n>";
    int version = 2;
    QByteArray identity = "KVM2-0042";
    QByteArray battery = "100";
    QByteArray temperature = "25.5";
    QByteArray measurement = "2071 2010 2250";
    double replyAfterMs = 5;
    bool streaming = false;

private:
    struct Rule {
        Fault kind;
        int times;
        double ms;
        QByteArray text;
    };
    void onCommand(const QByteArray& command);

    FakeSerialPort& port_;
    std::map<QByteArray, Rule> rules_;
};
