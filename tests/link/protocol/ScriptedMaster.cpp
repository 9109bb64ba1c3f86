/*
 * Simulates the unit behind a FakeSerialPort. The constructor fills a zeroed memory image of
 * 0x20000 bytes and hooks the port's callbacks, so every command written to the port reaches
 * onCommand. There answerTo builds the normal reply and applies its side effects on memory or the
 * streaming flag. A rule stored by fault may then drop, delay or replace that reply before
 * port_.arrive queues it.
 */
#include "ScriptedMaster.h"

#include <QByteArrayList>

#include <cstdio>

namespace {
// Two uppercase hex digits of the low byte only: 0x1D0 gives "D0", and 7 gives "07".
QByteArray hex2(unsigned v)
{
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFFu);
    return QByteArray(buf, 2);
}
} // namespace

ScriptedMaster::ScriptedMaster(FakeSerialPort& port) : memory(0x20000, 0), port_(port)
{
    // A model-2 sensor unit, serial number 300, with its calibration texts,
    // offsets 2000, 2048 and 2032, a reference temperature of 25.5 degrees.
    poke(0x00, std::string_view("\x07\xD0\x08\x00\x00\x00\x07\xF0\x19\x80\x2A", 11));
    poke(0x0F, std::string_view("\x02\x01\x03\x01\x2C", 5));
    poke(0x14, "0.01234");
    poke(0x1E, "0.01500");
    poke(0x28, "0.08000");
    poke(0x32, "0.00250");
    // The callbacks hold this, so the object must outlive the port's use of them. On open, the
    // banner arrives 2 ms later.
    port_.onCommand = [this](const QByteArray& c) { onCommand(c); };
    port_.onOpen = [this] { port_.arrive(banner, 2); };
}

void ScriptedMaster::poke(int address, std::string_view bytes)
{
    // Addresses wrap at the image size, so bytes written past the end continue at 0.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        memory[(static_cast<std::size_t>(address) + i) % memory.size()] = static_cast<unsigned char>(bytes[i]);
}

void ScriptedMaster::fault(const QByteArray& command, Fault kind, int times, double ms, const QByteArray& text)
{
    rules_[command] = {kind, times, ms, text};
}

QByteArray ScriptedMaster::answerTo(const QByteArray& c)
{
    const QByteArray end = "\r\n>";
    if (c.isEmpty() || c == "O")
        return {};
    if (c == "G") {
        streaming = true;
        return {};
    }
    // These stop streaming but still get the default echo at the end.
    if (c == "SF0" || c == "SD0")
        streaming = false;
    if (c == "U")
        return version == 2 ? "U(" + identity + ")" + end : "Command?" + end;
    if (c == "B")
        return "B(" + battery + ")" + end;
    if (c == "T")
        return "T(" + temperature + ")" + end;
    if (c == "M")
        return "M(" + measurement + ")" + end;
    if (c.startsWith('E')) {
        bool ok = false;
        const unsigned address = c.mid(1).toUInt(&ok, 16);
        // The address is hex: "E1F" reads byte 0x1F and answers "E1F(" with two hex digits and
        // ")\r\n>". Bad hex answers "?".
        return ok ? c + "(" + hex2(memory[address % memory.size()]) + ")" + end : "?" + end;
    }
    if (c.startsWith('W')) {
        const QByteArrayList parts = c.mid(1).split(' ');
        bool okA = false, okV = false;
        const unsigned address = parts.value(0).toUInt(&okA, 16);
        const unsigned value = parts.value(1).toUInt(&okV, 16);
        if (!okA || !okV)
            return "?" + end;
        memory[address % memory.size()] = static_cast<unsigned char>(value);
        return c + "()" + end;
    }
    if (c.startsWith('K')) {
        const QByteArrayList parts = c.mid(1).split(' ');
        bool okA = false, okN = false;
        const unsigned address = parts.value(0).toUInt(&okA, 16);
        const unsigned last = parts.value(1).toUInt(&okN, 16);
        if (!okA || !okN)
            return "?" + end;
        QByteArray data;
        // The second number is the last offset, not a count: "K14 6" returns the 7 bytes 0x14 to
        // 0x1A raw, so they may hold ")" or ">".
        for (unsigned i = 0; i <= last; ++i)
            data.append(static_cast<char>(memory[(address + i) % memory.size()]));
        return c + "(" + data + ")" + end;
    }
    return c + "()" + end;
}

void ScriptedMaster::onCommand(const QByteArray& command)
{
    auto rule = rules_.find(command);
    // The answer is built even under a silent rule, so a silenced W still writes and a silenced G
    // still starts streaming.
    QByteArray answer = answerTo(command);
    double after = replyAfterMs;
    if (rule != rules_.end() && rule->second.times != 0) {
        // A count of -1 never counts down, so that rule lasts; a rule at 0 is inert.
        if (rule->second.times > 0)
            --rule->second.times;
        switch (rule->second.kind) {
        case Fault::silent:
            return;
        case Fault::late:
            after += rule->second.ms;
            break;
        case Fault::answer:
            answer = rule->second.text;
            break;
        }
    }
    // An empty answer, including an empty replacement text, sends nothing.
    if (!answer.isEmpty())
        port_.arrive(answer, after);
}
