#pragma once
// Dates of records: seconds since 1 January 1904, 00:00:00, counted in local
// wall-clock time. The count is turned into a calendar date and back by whole
// days and seconds, never through UTC, so a record shows the time of day at
// which it was made whatever the time zone or daylight saving of the computer
// that reads it.

#include <cstdint>
#include <optional>
#include <string>

namespace Globals {

// A plain calendar date and time of day (no time zone).
struct DateTime {
    int64_t year = 1904;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the length of the month
    int hour = 0;   // 0 to 23
    int minute = 0; // 0 to 59
    int second = 0; // 0 to 59
    bool operator==(const DateTime&) const = default;
};

// Whether the fields name a real date and time of day (years 1 to 9999).
bool isValidDateTime(const DateTime& t);

// Seconds since 1 January 1904 of a date and time; nothing for one that is not valid.
std::optional<double> toMacSeconds(const DateTime& t);

// The date and time of a count of seconds since 1 January 1904; the fraction
// of a second is dropped (toward the earlier second). Nothing for a count that
// is not a finite number or that lies outside the years 1 to 9999.
std::optional<DateTime> fromMacSeconds(double seconds);

// "YYYY-MM-DD HH:MM:SS", 24-hour clock.
std::string formatDateTime(const DateTime& t);

// Where "now" comes from: the application reads the desktop's local date and
// time; tests give a fixed one. The core reads no clock of its own.
class LocalTimeSource {
public:
    virtual ~LocalTimeSource() = default;
    virtual DateTime localNow() = 0;
};

// The count that stands for no date: a record's time when none could be had.
inline constexpr double kNoMacDate = 0;

// Seconds since 1 January 1904 of the source's present local time; kNoMacDate
// when the source answers a date that is not valid.
double macNow(LocalTimeSource& source);

} // namespace Globals
