// The command language as the unit reads it, and how faults are written.

#include <gtest/gtest.h>

#include "kavren-emulator/Faults.h"
#include "kavren-emulator/Protocol.h"

namespace emulator {
namespace {

// Expected result of one line. Fields left unset stay zero, so every refused form below also
// requires a malformed or unknown command to carry no address, value, count or guard.
struct ParseCase {
    const char* text;
    CommandKind kind;
    uint32_t address = 0;
    uint32_t value = 0;
    uint32_t count = 0;
    uint32_t guard = 0;
};

class CommandParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandParsing, ReadsKindAndFields)
{
    const ParseCase& p = GetParam();
    // parseCommand keeps the source line in c.text whatever the kind, and the second check
    // requires this even for malformed and empty lines.
    const Command c = parseCommand(p.text);
    EXPECT_EQ(c.kind, p.kind) << p.text;
    EXPECT_EQ(c.text, p.text);
    EXPECT_EQ(c.address, p.address) << p.text;
    EXPECT_EQ(c.value, p.value) << p.text;
    EXPECT_EQ(c.count, p.count) << p.text;
    EXPECT_EQ(c.guard, p.guard) << p.text;
}

// Valid forms. Addresses are upper-case hexadecimal of up to six digits, so "E4F" and "E0004F"
// both give 0x4F. The count of K and L is the written field plus one: "KF 0" reads one byte, "K3E8
// FFFF" reads 0x10000 bytes from 1000, and "L0003E8 1387 A5" fills 0x1387 + 1 = 5000 bytes from
// 0x3E8 = 1000 with the guard byte 0xA5.
INSTANTIATE_TEST_SUITE_P(
    EveryFormTheApplicationSends, CommandParsing,
    ::testing::Values(
        ParseCase{"s", CommandKind::start}, ParseCase{"U", CommandKind::identify},
        ParseCase{"S", CommandKind::powerAnalog}, ParseCase{"B", CommandKind::battery},
        ParseCase{"R6", CommandKind::sampleRate, 0, 6}, ParseCase{"R0", CommandKind::sampleRate, 0, 0},
        // An index past 7 still reads; the unit refuses it.
        ParseCase{"R9", CommandKind::sampleRate, 0, 9}, ParseCase{"F90", CommandKind::dataFormat, 0, 90},
        ParseCase{"T", CommandKind::temperature}, ParseCase{"I", CommandKind::reset},
        ParseCase{"M", CommandKind::measure}, ParseCase{"G", CommandKind::stream},
        ParseCase{"SF0", CommandKind::stopLaserOn}, ParseCase{"SD0", CommandKind::stopLaserOff},
        ParseCase{"S2", CommandKind::blink}, ParseCase{"O", CommandKind::powerOff},
        ParseCase{"E0", CommandKind::readByte, 0}, ParseCase{"EA", CommandKind::readByte, 0x0A},
        ParseCase{"E4F", CommandKind::readByte, 0x4F}, ParseCase{"E0004F", CommandKind::readByte, 0x4F},
        ParseCase{"W4F 01", CommandKind::writeByte, 0x4F, 1}, ParseCase{"W4F 0", CommandKind::writeByte, 0x4F, 0},
        ParseCase{"W08 19", CommandKind::writeByte, 8, 0x19},
        ParseCase{"KF 0", CommandKind::blockRead, 0x0F, 0, 1}, ParseCase{"K12 1", CommandKind::blockRead, 0x12, 0, 2},
        ParseCase{"K3E8 FFFF", CommandKind::blockRead, 1000, 0, 0x10000},
        ParseCase{"L50 2 A5", CommandKind::bulkWrite, 0x50, 0, 3, 0xA5},
        ParseCase{"L0003E8 1387 A5", CommandKind::bulkWrite, 1000, 0, 5000, 0xA5},
        ParseCase{"", CommandKind::empty}));

// A known leading letter with a bad tail is malformed, while an unrecognised letter, lower-case
// "u" and "k" included, makes the line unknown; "Us" is malformed because "U" is known. Values and
// guards take at most two hex digits, so "W4F 100" and "A55" fail, and "F9O" fails on the letter
// O.
INSTANTIATE_TEST_SUITE_P(
    FormsTheUnitRefuses, CommandParsing,
    ::testing::Values(
        // Lower-case hexadecimal, two blanks, a trailing blank, missing or extra
        // fields, a seventh digit, a two-digit rate, and known letters with
        // something no form allows.
        ParseCase{"E4f", CommandKind::malformed}, ParseCase{"K12  1", CommandKind::malformed},
        ParseCase{"K12 1 ", CommandKind::malformed}, ParseCase{"K12", CommandKind::malformed},
        ParseCase{"W4F", CommandKind::malformed}, ParseCase{"W4F 100", CommandKind::malformed},
        ParseCase{"L50 2", CommandKind::malformed}, ParseCase{"L50 2 A5 1", CommandKind::malformed},
        ParseCase{"L50 2 A55", CommandKind::malformed}, ParseCase{"E1000000", CommandKind::malformed},
        ParseCase{"R10", CommandKind::malformed}, ParseCase{"R", CommandKind::malformed},
        ParseCase{"F9O", CommandKind::malformed}, ParseCase{"SX", CommandKind::malformed},
        ParseCase{"Us", CommandKind::malformed}, ParseCase{"Z", CommandKind::unknown},
        ParseCase{"u", CommandKind::unknown}, ParseCase{"k12 1", CommandKind::unknown}));

// Every name kindFromName accepts maps back to the same string through kindName. Kinds that take
// fields are named by their letter alone, so "R" and "E" appear without digits. An unmatched name
// gives an empty optional, and unknown has the empty name.
TEST(CommandNames, EveryNamedKindRoundTrips)
{
    for (const char* name : {"s", "U", "S", "B", "R", "F", "T", "I", "M", "G", "SF0", "SD0", "S2", "O", "E", "W",
                             "K", "L"}) {
        const auto kind = kindFromName(name);
        ASSERT_TRUE(kind) << name;
        EXPECT_EQ(kindName(*kind), name);
    }
    EXPECT_FALSE(kindFromName("X"));
    EXPECT_EQ(kindName(CommandKind::unknown), "");
}

// Each kind in the first list must report true, and each in the second false.
TEST(CommandNames, OnlyCommandsThatReachTheSensorUnitNeedIt)
{
    for (CommandKind k : {CommandKind::powerAnalog, CommandKind::temperature, CommandKind::measure,
                          CommandKind::readByte, CommandKind::writeByte, CommandKind::blockRead,
                          CommandKind::bulkWrite})
        EXPECT_TRUE(needsSensorUnit(k)) << kindName(k);
    for (CommandKind k : {CommandKind::start, CommandKind::identify, CommandKind::battery, CommandKind::sampleRate,
                          CommandKind::stream, CommandKind::stopLaserOn, CommandKind::powerOff})
        EXPECT_FALSE(needsSensorUnit(k)) << kindName(k);
}

// hex writes upper-case digits, pads with zeros to the given width and does not cut the value to
// fit: 1000 at width 6 is "0003E8", and 0x1FFFF with no width keeps all five digits.
TEST(Text, HexAndPrintable)
{
    EXPECT_EQ(hex(0), "0");
    EXPECT_EQ(hex(0x4F, 2), "4F");
    EXPECT_EQ(hex(5, 2), "05");
    EXPECT_EQ(hex(1000, 6), "0003E8");
    EXPECT_EQ(hex(0x1FFFF), "1FFFF");
    // printable spells carriage return and line feed as \r and \n, another control byte as \x with
    // two hex digits, and doubles a backslash, so these five raw bytes become eleven characters.
    EXPECT_EQ(printable(std::string("K\r\n\x01\\", 5)), "K\\r\\n\\x01\\\\");
}

// described is the text describe() gives back for an accepted fault, which may differ from what
// was written. nullptr means parseFault must refuse and leave a message in error.
struct FaultCase {
    const char* written;
    const char* described; // nullptr: refused
};

class FaultParsing : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultParsing, ReadsOrRefuses)
{
    std::string error;
    const auto f = parseFault(GetParam().written, &error);
    if (GetParam().described == nullptr) {
        EXPECT_FALSE(f) << GetParam().written;
        EXPECT_FALSE(error.empty()) << GetParam().written;
    } else {
        ASSERT_TRUE(f) << GetParam().written << ": " << error;
        EXPECT_EQ(describe(*f), GetParam().described);
    }
}

// Describing fills defaults and normalises: "late" gains 2s, "0.5s" becomes 500ms, "garbage" gains
// 20, "nosensor" gains always, "field" gains missing and drops M, and "W0A" loses its leading
// zero. A bare number after late is a count, so "late 2" reads as "late 2s 2". Refused here: a
// second command, bad hex, a kind the fault does not take, a bare number after drop, a negative or
// hour duration, and a garbage size of 100000.
INSTANTIATE_TEST_SUITE_P(
    Written, FaultParsing,
    ::testing::Values(FaultCase{"noreply", "noreply"}, FaultCase{"noreply U", "noreply U"},
                      FaultCase{"noreply U 3", "noreply U 3"}, FaultCase{"noreply always", "noreply always"},
                      FaultCase{"noreply data", "noreply data"}, FaultCase{"late", "late 2s"},
                      FaultCase{"late 1500ms B", "late 1500ms B"}, FaultCase{"late 0.5s s", "late 500ms s"},
                      FaultCase{"refuse L", "refuse L"}, FaultCase{"refuse data always", "refuse data always"},
                      FaultCase{"garbage", "garbage 20"}, FaultCase{"garbage 40 U", "garbage 40 U"},
                      FaultCase{"stall", "stall"}, FaultCase{"stall K 2", "stall K 2"},
                      FaultCase{"badsum", "badsum"}, FaultCase{"badsum 5", "badsum 5"},
                      FaultCase{"nosensor", "nosensor always"}, FaultCase{"xducer 2", "xducer 2"},
                      FaultCase{"drop", "drop"}, FaultCase{"drop 2s", "drop 2s"},
                      FaultCase{"drop after 2s G", "drop after 2s G"},
                      FaultCase{"drop 1s after 500ms", "drop 1s after 500ms"},
                      // One whole command, and a wrong value.
                      FaultCase{"noreply E9", "noreply E9"}, FaultCase{"late 1s R6 2", "late 1s R6 2"},
                      FaultCase{"value 0 B", "value 0 B"}, FaultCase{"value -4.0 T always", "value -4.0 T always"},
                      FaultCase{"value 12", "value 12"}, FaultCase{"value", nullptr},
                      FaultCase{"noreply E9 EA", nullptr}, FaultCase{"noreply EZ", nullptr},
                      // A memory command at one address, and a write answered but not stored.
                      FaultCase{"refuse W13", "refuse W13"}, FaultCase{"noreply L1E 2", "noreply L1E 2"},
                      FaultCase{"lose", "lose"}, FaultCase{"lose W0A always", "lose WA always"},
                      FaultCase{"lose L", "lose L"}, FaultCase{"lose K14", nullptr}, FaultCase{"lose E", nullptr},
                      FaultCase{"refuse W1g", nullptr}, FaultCase{"refuse Wab", nullptr},
                      // A polled reading's answer with a count lost or garbled: M's only.
                      FaultCase{"field", "field missing"}, FaultCase{"field garbled always", "field garbled always"},
                      FaultCase{"field M 2", "field missing 2"}, FaultCase{"field B", nullptr},
                      FaultCase{"field missing garbled", nullptr},
                      // Refused: unknown names and commands, misplaced words.
                      FaultCase{"", nullptr}, FaultCase{"explode", nullptr}, FaultCase{"noreply X", nullptr},
                      FaultCase{"noreply U B", nullptr}, FaultCase{"noreply 0", nullptr},
                      FaultCase{"noreply 2 3", nullptr}, FaultCase{"late 2", "late 2s 2"},
                      FaultCase{"stall U", nullptr}, FaultCase{"badsum G", nullptr},
                      FaultCase{"nosensor E", nullptr}, FaultCase{"garbage data", nullptr},
                      FaultCase{"drop 3", nullptr}, FaultCase{"drop after", nullptr},
                      FaultCase{"drop always", nullptr}, FaultCase{"late -1s", nullptr},
                      FaultCase{"late 2h", nullptr}, FaultCase{"garbage 100000", nullptr}));

// parseDuration returns microseconds. It takes "ms" or "s" after a number that may be fractional:
// 0.25s is 250 000. A missing number, a missing unit, NaN and a value too big to hold are all
// refused.
TEST(Durations, ReadMillisecondsAndSeconds)
{
    EXPECT_EQ(parseDuration("1500ms"), 1'500'000);
    EXPECT_EQ(parseDuration("2s"), 2'000'000);
    EXPECT_EQ(parseDuration("0.25s"), 250'000);
    EXPECT_EQ(parseDuration("0s"), 0);
    EXPECT_FALSE(parseDuration("s"));
    EXPECT_FALSE(parseDuration("ms"));
    EXPECT_FALSE(parseDuration("2"));
    EXPECT_FALSE(parseDuration("nans"));
    EXPECT_FALSE(parseDuration("1e30s"));
}

} // namespace
} // namespace emulator
