#pragma once
// The master unit's command protocol as text: how commands are written, where
// an answer ends, what value it carries, and how a failed exchange is named to
// the user. Every function here is pure, so the serial link in the
// application and the tests share one reading of the device's bytes.
//
// Answers are raw bytes held in std::string; nothing here assumes text that
// is valid in any encoding.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/FrameCodec.h"

namespace LinkProtocol {

// Every command ends with a carriage return.
constexpr char kCR = '\r';

// Link error codes. 100 to 102 come from the port, and 104 for a port that
// another program (another copy of the application, say) holds; the link
// writes 103 for a cancelled block read and 1000 for a device that stopped
// answering a block transfer; 1001 and 1002 name a sensor unit the master
// unit cannot reach.
enum ErrorCode : int64_t {
    kAccessDenied = 100,
    kNotFound = 101,
    kDeviceInvalid = 102,
    kCancelled = 103,
    kPortHeld = 104,
    kTimeOut = 1000,
    kNoPyramid = 1001,
    kNoTransducer = 1002,
};

// The time an ordinary command is given to answer, from the moment it was sent.
constexpr double kCommandTimeOutMs = 1500;
// A block transfer's answer is given 10 s plus 1 ms per byte; so is the
// acceptance of a bulk-write command (no bytes) and the end of a short
// bulk write.
double blockTimeOutMs(int64_t length);
// The end of a bulk write of `length` bytes with the transfer progress window
// is given 10 s after the window's own estimate of the unit's storing (510
// bytes a second) has run out, so that a unit that stores as slowly as the
// window assumes is never given up on.
double storeTimeOutMs(int64_t length);

// The last field of every bulk-write command, which the master unit requires
// before it takes a bulk write: one byte, written as two hexadecimal digits.
constexpr int64_t kGuardByte = 0xA5;

// Upper-case hexadecimal digits without leading zeros ("0" for 0). A negative
// number has no address meaning; it is written as 0.
std::string hexDigits(int64_t n);

// "K", the address, a blank and the length less one, all in hexadecimal
// ("K12 1" for two bytes at 18). Nothing for a length below 1 or a negative address.
std::optional<std::string> blockReadCommand(int64_t address, int64_t length);
// "E" and the address in hexadecimal ("E0", "EA").
std::string byteReadCommand(int64_t address);
// "W", the address in hexadecimal (with leading zeros up to `addressDigits`),
// a blank and the value as two hexadecimal digits ("W4F 01", "W14 2E"; the
// unit's low cells as its service writes them, "W0F 02", with two digits).
std::string byteWriteCommand(int64_t address, int64_t value, int addressDigits = 1);
constexpr int kLowCellAddressDigits = 2;
// The bulk-write command without its carriage return: "L", the address in
// hexadecimal (with leading zeros up to `addressDigits`), a blank, the byte
// count less one in hexadecimal (with leading zeros up to `countDigits`), a
// blank and the guard byte ("L0003E8 1387 A5", "L50 2 A5", "L14 06 A5").
// Each writer keeps the form its unit takes. Nothing for a count below 1 or
// a negative address.
std::optional<std::string> bulkWriteCommand(int64_t address, int64_t count, int addressDigits = 1,
                                            int countDigits = 1);
// A calibration text's bulk write counts its bytes in two digits, as the
// unit's service writes them ("L14 06 A5").
constexpr int kCalibrationCountDigits = 2;
// "R" and the rate code as one decimal digit.
std::string sampleRateCommand(int64_t code);

// Whether an answer holds one of the end marks ">", ")" or "Ruzo", anywhere.
bool hasEndMark(std::string_view answer);
// Whether the unit refused: its answer holds "?" (a command's echo never does).
bool refused(std::string_view answer);
// The unit is ready for the bytes of a bulk write: "(" and a carriage return.
bool hasBulkAcceptance(std::string_view answer);
// The unit has stored the bytes of a bulk write: ")" and a carriage return.
bool hasBulkEnd(std::string_view answer);

// The answer to a command sent while frames may still be arriving (one that
// stops the stream): what follows the command's echo (its text and a carriage
// return) up to the prompt ">". The bytes before the echo are frames, however
// they read. Refused: a "?" before the prompt.
enum class EchoedAnswer { pending, accepted, refused };
EchoedAnswer echoedAnswer(std::string_view waiting, std::string_view command);
// Where the echo of `command` begins in what arrived; npos when it has not.
std::size_t echoAt(std::string_view waiting, std::string_view command);

// The value of an answer: the text after its first "(" up to the next ")";
// the whole rest when no ")" follows; "" when it holds no "(".
std::string reply(std::string_view answer);

// The firmware line of the master unit's banner: the text after the first
// CR LF, up to the next CR LF or the end; "" when there is no CR LF.
std::string bannerFirmware(std::string_view banner);

// The answer to "U": a version-1 unit says "Command" somewhere in it and is
// known by the port's name; any other answer is a version-2 unit whose
// identity is the answer's value.
struct Identity {
    int64_t version = 0;
    std::string id;
    bool operator==(const Identity&) const = default;
};
Identity identify(std::string_view answer, std::string_view portName);

// Where a block read stands in the bytes waiting: the first echo of the
// command (its text and "("), and whether more than length + 2 bytes have
// arrived after it (the data and at least three closing bytes).
struct BlockScan {
    bool echoFound = false;
    bool complete = false;
    std::size_t dataStart = 0; // where the data begins, just after the echo
    bool operator==(const BlockScan&) const = default;
};
BlockScan scanBlock(std::string_view waiting, std::string_view echo, std::size_t length);
// The data of a complete block read: `length` bytes after the first echo;
// nothing when the answer is not complete.
std::optional<std::string> blockData(std::string_view answer, std::string_view echo, std::size_t length);

// A failed exchange named for the user: the code, and the message to show
// ("" for none). A code from the port or the link chooses the message; any
// other code looks at what did arrive for the master unit's own complaints
// "No P" and "XDucer"; otherwise there is no message and the code stands.
struct LinkError {
    int64_t code = 0;
    std::string message;
    bool operator==(const LinkError&) const = default;
};
LinkError mapError(int64_t code, std::string_view received);
// What a connection says when its port is held by another program
// (kPortHeld), naming the port: nothing was sent.
std::string portHeldMessage(std::string_view port);

// A reply read as the hexadecimal number it begins with (blanks first are
// skipped); 0 when it begins with no hexadecimal digit. Values too large to
// hold read as the largest.
int64_t hexValue(std::string_view text);
// A reply that is nothing but a byte's hexadecimal digits (one or two, blanks
// around them allowed), read as its value; nothing for any other reply, so
// that a garbled answer is never taken for a count.
std::optional<int64_t> hexByte(std::string_view text);
// A reply or calibration text read as the decimal number it begins with; 0
// when it begins with none or the number is not finite.
double decimalValue(std::string_view text);

// The largest count of the sensor unit's 12-bit converters.
constexpr int kMaxCount = 4095;
// The value of the answer to "M", one polled reading, read strictly: three
// decimal counts from 0 to kMaxCount, medial-lateral, anterior-posterior and
// axial, at single blanks (blanks and line ends around them allowed).
// Nothing for any other reply: a field lost or garbled on the line is a
// failed reading, never a count of 0 nor a number cut short.
std::optional<FrameCodec::RawSample> measuredCounts(std::string_view value);
// Bytes of an answer as a message can show them: printable characters as
// they are, any other byte (and the backslash) as "\xNN".
std::string shownBytes(std::string_view bytes);

} // namespace LinkProtocol
