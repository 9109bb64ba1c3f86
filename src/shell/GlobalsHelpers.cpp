/*
 * Implements the shared small helpers as stateless free functions: byte reads from device replies,
 * bit arithmetic guarded against shift counts past 63, hexadecimal and quarter-inch formatting,
 * and ASCII-only case folding, which the text comparisons build on.
 */
#include "shell/GlobalsHelpers.h"

#include <cmath>

#include "shell/Numbers.h"

namespace Globals {

namespace {
int64_t byteAt(std::string_view s, std::size_t k)
{
    // K counts from 1, so byte K is s[K-1], and k <= size checks that it exists: byte3 of a
    // two-byte reply gives 0. Going through unsigned char makes a byte 0xC8 read as 200, not as a
    // negative number.
    return k <= s.size() ? static_cast<unsigned char>(s[k - 1]) : 0;
}
} // namespace

int64_t byte1(std::string_view s) { return byteAt(s, 1); }
int64_t byte2(std::string_view s) { return byteAt(s, 2); }
int64_t byte3(std::string_view s) { return byteAt(s, 3); }
int64_t byte4(std::string_view s) { return byteAt(s, 4); }
int64_t byte5(std::string_view s) { return byteAt(s, 5); }

int64_t bitaddend(bool flag, int64_t bit)
{
    // A shift by 64 or by a negative count is undefined in C++, so such bits give 0 before any
    // shift is done.
    if (!flag || bit < 0 || bit > 63)
        return 0;
    // For bit 63 the conversion to int64_t gives a negative value.
    return static_cast<int64_t>(uint64_t{1} << bit);
}

bool bittest(uint64_t value, int64_t bit)
{
    if (bit < 0 || bit > 63)
        return false;
    return ((value >> bit) & 1u) != 0;
}

std::string formatHex(int64_t n)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Converting to unsigned first turns -1 into all ones, so its low byte is 0xFF. The high
    // nibble then picks the first digit.
    const auto low = static_cast<unsigned>(static_cast<uint64_t>(n) & 0xFFu);
    return {digits[low >> 4], digits[low & 0xFu]};
}

std::string formatFraction(double inches)
{
    const double whole = std::floor(inches);
    const auto wholeInt = truncToInt64(whole);
    // Either failure gives the empty text: a value that is not finite, or an empty result from
    // truncToInt64.
    if (!std::isfinite(inches) || !wholeInt)
        return "";
    // Floor keeps f in [0, 1) even for negative input: -0.5 gives whole -1 and f 0.5, so the
    // result is "1/2 " with no whole part.
    const double f = inches - whole;
    std::string quarter;
    // An f of exactly 0 leaves quarter empty. Otherwise the cuts at 0.375 and 0.625 decide the
    // quarter, so 2.6 gives "2 1/2 ".
    if (f > 0 && f < 0.375)
        quarter = "1/4";
    else if (f >= 0.375 && f < 0.625)
        quarter = "1/2";
    else if (f >= 0.625)
        quarter = "3/4";
    const std::string tail = quarter + " ";
    // A whole part below 1 is dropped, so 0 gives only the blank tail.
    if (*wholeInt >= 1)
        return Str(*wholeInt) + " " + tail;
    return tail;
}

std::string removeextension(std::string_view name)
{
    // find returns npos when there is no period, and substr then keeps the whole name. A leading
    // period, as in ".profile", gives "".
    return std::string(name.substr(0, name.find('.')));
}

double DegToRad(double degrees) { return degrees * 0.017453292519943295; }
double RadToDeg(double radians) { return radians * 57.29577951308232; }

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string asciiLower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

std::string asciiUpper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end)
{
    // The size is checked first, so the offset given to substr cannot wrap below zero.
    return text.size() >= end.size() && equalsIgnoringCase(text.substr(text.size() - end.size()), end);
}

} // namespace Globals
