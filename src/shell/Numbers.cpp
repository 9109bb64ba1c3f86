/*
 * Reads numbers out of text and writes them back, independent of the locale. scanNumber only
 * locates sign, digits, point and exponent at the start of a text. leadingNumber hands that span
 * to from_chars and settles its range errors; leadingWholeNumber builds the whole part from the
 * decimal digits themselves. typedDecimal accepts only what a person types into a field. The
 * truncation helpers convert doubles with explicit range checks.
 */
#include "shell/Numbers.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

namespace Globals {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the parts of a decimal number at the start of a text lie.
struct NumberText {
    bool negative = false;
    std::size_t mantissa = 0;  // the first digit or the point
    std::size_t intDigits = 0, fracDigits = 0;
    std::size_t leadingIntZeros = 0, leadingFracZeros = 0;
    bool seenNonZero = false;
    long long exponent = 0;    // held within ±100000
    std::size_t end = 0;       // just after the number
};

// Blanks, an optional sign, digits with an optional point, an optional
// exponent; nothing when no digit comes.
std::optional<NumberText> scanNumber(std::string_view text)
{
    NumberText n;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        n.negative = text[i] == '-';
        ++i;
    }
    n.mantissa = i;
    while (i < text.size() && isDigit(text[i])) {
        if (text[i] != '0')
            n.seenNonZero = true;
        else if (!n.seenNonZero)
            ++n.leadingIntZeros;
        ++n.intDigits;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            if (text[i] != '0')
                n.seenNonZero = true;
            else if (!n.seenNonZero)
                ++n.leadingFracZeros;
            ++n.fracDigits;
            ++i;
        }
    }
    if (n.intDigits + n.fracDigits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        // An "e" with no digit after it is left out of the number: for "12e", end is 2.
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                // Digits past 100000 are still consumed but no longer added, so the exponent stays
                // below a million and cannot overflow; that is far beyond a double's range either
                // way.
                if (n.exponent < 100000)
                    n.exponent = n.exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (expNegative)
                n.exponent = -n.exponent;
            i = j;
        }
    }
    n.end = i;
    return n;
}
} // namespace

std::optional<double> leadingNumber(std::string_view text, std::size_t* consumed)
{
    if (consumed)
        *consumed = 0;
    const std::optional<NumberText> n = scanNumber(text);
    if (!n)
        return std::nullopt;

    // from_chars takes no leading "+": hand it the digits, then apply the sign.
    double value = 0;
    const char* first = text.data() + n->mantissa;
    const char* last = text.data() + n->end;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars reports this for both overflow and underflow. The position of the first
    // significant digit decides: "1e400" gives 1 + 400 > 0 and is refused, while "0.001e-400"
    // gives -400 - 2 = -402 and reads as 0.
    if (ec == std::errc::result_out_of_range) {
        // Decide between a number too large (refused) and one too small (0)
        // from the position of its first significant digit.
        if (!n->seenNonZero) {
            value = 0;
        } else {
            const long long magnitude =
                n->intDigits > n->leadingIntZeros
                    ? static_cast<long long>(n->intDigits - n->leadingIntZeros) + n->exponent
                    : n->exponent - static_cast<long long>(n->leadingFracZeros);
            if (magnitude > 0)
                return std::nullopt;
            value = 0;
        }
    } else if (ec != std::errc() || ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    if (consumed)
        *consumed = n->end;
    return n->negative ? -value : value;
}

std::optional<int64_t> leadingWholeNumber(std::string_view text, int64_t limit, bool* beyond)
{
    if (beyond)
        *beyond = false;
    const std::optional<NumberText> n = scanNumber(text);
    if (!n)
        return std::nullopt;
    // The significant digits, and how many of them stand before the point.
    std::string digits;
    // The span covers the integer digits and, when fraction digits follow, the point and those
    // digits; the digit test skips the point itself.
    for (std::size_t i = n->mantissa; i < n->mantissa + n->intDigits + (n->fracDigits ? n->fracDigits + 1 : 0); ++i)
        if (isDigit(text[i]))
            digits += text[i];
    // Worked through "0012.5e1": the digits are "00125" with 4 + 1 = 5 whole digits. Dropping the
    // two zeros leaves "125" with 3, so the result is 125. For "1.5e3" the 2 digits are padded to
    // "1500".
    long long wholeDigits = static_cast<long long>(n->intDigits) + n->exponent;
    std::size_t zeros = 0;
    while (zeros < digits.size() && digits[zeros] == '0')
        ++zeros;
    digits.erase(0, zeros);
    wholeDigits -= static_cast<long long>(zeros);
    // The fraction is truncated toward zero, so "-7.9" gives -7 and "-0.5" gives 0.
    if (digits.empty() || wholeDigits <= 0)
        return 0; // below one: truncated to 0
    // Nineteen digits still fit an unsigned 64-bit number.
    uint64_t magnitude = 0;
    // Nineteen nines are below 2^64, so these digits cannot overflow the conversion; a twentieth
    // whole digit always counts as too large.
    bool tooLarge = wholeDigits > 19;
    if (!tooLarge) {
        const auto count = static_cast<std::size_t>(wholeDigits);
        std::string whole = digits.substr(0, std::min(count, digits.size()));
        whole.append(count - whole.size(), '0');
        std::from_chars(whole.data(), whole.data() + whole.size(), magnitude);
        tooLarge = limit < 0 || magnitude > static_cast<uint64_t>(limit);
    }
    if (tooLarge) {
        if (beyond)
            *beyond = true;
        return std::nullopt;
    }
    const auto value = static_cast<int64_t>(magnitude);
    // magnitude is at most limit, itself an int64_t, so the cast and the negation stay in range.
    return n->negative ? -value : value;
}

std::string_view trimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<double> TypedDecimal::value() const
{
    std::string text = negative ? "-" : "";
    text += whole.empty() ? "0" : whole;
    if (!fraction.empty())
        text += "." + fraction;
    std::size_t used = 0;
    const std::optional<double> v = leadingNumber(text, &used);
    if (!v || used != text.size())
        return std::nullopt;
    // Turns a typed "-0" or "-0.0" into plain zero.
    return *v == 0 ? 0.0 : *v;
}

std::optional<TypedDecimal> typedDecimal(std::string_view text, std::string_view decimalPoint)
{
    std::string_view s = trimBlanks(text);
    TypedDecimal d;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        d.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    bool separator = false;
    // Only digits and one separator are taken: no blanks inside, no exponent, no second point, so
    // "1.2.3" and "1e3" are refused.
    while (!s.empty()) {
        if (isDigit(s.front())) {
            (separator ? d.fraction : d.whole).push_back(s.front());
            s.remove_prefix(1);
            continue;
        }
        if (separator)
            return std::nullopt;
        // The given separator is tried first, but "." is accepted too, so under "," both "1,5" and
        // "1.5" read as 1.5.
        if (!decimalPoint.empty() && s.starts_with(decimalPoint))
            s.remove_prefix(decimalPoint.size());
        else if (s.front() == '.')
            s.remove_prefix(1);
        else
            return std::nullopt;
        separator = true;
    }
    if (d.whole.empty() && d.fraction.empty())
        return std::nullopt;
    return d;
}

std::optional<double> typedNumber(std::string_view text, std::string_view decimalPoint)
{
    const std::optional<TypedDecimal> d = typedDecimal(text, decimalPoint);
    return d ? d->value() : std::nullopt;
}

std::optional<double> typedNumber(std::string_view text, std::string_view decimalPoint,
                                  std::span<const std::string> units)
{
    const std::string_view s = trimBlanks(text);
    // Only the first listed unit that ends the text is stripped, and only when something is left
    // before it. Blanks before the unit are trimmed again, so "12 mm" reads as 12. If "m" is
    // listed before "mm", "12mm" leaves "12m", which is refused.
    for (const std::string& unit : units)
        if (!unit.empty() && s.size() > unit.size() && s.ends_with(unit))
            return typedNumber(s.substr(0, s.size() - unit.size()), decimalPoint);
    return typedNumber(s, decimalPoint);
}

// No number gives 0, and text after the number is ignored.
double Val(std::string_view text) { return leadingNumber(text).value_or(0.0); }

std::optional<int64_t> truncToInt64(double x)
{
    // 2^63 is exact in a double; every double below it truncates into range.
    constexpr double limit = 9223372036854775808.0;
    // The range is [-2^63, 2^63): -2^63 is itself an int64_t, 2^63 is not.
    if (!(x >= -limit && x < limit))
        return std::nullopt; // NaN fails both comparisons
    return static_cast<int64_t>(x);
}

std::optional<int> truncToInt(double x)
{
    // Both bounds are exact in a double and compared strictly, so 2147483647.9 truncates to the
    // int maximum while 2147483648.0 is refused.
    constexpr double upper = static_cast<double>(std::numeric_limits<int>::max()) + 1.0;
    constexpr double lower = static_cast<double>(std::numeric_limits<int>::min()) - 1.0;
    if (!(x > lower && x < upper))
        return std::nullopt;
    return static_cast<int>(x);
}

int64_t truncSaturate(double x)
{
    if (std::isnan(x))
        return 0;
    if (auto v = truncToInt64(x))
        return *v;
    // Infinities and values beyond the range clamp to the nearer limit.
    return x > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t ValInt(std::string_view text) { return truncSaturate(Val(text)); }

std::string Str(int64_t n)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

std::string Str(double x)
{
    if (x == 0)
        return "0";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

std::string numberText(double x)
{
    // 0 / 0 gives a NaN with its sign bit set on this machine: the sign of
    // "not a number" means nothing.
    if (std::isnan(x))
        return "nan";
    // Whole values below 2^53, where every integer is exact, are written as plain digits: 1e15
    // gives "1000000000000000" where Str gives "1e+15". Negative zero also comes out as "0".
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9007199254740992.0)
        return Str(static_cast<int64_t>(x));
    return Str(x);
}

} // namespace Globals
