/*
 * Checks conversion in both directions between a calendar date and time and a count of seconds
 * from the start of 1904. It also covers the validity rules for dates and counts, zero-padded
 * formatting, and reading the current time from an injected LocalTimeSource. Known dates fix exact
 * values, and a day-by-day walk checks the round trip and that no day is skipped or repeated. Both
 * conversions give an empty optional for an impossible date or a count outside years 1 to 9999,
 * while macNow turns an impossible local time into kNoMacDate, which is zero.
 */
#include "shell/MacDate.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using Globals::DateTime;

namespace {

// A date paired with its expected count of seconds from 1904-01-01 00:00:00.
struct KnownDate {
    DateTime when;
    double seconds;
};

// Seconds since 1904 worked out by hand: whole days (with 1904, 1908, ..., 2000
// as leap years and 1900, 2100 not) times 86400 plus the time of day.
const KnownDate kKnown[] = {
    {{1904, 1, 1, 0, 0, 0}, 0.0},
    {{1904, 1, 1, 0, 0, 1}, 1.0},
    {{1904, 3, 1, 0, 0, 0}, 60.0 * 86400},                 // 31 + 29 days: 1904 is a leap year
    {{1905, 1, 1, 0, 0, 0}, 366.0 * 86400},
    {{1903, 12, 31, 23, 59, 59}, -1.0},
    {{1970, 1, 1, 0, 0, 0}, 2082844800.0},                 // the Unix epoch, counted in local time
    {{2001, 1, 1, 0, 0, 0}, 3061152000.0},
    {{2024, 3, 5, 14, 7, 9}, 3792492429.0},
    {{2100, 3, 1, 0, 0, 0}, 6190387200.0},                 // 2100 is not a leap year
    {{9999, 12, 31, 23, 59, 59}, 255485145599.0},
    {{1, 1, 1, 0, 0, 0}, -60052752000.0},
};

} // namespace

TEST(MacDate, KnownDatesConvertBothWays)
{
    for (const auto& k : kKnown) {
        const auto s = Globals::toMacSeconds(k.when);
        ASSERT_TRUE(s.has_value()) << Globals::formatDateTime(k.when);
        EXPECT_EQ(*s, k.seconds) << Globals::formatDateTime(k.when);
        // Converting the expected count back must give the same fields, so both directions agree
        // on every entry.
        const auto back = Globals::fromMacSeconds(k.seconds);
        ASSERT_TRUE(back.has_value()) << k.seconds;
        EXPECT_EQ(*back, k.when) << k.seconds;
    }
}

TEST(MacDate, EveryDayOfALeapCenturyRoundTrips)
{
    // Day by day over 1999 to 2101, so every month end and the leap days of
    // 2000 and 2004 and the missing one of 2100 are crossed.
    const double first = *Globals::toMacSeconds({1999, 1, 1, 12, 30, 15});
    DateTime previous = *Globals::fromMacSeconds(first);
    // 103 * 366 days is a little more than 103 years, so the walk runs past 2101. The time of
    // 12:30:15 must survive every step unchanged.
    for (int day = 1; day < 103 * 366; ++day) {
        const double s = first + day * 86400.0;
        const auto t = Globals::fromMacSeconds(s);
        ASSERT_TRUE(t.has_value());
        ASSERT_TRUE(Globals::isValidDateTime(*t)) << Globals::formatDateTime(*t);
        EXPECT_EQ(t->hour, 12);
        EXPECT_EQ(t->minute, 30);
        EXPECT_EQ(t->second, 15);
        // The next calendar day, never a skipped or repeated one.
        const bool nextInMonth = t->day == previous.day + 1 && t->month == previous.month;
        // previous.month % 12 + 1 wraps December (12) to January (1), so a year change also counts
        // as the next month.
        const bool nextMonth = t->day == 1 && (t->month == previous.month % 12 + 1);
        ASSERT_TRUE(nextInMonth || nextMonth) << Globals::formatDateTime(*t);
        // Each day's fields must also convert back to exactly the count they came from.
        ASSERT_EQ(*Globals::toMacSeconds(*t), s);
        previous = *t;
    }
}

TEST(MacDate, FractionsOfASecondFallToTheEarlierSecond)
{
    // Fractions are floored, not cut toward zero: 59.999 gives second 59, and -0.5 falls to the
    // last second of 1903.
    EXPECT_EQ(*Globals::fromMacSeconds(59.999), (DateTime{1904, 1, 1, 0, 0, 59}));
    EXPECT_EQ(*Globals::fromMacSeconds(-0.5), (DateTime{1903, 12, 31, 23, 59, 59}));
}

TEST(MacDate, InvalidDatesAndCountsGiveNothing)
{
    // These give nothing: months 0 and 13, 29 February in 1903 and in 2100 (no leap year), 31
    // April, day 0, hour 24, minute or second 60, a negative hour, and years 0 and 10000. 29
    // February 2000 is still valid.
    const DateTime invalid[] = {
        {1904, 0, 1, 0, 0, 0},  {1904, 13, 1, 0, 0, 0}, {1903, 2, 29, 0, 0, 0}, {2100, 2, 29, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
        {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0}, {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0},
    };
    for (const auto& t : invalid)
        EXPECT_FALSE(Globals::toMacSeconds(t).has_value()) << Globals::formatDateTime(t);
    EXPECT_TRUE(Globals::toMacSeconds({2000, 2, 29, 0, 0, 0}).has_value());

    // 255485145600 is one second after 9999-12-31 23:59:59, and the last count is one second
    // before year 1 begins; neither converts, and nor do NaN, infinities or ±1e300.
    const double counts[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300, -1e300, 255485145600.0,
                             -60052752000.0 - 1.0};
    for (double c : counts)
        EXPECT_FALSE(Globals::fromMacSeconds(c).has_value()) << c;
}

TEST(MacDate, FormatsWithLeadingZeros)
{
    EXPECT_EQ(Globals::formatDateTime({2024, 3, 5, 14, 7, 9}), "2024-03-05 14:07:09");
    // A year below 1000 is padded to four digits.
    EXPECT_EQ(Globals::formatDateTime({987, 12, 31, 0, 0, 0}), "0987-12-31 00:00:00");
}

TEST(MacDate, NowComesFromTheSourceGiven)
{
    // A fixed source stands in for the clock, so macNow is checked without reading the real time.
    struct Fixed final : Globals::LocalTimeSource {
        DateTime t;
        DateTime localNow() override { return t; }
    } source;
    source.t = {2024, 3, 5, 14, 7, 9};
    EXPECT_EQ(Globals::macNow(source), 3792492429.0);
    // No 30 February exists, so macNow returns kNoMacDate instead of an optional.
    source.t = {2024, 2, 30, 0, 0, 0};
    EXPECT_EQ(Globals::macNow(source), Globals::kNoMacDate) << "no such day";
    EXPECT_EQ(Globals::kNoMacDate, 0.0);
}
