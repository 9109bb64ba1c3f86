#include "shell/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Globals {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

std::optional<double> leadingNumber(std::string_view text, std::size_t* consumed)
{
    if (consumed)
        *consumed = 0;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissa = i;
    std::size_t intDigits = 0, fracDigits = 0;
    std::size_t leadingIntZeros = 0, leadingFracZeros = 0;
    bool seenNonZero = false;
    while (i < text.size() && isDigit(text[i])) {
        if (text[i] != '0')
            seenNonZero = true;
        else if (!seenNonZero)
            ++leadingIntZeros;
        ++intDigits;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            if (text[i] != '0')
                seenNonZero = true;
            else if (!seenNonZero)
                ++leadingFracZeros;
            ++fracDigits;
            ++i;
        }
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                if (exponent < 100000)
                    exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (expNegative)
                exponent = -exponent;
            i = j;
        }
    }

    // from_chars takes no leading "+": hand it the digits, then apply the sign.
    double value = 0;
    const char* first = text.data() + mantissa;
    const char* last = text.data() + i;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Decide between a number too large (refused) and one too small (0)
        // from the position of its first significant digit.
        if (!seenNonZero) {
            value = 0;
        } else {
            const long long magnitude =
                intDigits > leadingIntZeros ? static_cast<long long>(intDigits - leadingIntZeros) + exponent
                                            : exponent - static_cast<long long>(leadingFracZeros);
            if (magnitude > 0)
                return std::nullopt;
            value = 0;
        }
    } else if (ec != std::errc() || ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    if (consumed)
        *consumed = i;
    return negative ? -value : value;
}

double Val(std::string_view text) { return leadingNumber(text).value_or(0.0); }

std::optional<int64_t> truncToInt64(double x)
{
    // 2^63 is exact in a double; every double below it truncates into range.
    constexpr double limit = 9223372036854775808.0;
    if (!(x >= -limit && x < limit))
        return std::nullopt; // NaN fails both comparisons
    return static_cast<int64_t>(x);
}

std::optional<int> truncToInt(double x)
{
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
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9007199254740992.0)
        return Str(static_cast<int64_t>(x));
    return Str(x);
}

} // namespace Globals
