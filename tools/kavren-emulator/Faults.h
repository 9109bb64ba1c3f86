#pragma once
// The named faults the emulated units can be told to show, so that tests can
// see how the application copes with a unit that misbehaves.
//
//   noreply  [CMD|data] [N|always]        the command is ignored: no effect, no reply
//   late     [DELAY] [CMD|data] [N|always] the command is handled DELAY later (default 2s)
//   refuse   [CMD|data] [N|always]        the command is answered "?" and not done
//   value    TEXT [CMD] [N|always]        the command is answered with TEXT as its value,
//                                         "(" TEXT ")", and not done (a wrong answer)
//   garbage  [BYTES] [CMD] [N|always]     BYTES random bytes (default 20): at once, or
//                                         just before the reply to CMD
//   stall    [K|L] [N|always]             a block read stops half way through its data;
//                                         a bulk write takes its data and never answers
//   badsum   [N|always]                   the next N stream frames carry a wrong checksum
//   nosensor [N|always]                   the sensor unit does not answer: its commands
//                                         get "No Pyramid" and no end mark (default always)
//   xducer   [N|always]                   as nosensor, with "XDucer Fault"
//   lose     [W|L] [N|always]             a memory write is answered as done but the
//                                         memory keeps what it held (for L: its data)
//   field    [missing|garbled] [N|always] the answer to a polled reading "M" arrives
//                                         with its last count missing ("2051 2043"),
//                                         or with a byte of it garbled ("2051 2043
//                                         19@7"); default missing
//   drop     [FOR] [after DELAY] [CMD]    the link drops: nothing more arrives either way,
//                                         for FOR (default: until the port is closed);
//                                         at once, DELAY after now, or DELAY after CMD
//
// CMD is a command's name ("s", "U", "S", "B", "R", "F", "T", "I", "M", "G",
// "SF0", "SD0", "S2", "O", "E", "W", "K", "L"), or one whole command written
// without blanks ("E9", "R6"), which the fault then waits for exactly; "data"
// is the data of a bulk write. Without CMD a fault takes the next command of
// any kind. N is how many times the fault fires (default 1); "always" keeps
// it until cleared. A memory command with an address and no blank ("W13",
// "L1E", "E0A", "K14") aims at that command at that address, whatever its
// value. Durations are written 1500ms, 2s or 0.5s.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kavren-emulator/Protocol.h"

namespace emulator {

using Micros = int64_t;

enum class FaultKind { noReply, late, refuse, garbage, stall, badChecksum, noSensor, xducer, drop, value, lose, field };

struct Fault {
    FaultKind kind = FaultKind::noReply;
    // Which command it waits for; none: any command (or, for garbage and
    // drop, none at all: they act at once).
    std::optional<CommandKind> command;
    // When not empty, the one command (its whole text, "E9", "K28 6") the
    // fault waits for.
    std::string commandText;
    // When set, the memory address the command (E, W, K or L) must name.
    std::optional<uint32_t> address;
    bool onData = false; // the data of a bulk write
    int remaining = 1;   // times left; negative: always
    Micros delay = 0;    // late: how late; drop: after how long
    Micros duration = -1; // drop: how long the link stays down; negative: until the port closes
    int bytes = 20;      // garbage
    std::string value;   // value: the answer's value
    bool garbled = false; // field: a byte garbled rather than the count missing
};

// Reads a fault as written after "fault" (or in --fault). On a mistake,
// nothing, with the reason in `error`.
std::optional<Fault> parseFault(std::string_view text, std::string* error);

// Whether a fault waits for this command (its kind, its whole text, its address).
bool aimsAt(const Fault& fault, const Command& command);

// The fault in the same words, for the log and the status.
std::string describe(const Fault& fault);

std::string_view faultName(FaultKind kind);

// "1500ms", "2s", "0.5s" as microseconds.
std::optional<Micros> parseDuration(std::string_view text);

} // namespace emulator
