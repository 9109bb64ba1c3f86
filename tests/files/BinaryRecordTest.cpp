// Binary record files: the golden file of every version read field by field,
// damaged files refused, and the writers' round trips and side effects.
#include <cstring>
#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordFileChecks.h"
#include "files/ByteBuffer.h"
#include "files/RecordCodec.h"
#include "files/RecordFiles.h"
#include "support/FrameBuilder.h"
#include "support/RecordBuilder.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"

using files_test::Carries;
using files_test::fixture;
using files_test::fixtureBytes;
using Globals::amputationlevel;
using Globals::amputationside;
using Globals::pyramidorientation;
using Msg = FakeHost::Message;

namespace {

// Expected host messages, compared whole (kind, number and text) with what the fake host collects:
// kOutOfBounds when a count or length reaches past the record's arrays or the end of the file,
// kTypeMismatch when a stored number is not a number or too large to use, kBadType when the first
// byte names no layout the reader knows.
const Msg kOutOfBounds{"alert", 2, "Object out of bounds in read data."};
const Msg kTypeMismatch{"alert", 2, "Data type mismatch in read data."};
const Msg kBadType{"box", kNoMessageLevel, "File type not recognized."};

// Each test gets a fresh RecordFixture holding the records and the fake host, a temporary folder
// that is the only place files are written, and a FileShared through which the writers report
// back.
class BinaryRecordTest : public ::testing::Test {
protected:
    RecordFixture f;
    TempDir dir;
    int64_t trialID = 0;
    // Starts at a folder that is not the temporary one, so a test can tell whether a save replaced
    // it; a successful SaveBinary5 sets it to the target's folder, while a hand-over or a failed
    // save leaves it as it was.
    std::filesystem::path lastDir = "/previous/folder";
    // Declared after trialID and lastDir because members are built in declaration order and this
    // one is built from them; the save tests read those two members afterwards to see what a
    // writer changed through shared.
    FileShared shared{trialID, lastDir};

    // A file in the temporary folder holding `bytes`.
    std::filesystem::path file(const std::string& bytes, const std::string& name = "t.KVB")
    {
        // Loops call this with the default name, so each case rewrites the same file before the
        // reader opens it.
        return dir.write(name, bytes);
    }
};

// Overwrites the 8 bytes at `at` with v in host byte order, so a field of a golden file changes
// while every later offset stays where the layout puts it; `at` plus 8 must not pass the end of
// `bytes`; putSingle does the same with a 4-byte float.
void putDouble(std::string& bytes, std::size_t at, double v) { std::memcpy(&bytes[at], &v, 8); }
void putSingle(std::string& bytes, std::size_t at, float v) { std::memcpy(&bytes[at], &v, 4); }

} // namespace

TEST_F(BinaryRecordTest, Version5GoldenReadsEveryField)
{
    cData& rec = f.record();
    // A clean read of the version-5 golden must leave the host silent; every field below comes
    // from the file.
    ASSERT_TRUE(readBinary(rec, fixture("binary_v5.KVB")));
    EXPECT_TRUE(f.host.messages.empty());

    EXPECT_EQ(rec.dversion, 5);
    EXPECT_EQ(rec.filename, "binary_v5.KVB");
    EXPECT_EQ(rec.id, "A1");
    EXPECT_EQ(rec.trialident, 3e9);
    EXPECT_EQ(rec.amplevel, amputationlevel::transtibial);
    EXPECT_EQ(rec.ampside, amputationside::right);
    EXPECT_EQ(rec.Porientation, pyramidorientation::up);
    EXPECT_EQ(rec.sensorHt, 30.0);
    EXPECT_EQ(rec.bodywt, 70.0);
    EXPECT_EQ(rec.FLAGstring, "i");
    EXPECT_EQ(rec.FOOTstring, "");
    EXPECT_EQ(rec.KNEEstring, "");
    EXPECT_EQ(rec.SUSPENSIONstring, "");
    EXPECT_EQ(rec.gAngleCorrection, 2.5);
    EXPECT_EQ(rec.sampleTime, 0.01);
    EXPECT_EQ(rec.StanceComplete, 2);
    // The file's include string is "2,1,0": a step count of 2, then one flag per step starting at
    // step 1; step 0 gets no field and stays false.
    EXPECT_FALSE(rec.includestep[0]);
    EXPECT_TRUE(rec.includestep[1]);
    EXPECT_FALSE(rec.includestep[2]);
    EXPECT_EQ(rec.lastindex, 4);
    EXPECT_EQ(rec.LRstanding, 1.0);
    EXPECT_EQ(rec.APstanding, 2.0);
    EXPECT_EQ(rec.AXstanding, 3.0);
    EXPECT_EQ(rec.pyrAPOffset, 0.5);
    EXPECT_EQ(rec.pyrLROffset, -0.5);
    for (std::size_t i = 0; i <= 2; ++i) {
        EXPECT_EQ(rec.IPSILATERALsymmetry[i], 0.75);
        EXPECT_EQ(rec.CONTRALATERALsymmetry[i], 0.25);
    }
    EXPECT_EQ(rec.STANCEindex[1], 3);
    EXPECT_EQ(rec.STANCEindex[2], 2);
    EXPECT_EQ(rec.SWINGindex[1], 1);
    EXPECT_EQ(rec.SWINGindex[2], 2);
    // dataIndex pairs each step's stance and swing counts, here {3, 1} and {2, 2}, the same values
    // as STANCEindex and SWINGindex.
    EXPECT_EQ(rec.dataIndex[1], (std::array<int64_t, 2>{3, 1}));
    EXPECT_EQ(rec.dataIndex[2], (std::array<int64_t, 2>{2, 2}));
    for (std::size_t s = 1; s <= 2; ++s) {
        for (std::size_t k = 1; k <= 4; ++k) {
            const double ks = static_cast<double>(k * s);
            EXPECT_EQ(rec.LRstepdata[s][k], ks);
            EXPECT_EQ(rec.APstepdata[s][k], -ks);
            EXPECT_EQ(rec.AXstepdata[s][k], 10 * ks);
        }
        // lastindex is 4, so only rows 1 to 4 of each step come from the file and row 5 keeps its
        // zero.
        EXPECT_EQ(rec.LRstepdata[s][5], 0.0) << "no row 5 in the file";
        // The maxima are magnitudes: AP samples are -k*s, yet APmax is 4*s, the size of the row-4
        // sample; LRmax for step 2 is 4*2 = 8.
        EXPECT_EQ(rec.LRmax[s], 4.0 * static_cast<double>(s));
        EXPECT_EQ(rec.APmax[s], 4.0 * static_cast<double>(s));
        EXPECT_EQ(rec.AXmax[s], 40.0 * static_cast<double>(s));
    }
    // The all-step maxima are those of step 2, the larger: 8, 8 and 80.
    EXPECT_EQ(rec.MAXLRmax, 8.0);
    EXPECT_EQ(rec.MAXAPmax, 8.0);
    EXPECT_EQ(rec.MAXAXmax, 80.0);
    EXPECT_EQ(rec.notes, "hi");
    EXPECT_EQ(rec.prescriptionID, 42);
    // The reader leaves the record's name and file to its callers.
    EXPECT_EQ(rec.trialname, "Untitled");
    EXPECT_TRUE(rec.myFile.empty());
}

TEST_F(BinaryRecordTest, Version5SixStepsReadsTheRowsOfTheLongestStance)
{
    cData& rec = f.record();
    // Preset to a value the file cannot hold, because this golden ends with the notes and carries
    // no prescription id; the check at the end proves the reader leaves it alone.
    rec.prescriptionID = 55;
    ASSERT_TRUE(readBinary(rec, fixture("binary_v5_six_steps.KVB")));
    // The id is compared as raw bytes, so the reader passes multi-byte text through unchanged.
    EXPECT_EQ(rec.id, "\xC3\x9C-7");
    EXPECT_EQ(rec.trialident, 3786912000.0);
    EXPECT_EQ(rec.amplevel, amputationlevel::transfemoral);
    EXPECT_EQ(rec.ampside, amputationside::left);
    EXPECT_EQ(rec.Porientation, pyramidorientation::down);
    EXPECT_EQ(rec.sensorHt, 42.5);
    EXPECT_EQ(rec.bodywt, 90.0);
    EXPECT_EQ(rec.FLAGstring, "x");
    // The component strings keep their 0x1f bytes as they are; the reader does not split them.
    EXPECT_EQ(rec.FOOTstring, "2\x1f" "5\x1fSACH");
    EXPECT_EQ(rec.KNEEstring, "");
    EXPECT_EQ(rec.SUSPENSIONstring, "1\x1fpin\x1f" "2");
    EXPECT_EQ(rec.gAngleCorrection, -3.0);
    EXPECT_EQ(rec.sampleTime, 1.0 / 150.0);
    EXPECT_EQ(rec.StanceComplete, 6);
    EXPECT_EQ(rec.includestep, (cData::PerStep<bool>{false, false, true, true, true, true, false}));
    EXPECT_EQ(rec.LRstanding, -1.5);
    EXPECT_EQ(rec.APstanding, 12.25);
    EXPECT_EQ(rec.AXstanding, 88.0);
    EXPECT_EQ(rec.pyrAPOffset, 0.0);
    EXPECT_EQ(rec.pyrLROffset, 1.25);
    const double fractions[] = {0.62, 0.6, 0.65, 0.55, 0.6, 0.7, 0.5};
    const int64_t stance[] = {0, 5, 6, 4, 5, 6, 5};
    const int64_t swing[] = {0, 3, 2, 3, 3, 2, 4};
    // Step 0 is checked only for the symmetry fractions; counts and samples start at step 1.
    for (std::size_t s = 0; s <= 6; ++s) {
        EXPECT_EQ(rec.IPSILATERALsymmetry[s], fractions[s]);
        EXPECT_EQ(rec.CONTRALATERALsymmetry[s], 1.0 - fractions[s]);
        if (s == 0)
            continue;
        EXPECT_EQ(rec.STANCEindex[s], stance[s]);
        EXPECT_EQ(rec.SWINGindex[s], swing[s]);
        EXPECT_EQ(rec.dataIndex[s], (std::array<int64_t, 2>{stance[s], swing[s]}));
        // L was 0: R is the longest stance, six rows.
        for (std::size_t k = 1; k <= 6; ++k) {
            const double sd = static_cast<double>(s), kd = static_cast<double>(k);
            EXPECT_EQ(rec.LRstepdata[s][k], sd + kd / 10.0);
            EXPECT_EQ(rec.APstepdata[s][k], -(10.0 * sd + kd));
            EXPECT_EQ(rec.AXstepdata[s][k], 50.0 + sd + kd);
        }
        // Row 7 lies past the six rows the file holds and stays zero.
        EXPECT_EQ(rec.AXstepdata[s][7], 0.0);
        // The largest AX sample of step s is row 6: 50 + s + 6, so step 1 gives 57.
        EXPECT_EQ(rec.AXmax[s], 56.0 + static_cast<double>(s));
    }
    // lastindex equals the longest stance: steps 2 and 5 have 6 samples.
    EXPECT_EQ(rec.lastindex, 6);
    // The AP sample of largest size is step 6, row 6: -(10*6 + 6) = -66, kept as the magnitude 66.
    EXPECT_EQ(rec.MAXAPmax, 66.0);
    EXPECT_EQ(rec.notes, "line1\nline2");
    EXPECT_EQ(rec.prescriptionID, 55) << "the file ends with the notes";
}

TEST_F(BinaryRecordTest, Version4GoldenReadsEveryFieldWithDefaultFlags)
{
    cData& rec = f.record();
    // Preset flags the file cannot carry; the expected list below differs from them, showing the
    // reader replaces them rather than keeping them.
    rec.includestep = {true, true, false, false, false, false, true};
    ASSERT_TRUE(readBinary(rec, fixture("binary_v4.KVB")));
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(rec.dversion, 4);
    EXPECT_EQ(rec.id, "B22");
    EXPECT_EQ(rec.trialident, 3.5e9);
    EXPECT_EQ(rec.amplevel, amputationlevel::transfemoral);
    EXPECT_EQ(rec.ampside, amputationside::left);
    EXPECT_EQ(rec.Porientation, pyramidorientation::down);
    EXPECT_EQ(rec.sensorHt, 25.0);
    EXPECT_EQ(rec.bodywt, 65.5);
    EXPECT_EQ(rec.FLAGstring + rec.FOOTstring + rec.KNEEstring + rec.SUSPENSIONstring, "");
    EXPECT_EQ(rec.gAngleCorrection, 0.0);
    EXPECT_EQ(rec.sampleTime, 0.02);
    EXPECT_EQ(rec.StanceComplete, 6);
    // Version 4 stores no include string, yet after the read steps 2 to 5 are true and steps 0, 1
    // and 6 false, for this trial of six steps.
    EXPECT_EQ(rec.includestep, (cData::PerStep<bool>{false, false, true, true, true, true, false}));
    // lastindex 3 again matches the longest stance, of steps 2 and 6.
    EXPECT_EQ(rec.lastindex, 3);
    EXPECT_EQ(rec.LRstanding, 0.25);
    EXPECT_EQ(rec.APstanding, -0.25);
    EXPECT_EQ(rec.AXstanding, 50.0);
    EXPECT_EQ(rec.pyrAPOffset, -1.0);
    EXPECT_EQ(rec.pyrLROffset, 2.0);
    const double fractions[] = {0.7, 0.67, 1.0, 0.33, 0.67, 0.67, 1.0};
    const int64_t stance[] = {0, 2, 3, 1, 2, 2, 3};
    const int64_t swing[] = {0, 1, 0, 2, 1, 1, 0};
    for (std::size_t s = 0; s <= 6; ++s) {
        EXPECT_EQ(rec.IPSILATERALsymmetry[s], fractions[s]);
        EXPECT_EQ(rec.CONTRALATERALsymmetry[s], 1.0 - fractions[s]);
        if (s == 0)
            continue;
        EXPECT_EQ(rec.STANCEindex[s], stance[s]);
        EXPECT_EQ(rec.SWINGindex[s], swing[s]);
        EXPECT_EQ(rec.dataIndex[s], (std::array<int64_t, 2>{stance[s], swing[s]}));
        // Rows 1 to 3 only: the file holds lastindex rows per step.
        for (std::size_t k = 1; k <= 3; ++k) {
            const double sd = static_cast<double>(s), kd = static_cast<double>(k);
            EXPECT_EQ(rec.LRstepdata[s][k], kd + sd / 100.0);
            EXPECT_EQ(rec.APstepdata[s][k], -kd - sd / 100.0);
            EXPECT_EQ(rec.AXstepdata[s][k], 100.0 * sd + kd);
        }
    }
    EXPECT_EQ(rec.notes, "v4");
    EXPECT_EQ(rec.prescriptionID, 7);
}

TEST_F(BinaryRecordTest, Versions2And3GoldensReadTheirOwnFields)
{
    // Both files hold the same trial; they differ only in which fields their layouts carry, so one
    // loop checks both with v3 choosing the expected values.
    for (const char* name : {"binary_v3.KVB", "binary_v2.KVB"}) {
        SCOPED_TRACE(name);
        const bool v3 = std::string(name) == "binary_v3.KVB";
        // Each pass takes a new record, so the presets below are the only values not set by the
        // read.
        cData& rec = f.record();
        // What version 2 does not carry keeps the record's values.
        rec.amplevel = amputationlevel::transfemoral;
        rec.FOOTstring = "X";
        rec.prescriptionID = 77;
        rec.pyrAPOffset = 9.5;
        rec.lrcorrsaved = 99;
        rec.dataIndex[1] = {11, 12};
        ASSERT_TRUE(readBinary(rec, fixture(name)));
        EXPECT_TRUE(f.host.messages.empty());
        // Version 3 carries the prescription id and the FOOT string but not the three saved
        // corrections, which keep 99, 0 and 0; version 2 is the other way round and reads 0.125,
        // -0.25 and 1.5.
        EXPECT_EQ(rec.dversion, v3 ? 3 : 2);
        EXPECT_EQ(rec.id, "C33");
        EXPECT_EQ(rec.trialident, 3.1e9);
        EXPECT_EQ(rec.amplevel, amputationlevel::transfemoral);
        EXPECT_EQ(rec.ampside, amputationside::right);
        EXPECT_EQ(rec.Porientation, pyramidorientation::up);
        EXPECT_EQ(rec.sensorHt, 28.5);
        EXPECT_EQ(rec.bodywt, 81.25);
        EXPECT_EQ(rec.FOOTstring, v3 ? "" : "X");
        EXPECT_EQ(rec.lrcorrsaved, v3 ? 99.0 : 0.125);
        EXPECT_EQ(rec.apcorrsaved, v3 ? 0.0 : -0.25);
        EXPECT_EQ(rec.axcorrsaved, v3 ? 0.0 : 1.5);
        EXPECT_EQ(rec.gAngleCorrection, -1.5);
        EXPECT_EQ(rec.sampleTime, 0.005);
        EXPECT_EQ(rec.StanceComplete, 2);
        // Neither layout carries include flags, and after the read all seven are false.
        EXPECT_EQ(rec.includestep, (cData::PerStep<bool>{}));
        EXPECT_EQ(rec.lastindex, 10);
        EXPECT_EQ(rec.LRstanding, -0.5);
        EXPECT_EQ(rec.APstanding, 4.25);
        EXPECT_EQ(rec.AXstanding, 60.0);
        EXPECT_EQ(rec.pyrAPOffset, 9.5);
        EXPECT_EQ(rec.IPSILATERALsymmetry[0], 0.6);
        EXPECT_EQ(rec.IPSILATERALsymmetry[1], 0.625);
        EXPECT_EQ(rec.CONTRALATERALsymmetry[1], 0.375);
        EXPECT_EQ(rec.IPSILATERALsymmetry[2], 0.575);
        EXPECT_EQ(rec.STANCEindex[1], 6);
        EXPECT_EQ(rec.STANCEindex[2], 5);
        EXPECT_EQ(rec.SWINGindex[1], 4);
        EXPECT_EQ(rec.SWINGindex[2], 5);
        EXPECT_EQ(rec.dataIndex[1], (std::array<int64_t, 2>{11, 12})) << "left to the callers";
        for (std::size_t s = 1; s <= 2; ++s) {
            for (std::size_t k = 1; k <= 10; ++k) {
                const double v = 100.0 * static_cast<double>(s) + static_cast<double>(k);
                EXPECT_EQ(rec.LRstepdata[s][k], v);
                EXPECT_EQ(rec.APstepdata[s][k], -v / 4.0);
                // Ten rows per step, since lastindex is 10; LRmax of step s is its row-10 sample,
                // 100*s + 10.
                EXPECT_EQ(rec.AXstepdata[s][k], 1.5 * static_cast<double>(k * s));
            }
            EXPECT_EQ(rec.LRmax[s], 100.0 * static_cast<double>(s) + 10.0);
        }
        EXPECT_EQ(rec.MAXAXmax, 30.0);
        EXPECT_EQ(rec.notes, "notes");
        EXPECT_EQ(rec.prescriptionID, v3 ? 123456 : 77);
    }
}

TEST_F(BinaryRecordTest, DispatcherRefusesVersionsItDoesNotKnow)
{
    // The first byte of the file is the layout version; 0, 1, 6 and 255 lie outside the four
    // layouts the reader handles.
    for (int version : {0, 1, 6, 255}) {
        SCOPED_TRACE(version);
        cData& rec = f.record();
        std::string bytes = fixtureBytes("binary_v5.KVB");
        bytes[0] = static_cast<char>(version);
        f.host.messages.clear();
        EXPECT_FALSE(readBinary(rec, file(bytes, "odd.KVB")));
        EXPECT_THAT(f.host.messages, ::testing::ElementsAre(kBadType));
        // Even a refused file sets dversion and filename before the reader gives up, but nothing
        // after the version byte is read, so the id stays empty.
        EXPECT_EQ(rec.dversion, version);
        EXPECT_EQ(rec.filename, "odd.KVB");
        EXPECT_EQ(rec.id, "") << "nothing else is read";
    }
    cData& rec = f.record();
    f.host.messages.clear();
    // An empty file has no version byte and gets the same message as an unknown version.
    EXPECT_FALSE(readBinary(rec, file("", "empty.KVB")));
    EXPECT_THAT(f.host.messages, ::testing::ElementsAre(kBadType));
}

TEST_F(BinaryRecordTest, MissingFilesAreNotOpened)
{
    cData& rec = f.record();
    // An empty path is taken as no file chosen: false with no message, unlike a missing file or a
    // folder, which each produce one open-failure alert.
    EXPECT_FALSE(readBinary(rec, {}));
    EXPECT_TRUE(f.host.messages.empty()) << "no file chosen: nothing to say";
    EXPECT_FALSE(readBinary(rec, dir / "missing.KVB"));
    EXPECT_FALSE(readBinary(rec, dir.path()));
    EXPECT_THAT(f.host.messages, ::testing::ElementsAre(Msg{"alert", 1, "The file could not be opened."},
                                                        Msg{"alert", 1, "The file could not be opened."}));
}

// The include string at byte 52 of the version-5 golden ("2,1,0") replaced by
// another of the same length keeps the rest of the file in place.
TEST_F(BinaryRecordTest, IncludeFlagsAreTrueOnlyForFieldsThatTruncateToOne)
{
    // One row per include string: whether the read succeeds, and the flags expected for steps 0 to
    // 2 when every flag starts false.
    struct Case {
        const char* include;
        bool ok;
        std::array<bool, 3> flags; // steps 0 to 2, from all false
    };
    // Each field is truncated to a whole number and only 1 sets a flag: "2,2,1" gives step 1 false
    // and step 2 true, "2,1.7" reads 1.7 as 1, "2,.51" reads 0, and a count of 2.9 acts as 2.
    // Counts of 7 or -1 are refused.
    const Case cases[] = {
        {"2,1,0", true, {false, true, false}},  {"2,0,1", true, {false, false, true}},
        {"2,2,1", true, {false, false, true}},  {"2,x,1", true, {false, false, true}},
        {"2,,11", true, {false, false, false}}, {"2.9,1", true, {false, true, false}},
        {"2,1.7", true, {false, true, false}},  {"2,.51", true, {false, false, false}},
        {"7,1,1", false, {false, false, false}}, {"-1,11", false, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include);
        std::string bytes = fixtureBytes("binary_v5.KVB");
        // Guards the layout the table depends on: the length byte 5 at offset 52, then the five
        // characters.
        ASSERT_EQ(bytes.substr(52, 6), std::string("\x05" "2,1,0"));
        // The new string has the same length, so the length byte and every later offset remain
        // valid.
        bytes.replace(53, 5, c.include);
        cData& rec = f.record();
        f.host.messages.clear();
        EXPECT_EQ(readBinary(rec, file(bytes)), c.ok);
        for (std::size_t s = 0; s <= 2; ++s)
            EXPECT_EQ(rec.includestep[s], c.flags[s]) << "step " << s;
        if (c.ok)
            EXPECT_EQ(rec.StanceComplete, 2);
        else
            EXPECT_THAT(f.host.messages, ::testing::ElementsAre(kOutOfBounds));
    }
}

TEST_F(BinaryRecordTest, PrescriptionIdNeedsEightBytesAfterTheNotes)
{
    const std::string golden = fixtureBytes("binary_v5.KVB");
    // The golden without its last 8 bytes, the prescription id; the rest ends with the notes.
    const std::string upToNotes = golden.substr(0, golden.size() - 8);
    struct Case {
        std::string tail;
        int64_t id;
    };
    // No tail and a tail of 7 bytes are both too short for an id, so the preset 5 remains; 8 bytes
    // read 42, and bytes after those 8 are ignored.
    const Case cases[] = {
        {"", 5}, {std::string(7, '\x01'), 5}, {golden.substr(golden.size() - 8), 42},
        {golden.substr(golden.size() - 8) + "more", 42},
    };
    for (const Case& c : cases) {
        cData& rec = f.record();
        rec.prescriptionID = 5;
        EXPECT_TRUE(readBinary(rec, file(upToNotes + c.tail)));
        EXPECT_EQ(rec.prescriptionID, c.id) << c.tail.size() << " bytes after the notes";
    }
}

// The prescription id is kept as a double: a value that is no number, or
// larger than a double keeps exactly (where it could stand for a
// neighbouring client's number), is read as no number, and the trial itself
// opens, with no message. A value within reach is truncated as before.
TEST_F(BinaryRecordTest, APrescriptionIdTheRecordCannotKeepReadsAsNone)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double stored;
        int64_t id;
    };
    // 9007199254740991 is 2^53 - 1, the largest value below which a double holds every integer;
    // from 2^53 upward, including both signs of 2^63 and the non-finite values, the id reads as 0,
    // while 12.9 truncates to 12.
    const Case cases[] = {
        {42.0, 42},
        {12.9, 12},
        {-3.0, -3},
        {9007199254740991.0, 9007199254740991},
        {-9007199254740991.0, -9007199254740991},
        {9007199254740992.0, 0},
        {9223372036854775808.0, 0},
        {-9223372036854775808.0, 0},
        {1e300, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, 0},
        {-inf, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string bytes = fixtureBytes("binary_v5.KVB");
        // The last 8 bytes of the version-5 golden are the prescription id, so only that field
        // changes.
        putDouble(bytes, bytes.size() - 8, c.stored);
        cData& rec = f.record();
        rec.prescriptionID = 5;
        f.host.messages.clear();
        EXPECT_TRUE(readBinary(rec, file(bytes)));
        EXPECT_TRUE(f.host.messages.empty());
        EXPECT_EQ(rec.prescriptionID, c.id);
        // The step count still reads 2: a bad id never stops the rest of the trial.
        EXPECT_EQ(rec.StanceComplete, 2);
    }
}

// One-byte and one-field corruptions of valid files: each is refused with the
// system's message, never read past the file or written past the record.
TEST_F(BinaryRecordTest, CorruptedFilesAreRefused)
{
    constexpr float nanSingle = std::numeric_limits<float>::quiet_NaN();
    constexpr double nanDouble = std::numeric_limits<double>::quiet_NaN();
    // Each case names a golden, changes it in place, and gives the one message the refusal must
    // produce.
    struct Case {
        const char* what;
        const char* golden;
        void (*corrupt)(std::string&);
        Msg message;
    };
    // Offsets from the layouts: in binary_v5.KVB L lies at 58, the stance
    // counts at 126 and 134, the swing counts at 142 and 150, the first sample
    // at 158; in binary_v4.KVB and binary_v3.KVB the step count at 52 and
    // (version 3) L at 53; in binary_v2.KVB the step count at 71.
    const Case cases[] = {
        {"L is not a number", "binary_v5.KVB", [](std::string& b) { putSingle(b, 58, nanSingle); }, kTypeMismatch},
        {"L beyond any count", "binary_v5.KVB", [](std::string& b) { putSingle(b, 58, 1e30f); }, kTypeMismatch},
        {"L of 301 rows", "binary_v5.KVB", [](std::string& b) { putSingle(b, 58, 301.0f); }, kOutOfBounds},
        {"a stance count of 301", "binary_v5.KVB", [](std::string& b) { putDouble(b, 126, 301); }, kOutOfBounds},
        {"a negative stance count", "binary_v5.KVB", [](std::string& b) { putDouble(b, 134, -1); }, kOutOfBounds},
        {"a negative swing count", "binary_v5.KVB", [](std::string& b) { putDouble(b, 142, -1); }, kOutOfBounds},
        {"a swing count that is not a number", "binary_v5.KVB", [](std::string& b) { putDouble(b, 150, nanDouble); },
         kTypeMismatch},
        {"a huge swing count", "binary_v5.KVB", [](std::string& b) { putDouble(b, 150, 1e300); }, kTypeMismatch},
        {"a sample that is not a number", "binary_v5.KVB", [](std::string& b) { putDouble(b, 158, nanDouble); },
         kTypeMismatch},
        {"notes without their end", "binary_v5.KVB", [](std::string& b) { b.resize(b.size() - 9); }, kOutOfBounds},
        {"seven steps", "binary_v4.KVB", [](std::string& b) { b[52] = 7; }, kOutOfBounds},
        {"255 steps", "binary_v4.KVB", [](std::string& b) { b[52] = static_cast<char>(255); }, kOutOfBounds},
        {"an id longer than the file", "binary_v3.KVB",
         [](std::string& b) {
             // The file is cut to 40 bytes and the id's length byte at offset 1 claims 255, so the
             // id would run past the end.
             b.resize(40);
             b[1] = static_cast<char>(255);
         },
         kOutOfBounds},
        {"seven steps", "binary_v3.KVB", [](std::string& b) { b[52] = 7; }, kOutOfBounds},
        {"L of 301 rows", "binary_v3.KVB", [](std::string& b) { putSingle(b, 53, 301.0f); }, kOutOfBounds},
        {"L is infinite", "binary_v3.KVB",
         [](std::string& b) { putSingle(b, 53, std::numeric_limits<float>::infinity()); }, kTypeMismatch},
        {"more rows than the file holds", "binary_v3.KVB", [](std::string& b) { putSingle(b, 53, 11.0f); },
         kOutOfBounds},
        {"seven steps", "binary_v2.KVB", [](std::string& b) { b[71] = 7; }, kOutOfBounds},
        {"cut in the rows", "binary_v2.KVB", [](std::string& b) { b.resize(300); }, kOutOfBounds},
    };
    // Every case starts from an unchanged golden read again from the fixtures, so the corruptions
    // never pile up.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.golden) + ": " + c.what);
        std::string bytes = fixtureBytes(c.golden);
        c.corrupt(bytes);
        cData& rec = f.record();
        f.host.messages.clear();
        EXPECT_FALSE(readBinary(rec, file(bytes)));
        EXPECT_THAT(f.host.messages, ::testing::ElementsAre(c.message));
        // Even a refused read leaves the step count within 0 to 6, so no later code that indexes
        // the per-step arrays by it goes past them.
        EXPECT_GE(rec.StanceComplete, 0);
        EXPECT_LE(rec.StanceComplete, 6);
    }
}

TEST_F(BinaryRecordTest, EveryTruncationIsRefusedOrReadsWholeNotes)
{
    for (const char* name :
         {"binary_v5.KVB", "binary_v5_six_steps.KVB", "binary_v4.KVB", "binary_v3.KVB", "binary_v2.KVB"}) {
        const std::string golden = fixtureBytes(name);
        // The notes end where the prescription id (if any) begins.
        const std::size_t notesEnd = golden.rfind('\0', std::string(name) == "binary_v2.KVB" ||
                                                               std::string(name) == "binary_v5_six_steps.KVB"
                                                           ? std::string::npos
                                                           : golden.size() - 9) + 1;
        // Every length from 1 byte to one byte short of the whole file: cuts before the end of the
        // notes must fail, and later cuts, which lose only part of the prescription id, must
        // succeed.
        for (std::size_t n = 1; n < golden.size(); ++n) {
            cData& rec = f.record();
            f.host.messages.clear();
            // Decodes from memory without a file, so thousands of cuts need no disk writes.
            const bool read = RecordCodec::decodeBinary(rec, std::string_view(golden).substr(0, n)).ok();
            EXPECT_EQ(read, n >= notesEnd) << name << " cut to " << n << " bytes";
            // f.record() is called once per cut; the clear drops that record before the next cut.
            f.records.clear();
        }
    }
}

TEST_F(BinaryRecordTest, Version5WriterReproducesTheGoldenFile)
{
    cData& rec = f.record();
    ASSERT_TRUE(readBinary(rec, fixture("binary_v5.KVB")));
    // Cleared so the writer must work out the row count itself; after the save it is 4, the
    // longest step counting stance and swing: step 1 has 3 + 1 and step 2 has 2 + 2.
    rec.lastindex = 0;
    const auto target = dir / "again.KVB";
    ASSERT_TRUE(SaveBinary5(rec, target, shared));
    // The output must match the golden byte for byte, not just read back the same.
    EXPECT_EQ(dir.read("again.KVB"), fixtureBytes("binary_v5.KVB"));
    EXPECT_EQ(rec.lastindex, 4);
}

TEST_F(BinaryRecordTest, EveryWriterRoundTripsASixStepTrial)
{
    struct Case {
        const char* name;
        bool (*save)(cData&, const std::filesystem::path&, FileShared&);
        int version;
        Carries carries;
    };
    // Carries lists which groups of fields a version keeps; version 2 alone keeps the saved
    // corrections, and its writer takes no FileShared, hence the lambda.
    const Case cases[] = {
        {"version 5", SaveBinary5, 5, {}},
        {"version 4", SaveBinary4, 4, {.flags = false}},
        {"version 3", SaveBinary3, 3, {.offsets = false, .flags = false}},
        {"version 2",
         [](cData& r, const std::filesystem::path& p, FileShared&) { return SaveBinary2(r, p); }, 2,
         {.level = false, .components = false, .offsets = false, .flags = false, .notes = false,
          .corrections = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cData& written = f.record();
        // Saved corrections are set explicitly, so the version-2 row can check that they come
        // back.
        RecordBuilder::fillSixSteps(written);
        written.lrcorrsaved = 0.25;
        written.apcorrsaved = -0.5;
        written.axcorrsaved = 1.75;
        const auto target = dir / (std::string(c.name) + ".KVB");
        ASSERT_TRUE(c.save(written, target, shared));
        cData& read = f.record();
        ASSERT_TRUE(readBinary(read, target));
        EXPECT_EQ(read.dversion, c.version);
        // Every sample of every step, swing included, is in the file.
        files_test::expectCarried(written, read, c.carries, 66);
        EXPECT_TRUE(f.host.messages.empty());
    }
}

// A live record hands over its first trial with lastindex 0: the rows reach
// the longest step, stance and swing, so no swing sample is lost.
TEST_F(BinaryRecordTest, HandOverKeepsTheSwingAfterTheLongestStance)
{
    cData& live = f.record();
    live.StanceComplete = 6;
    // The longest step is step 2: 65 stance samples plus 40 swing gives 105 rows, the lastindex
    // the hand-over stores back on the live record.
    const int64_t stance[] = {0, 62, 65, 60, 64, 61, 63};
    for (std::size_t s = 1; s <= 6; ++s) {
        live.STANCEindex[s] = stance[s];
        live.SWINGindex[s] = 40;
        for (std::size_t k = 1; k <= 110; ++k)
            live.AXstepdata[s][k] = static_cast<double>(s * 1000 + k);
    }
    const auto transfer = dir / RecordFiles::kTransferFileName;
    // The hand-over also gives the record a fixed trial name and sets myFile to the transfer file.
    ASSERT_TRUE(SaveBinary5HandOver(live, transfer));
    EXPECT_EQ(live.lastindex, 105);
    EXPECT_EQ(live.trialname, "kavrenxfer");
    EXPECT_EQ(live.myFile, transfer);

    cData& window = f.record();
    ASSERT_TRUE(readBinary(window, transfer));
    EXPECT_EQ(window.lastindex, 105);
    // Row 100 of step 1 lies past its own 62 + 40 = 102 only by being within the 105 rows, and the
    // live record's sample comes back unchanged.
    EXPECT_EQ(window.AXstepdata[1][100], 1100.0);
    EXPECT_EQ(window.AXstepdata[2][105], 2105.0);
    // Row 106 lies past the 105 rows written and reads as zero.
    EXPECT_EQ(window.AXstepdata[2][106], 0.0);
    EXPECT_EQ(window.dataIndex[1], (std::array<int64_t, 2>{62, 40}));
}

TEST_F(BinaryRecordTest, SavingSetsNameFileAndFolderOnlyAfterSuccess)
{
    cData& rec = f.record();
    RecordBuilder::fillSixSteps(rec);
    const auto target = dir / "walk.test.KVB";
    ASSERT_TRUE(SaveBinary5(rec, target, shared));
    // The trial name is the file name up to its first dot: "walk.test.KVB" gives "walk".
    EXPECT_EQ(rec.trialname, "walk");
    EXPECT_EQ(rec.myFile, target);
    EXPECT_EQ(lastDir, dir.path());
    // trialID is shared with other savers; the binary writers must not touch it.
    EXPECT_EQ(trialID, 0) << "binary saves leave the trial number alone";

    // The hand-over leaves the last folder where the user left it.
    lastDir = "/kept";
    // The hand-over sets the record's name and file but not the folder the user last chose.
    ASSERT_TRUE(SaveBinary5HandOver(rec, dir / RecordFiles::kTransferFileName));
    EXPECT_EQ(lastDir, "/kept");

    // A failure changes nothing, and the file already there stays whole.
    cData& other = f.record();
    other.trialname = "before";
    other.lastindex = 3;
    const std::string earlier = dir.read("walk.test.KVB");
    // A folder below a regular file can never be written, not even by root.
    const auto plain = dir.write("plain", "not a folder");
    // Creating the path needs "plain" to be a folder, which it is not, so the save fails before
    // anything is written.
    EXPECT_FALSE(SaveBinary5(other, plain / "x.KVB", shared));
    EXPECT_EQ(other.trialname, "before");
    EXPECT_TRUE(other.myFile.empty());
    EXPECT_EQ(other.lastindex, 3);
    EXPECT_EQ(lastDir, "/kept");
    // The regular file in the way is not altered by the failed attempt.
    EXPECT_EQ(dir.read("plain"), "not a folder");
    // A folder where the file should be cannot be replaced by a file.
    std::filesystem::create_directory(dir / "folder.KVB");
    EXPECT_FALSE(SaveBinary5(other, dir / "folder.KVB", shared));
    EXPECT_EQ(other.trialname, "before");
    EXPECT_EQ(other.lastindex, 3);
    EXPECT_EQ(lastDir, "/kept");
    // The earlier save's file next to the failed target still has its bytes.
    EXPECT_EQ(dir.read("walk.test.KVB"), earlier);
    EXPECT_TRUE(f.host.messages.empty()) << "the callers report a failed save";
}

TEST_F(BinaryRecordTest, WritersRefuseRecordsTheirArraysCannotHold)
{
    // Each entry spoils one value of a valid six-step trial so it no longer fits the record's
    // arrays: more than 6 steps, fewer than none, over 300 stance samples, or a negative swing.
    const std::pair<const char*, void (*)(cData&)> cases[] = {
        {"seven steps", [](cData& r) { r.StanceComplete = 7; }},
        {"negative steps", [](cData& r) { r.StanceComplete = -1; }},
        {"a stance count of 301", [](cData& r) { r.STANCEindex[2] = 301; }},
        {"a negative swing count", [](cData& r) { r.SWINGindex[2] = -1; }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        cData& rec = f.record();
        RecordBuilder::fillSixSteps(rec);
        spoil(rec);
        EXPECT_FALSE(SaveBinary5(rec, dir / "bad.KVB", shared));
        // A refused record leaves no file at all, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(dir / "bad.KVB"));
    }
}

// A step's stance and swing may claim more than the 300 samples it holds (the
// live record keeps a swing count from an earlier trial); every writer stores
// the step as far as it reaches, and never more than 300 rows.
TEST_F(BinaryRecordTest, WritersStoreAStepAsFarAsItReaches)
{
    struct Case {
        const char* name;
        bool (*save)(cData&, const std::filesystem::path&, FileShared&);
    };
    const Case cases[] = {
        {"version 5", SaveBinary5},
        {"version 4", SaveBinary4},
        {"version 3", SaveBinary3},
        {"version 2", [](cData& r, const std::filesystem::path& p, FileShared&) { return SaveBinary2(r, p); }},
    };
    for (const Case& c : cases) {
        // Both a cleared row count and one above 300 must end as 300 rows in the file.
        for (const int64_t lastindex : {int64_t{0}, int64_t{301}}) {
            SCOPED_TRACE(std::string(c.name) + ", lastindex " + std::to_string(lastindex));
            cData& written = f.record();
            RecordBuilder::fillSixSteps(written); // step 2: 30 stance samples
            // Step 2 now claims 30 + 290 = 320 samples, 20 more than a step holds.
            written.SWINGindex[2] = 290;
            written.dataIndex[2] = {30, 290};
            written.lastindex = lastindex;
            const auto target = dir / "long swing.KVB";
            ASSERT_TRUE(c.save(written, target, shared));
            cData& read = f.record();
            ASSERT_TRUE(readBinary(read, target));
            // The step that reaches furthest fills all 300 rows of the step arrays.
            EXPECT_EQ(read.lastindex, 300);
            EXPECT_EQ(read.STANCEindex[2], 30);
            // 300 rows less the 30 stance samples leaves 270 of the 290 swing samples.
            EXPECT_EQ(read.SWINGindex[2], 270) << "the swing as far as the step reaches";
            for (std::size_t s = 1; s <= 6; ++s)
                for (std::size_t k = 1; k <= 300; ++k)
                    ASSERT_EQ(read.AXstepdata[s][k], written.AXstepdata[s][k]) << "step " << s << " row " << k;
            EXPECT_TRUE(f.host.messages.empty());
        }
    }
}

// Readers take a swing count that reaches past its step as far as the step
// reaches, and refuse only counts that cannot describe a step.
TEST_F(BinaryRecordTest, ReadersTakeASwingAsFarAsItsStepReaches)
{
    // binary_v5.KVB: step 1 has 3 stance samples; its swing count lies at 142.
    for (const double swing : {297.0, 298.0, 1e6}) {
        // Step 1 has 3 stance samples, so its swing can reach 300 - 3 = 297; 298 and 1e6 are
        // clipped to that, while the corruption table refuses 1e300 outright.
        SCOPED_TRACE(swing);
        std::string bytes = fixtureBytes("binary_v5.KVB");
        putDouble(bytes, 142, swing);
        cData& rec = f.record();
        ASSERT_TRUE(readBinary(rec, file(bytes)));
        EXPECT_EQ(rec.SWINGindex[1], 297);
        EXPECT_EQ(rec.dataIndex[1], (std::array<int64_t, 2>{3, 297}));
    }

    // The original system's hand-over of a trial whose last step kept the
    // swing of an earlier trial: L = 0, 80 rows, step 4 claims 80 + 230.
    cData& rec = f.record();
    // Four steps of 80 stance samples; step 4 claims 80 + 230 = 310, more than the 300 a step
    // holds.
    ASSERT_TRUE(readBinary(rec, fixture("binary_v5_earlier_swing.KVB")));
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(rec.StanceComplete, 4);
    EXPECT_EQ(rec.includestep, (cData::PerStep<bool>{false, false, true, true, false, false, false}));
    // The file holds only 80 rows per step, so lastindex is 80 even though step 4's swing claims
    // more.
    EXPECT_EQ(rec.lastindex, 80) << "the rows of the longest stance";
    for (std::size_t s = 1; s <= 4; ++s) {
        EXPECT_EQ(rec.STANCEindex[s], 80);
        // Step 4's swing is clipped to 300 - 80 = 220; steps 1 to 3 keep their 40.
        EXPECT_EQ(rec.SWINGindex[s], s == 4 ? 220 : 40) << "step " << s;
        EXPECT_EQ(rec.dataIndex[s][1], rec.SWINGindex[s]) << "step " << s;
        const double sd = static_cast<double>(s);
        for (std::size_t k = 1; k <= 80; ++k) {
            const double kd = static_cast<double>(k);
            ASSERT_EQ(rec.LRstepdata[s][k], sd + kd / 8.0) << "step " << s << " row " << k;
            ASSERT_EQ(rec.APstepdata[s][k], -(10.0 * sd + kd)) << "step " << s << " row " << k;
            ASSERT_EQ(rec.AXstepdata[s][k], 50.0 + sd + kd) << "step " << s << " row " << k;
        }
        EXPECT_EQ(rec.AXstepdata[s][81], 0.0) << "swing samples past row 80 are not in the file";
    }
    EXPECT_EQ(rec.IPSILATERALsymmetry[4], 0.25);

    // Saved again, the step is stored as far as it reaches: 300 rows.
    ASSERT_TRUE(SaveBinary5(rec, dir / "again.KVB", shared));
    cData& again = f.record();
    ASSERT_TRUE(readBinary(again, dir / "again.KVB"));
    EXPECT_EQ(again.lastindex, 300);
    EXPECT_EQ(again.SWINGindex[4], 220);
}

TEST_F(BinaryRecordTest, LongStringsAreCutWithoutSplittingACharacterAndNotesLoseZeroBytes)
{
    cData& rec = f.record();
    RecordBuilder::fillSixSteps(rec);
    // 254 single-byte characters, then a two-byte character whose second byte would be the 256th
    // byte, one past the 255 a counted string holds.
    std::string id(kMaxCountedBytes - 1, 'a');
    id += "\xC3\x9C"; // a two-byte character across the last byte a counted string holds
    rec.id = id;
    rec.KNEEstring = std::string(300, 'k');
    rec.notes = std::string("before") + '\0' + "after";
    ASSERT_TRUE(SaveBinary5(rec, dir / "long.KVB", shared));
    cData& back = f.record();
    ASSERT_TRUE(readBinary(back, dir / "long.KVB"));
    // The whole two-byte character is dropped rather than cut in half, leaving 254 bytes.
    EXPECT_EQ(back.id, std::string(kMaxCountedBytes - 1, 'a'));
    // Plain single-byte text is cut at exactly 255 bytes.
    EXPECT_EQ(back.KNEEstring, std::string(kMaxCountedBytes, 'k'));
    EXPECT_EQ(kMaxCountedBytes, 255u);
    // The notes end at a zero byte in the file, so a zero inside them is dropped and the two sides
    // join.
    EXPECT_EQ(back.notes, "beforeafter");
    EXPECT_EQ(back.prescriptionID, rec.prescriptionID);
}

// The live record keeps the swing count of a step from an earlier trial until
// the new trial stores a swing there: a trial recorded after a long pause and
// processed while the client stands has a last step whose stance is new and
// whose swing is old, together more than a step holds. The recording must
// still reach its trial window.
TEST_F(BinaryRecordTest, HandOverKeepsATrialWhoseLastStepHoldsAnEarlierSwing)
{
    f.sensor.AXCal1 = 1;        // see loadedFrame()
    f.master.sampleTime = 0.01; // 60 samples are 0.6 s, within the default stance limits
    f.master.streaming = true;
    cData& live = f.record();
    const std::string loaded = loadedFrame(), unloaded = unloadedFrame();
    // Ten samples per frame: 6 loaded frames give the 60 stance samples asserted below, and 4
    // unloaded frames a swing of 40.
    auto frames = [&](const std::string& frame, int count) { streamFrames(live, frame, count); };

    // Five steps of 60 stance samples, then the client sits for 4 s: the swing
    // after the fifth stance fills step 4 until it is cut off.
    for (int step = 0; step < 5; ++step) {
        frames(loaded, 6);
        frames(unloaded, 4);
    }
    // The long unloaded stretch lets step 4's swing grow to 230, so step 4 claims 60 + 230 = 290
    // samples in all.
    frames(unloaded, 36);
    ASSERT_EQ(live.STANCEindex[4], 60);
    ASSERT_EQ(live.SWINGindex[4], 230);

    // Record: four steps of 80 stance samples, then the client stands.
    live.init();
    for (int step = 0; step < 4; ++step) {
        frames(loaded, 8);
        frames(unloaded, 4);
    }
    // Thirty loaded frames with no swing after them end the recording with the client standing, so
    // step 4 gets a new stance and no new swing.
    frames(loaded, 30);
    ASSERT_EQ(live.StanceComplete, 4);
    ASSERT_EQ(live.STANCEindex[4], 80);
    // Step 4 now claims 80 + 230 = 310 samples, 10 more than a step holds.
    ASSERT_EQ(live.SWINGindex[4], 230) << "the swing of the earlier trial";

    // Process.
    live.initincludelist();
    live.logsymmetry();
    const auto transfer = dir / RecordFiles::kTransferFileName;
    ASSERT_TRUE(SaveBinary5HandOver(live, transfer));
    // The row count is capped at the 300 rows a step holds, not 310.
    EXPECT_EQ(live.lastindex, 300) << "no more rows than a step holds";
    cData& window = f.record();
    ASSERT_TRUE(readBinary(window, transfer));
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(window.StanceComplete, 4);
    for (std::size_t s = 1; s <= 4; ++s) {
        EXPECT_EQ(window.STANCEindex[s], 80) << "step " << s;
        for (std::size_t k = 1; k <= 80; ++k)
            ASSERT_EQ(window.AXstepdata[s][k], live.AXstepdata[s][k]) << "step " << s << " sample " << k;
    }
    EXPECT_EQ(window.SWINGindex[3], 40);
    // 300 rows less the 80 stance samples leaves 220 of the 230 swing samples.
    EXPECT_EQ(window.SWINGindex[4], 220) << "the swing as far as the step holds it";
    EXPECT_EQ(window.dataIndex[4], (std::array<int64_t, 2>{80, 220}));
    // The last row of step 4 is written, so the trial reaches the window up to the capped limit.
    EXPECT_EQ(window.AXstepdata[4][300], live.AXstepdata[4][300]);
}
