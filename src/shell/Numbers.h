#pragma once
// Reading and writing numbers as text, free of the user's locale, and turning
// doubles into integers without undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Globals {

// The largest whole number a double holds exactly together with every whole
// number below it (2^53 - 1). A whole number kept in a file as a double is
// only trusted up to here: beyond it, two numbers can share one double.
inline constexpr int64_t kLargestExactWhole = 9007199254740991;

// The decimal number at the start of `text`: blanks, an optional sign, digits
// with an optional point, and an optional exponent ("1e-07"). Always a point,
// whatever the locale. Nothing when the text does not begin with a number, or
// when the number is not finite ("nan", "inf", "1e999"); a number too small to
// hold reads as 0. `consumed`, when given, receives how many bytes it took.
std::optional<double> leadingNumber(std::string_view text, std::size_t* consumed = nullptr);

// The leading number of a text truncated toward zero, worked out from its
// digits rather than through a double, so that no digit is lost:
// "9007199254740993" gives itself, "12.9" 12, "-12.9" -12, "1.5e3" 1500,
// "0.7" 0. Nothing when the text does not begin with a number, or when the
// whole number lies beyond ±`limit` (`beyond`, when given, then says so).
std::optional<int64_t> leadingWholeNumber(std::string_view text, int64_t limit, bool* beyond = nullptr);

// A text without the blanks (spaces and tabs) around it.
std::string_view trimBlanks(std::string_view text);

// A decimal number as someone typed it into a field: its sign and its digits
// before and after the separator, as typed ("-0,50" keeps "0" and "50").
struct TypedDecimal {
    bool negative = false;
    std::string whole, fraction;
    // Its value (a typed "-0" is 0); nothing when it is too large for a double.
    std::optional<double> value() const;
};

// A number typed into a field: blanks around it, an optional sign, digits
// with at most one decimal separator, the desktop's `decimalPoint` or a
// point. Nothing for an empty text, any other character, or an exponent
// ("1e3"): a field shows its numbers written in full, and is read the same way.
std::optional<TypedDecimal> typedDecimal(std::string_view text, std::string_view decimalPoint);
// The value of such a number; nothing also when it is too large to hold.
std::optional<double> typedNumber(std::string_view text, std::string_view decimalPoint);
// The same in a field that shows its numbers followed by a unit: one of
// `units` may follow the number, with or without blanks between, as the
// field itself writes it ("12,5 in", "30cm", "+12.5" and the degree sign).
// This is the one rule by which every field of the application reads a typed
// number: anything else is no number, never a number taken from the start of
// the text and the rest dropped.
std::optional<double> typedNumber(std::string_view text, std::string_view decimalPoint,
                                  std::span<const std::string> units);

// The leading number of a text, or 0 when it does not begin with one.
double Val(std::string_view text);

// Truncation toward zero: 2.9 gives 2, -2.9 gives -2. Nothing for NaN,
// infinities and values beyond the range of the result.
std::optional<int64_t> truncToInt64(double x);
std::optional<int> truncToInt(double x);

// Truncation toward zero that always answers: NaN gives 0, values beyond the
// range give the nearest end of it.
int64_t truncSaturate(double x);

// The leading number of a text truncated toward zero (saturating), 0 when none.
int64_t ValInt(std::string_view text);

// Plain decimal digits, with "-" before a negative value.
std::string Str(int64_t n);
// The shortest general decimal text that reads back as the same double, with a
// point ("0.9", "0", "-1.25", "1e-07"). Negative zero is written "0".
std::string Str(double x);
// A number for a data file: a whole number below 2^53 in plain digits
// ("3600000000", never "3.6e+09"), any other value as Str(double) gives it, so
// that it reads back as the same double whatever the reader's locale. A value
// that is not a number reads "nan", infinities "inf" and "-inf".
std::string numberText(double x);

} // namespace Globals
