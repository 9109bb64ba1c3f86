// Text record files: the golden file of every version read field by field in
// every line-end form, the version-line dispatcher's messages, damaged files,
// and the writers' goldens and round trips.
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordFileChecks.h"
#include "files/RecordCodec.h"
#include "files/RecordFiles.h"
#include "support/RecordBuilder.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"

using files_test::Carries;
using files_test::fixture;
using files_test::fixtureBytes;
using files_test::withLineEnds;
using Globals::amputationlevel;
using Globals::amputationside;
using Globals::pyramidorientation;
using Msg = FakeHost::Message;

namespace {

// The level-2 alert raised for every damaged text file below.
const Msg kOutOfBounds{"alert", 2, "Object out of bounds in read data."};

class TextRecordTest : public ::testing::Test {
protected:
    RecordFixture f;
    TempDir dir;
    int64_t trialID = 0;
    std::filesystem::path lastDir = "/previous/folder";
    // Declared after trialID and lastDir, which members are initialized in declaration order, so
    // both exist when shared is built; the tests read trialID directly to see how many times the
    // writers counted a trial.
    FileShared shared{trialID, lastDir};

    // Every call with the default name overwrites the same t.XLS in the temporary folder.
    std::filesystem::path file(const std::string& text, const std::string& name = "t.XLS")
    {
        return dir.write(name, text);
    }

    // Reads a text through the dispatcher into a fresh record.
    cData& readText(const std::string& text, bool expectOk = true)
    {
        cData& rec = f.record();
        // EXPECT rather than ASSERT, and the record is returned either way, so callers can check
        // what a refused read left behind.
        EXPECT_EQ(readtext(rec, file(text)), expectOk);
        return rec;
    }
};

// The same text with LF, CRLF and lone CR line ends.
const char* const kEndings[] = {"\n", "\r\n", "\r"};

// Replaces line `n` (from 1) of a LF text.
std::string withLine(const std::string& text, int n, const std::string& line)
{
    // Start moves past n-1 line feeds and end stops at line n's own line feed, so the replacement
    // keeps its line end: withLine("a\nb\nc\n", 2, "x") gives "a\nx\nc\n". Line n must exist and
    // end in a line feed.
    std::size_t start = 0;
    for (int i = 1; i < n; ++i)
        start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.substr(0, start) + line + text.substr(end);
}

// The first `n` lines of a LF text.
std::string firstLines(const std::string& text, int n)
{
    // End lands just after the nth line feed: firstLines("a\nb\nc\n", 2) gives "a\nb\n".
    std::size_t end = 0;
    for (int i = 0; i < n; ++i)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

} // namespace

TEST_F(TextRecordTest, Version4GoldenReadsEveryFieldWithAnyLineEnd)
{
    for (const char* ending : kEndings) {
        SCOPED_TRACE(testing::PrintToString(std::string(ending)));
        cData& rec = f.record();
        // The preset values the layout does not carry must survive the read, and a preset maximum
        // must survive when it is higher than the file's.
        rec.notes = "kept";
        rec.prescriptionID = 5;
        rec.includestep[0] = true;
        rec.LRmax[1] = 50;
        ASSERT_TRUE(readtext(rec, file(withLineEnds(fixtureBytes("text_v4.XLS"), ending))));
        EXPECT_TRUE(f.host.messages.empty());
        EXPECT_EQ(rec.dversion, 4);
        EXPECT_EQ(rec.trialname, "walk");
        EXPECT_EQ(rec.id, "A17");
        EXPECT_EQ(rec.trialident, 3e9);
        EXPECT_EQ(rec.amplevel, amputationlevel::transtibial);
        EXPECT_EQ(rec.ampside, amputationside::right);
        EXPECT_EQ(rec.Porientation, pyramidorientation::up);
        EXPECT_EQ(rec.sensorHt, 30.0);
        EXPECT_EQ(rec.bodywt, 70.25);
        EXPECT_EQ(rec.FLAGstring, "i");
        EXPECT_EQ(rec.FOOTstring, "f");
        EXPECT_EQ(rec.KNEEstring, "k");
        EXPECT_EQ(rec.SUSPENSIONstring, "s");
        EXPECT_EQ(rec.gAngleCorrection, 2.5);
        EXPECT_EQ(rec.sampleTime, 0.007);
        EXPECT_EQ(rec.StanceComplete, 2);
        // Index 0 is never stored, so its preset true stays; step 1's flag comes from the file.
        EXPECT_EQ(rec.includestep, (cData::PerStep<bool>{true, true, false, false, false, false, false}));
        // The row count of the file: the longest step, 3+1 and 2+2 both make 4 rows.
        EXPECT_EQ(rec.lastindex, 4);
        EXPECT_EQ(rec.LRstanding, 1.0);
        EXPECT_EQ(rec.APstanding, 2.0);
        EXPECT_EQ(rec.AXstanding, 3.0);
        EXPECT_EQ(rec.pyrAPOffset, 0.5);
        EXPECT_EQ(rec.pyrLROffset, -0.5);
        const double fractions[] = {0.6, 0.75, 0.5};
        for (std::size_t i = 0; i <= 2; ++i) {
            // Only the ipsilateral fraction is read; the contralateral one is its complement.
            EXPECT_EQ(rec.IPSILATERALsymmetry[i], fractions[i]);
            EXPECT_EQ(rec.CONTRALATERALsymmetry[i], 1.0 - fractions[i]);
        }
        EXPECT_EQ(rec.STANCEindex[1], 3);
        EXPECT_EQ(rec.STANCEindex[2], 2);
        EXPECT_EQ(rec.SWINGindex[1], 1);
        EXPECT_EQ(rec.SWINGindex[2], 2);
        for (std::size_t k = 1; k <= 4; ++k) {
            const double kd = static_cast<double>(k);
            EXPECT_EQ(rec.LRstepdata[1][k], kd);
            EXPECT_EQ(rec.APstepdata[1][k], -kd);
            EXPECT_EQ(rec.AXstepdata[1][k], 10 * kd);
            EXPECT_EQ(rec.LRstepdata[2][k], 0.0);
            EXPECT_EQ(rec.APstepdata[2][k], -1.0);
            EXPECT_EQ(rec.AXstepdata[2][k], 12.3);
        }
        EXPECT_EQ(rec.LRmax[1], 50.0) << "maxima only rise";
        // The AP maxima come out positive from negative samples: 4 from step 1's -1 to -4, and 1
        // from step 2's -1.0.
        EXPECT_EQ(rec.APmax[1], 4.0);
        EXPECT_EQ(rec.AXmax[2], 12.3);
        // MAXLRmax keeps the preset 50, and AVGLRmax is (50 + 0) / 2 = 25 over the two steps;
        // AVGAPmax is (4 + 1) / 2 = 2.5.
        EXPECT_EQ(rec.MAXLRmax, 50.0);
        EXPECT_EQ(rec.MAXAXmax, 40.0);
        EXPECT_EQ(rec.AVGLRmax, 25.0);
        EXPECT_EQ(rec.AVGAPmax, 2.5);
        EXPECT_EQ(rec.AVGAXmax, (40.0 + 12.3) / 2);
        // What the layout does not carry keeps the record's values.
        EXPECT_EQ(rec.notes, "kept");
        EXPECT_EQ(rec.prescriptionID, 5);
        // dataIndex is not in the text layout and stays at zero.
        EXPECT_EQ(rec.dataIndex[1], (std::array<int64_t, 2>{0, 0}));
    }
}

TEST_F(TextRecordTest, Version3DeviceGoldenReadsEveryFieldWithAnyLineEnd)
{
    for (const char* ending : kEndings) {
        SCOPED_TRACE(testing::PrintToString(std::string(ending)));
        cData& rec = f.record();
        // Preset so that the read is seen to clear the offsets, not merely keep them.
        rec.pyrAPOffset = 9;
        ASSERT_TRUE(readtext(rec, file(withLineEnds(fixtureBytes("text_v3_device.XLS"), ending))));
        EXPECT_EQ(rec.dversion, 3);
        EXPECT_EQ(rec.trialname, "Trial Two");
        EXPECT_EQ(rec.id, "A17");
        EXPECT_EQ(rec.trialident, 3e9);
        EXPECT_EQ(rec.amplevel, amputationlevel::transfemoral);
        EXPECT_EQ(rec.ampside, amputationside::left);
        EXPECT_EQ(rec.Porientation, pyramidorientation::down);
        EXPECT_EQ(rec.sensorHt, 30.5);
        EXPECT_EQ(rec.bodywt, 70.0);
        EXPECT_EQ(rec.FLAGstring, "x");
        EXPECT_EQ(rec.FOOTstring, "f");
        EXPECT_EQ(rec.KNEEstring, "k");
        EXPECT_EQ(rec.SUSPENSIONstring, "s");
        EXPECT_EQ(rec.gAngleCorrection, -1.25);
        EXPECT_EQ(rec.sampleTime, 0.01);
        EXPECT_EQ(rec.StanceComplete, 3);
        // These flags follow the rule used when a layout holds no flags: steps 2 through
        // StanceComplete-1, here only step 2.
        EXPECT_EQ(rec.includestep, (cData::PerStep<bool>{false, false, true, false, false, false, false}));
        // Step 2 is the longest, with 3 stance and 3 swing samples.
        EXPECT_EQ(rec.lastindex, 6);
        EXPECT_EQ(rec.LRstanding, 1.5);
        EXPECT_EQ(rec.APstanding, -2.0);
        EXPECT_EQ(rec.AXstanding, 60.2);
        EXPECT_EQ(rec.pyrAPOffset, 0.0) << "the four-field standing line has no offsets";
        EXPECT_EQ(rec.pyrLROffset, 0.0);
        const double fractions[] = {0.62, 0.75, 0.5, 0.6};
        const int64_t stance[] = {0, 3, 3, 3}, swing[] = {0, 1, 3, 2};
        for (std::size_t s = 0; s <= 3; ++s) {
            EXPECT_EQ(rec.IPSILATERALsymmetry[s], fractions[s]);
            EXPECT_EQ(rec.CONTRALATERALsymmetry[s], 1.0 - fractions[s]);
            if (s == 0)
                continue;
            EXPECT_EQ(rec.STANCEindex[s], stance[s]);
            EXPECT_EQ(rec.SWINGindex[s], swing[s]);
            // Rows past stance+swing read 0: step 1 has 4 own rows, so rows 5 and 6 are 0. Inside
            // them step 2 row 3 reads LR 2.3, AP -6, AX 32.
            for (std::size_t k = 1; k <= 6; ++k) {
                const double sd = static_cast<double>(s), kd = static_cast<double>(k);
                const bool own = static_cast<int64_t>(k) <= stance[s] + swing[s];
                EXPECT_EQ(rec.LRstepdata[s][k], own ? (10.0 * sd + kd) / 10.0 : 0.0);
                EXPECT_EQ(rec.APstepdata[s][k], own ? -kd * sd : 0.0);
                EXPECT_EQ(rec.AXstepdata[s][k], own ? 10.0 * kd + sd : 0.0);
            }
        }
        // The largest AP magnitude is step 3 row 5: 5 × 3 = 15.
        EXPECT_EQ(rec.MAXAPmax, 15.0);
        // AX maxima per step: step 1 row 4 is 41, step 2 row 6 is 62, step 3 row 5 is 53.
        EXPECT_EQ(rec.AVGAXmax, (41.0 + 62.0 + 53.0) / 3);
    }
}

// This form's standing line has six fields, the last two being the pyramid offsets, and the trial
// ident keeps its fraction.
TEST_F(TextRecordTest, Version3FileFormCarriesThePyramidOffsets)
{
    cData& rec = readText(fixtureBytes("text_v3_file.XLS"));
    EXPECT_EQ(rec.trialname, "chosen");
    EXPECT_EQ(rec.id, "Z9");
    EXPECT_EQ(rec.trialident, 3000000000.5);
    EXPECT_EQ(rec.sensorHt, 30.0);
    EXPECT_EQ(rec.FLAGstring, "");
    EXPECT_EQ(rec.StanceComplete, 1);
    // With one step the default flag rule, steps 2 to n-1, sets none.
    EXPECT_EQ(rec.includestep, (cData::PerStep<bool>{}));
    EXPECT_EQ(rec.LRstanding, 0.1);
    EXPECT_EQ(rec.APstanding, 0.2);
    EXPECT_EQ(rec.AXstanding, 0.3);
    EXPECT_EQ(rec.pyrAPOffset, 0.5);
    EXPECT_EQ(rec.pyrLROffset, -1.0);
    EXPECT_EQ(rec.IPSILATERALsymmetry[1], 0.67);
    EXPECT_EQ(rec.STANCEindex[1], 2);
    EXPECT_EQ(rec.SWINGindex[1], 1);
    EXPECT_EQ(rec.LRstepdata[1][3], -7.0);
    EXPECT_EQ(rec.APstepdata[1][2], 5.0);
    EXPECT_EQ(rec.AXstepdata[1][1], 3.0);
    EXPECT_EQ(rec.LRmax[1], 7.0);
    EXPECT_EQ(rec.AXmax[1], 9.0);
}

TEST_F(TextRecordTest, Version2GoldenReadsEveryFieldWithAnyLineEnd)
{
    for (const char* ending : kEndings) {
        SCOPED_TRACE(testing::PrintToString(std::string(ending)));
        cData& rec = f.record();
        // Presets for fields the version-2 reader leaves alone, checked after the read.
        rec.trialname = "kept";
        rec.amplevel = amputationlevel::transfemoral;
        rec.lrcorrsaved = 42;
        rec.pyrLROffset = 3;
        ASSERT_TRUE(readtext(rec, file(withLineEnds(fixtureBytes("text_v2.XLS"), ending))));
        EXPECT_EQ(rec.dversion, 2);
        EXPECT_EQ(rec.id, "V2 client");
        EXPECT_EQ(rec.trialident, 2.9e9);
        EXPECT_EQ(rec.ampside, amputationside::right);
        EXPECT_EQ(rec.Porientation, pyramidorientation::down);
        EXPECT_EQ(rec.sensorHt, 30.0);
        EXPECT_EQ(rec.bodywt, 70.5);
        EXPECT_EQ(rec.gAngleCorrection, 0.5);
        EXPECT_EQ(rec.sampleTime, 0.01);
        EXPECT_EQ(rec.StanceComplete, 5);
        EXPECT_EQ(rec.includestep, (cData::PerStep<bool>{false, false, true, true, true, false, false}));
        EXPECT_EQ(rec.lastindex, 4);
        EXPECT_EQ(rec.LRstanding, -1.0);
        EXPECT_EQ(rec.APstanding, 2.5);
        EXPECT_EQ(rec.AXstanding, 70.0);
        const double fractions[] = {0.67, 0.67, 1.0, 0.67, 0.5, 0.67};
        const int64_t swing[] = {0, 1, 0, 1, 2, 1};
        for (std::size_t s = 0; s <= 5; ++s) {
            EXPECT_EQ(rec.IPSILATERALsymmetry[s], fractions[s]);
            if (s == 0)
                continue;
            // Every version-2 step has two stance samples.
            EXPECT_EQ(rec.STANCEindex[s], 2);
            EXPECT_EQ(rec.SWINGindex[s], swing[s]);
            for (std::size_t k = 1; k <= 4; ++k) {
                // A step's own rows are 2 + swing: step 2 has no swing, so its rows 3 and 4 read
                // 0, while step 4 fills all four.
                const bool own = static_cast<int64_t>(k) <= 2 + swing[s];
                const double sk = static_cast<double>(s * k);
                EXPECT_EQ(rec.LRstepdata[s][k], own ? sk : 0.0);
                EXPECT_EQ(rec.APstepdata[s][k], own ? -sk : 0.0);
                EXPECT_EQ(rec.AXstepdata[s][k], own ? 10.0 * static_cast<double>(s) + static_cast<double>(k) : 0.0);
            }
        }
        // Not carried: the corrections of lines 8 to 10 and what version 2 lacks.
        EXPECT_EQ(rec.lrcorrsaved, 42.0);
        EXPECT_EQ(rec.trialname, "kept");
        EXPECT_EQ(rec.amplevel, amputationlevel::transfemoral);
        EXPECT_EQ(rec.pyrLROffset, 3.0);
    }
}

TEST_F(TextRecordTest, Version1GoldenReadsEveryFieldWithAnyLineEnd)
{
    for (const char* ending : kEndings) {
        SCOPED_TRACE(testing::PrintToString(std::string(ending)));
        cData& rec = f.record();
        // The preset LRmax is reset before the rows are read, so it ends at the file's 6 rather
        // than staying at 99.
        rec.SWINGindex[1] = 9;
        rec.LRmax[1] = 99; // reset before the rows are read
        const auto path = file(withLineEnds(fixtureBytes("text_v1.XLS"), ending));
        ASSERT_TRUE(readtext(rec, path));
        EXPECT_EQ(rec.dversion, 1);
        // Reading sets myFile, unlike an export, which leaves it empty.
        EXPECT_EQ(rec.myFile, path);
        EXPECT_EQ(rec.id, "V1");
        EXPECT_EQ(rec.ampside, amputationside::left);
        EXPECT_EQ(rec.Porientation, pyramidorientation::down);
        EXPECT_EQ(rec.sensorHt, 31.0);
        EXPECT_EQ(rec.bodywt, 72.0);
        EXPECT_EQ(rec.gAngleCorrection, 1.0);
        EXPECT_EQ(rec.sampleTime, 0.01);
        EXPECT_EQ(rec.StanceComplete, 2);
        EXPECT_EQ(rec.includestep, (cData::PerStep<bool>{}));
        EXPECT_EQ(rec.IPSILATERALsymmetry[0], 0.55);
        EXPECT_EQ(rec.IPSILATERALsymmetry[2], 0.6);
        // Ipsilateral 0.5 for step 1, so its complement is 0.5 too.
        EXPECT_EQ(rec.CONTRALATERALsymmetry[1], 0.5);
        EXPECT_EQ(rec.STANCEindex[1], 4);
        EXPECT_EQ(rec.STANCEindex[2], 6);
        EXPECT_EQ(rec.SWINGindex[1], 9) << "version 1 holds no swing counts";
        // No swing counts, so the row count is the longest stance, step 2's 6.
        EXPECT_EQ(rec.lastindex, 6);
        for (std::size_t k = 1; k <= 5; ++k) {
            const double kd = static_cast<double>(k);
            EXPECT_EQ(rec.LRstepdata[1][k], kd);
            EXPECT_EQ(rec.AXstepdata[1][k], 20 + kd);
            EXPECT_EQ(rec.APstepdata[2][k], -2 * kd);
        }
        // The short last row: the values it lacks read as 0.
        EXPECT_EQ(rec.LRstepdata[1][6], 6.0);
        EXPECT_EQ(rec.APstepdata[1][6], 0.0);
        EXPECT_EQ(rec.AXstepdata[2][6], 0.0);
        EXPECT_EQ(rec.LRmax[1], 6.0);
        EXPECT_EQ(rec.AXmax[2], 45.0);
    }
}

// The record already held 8 rows and the file 6, so 8 rows are read and rows 7 and 8 come back 0.
TEST_F(TextRecordTest, Version1ReadsAsManyRowsAsTheRecordAlreadyHeld)
{
    cData& rec = f.record();
    rec.lastindex = 8;
    rec.LRstepdata[2][8] = 5;
    ASSERT_TRUE(readtext(rec, file(fixtureBytes("text_v1.XLS"))));
    EXPECT_EQ(rec.lastindex, 8);
    EXPECT_EQ(rec.LRstepdata[2][8], 0.0) << "rows past the file's end read as empty";
}

// The version line is read as a number with the fraction dropped and leading space allowed; zero,
// five, negative, empty, non-numeric and overflowing lines are refused with ",1". A missing path
// and a folder are refused with ",3".
TEST_F(TextRecordTest, VersionLineChoosesTheReader)
{
    const std::string v4 = fixtureBytes("text_v4.XLS");
    struct Case {
        const char* line;
        int64_t version; // 0: refused
    };
    const Case cases[] = {{"4", 4}, {"4.6", 4}, {" 4", 4}, {"0", 0}, {"5", 0}, {"", 0}, {"abc", 0}, {"-4", 0},
                          {"1e999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        f.host.messages.clear();
        // Only a case that names a version expects the read to succeed.
        cData& rec = readText(withLine(v4, 1, c.line), c.version != 0);
        if (c.version != 0) {
            EXPECT_EQ(rec.dversion, c.version);
            EXPECT_TRUE(f.host.messages.empty());
        } else {
            EXPECT_THAT(f.host.messages,
                        ::testing::ElementsAre(Msg{"alert", 1, "The file could not be opened. ,1"}));
        }
    }
    f.host.messages.clear();
    cData& rec = f.record();
    EXPECT_FALSE(readtext(rec, dir / "missing.XLS"));
    EXPECT_FALSE(readtext(rec, dir.path()));
    EXPECT_THAT(f.host.messages, ::testing::ElementsAre(Msg{"alert", 1, "The file could not be opened. ,3"},
                                                        Msg{"alert", 1, "The file could not be opened. ,3"}));
    // The version readers themselves answer false without a message.
    f.host.messages.clear();
    // The dispatcher reports; the version reader called directly only answers false.
    EXPECT_FALSE(readdata4(rec, dir / "missing.XLS"));
    EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(TextRecordTest, IncludeFlagsFollowTheFieldsPresent)
{
    struct Case {
        const char* line;
        int64_t steps;
        std::array<bool, 7> flags;
    };
    const Case cases[] = {
        {"5,0,1,1,1,0", 5, {true, false, true, true, true, false, false}},
        {"2,2,0.5", 2, {true, false, false, false, false, false, false}},
        {"2,1.7,x", 2, {true, true, false, false, false, false, false}},
        {"6", 6, {true, false, false, false, false, false, false}},
        {"2,1,1,1", 2, {true, true, true, true, false, false, false}},
    };
    const std::string v4 = fixtureBytes("text_v4.XLS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        cData& rec = f.record();
        rec.includestep[0] = true; // never stored: keeps its value
        ASSERT_TRUE(readtext(rec, file(withLine(withLine(v4, 16, c.line), 17, "0"))));
        EXPECT_EQ(rec.StanceComplete, c.steps);
        EXPECT_EQ(rec.includestep, c.flags);
    }
}

// Counts beyond the record's arrays and files shorter than their counts are
// refused at level 2; nothing is stored past the arrays.
TEST_F(TextRecordTest, DamagedFilesAreRefused)
{
    const std::string v4 = fixtureBytes("text_v4.XLS");
    const std::string v3 = fixtureBytes("text_v3_device.XLS");
    const std::string v2 = fixtureBytes("text_v2.XLS");
    const std::string v1 = fixtureBytes("text_v1.XLS");
    const std::pair<const char*, std::string> cases[] = {
        {"v4 seven steps", withLine(v4, 16, "7")},
        {"v4 negative steps", withLine(v4, 16, "-1")},
        {"v4 a seventh flag", withLine(v4, 16, "2,1,1,1,1,1,1,1")},
        {"v4 301 rows", withLine(v4, 17, "301")},
        {"v4 a huge row count", withLine(v4, 17, "1e300")},
        {"v4 a stance count of 301", withLine(v4, 20, "Stance\t301\t2")},
        {"v4 a negative swing count", withLine(v4, 21, "Swing\t-1\t2")},
        {"v4 cut in the rows", firstLines(v4, 25)},
        {"v4 cut in the header", firstLines(v4, 9)},
        {"v3 seven steps", withLine(v3, 16, "7")},
        {"v3 301 rows", withLine(v3, 17, "301")},
        {"v3 cut in the rows", firstLines(v3, 27)},
        {"v2 seven steps", withLine(v2, 13, "7")},
        {"v2 cut before the rows", firstLines(v2, 18)},
        {"v1 a step count of 7", withLine(v1, 12, "7")},
        {"v1 a stance count of 301", withLine(v1, 14, "Stance\t4\t301")},
        {"v1 cut before its longest stance", firstLines(v1, 19)},
        {"a spool file", fixtureBytes("spool_sample.xls")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        f.host.messages.clear();
        cData& rec = readText(text, false);
        EXPECT_THAT(f.host.messages, ::testing::ElementsAre(kOutOfBounds));
        // Even after a refusal the step count stays within the six steps the arrays hold.
        EXPECT_GE(rec.StanceComplete, 0);
        EXPECT_LE(rec.StanceComplete, 6);
    }
}

TEST_F(TextRecordTest, ARefusedFileKeepsTheLinesReadBeforeTheDamage)
{
    cData& rec = readText(withLine(fixtureBytes("text_v3_device.XLS"), 16, "7"), false);
    EXPECT_EQ(rec.trialname, "Trial Two");
    EXPECT_EQ(rec.sampleTime, 0.01);
    EXPECT_EQ(rec.StanceComplete, 0) << "a step count the record cannot hold is not taken";
}

// A swing count that reaches past its step is taken as far as the step
// reaches; the writers store such a step in at most 300 rows.
TEST_F(TextRecordTest, AStepIsReadAndWrittenAsFarAsItReaches)
{
    {
        // Step 1 has 3 stance samples, so a swing of 298 would reach row 301; it is taken as 297,
        // ending at row 300.
        SCOPED_TRACE("a swing past the step in the version-4 golden");
        // text_v4.XLS: step 1 has 3 stance samples.
        cData& rec = readText(withLine(fixtureBytes("text_v4.XLS"), 21, "Swing\t298\t2"));
        EXPECT_EQ(rec.SWINGindex[1], 297);
        EXPECT_EQ(rec.SWINGindex[2], 2);
    }
    {
        SCOPED_TRACE("a trial whose last step kept an earlier swing");
        cData& rec = f.record();
        ASSERT_TRUE(readtext(rec, fixture("text_v4_earlier_swing.XLS")));
        // The last step holds 80 stance and 220 swing samples, exactly the 300 rows.
        EXPECT_EQ(rec.StanceComplete, 4);
        EXPECT_EQ(rec.lastindex, 300);
        for (std::size_t s = 1; s <= 4; ++s) {
            EXPECT_EQ(rec.STANCEindex[s], 80);
            EXPECT_EQ(rec.SWINGindex[s], s == 4 ? 220 : 40) << "step " << s;
        }
        // Row 300 of step 4: "+4.0", "-4.0" and "+54.0".
        EXPECT_EQ(rec.LRstepdata[4][300], 4.0);
        EXPECT_EQ(rec.APstepdata[4][300], -4.0);
        EXPECT_EQ(rec.AXstepdata[4][300], 54.0);
    }
    EXPECT_TRUE(f.host.messages.empty());

    // Each writer gets step 2 with 30 stance and 290 swing samples, 320 in all; it stores 300
    // rows, so the swing reads back as 270.
    struct Case {
        const char* name;
        bool (*save)(cData&, const std::filesystem::path&, FileShared&);
    };
    const Case cases[] = {
        {"version 4", SaveText4},
        {"version 3 file", SaveText3},
        {"version 2", SaveText2},
        {"version 3 for the sensor unit",
         [](cData& r, const std::filesystem::path& p, FileShared&) {
             // CreateDataString writes the transfer file into the given folder; the target is that
             // file in dir, so its parent is dir.
             return CreateDataString(r, p.parent_path()).has_value();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cData& written = f.record();
        RecordBuilder::fillSixSteps(written); // step 2: 30 stance samples
        written.SWINGindex[2] = 290;
        written.dataIndex[2] = {30, 290};
        const auto target = dir / RecordFiles::kTransferFileName;
        ASSERT_TRUE(c.save(written, target, shared));
        EXPECT_EQ(written.lastindex, 300);
        cData& read = f.record();
        ASSERT_TRUE(readtext(read, target));
        EXPECT_EQ(read.lastindex, 300);
        EXPECT_EQ(read.STANCEindex[2], 30);
        EXPECT_EQ(read.SWINGindex[2], 270);
        EXPECT_EQ(read.LRstepdata[2][300], written.LRstepdata[2][300]);
    }
    EXPECT_TRUE(f.host.messages.empty());
}

// A trial with no steps still reads, and its averages come out 0.
TEST_F(TextRecordTest, ATrialWithoutStepsReadsWithZeroAverages)
{
    const std::string text = "4\nnone\nA\n0\n0\n0\n1\n30.0000\n70.0000\n\n\n\n\n+0.0000\n0.010\n0\n0\n"
                             "Standing \t+0.0\t+0.0\t+0.0\t+0.0\t+0.0\n%StrideT \t0.00\nStance\nSwing\nTime\n";
    cData& rec = readText(text);
    EXPECT_EQ(rec.StanceComplete, 0);
    EXPECT_EQ(rec.AVGLRmax, 0.0);
    EXPECT_EQ(rec.AVGAPmax, 0.0);
    EXPECT_EQ(rec.AVGAXmax, 0.0);
}

TEST_F(TextRecordTest, WritersReproduceTheGoldenFiles)
{
    {
        SCOPED_TRACE("version 4");
        cData& rec = f.record();
        rec.trialname = "walk";
        rec.id = "A17";
        rec.trialident = 3e9;
        rec.ampside = amputationside::right;
        rec.Porientation = pyramidorientation::up;
        rec.sensorHt = 30;
        rec.bodywt = 70.25;
        rec.FLAGstring = "i";
        rec.FOOTstring = "f";
        rec.KNEEstring = "k";
        rec.SUSPENSIONstring = "s";
        rec.gAngleCorrection = 2.5;
        // Written with three decimals, 1/150 becomes the golden's 0.007, which the version-4 read
        // test reads back.
        rec.sampleTime = 1.0 / 150.0;
        rec.StanceComplete = 2;
        rec.includestep[1] = true;
        rec.STANCEindex = {0, 3, 2};
        rec.SWINGindex = {0, 1, 2};
        rec.dataIndex[1] = {3, 1};
        rec.dataIndex[2] = {2, 2};
        rec.LRstanding = 1;
        rec.APstanding = 2;
        rec.AXstanding = 3;
        rec.pyrAPOffset = 0.5;
        rec.pyrLROffset = -0.5;
        rec.IPSILATERALsymmetry = {0.6, 0.75, 0.5};
        for (std::size_t k = 1; k <= 4; ++k) {
            const double kd = static_cast<double>(k);
            rec.LRstepdata[1][k] = kd;
            rec.APstepdata[1][k] = -kd;
            rec.AXstepdata[1][k] = 10 * kd;
            // Samples are written with one decimal: 0.04, -0.96 and 12.34 become the golden's 0.0,
            // -1.0 and 12.3.
            rec.LRstepdata[2][k] = 0.04;
            rec.APstepdata[2][k] = -0.96;
            rec.AXstepdata[2][k] = 12.34;
        }
        ASSERT_TRUE(SaveText4(rec, dir / "out.XLS", shared));
        EXPECT_EQ(dir.read("out.XLS"), fixtureBytes("text_v4.XLS"));
        // The writer sets the row count to the longest step, 3+1 = 2+2 = 4.
        EXPECT_EQ(rec.lastindex, 4);
        // trialID rose from 0 to 1 on this single export.
        EXPECT_EQ(trialID, 1);
        EXPECT_TRUE(rec.myFile.empty()) << "an export does not become the record's file";
    }
    {
        SCOPED_TRACE("version 3 for the sensor unit");
        cData& rec = f.record();
        ASSERT_TRUE(readtext(rec, fixture("text_v3_device.XLS")));
        // The record's own sample time stamps the rows, whatever the master unit's is.
        f.master.sampleTime = 0.02;
        const auto text = CreateDataString(rec, dir.path());
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, fixtureBytes("text_v3_device.XLS"));
        // The returned text is also what lands in the transfer file.
        EXPECT_EQ(dir.read(RecordFiles::kTransferFileName), *text);
    }
    {
        SCOPED_TRACE("version 3 to a chosen file");
        cData& rec = f.record();
        ASSERT_TRUE(readtext(rec, fixture("text_v3_file.XLS")));
        // The reader leaves dataIndex at zero, so step 1's stance and swing counts are given
        // before writing.
        rec.dataIndex[1] = {2, 1};
        ASSERT_TRUE(SaveText3(rec, dir / "v3.XLS", shared));
        EXPECT_EQ(dir.read("v3.XLS"), fixtureBytes("text_v3_file.XLS"));
    }
    {
        SCOPED_TRACE("version 2");
        cData& rec = f.record();
        ASSERT_TRUE(readtext(rec, fixture("text_v2.XLS")));
        // The version-2 reader does not take the corrections, but the golden holds them, so they
        // are set before writing.
        rec.lrcorrsaved = 0.125;
        rec.apcorrsaved = -0.25;
        rec.axcorrsaved = 1.5;
        ASSERT_TRUE(SaveText2(rec, dir / "v2.XLS", shared));
        EXPECT_EQ(dir.read("v2.XLS"), fixtureBytes("text_v2.XLS"));
    }
    EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(TextRecordTest, EveryWriterRoundTripsASixStepTrial)
{
    struct Case {
        const char* name;
        bool (*save)(cData&, const std::filesystem::path&, FileShared&);
        Carries carries;
    };
    // Version 4 lacks notes; the version-3 file form also lacks flags, which read back as the
    // defaults; version 2 further lacks level, components and offsets, and stores 0 past each
    // step's own samples.
    const Case cases[] = {
        {"version 4", SaveText4, {.name = true, .notes = false}},
        {"version 3 file", SaveText3, {.name = true, .flags = false, .notes = false}},
        {"version 2", SaveText2,
         {.level = false, .components = false, .offsets = false, .flags = false, .notes = false, .filler = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cData& written = f.record();
        RecordBuilder::fillSixSteps(written);
        const auto target = dir / (std::string(c.name) + ".XLS");
        ASSERT_TRUE(c.save(written, target, shared));
        // Six-step trial: the longest step's stance plus swing reaches 66 rows.
        EXPECT_EQ(written.lastindex, 66) << "the longest step, stance and swing";
        cData& read = f.record();
        ASSERT_TRUE(readtext(read, target));
        files_test::expectCarried(written, read, c.carries, 66);
    }
    // The sensor unit's text stores every value of a step's own samples and
    // "0.0" after them.
    cData& written = f.record();
    RecordBuilder::fillSixSteps(written);
    ASSERT_TRUE(CreateDataString(written, dir.path()).has_value());
    cData& read = f.record();
    ASSERT_TRUE(readtext(read, dir / RecordFiles::kTransferFileName));
    EXPECT_EQ(read.lastindex, 66);
    for (std::size_t s = 1; s <= 6; ++s) {
        // The row after a step's own samples reads 0, except step 6, which reaches row 66; there
        // min keeps the index at 66 and compares the real value.
        const auto own = static_cast<std::size_t>(written.STANCEindex[s] + written.SWINGindex[s]);
        EXPECT_EQ(read.LRstepdata[s][own], written.LRstepdata[s][own]);
        EXPECT_EQ(read.LRstepdata[s][std::min<std::size_t>(own + 1, 66)], s == 6 ? written.LRstepdata[s][66] : 0.0);
    }
    // One trial counted by each of the three file writers; CreateDataString did not raise it.
    EXPECT_EQ(trialID, 3);
}

TEST_F(TextRecordTest, WritersKeepEveryTextFieldOnItsLine)
{
    cData& rec = f.record();
    RecordBuilder::fillSixSteps(rec);
    // A line feed, tab or carriage return in a text field is written as a space, so every later
    // line stays in place, as the full step count read back shows.
    rec.trialname = "two\nlines";
    rec.id = "tab\there";
    rec.KNEEstring = "cr\rin";
    ASSERT_TRUE(SaveText4(rec, dir / "fields.XLS", shared));
    cData& back = f.record();
    ASSERT_TRUE(readtext(back, dir / "fields.XLS"));
    EXPECT_EQ(back.trialname, "two lines");
    EXPECT_EQ(back.id, "tab here");
    EXPECT_EQ(back.KNEEstring, "cr in");
    EXPECT_EQ(back.SUSPENSIONstring, rec.SUSPENSIONstring);
    EXPECT_EQ(back.StanceComplete, 6);
}

TEST_F(TextRecordTest, WriterFailuresAreReportedAndLeaveTheOldFile)
{
    cData& rec = f.record();
    RecordBuilder::fillSixSteps(rec);
    // An earlier file, used below to show that a refused save leaves it untouched.
    const auto target = dir.write("old.XLS", "earlier export");
    // Preset so that a failed save is seen not to recompute the row count.
    rec.lastindex = 7;

    // A folder in the way of the new file's name.
    std::filesystem::create_directory(dir / "folder.XLS");
    EXPECT_FALSE(SaveText4(rec, dir / "folder.XLS", shared));
    EXPECT_THAT(f.host.messages,
                ::testing::ElementsAre(Msg{"alert", 1,
                                           "Error saving data to file. " + (dir / "folder.XLS").string() +
                                               ": a folder of that name is in the way."}));
    EXPECT_EQ(rec.lastindex, 7);

    // A record that its arrays cannot hold writes nothing at all.
    f.host.messages.clear();
    // 301 stance samples exceed the 300 rows, so the save is refused at level 2 before writing
    // anything.
    rec.STANCEindex[3] = 301;
    EXPECT_FALSE(SaveText4(rec, target, shared));
    EXPECT_THAT(f.host.messages, ::testing::ElementsAre(Msg{"alert", 2, "Object out of bounds in save data."}));
    EXPECT_EQ(dir.read("old.XLS"), "earlier export");

    // No file chosen: the trial number still rises, as it does before every export.
    EXPECT_FALSE(SaveText4(rec, {}, shared));
    // One count for each of the three SaveText4 calls, including the ones that failed.
    EXPECT_EQ(trialID, 3);
}

TEST_F(TextRecordTest, TransferTextIsNeverAnEarlierContent)
{
    const auto transfer = dir.write(RecordFiles::kTransferFileName, "\x05 an earlier hand-over");
    cData& rec = f.record();
    RecordBuilder::fillSixSteps(rec);
    rec.StanceComplete = 7;
    // Seven steps, one past the six the arrays hold, refuse the transfer text; so do an empty
    // folder and a folder that does not exist, and none of them replaces or empties the earlier
    // file.
    EXPECT_FALSE(CreateDataString(rec, dir.path()).has_value());
    EXPECT_FALSE(CreateDataString(rec, {}).has_value());
    rec.StanceComplete = 6;
    EXPECT_FALSE(CreateDataString(rec, dir / "no such folder").has_value());
    EXPECT_EQ(dir.read(RecordFiles::kTransferFileName), "\x05 an earlier hand-over");
    EXPECT_TRUE(f.host.messages.empty()) << "the caller reports";
}
