#pragma once
// The batch analysis table: a tab-separated text of per-step statistics for a
// whole folder of records. Three header lines, then one row for every
// included step of every record read, in list order and by step; 21 fields a
// line, separated by single TABs, none at the end; every line ends in LF.
//
// Numbers are written for a data file, whatever the desktop's locale: with a
// point, and with as many digits as read back the same double (whole numbers
// in plain digits, so a record's time reads "3600000000"). Moments stay in Nm
// and times in seconds whatever the units preference; the three "%" columns
// hold fractions of stance (0 to 1). A statistic that is not a number (the
// slope of a step whose moment never leaves 0) reads "nan".

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "shell/MacDate.h"

class cData;

namespace Batch {

inline constexpr const char* kTableTitle = "Kavren Gait Analysis 1.5 Batch Processed FIles";
inline constexpr const char* kGeneratedPrefix = "Analysis Generated: ";
inline constexpr const char* kDefaultTableName = "Kavren Gait Analysis.XLS";
inline constexpr std::size_t kColumnCount = 21;
inline constexpr std::array<const char*, kColumnCount> kColumnNames{
    "File",    "IDent",  "Date",     "Step",     "StanceT", "CycleT",   "Cadence",
    "APInit",  "APMin",  "APMin%",   "InitAPX%", "AP45",    "Min45Slp", "MinPkSlp",
    "MaxAP",   "MaxAP%", "MaxAP-5",  "MaxAP+5",  "LastAP",  "ML30",     "ML75"};

// How the table writes dates: the long date of its second header line and the
// abbreviated date of its "Date" column. The defaults are free of the
// desktop's locale, like the numbers: "Sunday 28 January 2018" and
// "2018-01-28" (which a spreadsheet sorts).
class TableDates {
public:
    virtual ~TableDates() = default;
    virtual std::string longDate(const Globals::DateTime& d) const;
    virtual std::string abbreviatedDate(const Globals::DateTime& d) const;
};

// The three header lines; `today` is the day the table is written.
std::string tableHeader(const Globals::DateTime& today, const TableDates& dates);

// The text of one number of the table.
std::string tableNumber(double x);

// A file's name as the "File" field holds it: a TAB, CR or LF (or any other
// control character) in it becomes a blank, so the row keeps its 21 fields.
std::string fileField(std::string_view displayName);

// Appends the rows of a record whose statistics have been computed
// (cData::CalcStepStats): one per included step 1 to StanceComplete.
// Answers the number of rows; a record without statistics gives none.
std::size_t appendRows(std::string& table, std::string_view displayName, const cData& rec, const TableDates& dates);

} // namespace Batch
