#pragma once
// The master unit's command language, read from the device's side: one line
// of ASCII ended by a carriage return, a command letter or word, and its
// numbers. Addresses, counts, byte values and the guard byte are upper-case
// hexadecimal, with or without leading zeros; the sample-rate index and the
// data format are decimal. Arguments are separated by exactly one blank.
//
// The unit is strict about form: a known command whose arguments do not read
// is refused, so that a sender's formatting mistake shows up at once instead
// of being guessed at.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emulator {

enum class CommandKind {
    start,        // "s": enter command mode
    identify,     // "U"
    powerAnalog,  // "S"
    battery,      // "B"
    sampleRate,   // "R" and one decimal digit
    dataFormat,   // "F" and decimal digits ("F90")
    temperature,  // "T"
    reset,        // "I"
    measure,      // "M"
    stream,       // "G"
    stopLaserOn,  // "SF0"
    stopLaserOff, // "SD0"
    blink,        // "S2"
    powerOff,     // "O"
    readByte,     // "E" address
    writeByte,    // "W" address, blank, value
    blockRead,    // "K" address, blank, count - 1
    bulkWrite,    // "L" address, blank, count - 1, blank, guard
    empty,        // a bare carriage return
    malformed,    // a known command whose arguments do not read
    unknown,      // anything else
};

struct Command {
    CommandKind kind = CommandKind::unknown;
    std::string text;     // as received, without its carriage return
    uint32_t address = 0; // E, W, K, L
    uint32_t value = 0;   // W: the byte; R: the index; F: the format code
    uint32_t count = 0;   // K, L: the number of bytes (the field + 1)
    uint32_t guard = 0;   // L
};

Command parseCommand(std::string_view text);

// The name a fault or a log uses for a kind: the command letters ("s", "U",
// "SF0", "K", ...); "" for empty, malformed and unknown.
std::string_view kindName(CommandKind kind);
std::optional<CommandKind> kindFromName(std::string_view name);

// Commands that the master unit passes on to the sensor unit (or that need
// it): those fail when the sensor unit does not answer.
bool needsSensorUnit(CommandKind kind);

// Upper-case hexadecimal digits of a value, at least `width` of them.
std::string hex(uint32_t value, int width = 1);

// A byte string made readable for a log: printable ASCII as it is, anything
// else as \r, \n or \xHH.
std::string printable(std::string_view bytes);

} // namespace emulator
