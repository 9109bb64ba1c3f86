#include "shell/MaskFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "shell/Numbers.h"

namespace Globals {

namespace {

struct ParsedMask {
    std::string prefix;   // literal text before the number
    std::string suffix;   // literal text after it
    std::string intPart;  // the "0" and "#" before the point
    std::string fracPart; // the "0" and "#" after it
    bool hasPoint = false;
    bool alwaysSign = false;
    bool percent = false;
};

ParsedMask parse(std::string_view mask)
{
    ParsedMask m;
    enum { before, integer, fraction, after } where = before;
    for (char c : mask) {
        switch (c) {
        case '+': m.alwaysSign = true; break;
        case '-': break;
        case '%':
            m.percent = true;
            (where == before ? m.prefix : m.suffix) += c;
            if (where != before)
                where = after;
            break;
        case '0':
        case '#':
            if (where == before)
                where = integer;
            if (where == integer)
                m.intPart += c;
            else if (where == fraction)
                m.fracPart += c;
            else
                m.suffix += c;
            break;
        case '.':
            if (where == before || where == integer) {
                m.hasPoint = true;
                where = fraction;
            } else {
                m.suffix += c;
                where = after;
            }
            break;
        case ',':
            // Grouping marks are not written.
            if (where == integer)
                break;
            [[fallthrough]];
        default:
            if (where == before)
                m.prefix += c;
            else {
                m.suffix += c;
                where = after;
            }
            break;
        }
    }
    return m;
}

} // namespace

std::string formatMask(double value, std::string_view mask, std::string_view decimalPoint)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (mask.empty())
        return Str(value);

    const ParsedMask m = parse(mask);
    if (m.percent)
        value *= 100.0;

    // The digits: in a buffer on the stack for the numbers people and files
    // see (up to 16 integer digits and 40 decimals); only a longer one (the
    // largest double has 309 integer digits) takes one from the heap. This
    // runs for every number of every record written, so it must stay cheap.
    const int decimals = static_cast<int>(m.fracPart.size());
    const double magnitude = std::fabs(value);
    char small[64];
    std::string large;
    char* first = small;
    char* last = small + sizeof small;
    if (magnitude >= 1e15 || decimals > 40) {
        large.resize(320 + m.fracPart.size());
        first = large.data();
        last = first + large.size();
    }
    const auto r = std::to_chars(first, last, magnitude, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return "INF";
    const std::string_view digits(first, static_cast<std::size_t>(r.ptr - first));
    const auto point = digits.find('.');
    std::string_view intDigits = digits.substr(0, point);
    std::string_view frac = point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);

    const bool roundsToZero = digits.find_first_not_of("0.") == std::string_view::npos;
    const bool negative = value < 0 && !roundsToZero;

    // Integer digits: the significant ones, at least as many as the mask's "0"s.
    while (intDigits.size() > 1 && intDigits.front() == '0')
        intDigits.remove_prefix(1);
    if (intDigits == "0")
        intDigits = {};
    std::size_t minimum = 0;
    for (char c : m.intPart)
        if (c == '0')
            ++minimum;

    // Decimals: trailing zeros in "#" places are dropped.
    std::size_t keep = frac.size();
    while (keep > 0 && m.fracPart[keep - 1] == '#' && frac[keep - 1] == '0')
        --keep;
    frac = frac.substr(0, keep);

    std::string out;
    out.reserve(m.prefix.size() + 1 + std::max(intDigits.size(), minimum) + decimalPoint.size() + frac.size() +
                m.suffix.size());
    out += m.prefix;
    if (negative)
        out += '-';
    else if (m.alwaysSign)
        out += '+';
    if (intDigits.size() < minimum)
        out.append(minimum - intDigits.size(), '0');
    out += intDigits;
    if (m.hasPoint && !frac.empty()) {
        out += decimalPoint;
        out += frac;
    }
    out += m.suffix;
    return out;
}

std::string USformat(double value, std::string_view mask) { return formatMask(value, mask, "."); }

} // namespace Globals
