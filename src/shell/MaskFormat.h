#pragma once
// Number masks: how the system writes a number for a person or a file.
//
//   "0"  a digit that is always written (123 under "00000" gives "00123")
//   "#"  a digit written only when significant (0 under "#" gives "")
//   "."  the decimal separator; the digits after it set the decimals
//   "+"  the sign always: "+" for zero and positive values, "-" for negative
//   "-"  a minus sign for negative values only (also what a mask without a sign does)
//   "%"  the value times 100, with "%" written where it stands
// Any other character is written as it stands. Integer digits are never cut.
// The value is rounded to the mask's decimals as printf("%.*f") rounds (the
// exact binary value, halfway cases to even), and a value that rounds to zero
// is written without a minus sign.

#include <string>
#include <string_view>

namespace Globals {

// `decimalPoint` is what "." writes: "." for files and device texts, the
// desktop's separator for what a person reads on screen.
std::string formatMask(double value, std::string_view mask, std::string_view decimalPoint = ".");

// A number for a text file: always a decimal point, whatever the locale.
std::string USformat(double value, std::string_view mask);

} // namespace Globals
