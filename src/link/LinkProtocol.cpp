/*
 * Builds the master unit's command strings and reads its answers as pure functions over raw byte
 * strings. Commands are assembled from hexDigits and a zero-padded variant. Answers are examined
 * by substring searches for end marks, the echo of a command, the parenthesised value and the data
 * of a block read located after its echo. scanBlock is the shared core of blockData, and echoAt of
 * echoedAnswer, so a caller polling the receive buffer and a caller reading the finished answer
 * judge completeness the same way. Numeric replies are parsed by hand with explicit overflow and
 * length bounds.
 */
#include "link/LinkProtocol.h"

#include <cctype>
#include <limits>

#include "texts/LocalizationStrings.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Numbers.h"

namespace LinkProtocol {

double blockTimeOutMs(int64_t length)
{
    // A negative length counts as 0, so the result is never below 10 s; 500 bytes gives 10500 ms.
    const double bytes = length > 0 ? static_cast<double>(length) : 0.0;
    return 10000.0 + bytes;
}

double storeTimeOutMs(int64_t length)
{
    // Negative lengths count as 0 here too; 5100 bytes gives 10000 + 10000 = 20000 ms.
    const double bytes = length > 0 ? static_cast<double>(length) : 0.0;
    // The progress window counts 8.5 bytes a tick: 1000 / 510 ms a byte.
    return 10000.0 + bytes * 1000.0 / 510.0;
}

std::string hexDigits(int64_t n)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Zero and negatives both yield "0"; without this the loop below would return an empty string
    // for 0.
    if (n <= 0)
        return "0";
    std::string out;
    auto u = static_cast<uint64_t>(n);
    while (u > 0) {
        // Digits are prepended from the lowest nibble up, so 300 (0x12C) builds "C", "2C", then
        // "12C".
        out.insert(out.begin(), digits[u & 0xFu]);
        u >>= 4;
    }
    return out;
}

std::optional<std::string> blockReadCommand(int64_t address, int64_t length)
{
    if (length < 1 || address < 0)
        return std::nullopt;
    // The device is sent the last offset, not the length: address 255 and length 16 give "KFF F".
    return "K" + hexDigits(address) + " " + hexDigits(length - 1);
}

std::string byteReadCommand(int64_t address) { return "E" + hexDigits(address); }

namespace {
// A number in hexadecimal with leading zeros up to `digits`.
std::string paddedHex(int64_t n, int digits)
{
    std::string a = hexDigits(n);
    // Padding only widens; a number already longer than `digits` is kept whole, so 0x1234 with 2
    // digits stays "1234".
    if (static_cast<int>(a.size()) < digits)
        a.insert(0, static_cast<std::size_t>(digits) - a.size(), '0');
    return a;
}
} // namespace

std::string byteWriteCommand(int64_t address, int64_t value, int digits)
{
    // Only the address is padded here; the value's form is left to Globals::formatHex.
    return "W" + paddedHex(address, digits) + " " + Globals::formatHex(value);
}

std::optional<std::string> bulkWriteCommand(int64_t address, int64_t count, int digits, int countDigits)
{
    if (count < 1 || address < 0)
        return std::nullopt;
    // The count is sent less one, like the block read: 256 bytes at 0x50 with countDigits 3 give
    // "L50 0FF" before the guard byte.
    return "L" + paddedHex(address, digits) + " " + paddedHex(count - 1, countDigits) + " " +
           Globals::formatHex(kGuardByte);
}

std::string sampleRateCommand(int64_t code) { return "R" + Globals::Str(code); }

bool hasEndMark(std::string_view answer)
{
    // Each mark is searched anywhere in the answer, so a '>' or ')' among data bytes also counts
    // as an end.
    return answer.find('>') != std::string_view::npos || answer.find(')') != std::string_view::npos ||
           answer.find("Ruzo") != std::string_view::npos;
}

bool refused(std::string_view answer) { return answer.find('?') != std::string_view::npos; }

bool hasBulkAcceptance(std::string_view answer) { return answer.find("(\r") != std::string_view::npos; }

bool hasBulkEnd(std::string_view answer) { return answer.find(")\r") != std::string_view::npos; }

std::size_t echoAt(std::string_view waiting, std::string_view command)
{
    // The echo is searched with its carriage return so that a command that is a prefix of another,
    // such as "E1" inside "E12\r", does not match early.
    std::string echo(command);
    echo += kCR;
    return waiting.find(echo);
}

EchoedAnswer echoedAnswer(std::string_view waiting, std::string_view command)
{
    const std::size_t at = echoAt(waiting, command);
    if (at == std::string_view::npos)
        return EchoedAnswer::pending;
    // The rest begins at the carriage return after the echo, so the '?' and '>' searches see only
    // the answer, never the command text.
    const std::string_view rest = waiting.substr(at + command.size());
    const std::size_t prompt = rest.find('>');
    if (prompt == std::string_view::npos)
        return EchoedAnswer::pending;
    // Only a '?' before the first '>' after the echo counts; one after the prompt is ignored.
    return refused(rest.substr(0, prompt)) ? EchoedAnswer::refused : EchoedAnswer::accepted;
}

namespace {
// What follows the first `open` of `text`, up to the next `close` or the end;
// nothing without an `open`.
std::string between(std::string_view text, std::string_view open, std::string_view close)
{
    const std::size_t at = text.find(open);
    if (at == std::string_view::npos)
        return {};
    const std::string_view rest = text.substr(at + open.size());
    // When `close` is absent, find yields npos and substr keeps the whole rest.
    return std::string(rest.substr(0, rest.find(close)));
}
} // namespace

std::string reply(std::string_view answer) { return between(answer, "(", ")"); }

// Both delimiters are CR LF, so a banner "X\r\nABC\r\nY" gives "ABC".
std::string bannerFirmware(std::string_view banner) { return between(banner, "\r\n", "\r\n"); }

Identity identify(std::string_view answer, std::string_view portName)
{
    // "Command" is looked for anywhere, so it wins over any parenthesised value in the same
    // answer.
    if (answer.find("Command") != std::string_view::npos)
        return {1, std::string(portName)};
    return {2, reply(answer)};
}

BlockScan scanBlock(std::string_view waiting, std::string_view echo, std::size_t length)
{
    BlockScan scan;
    if (echo.empty())
        return scan;
    // Only the first echo is used; a repeated echo later in the buffer is treated as data.
    const std::size_t p = waiting.find(echo);
    if (p == std::string_view::npos)
        return scan;
    scan.echoFound = true;
    scan.dataStart = p + echo.size();
    // p + echo.size() never exceeds waiting.size(), so this subtraction cannot wrap.
    const std::size_t after = waiting.size() - scan.dataStart;
    // More than the data and two bytes: the answer's closing bytes have begun
    // to arrive, so the data itself is whole.
    scan.complete = length <= std::numeric_limits<std::size_t>::max() - 2 && after > length + 2;
    return scan;
}

std::optional<std::string> blockData(std::string_view answer, std::string_view echo, std::size_t length)
{
    const BlockScan scan = scanBlock(answer, echo, length);
    if (!scan.complete)
        return std::nullopt;
    // A complete scan guarantees at least `length` bytes after dataStart, so substr never comes up
    // short.
    return std::string(answer.substr(scan.dataStart, length));
}

LinkError mapError(int64_t code, std::string_view received)
{
    // kPortHeld is not among these cases, so it falls through to the text checks and, with neither
    // complaint present, keeps its code with an empty message.
    switch (code) {
    case kAccessDenied:
        return {code, LocalizationStrings::BTERR1()};
    case kNotFound:
        return {code, LocalizationStrings::BTErr2()};
    case kDeviceInvalid:
        return {code, LocalizationStrings::bterr3()};
    case kCancelled:
        return {code, LocalizationStrings::UserCancelledstr()};
    case kTimeOut:
        return {code, LocalizationStrings::BTErr4()};
    default:
        break;
    }
    // "No P" is checked first, so an answer holding both complaints is reported as kNoPyramid.
    if (received.find("No P") != std::string_view::npos)
        return {kNoPyramid, LocalizationStrings::errstr8()};
    if (received.find("XDucer") != std::string_view::npos)
        return {kNoTransducer, LocalizationStrings::errstr8()};
    return {code, ""};
}

std::string portHeldMessage(std::string_view port)
{
    return "Cannot connect: the port " + std::string(port) +
           " is held by another program, perhaps another copy of Kavren. Nothing was sent to the master unit. "
           "Quit that program, or work in the copy that holds the port, then Connect again.";
}

int64_t hexValue(std::string_view text)
{
    std::size_t i = 0;
    // Only spaces and tabs are skipped; a leading CR or LF stops the parse at once and yields 0.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    // Parsing stops at the first non-hex character, so "12G" reads as 0x12, which is 18.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        // The check runs before the multiply, so value * 16 + digit never exceeds the maximum;
        // sixteen F digits saturate instead of wrapping.
        if (value > (kMax - digit) / 16)
            return kMax;
        value = value * 16 + digit;
    }
    return value;
}

std::optional<int64_t> hexByte(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    const std::string_view digits = text.substr(b, e - b);
    // At most two digits keeps the value within 0 to 255, so hexValue's saturation is never
    // reached.
    if (digits.empty() || digits.size() > 2)
        return std::nullopt;
    // Every character must be hex; "1G" is refused here, where hexValue alone would read it as 1.
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return hexValue(digits);
}

double decimalValue(std::string_view text) { return Globals::Val(text); }

std::optional<FrameCodec::RawSample> measuredCounts(std::string_view value)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0;
    std::size_t e = value.size();
    while (b < e && blank(value[b]))
        ++b;
    while (e > b && blank(value[e - 1]))
        --e;
    std::string_view rest = value.substr(b, e - b);
    int counts[3] = {};
    for (int f = 0; f < 3; ++f) {
        // The first two fields end at a single blank and the third runs to the end, so two blanks
        // give an empty field and a fourth field fails the digit check.
        const std::size_t end = f < 2 ? rest.find(' ') : rest.size();
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view field = rest.substr(0, end);
        // Digits only, and few enough that no count can overflow.
        if (field.empty() || field.size() > 5)
            return std::nullopt;
        int count = 0;
        for (char c : field) {
            if (c < '0' || c > '9')
                return std::nullopt;
            count = count * 10 + (c - '0');
        }
        // Five digits can reach 99999, so the range is checked separately; "4096" is refused.
        if (count > kMaxCount)
            return std::nullopt;
        counts[f] = count;
        // Skips the blank after each of the first two fields; after the third, rest is left empty.
        rest.remove_prefix(f < 2 ? end + 1 : end);
    }
    return FrameCodec::RawSample{counts[0], counts[1], counts[2]};
}

std::string shownBytes(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Escaping the backslash itself keeps the output unambiguous: a received backslash shows
        // as \x5C, and a carriage return as \x0D.
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 0xF];
        }
    }
    return out;
}

} // namespace LinkProtocol
