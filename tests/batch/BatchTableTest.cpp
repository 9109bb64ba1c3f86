/*
 * Checks the tab-separated batch table: its header (title, generation day and the 21 column
 * names), the long and short dates written without the locale, and the rows that appendRows writes
 * for each included step once CalcStepStats has run. knownStep builds AP and LR curves whose
 * statistics can be worked out by hand, so each expected field can be traced back to a sample.
 * Numbers must read back exactly with a decimal point even under a comma locale. File names
 * holding tabs or line breaks are flattened so each row keeps its 21 fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "BatchChecks.h"
#include "batch/BatchTable.h"
#include "support/CommaLocale.h"

using BatchChecks::fields;
using BatchChecks::lines;

namespace {

// One step whose statistics are known: 100 stance samples at 0.01 s and 30
// swing samples; AP(i) = -i up to 10, i - 20 up to 60, 100 - i after;
// LR(i) = i / 10; a left limb.
void knownStep(cData& rec, int64_t step)
{
    const auto s = static_cast<std::size_t>(step);
    rec.sampleTime = 0.01;
    rec.ampside = Globals::amputationside::left;
    RecordBuilder::setStance(rec, step, 100);
    // 30 swing samples plus 100 stance samples make a 130-sample cycle: 130 × 0.01 s = 1.3 s
    // CycleT, and 1 / 1.3 ≈ 0.769 is the expected Cadence.
    rec.SWINGindex[s] = 30;
    for (int i = 1; i <= 100; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // AP falls to its minimum of -10 at sample 10 (10% of stance), rises to its maximum of 40
        // at sample 60, then falls back to 0 at sample 100.
        rec.APstepdata[s][at] = i <= 10 ? -i : i <= 60 ? i - 20 : 100 - i;
        rec.LRstepdata[s][at] = i / 10.0;
    }
}

class BatchTableTest : public ::testing::Test {
protected:
    RecordFixture f;
    Batch::TableDates dates;
};

} // namespace

TEST_F(BatchTableTest, HeaderHasItsTitleTheDayAndTheColumnNames)
{
    // The fields read as year, month, day, hour, minute, second, as the date cases below show.
    const std::string header = Batch::tableHeader({2018, 1, 28, 16, 0, 0}, dates);
    EXPECT_EQ(header, "Kavren Gait Analysis 1.5 Batch Processed FIles\n"
                      "Analysis Generated: Sunday 28 January 2018\n"
                      "File\tIDent\tDate\tStep\tStanceT\tCycleT\tCadence\tAPInit\tAPMin\tAPMin%\tInitAPX%\tAP45\t"
                      "Min45Slp\tMinPkSlp\tMaxAP\tMaxAP%\tMaxAP-5\tMaxAP+5\tLastAP\tML30\tML75\n");
}

TEST_F(BatchTableTest, DatesAreLocaleFreeByDefault)
{
    const struct {
        Globals::DateTime date;
        const char* longDate;
        const char* shortDate;
    } cases[] = {
        {{1904, 1, 1, 0, 0, 0}, "Friday 1 January 1904", "1904-01-01"},
        {{2018, 1, 28, 16, 0, 0}, "Sunday 28 January 2018", "2018-01-28"},
        {{2024, 2, 29, 23, 59, 59}, "Thursday 29 February 2024", "2024-02-29"},
        {{1903, 12, 31, 12, 0, 0}, "Thursday 31 December 1903", "1903-12-31"},
        {{2024, 2, 30, 0, 0, 0}, "", ""}, // no such day
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dates.longDate(c.date), c.longDate);
        EXPECT_EQ(dates.abbreviatedDate(c.date), c.shortDate);
    }
}

TEST_F(BatchTableTest, AStepOfKnownStatisticsGivesItsRow)
{
    cData& rec = f.record();
    knownStep(rec, 1);
    rec.StanceComplete = 1;
    rec.includestep[1] = true;
    rec.trialident = 3'600'000'000.0; // Sunday 28 January 2018, 16:00
    rec.CalcStepStats();

    std::string table;
    ASSERT_EQ(Batch::appendRows(table, "walk.KVB", rec, dates), 1u);
    const auto row = fields(lines(table).at(0));
    ASSERT_EQ(row.size(), 21u);
    // These come from knownStep's curves. StanceT is 100 × 0.01 = 1. APMin is -10 at sample 10 of
    // 100, giving 0.1. AP45 is AP(45) = 45 - 20 = 25.
    const std::vector<std::string> exact{
        "walk.KVB", "3600000000", "2018-01-28", "1", // File IDent Date Step
        "1", "1.3", "0.7692307692307692",           // StanceT CycleT Cadence
        "-2", "-10", "0.1", "0.2", "25",             // APInit APMin APMin% InitAPX% AP45
    };
    for (std::size_t i = 0; i < exact.size(); ++i)
        EXPECT_EQ(row[i], exact[i]) << "column " << Batch::kColumnNames[i];
    // The two slopes, 35 / 0.35 and 50 / 0.5: 100 to the last bits of the division.
    for (std::size_t i : {12u, 13u}) {
        double v = 0;
        ASSERT_TRUE(BatchChecks::readNumber(row[i], v)) << row[i];
        EXPECT_NEAR(v, 100.0, 1e-12) << Batch::kColumnNames[i];
    }
    // MaxAP is 40 at sample 60, giving 0.6. AP(55) and AP(65) are both 35, and AP(100) = 0 is
    // LastAP. ML30 and ML75 are LR(30) = 3 and LR(75) = 7.5 with their sign turned.
    const std::vector<std::string> rest{"40", "0.6", "35", "35", "0", "-3", "-7.5"}; // MaxAP .. ML75
    for (std::size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(row[14 + i], rest[i]) << "column " << Batch::kColumnNames[14 + i];
}

TEST_F(BatchTableTest, OneRowForEveryIncludedStepInStepOrder)
{
    cData& rec = f.record();
    for (int64_t s = 1; s <= 6; ++s)
        knownStep(rec, s);
    rec.StanceComplete = 6;
    rec.includestep = {true, true, false, true, true, false, true}; // the average step never gets a row
    rec.CalcStepStats();

    std::string table;
    // Of steps 1 to 6, only steps 1, 3, 4 and 6 are flagged, so four rows are expected, in step
    // order.
    EXPECT_EQ(Batch::appendRows(table, "a.KVB", rec, dates), 4u);
    const auto rows = lines(table);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(table.back(), '\n');
    std::vector<std::string> steps;
    for (const std::string& line : rows) {
        const auto row = fields(line);
        ASSERT_EQ(row.size(), 21u) << line;
        // A trailing tab would add an empty 22nd field, so each row must end on its last value.
        EXPECT_NE(line.back(), '\t');
        EXPECT_EQ(row[0], "a.KVB");
        steps.push_back(row[3]);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"1", "3", "4", "6"}));
}

TEST_F(BatchTableTest, ARecordWithoutIncludedStepsOrStatisticsGivesNoLine)
{
    // Three separate records, each missing one thing a row needs: the first has no steps, the
    // second includes none of its steps, and the third never had its statistics computed.
    cData& none = f.record();
    none.CalcStepStats();
    cData& excluded = f.record();
    knownStep(excluded, 1);
    excluded.StanceComplete = 1;
    excluded.CalcStepStats();
    cData& uncomputed = f.record();
    knownStep(uncomputed, 1);
    uncomputed.StanceComplete = 1;
    uncomputed.includestep[1] = true;

    std::string table;
    EXPECT_EQ(Batch::appendRows(table, "a.KVB", none, dates), 0u);
    EXPECT_EQ(Batch::appendRows(table, "a.KVB", excluded, dates), 0u);
    EXPECT_EQ(Batch::appendRows(table, "a.KVB", uncomputed, dates), 0u);
    EXPECT_EQ(table, "");
}

TEST_F(BatchTableTest, NumbersReadBackExactlyWithAPointWhateverTheLocale)
{
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << CommaLocale::kMissing;
    // The values include negative zero, very large and very small magnitudes, and an integer
    // beyond 2^53. The text must therefore carry enough digits to read back bit for bit.
    const double values[] = {0.0,    -0.0,  10.0,   -2.5,    0.1,     1.0 / 3.0,         3'600'000'000.0,
                             1e-7,   1e300, -7.5,   0.6,     9007199254740993.0, 123456789.125};
    for (double v : values) {
        const std::string text = Batch::tableNumber(v);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        // back starts at 1, so a read that leaves it untouched cannot pass for the 0.0 case.
        double back = 1;
        ASSERT_TRUE(BatchChecks::readNumber(text, back)) << text;
        EXPECT_EQ(back, v) << text;
    }
    EXPECT_EQ(Batch::tableNumber(3'600'000'000.0), "3600000000");
    EXPECT_EQ(Batch::tableNumber(10.0), "10");
    EXPECT_EQ(Batch::tableNumber(-0.0), "0");
    EXPECT_EQ(Batch::tableNumber(std::nan("")), "nan");
    EXPECT_EQ(Batch::tableNumber(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST_F(BatchTableTest, AStepWhoseMomentNeverLeavesZeroWritesItsSlopeAsNan)
{
    cData& rec = f.record();
    // No AP samples are set here, so the slope from minimum to peak divides 0 by 0.
    RecordBuilder::setStance(rec, 1, 50);
    rec.SWINGindex[1] = 20;
    rec.sampleTime = 0.01;
    rec.StanceComplete = 1;
    rec.includestep[1] = true;
    rec.CalcStepStats();
    std::string table;
    ASSERT_EQ(Batch::appendRows(table, "flat.KVB", rec, dates), 1u);
    const auto row = fields(lines(table).at(0));
    EXPECT_EQ(row[13], "nan"); // MinPkSlp: 0 / 0
}

TEST_F(BatchTableTest, AFileNameCannotBreakTheRow)
{
    // Tab, newline and carriage return each become a single space, while non-ASCII letters are
    // kept as they are.
    EXPECT_EQ(Batch::fileField("a\tb\nc\rd.KVB"), "a b c d.KVB");
    EXPECT_EQ(Batch::fileField("Müller 1.KVB"), "Müller 1.KVB");

    cData& rec = f.record();
    knownStep(rec, 1);
    rec.StanceComplete = 1;
    rec.includestep[1] = true;
    rec.CalcStepStats();
    std::string table;
    Batch::appendRows(table, "tab\there.KVB", rec, dates);
    EXPECT_EQ(fields(lines(table).at(0)).size(), 21u);
}

TEST_F(BatchTableTest, ADateThatIsNoDateLeavesTheDateFieldEmpty)
{
    cData& rec = f.record();
    knownStep(rec, 1);
    rec.StanceComplete = 1;
    rec.includestep[1] = true;
    // 1e300 seconds lies beyond any calendar day, so IDent still shows the number but the Date
    // field must stay empty.
    rec.trialident = 1e300;
    rec.CalcStepStats();
    std::string table;
    Batch::appendRows(table, "a.KVB", rec, dates);
    const auto row = fields(lines(table).at(0));
    EXPECT_EQ(row[1], "1e+300");
    EXPECT_EQ(row[2], "");
}
