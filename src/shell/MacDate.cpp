/*
 * Converts calendar dates and times to and from seconds counted from midnight, 1 January 1904, and
 * formats them. Both directions go through a day count from a fixed origin: daysFromCivil and
 * civilFromDays are inverses, and kEpochDays moves their origin to 1904. Only years 1 to 9999 are
 * accepted either way, and macNow turns an invalid local time into kNoMacDate.
 */
#include "shell/MacDate.h"

#include <charconv>
#include <cmath>

namespace Globals {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The Gregorian rule: 1900 is not a leap year, 2000 is.
constexpr bool isLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int64_t y, int m)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12. In isValidDateTime the month checks come first, so && stops
    // before an index out of range.
    return m == 2 && isLeap(y) ? 29 : lengths[m - 1];
}

// Days from 1 March of year 0 of the proleptic Gregorian calendar, by eras of
// 400 years; exact integer arithmetic for any year.
constexpr int64_t daysFromCivil(int64_t y, int m, int d)
{
    // Counting years from March puts the leap day at the end of the year, so January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // C++ division truncates toward zero, so subtracting 399 first makes negative years round
    // down: year -1 falls in era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    // (153*mp+2)/5 counts the days before month mp, counted from March. For mp 1 (April) it gives
    // 31.
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Each 400-year era holds 146097 days (400*365 + 97 leap days).
    return era * 146097 + doe;
}

void civilFromDays(int64_t z, int64_t& y, int& m, int& d)
{
    // Floor division again: day -1 falls in era -1.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Removing the leap-day corrections from the day of the era gives the year of the era, 0 to
    // 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp 0 to 9 are March to December, and 10 and 11 are January and February, which count in the
    // next civil year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

constexpr int64_t kEpochDays = daysFromCivil(1904, 1, 1);

void appendPadded(std::string& out, int64_t value, int width)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    const auto len = static_cast<int>(r.ptr - buf);
    for (int i = len; i < width; ++i)
        out += '0';
    out.append(buf, r.ptr);
}

} // namespace

bool isValidDateTime(const DateTime& t)
{
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::optional<double> toMacSeconds(const DateTime& t)
{
    if (!isValidDateTime(t))
        return std::nullopt;
    const int64_t days = daysFromCivil(t.year, t.month, t.day) - kEpochDays;
    // 2 January 1904 01:00:00 gives 1 day and 86400 + 3600 = 90000 seconds. Years before 1904 give
    // negative seconds.
    const int64_t seconds = days * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
    return static_cast<double>(seconds);
}

std::optional<DateTime> fromMacSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return std::nullopt;
    // Years 1 to 9999 lie well within +-3.2e11 seconds of 1904; checking a
    // wider bound first keeps the conversion to an integer defined.
    constexpr double bound = 1e12;
    if (seconds < -bound || seconds > bound)
        return std::nullopt;
    const auto whole = static_cast<int64_t>(std::floor(seconds));
    int64_t days = whole / kSecondsPerDay;
    int64_t rest = whole % kSecondsPerDay;
    // % truncates toward zero, so -1 second first gives days 0 and rest -1. The correction makes
    // it days -1 and rest 86399, which is 31 December 1903 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    DateTime t;
    civilFromDays(days + kEpochDays, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    // The 1e12 bound still lets through years past 9999 and before 1, so the year is checked after
    // the conversion.
    if (t.year < 1 || t.year > 9999)
        return std::nullopt;
    return t;
}

std::string formatDateTime(const DateTime& t)
{
    std::string out;
    // appendPadded only adds zeros on the left and never cuts, so wider values print in full.
    appendPadded(out, t.year, 4);
    out += '-';
    appendPadded(out, t.month, 2);
    out += '-';
    appendPadded(out, t.day, 2);
    out += ' ';
    appendPadded(out, t.hour, 2);
    out += ':';
    appendPadded(out, t.minute, 2);
    out += ':';
    appendPadded(out, t.second, 2);
    return out;
}

// An invalid local time gives kNoMacDate instead of failing.
double macNow(LocalTimeSource& source) { return toMacSeconds(source.localNow()).value_or(kNoMacDate); }

} // namespace Globals
