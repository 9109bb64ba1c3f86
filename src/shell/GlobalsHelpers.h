#pragma once
// Small helpers that many parts of the system share: bytes of device replies,
// flag bits, hexadecimal address bytes, quarter-inch fractions, file names,
// angle units and comparing texts without regard to case.

#include <cstdint>
#include <string>
#include <string_view>

namespace Globals {

// Byte K (1 to 5) of a byte string as 0 to 255; 0 when the string is shorter.
int64_t byte1(std::string_view s);
int64_t byte2(std::string_view s);
int64_t byte3(std::string_view s);
int64_t byte4(std::string_view s);
int64_t byte5(std::string_view s);

// 2 to the power `bit` when `flag` is true, else 0; 0 for a bit outside 0 to 63.
int64_t bitaddend(bool flag, int64_t bit);
// Whether bit number `bit` of `value` is 1; false for a bit outside 0 to 63.
bool bittest(uint64_t value, int64_t bit);

// The low 8 bits of n as two upper-case hexadecimal digits: 10 gives "0A",
// 256 gives "00", -1 gives "FF".
std::string formatHex(int64_t n);

// A length in inches as whole inches and quarters, always ending in a blank:
// 0 gives " ", 0.3 "1/4 ", 1 "1  ", 1.9 "1 3/4 ". The whole part is never
// rounded up and any fraction above 0 counts as at least a quarter. A value
// that is not a finite number, or too large to write, gives "".
std::string formatFraction(double inches);

// The text before the first "." of a name; the name itself when it has none.
std::string removeextension(std::string_view name);

double DegToRad(double degrees);
double RadToDeg(double radians);

// Case-folding of the ASCII letters A to Z only: the keys, extensions and
// names compared this way are ASCII, and any other byte stays as it is.
char asciiLower(char c);
std::string asciiLower(std::string_view s);
std::string asciiUpper(std::string_view s);
// Whether two texts are equal, or a text ends with another, ignoring the case
// of ASCII letters.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool endsWithIgnoringCase(std::string_view text, std::string_view end);

} // namespace Globals
