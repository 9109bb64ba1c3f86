/*
 * Builds the text of the batch table. The header is a title line, a line with the generation date
 * written out in full, and the tab-separated column names. After it comes one row for each active
 * step of each record read. Each row repeats the record's file name, its trial ident as a number
 * and as an abbreviated date, then gives the step number and seventeen statistics in the order
 * kStatColumns sets.
 */
#include "batch/BatchTable.h"

#include <cmath>
#include <optional>

#include "record/cData.h"
#include "shell/Numbers.h"

namespace Batch {

namespace {

constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string twoDigits(int n)
{
    // Pads single digits: 7 becomes "07", and 12 stays "12".
    std::string out = n < 10 ? "0" : "";
    out += Globals::Str(static_cast<int64_t>(n));
    return out;
}

// 0 Sunday to 6 Saturday; 1 January 1904 was a Friday.
int weekday(const Globals::DateTime& d)
{
    const std::optional<double> seconds = Globals::toMacSeconds(d);
    // A date that cannot be converted is given Sunday.
    if (!seconds)
        return 0;
    // Days are rounded down, so times before the epoch fall on the earlier day. The second modulo
    // brings negative counts into range: days = -6 gives (5 - 6) % 7 = -1, then (-1 + 7) % 7 = 6,
    // a Saturday.
    const auto days = static_cast<int64_t>(std::floor(*seconds / 86400.0));
    return static_cast<int>(((5 + days) % 7 + 7) % 7);
}

// The columns after "Step", in their order: the statistics' places in
// declaration order (stepStats::kNames).
constexpr std::array<std::size_t, 17> kStatColumns{
    15, // StanceT
    16, // CycleT
    14, // Cadence
    0,  // APInit
    1,  // APMin
    2,  // APMinPCT
    3,  // InitAPXPCT
    4,  // AP45
    5,  // Min45SLP
    6,  // MinPKSlp
    7,  // APMax
    8,  // APMaxPCT
    10, // APMaxMinus5
    9,  // APMaxPlus5
    11, // LAstAP
    12, // ML30
    13, // ML75
};

} // namespace

std::string TableDates::longDate(const Globals::DateTime& d) const
{
    if (!Globals::isValidDateTime(d))
        return {};
    return std::string(kWeekdays[weekday(d)]) + " " + Globals::Str(static_cast<int64_t>(d.day)) + " " +
           kMonths[d.month - 1] + " " + Globals::Str(d.year);
}

std::string TableDates::abbreviatedDate(const Globals::DateTime& d) const
{
    if (!Globals::isValidDateTime(d))
        return {};
    const std::string digits = Globals::Str(d.year);
    // Zero-pads the year to four digits, so 5 March of year 987 gives "0987-03-05".
    std::string out(digits.size() < 4 ? 4 - digits.size() : 0, '0');
    out += digits;
    out += '-';
    out += twoDigits(d.month);
    out += '-';
    out += twoDigits(d.day);
    return out;
}

std::string tableHeader(const Globals::DateTime& today, const TableDates& dates)
{
    std::string out = kTableTitle;
    out += '\n';
    out += kGeneratedPrefix;
    out += dates.longDate(today);
    out += '\n';
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        if (i > 0)
            out += '\t';
        out += kColumnNames[i];
    }
    out += '\n';
    return out;
}

std::string tableNumber(double x) { return Globals::numberText(x); }

std::string fileField(std::string_view displayName)
{
    std::string out(displayName);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
            c = ' ';
    return out;
}

std::size_t appendRows(std::string& table, std::string_view displayName, const cData& rec, const TableDates& dates)
{
    if (!rec.stats)
        return 0;
    const stepStats& st = *rec.stats;
    // What every row of the record begins with.
    std::string lead = fileField(displayName);
    lead += '\t';
    lead += tableNumber(rec.trialident);
    lead += '\t';
    // A trial ident that does not convert to a date leaves the date field empty between its tabs.
    if (const auto when = Globals::fromMacSeconds(rec.trialident))
        lead += fileField(dates.abbreviatedDate(*when));
    lead += '\t';

    std::size_t rows = 0;
    const int64_t last = rec.lastRecordedStep();
    // Steps are numbered from 1, and each statistic's values are indexed by step number; an
    // inactive step gets no row.
    for (int64_t step = 1; step <= last; ++step) {
        if (!rec.StepActive(step))
            continue;
        const auto s = static_cast<std::size_t>(step);
        table += lead;
        table += Globals::Str(step);
        for (std::size_t column : kStatColumns) {
            table += '\t';
            table += tableNumber(st.byIndex(column)[s]);
        }
        table += '\n';
        ++rows;
    }
    return rows;
}

} // namespace Batch
