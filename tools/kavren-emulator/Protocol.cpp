/*
 * Reads one command's text into a Command, naming its kind and, for the memory and rate forms, its
 * address, value, count or guard. A command is matched against whole names first, then dispatched
 * on its first letter to readers that accept only upper-case hex or bounded decimal fields split
 * at single blanks. One name table serves parseCommand, kindName and kindFromName. hex and
 * printable format numbers and raw bytes for replies and logs.
 */
#include "kavren-emulator/Protocol.h"

#include <array>
#include <utility>

namespace emulator {

namespace {

// Longest hexadecimal field the unit reads: six digits cover every address of
// its memory with leading zeros.
constexpr std::size_t kMaxHexDigits = 6;

std::optional<uint32_t> readHex(std::string_view s, std::size_t maxDigits = kMaxHexDigits)
{
    // Only upper-case digits are read: "1E" gives 30 and "1e" fails. Six digits at most keep the
    // value within 0xFFFFFF, so v cannot overflow.
    if (s.empty() || s.size() > maxDigits)
        return std::nullopt;
    uint32_t v = 0;
    for (char c : s) {
        uint32_t d = 0;
        if (c >= '0' && c <= '9')
            d = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = static_cast<uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
        v = v * 16 + d;
    }
    return v;
}

std::optional<uint32_t> readDecimal(std::string_view s, std::size_t maxDigits)
{
    // At most three digits (F) or one digit (R), so the sum cannot overflow: "90" gives 90.
    if (s.empty() || s.size() > maxDigits)
        return std::nullopt;
    uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    return v;
}

// Splits at single blanks; two blanks in a row, or a blank at either end,
// give an empty field, which no reader accepts.
template <std::size_t N>
std::optional<std::array<std::string_view, N>> fields(std::string_view s)
{
    // The last field must hold no blank, and each earlier field needs one after it: for N = 3, "1E
    // 0 A5" gives "1E", "0" and "A5".
    std::array<std::string_view, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t blank = s.find(' ');
        if (i + 1 < N) {
            if (blank == std::string_view::npos)
                return std::nullopt;
            out[i] = s.substr(0, blank);
            s.remove_prefix(blank + 1);
        } else {
            if (blank != std::string_view::npos)
                return std::nullopt;
            out[i] = s;
        }
    }
    return out;
}

// Each name appears once, so kindFromName finds at most one match. The order matters only in that
// kindName returns the first name listed for a kind.
constexpr std::array<std::pair<CommandKind, std::string_view>, 18> kNames{{
    {CommandKind::start, "s"},
    {CommandKind::identify, "U"},
    {CommandKind::powerAnalog, "S"},
    {CommandKind::battery, "B"},
    {CommandKind::sampleRate, "R"},
    {CommandKind::dataFormat, "F"},
    {CommandKind::temperature, "T"},
    {CommandKind::reset, "I"},
    {CommandKind::measure, "M"},
    {CommandKind::stream, "G"},
    {CommandKind::stopLaserOn, "SF0"},
    {CommandKind::stopLaserOff, "SD0"},
    {CommandKind::blink, "S2"},
    {CommandKind::powerOff, "O"},
    {CommandKind::readByte, "E"},
    {CommandKind::writeByte, "W"},
    {CommandKind::blockRead, "K"},
    {CommandKind::bulkWrite, "L"},
}};

} // namespace

Command parseCommand(std::string_view text)
{
    Command c;
    c.text = std::string(text);
    if (text.empty()) {
        c.kind = CommandKind::empty;
        return c;
    }
    // Whole words first: they share their first letters with others.
    for (const auto& [kind, name] : kNames) {
        // The kinds that carry fields are left out here, so a bare "E" or "R" falls through to the
        // switch and becomes malformed, since readHex and readDecimal refuse an empty field.
        // Without this pass, "SF0" and "S2" would land in case 'S' and be malformed.
        if (text == name && kind != CommandKind::sampleRate && kind != CommandKind::dataFormat &&
            kind != CommandKind::readByte && kind != CommandKind::writeByte && kind != CommandKind::blockRead &&
            kind != CommandKind::bulkWrite) {
            c.kind = kind;
            return c;
        }
    }

    const char letter = text.front();
    const std::string_view rest = text.substr(1);
    // Malformed is the default; each case below raises the kind only when every field has been
    // read.
    c.kind = CommandKind::malformed;
    switch (letter) {
    case 'R':
        if (auto v = readDecimal(rest, 1)) {
            c.kind = CommandKind::sampleRate;
            c.value = *v;
        }
        return c;
    case 'F':
        if (auto v = readDecimal(rest, 3)) {
            c.kind = CommandKind::dataFormat;
            c.value = *v;
        }
        return c;
    case 'E':
        if (auto a = readHex(rest)) {
            c.kind = CommandKind::readByte;
            c.address = *a;
        }
        return c;
    case 'W':
        if (auto f = fields<2>(rest)) {
            auto a = readHex((*f)[0]);
            auto v = readHex((*f)[1], 2);
            if (a && v) {
                c.kind = CommandKind::writeByte;
                c.address = *a;
                c.value = *v;
            }
        }
        return c;
    case 'K':
        if (auto f = fields<2>(rest)) {
            auto a = readHex((*f)[0]);
            auto n = readHex((*f)[1]);
            if (a && n) {
                c.kind = CommandKind::blockRead;
                c.address = *a;
                // The command gives the count less one: "K14 3" reads four bytes from 0x14.
                c.count = *n + 1;
            }
        }
        return c;
    case 'L':
        if (auto f = fields<3>(rest)) {
            auto a = readHex((*f)[0]);
            auto n = readHex((*f)[1]);
            auto g = readHex((*f)[2], 2);
            if (a && n && g) {
                c.kind = CommandKind::bulkWrite;
                c.address = *a;
                // "L1E 0 A5" writes one byte at 0x1E and must end with the guard 0xA5. The value
                // of W and the guard are limited to two hex digits.
                c.count = *n + 1;
                c.guard = *g;
            }
        }
        return c;
    case 'S':
    case 'U':
    case 'B':
    case 'T':
    case 'I':
    case 'M':
    case 'G':
    case 'O':
    // For example "Bx", "U2" or "S3" (S2 is a whole name, S3 is not).
    case 's':
        // A known letter with something after it that no form allows.
        return c;
    default:
        // Any other first letter, including lower case other than 's' ("e1"), makes the command
        // unknown rather than malformed.
        c.kind = CommandKind::unknown;
        return c;
    }
}

std::string_view kindName(CommandKind kind)
{
    for (const auto& [k, name] : kNames)
        if (k == kind)
            return name;
    // The empty, malformed and unknown kinds have no entry and give an empty name.
    return {};
}

std::optional<CommandKind> kindFromName(std::string_view name)
{
    for (const auto& [k, n] : kNames)
        if (n == name)
            return k;
    return std::nullopt;
}

bool needsSensorUnit(CommandKind kind)
{
    // True for the seven kinds that reach the sensor unit (S, T, M, E, W, K, L). Every other kind,
    // including empty and unknown, gives false.
    switch (kind) {
    case CommandKind::powerAnalog:
    case CommandKind::temperature:
    case CommandKind::measure:
    case CommandKind::readByte:
    case CommandKind::writeByte:
    case CommandKind::blockRead:
    case CommandKind::bulkWrite:
        return true;
    default:
        return false;
    }
}

std::string hex(uint32_t value, int width)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // The do-while writes at least one digit, so 0 gives "0".
    do {
        out.insert(out.begin(), kDigits[value & 0xFu]);
        value >>= 4;
    } while (value != 0);
    // Zeros are added on the left up to width, and a longer value is never cut: hex(0x1E, 4) gives
    // "001E" and hex(0x123, 2) gives "123".
    while (static_cast<int>(out.size()) < width)
        out.insert(out.begin(), '0');
    return out;
}

std::string printable(std::string_view bytes)
{
    std::string out;
    for (char ch : bytes) {
        // The byte is made unsigned so that bytes from 0x80 up compare and print as 0x80 to 0xFF
        // rather than as negative numbers.
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\r')
            out += "\\r";
        else if (b == '\n')
            out += "\\n";
        else if (b == '\\')
            out += "\\\\";
        else if (b >= 0x20 && b < 0x7F)
            out += ch;
        else
            out += "\\x" + hex(b, 2);
    }
    return out;
}

} // namespace emulator
