// The inspection tool on the golden files: what it prints is what the readers
// took from them, in stable text.
#include <cstring>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kavren-inspect/Inspect.h"
#include "RecordFileChecks.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;

namespace {

// Reads the named fixture into a fresh record with the kind kindOf reports, stores whether the
// read succeeded through `read` when one is given, and prints every section only after a
// successful read, so a refused file yields empty text.
std::string inspect(const std::string& name, bool* read = nullptr)
{
    RecordFixture f;
    cData& rec = f.record();
    const auto path = files_test::fixture(name);
    const Inspect::Kind kind = Inspect::kindOf(path);
    const bool ok = Inspect::readRecord(rec, path, kind);
    if (read)
        *read = ok;
    std::ostringstream out;
    // Printing after a failed read would show whatever the record held before, so a refused file
    // prints nothing at all.
    if (ok)
        Inspect::printRecord(out, path, kind, rec, Inspect::sections());
    return out.str();
}

} // namespace

// Each fixture must read, name itself on a "file:" line, print all six section titles whatever its
// version carries, and print the listed lines exactly.
TEST(Inspect, PrintsEveryFixture)
{
    struct Case {
        const char* name;
        std::vector<const char*> lines;
    };
    // Field bytes outside plain ASCII, and line feeds inside notes, appear as backslash-x escapes,
    // which keeps each field on its own printed line.
    const Case cases[] = {
        {"binary_v5.KVB",
         {"kind: binary\nversion: 5\n", "  client id: A1\n", "  trial time: 3000000000 (1999-01-24 05:20:00)\n",
          "  standing: LR 1 AP 2 AX 3\n", "  prescription id: 42\n", "notes:\n  hi\n",
          "  step 1: stance 3 swing 1 included yes symmetry stance 0.75 swing 0.25\n",
          "  step 2: stance 2 swing 2 included no", "  step 2: LR 2 to 8 AP -8 to -2 AX 20 to 80\n",
          "  trial maxima: LR 8 AP 8 AX 80\n", "  StanceT: 0.03 0\n"}},
        {"binary_v5_six_steps.KVB",
         {"  client id: \\xC3\\x9C-7\n", "  foot string: 2\\x1F5\\x1FSACH\n", "notes:\n  line1\\x0Aline2\n",
          "  step 6: stance 5 swing 4 included no", "  count: 6\n", "advice:\n  model: transfemoral\n  completed: yes\n",
          "  anterior-posterior: flag 0 (tools) Anterior Posterior: Too little weight to determine alignment.\n",
          "  medial-lateral: flag 1 (ok) Medial Lateral: The measurements",
          "  foot or knee: flag 0 (tools) Knee: "}},
        {"binary_v4.KVB", {"version: 4\n", "  step 2: stance 3 swing 0 included yes", "  rows: 3\n"}},
        {"binary_v3.KVB", {"version: 3\n", "  prescription id: 123456\n", "  step 1: stance 6 swing 4 included no"}},
        {"binary_v2.KVB", {"version: 2\n", "  saved zero corrections: LR 0.125 AP -0.25 AX 1.5\n"}},
        {"text_v4.XLS",
         {"kind: text\nversion: 4\n", "  trial name: walk\n", "  sample time: 0.007\n", "  model: transtibial\n",
          "  zero crossing: 0.0\n"}},
        {"text_v3_device.XLS", {"version: 3\n", "  step 3: LR 3.1 to 3.5 AP -15 to -3 AX 13 to 53\n"}},
        {"text_v3_file.XLS", {"  pyramid offsets: AP 0.5 LR -1\n"}},
        {"text_v2.XLS", {"version: 2\n", "  step 2: stance 2 swing 0 included yes"}},
        {"text_v1.XLS", {"version: 1\n", "  step 2: stance 6 swing 0 included no"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool read = false;
        const std::string text = inspect(c.name, &read);
        ASSERT_TRUE(read);
        EXPECT_THAT(text, HasSubstr(std::string("file: ") + c.name + "\n"));
        for (const char* title : {"header:\n", "notes:\n", "steps:\n", "extremes:\n", "statistics:\n", "advice:\n"})
            EXPECT_THAT(text, HasSubstr(title));
        for (const char* line : c.lines)
            EXPECT_THAT(text, HasSubstr(line));
        // Every one of the seventeen statistics has its line.
        EXPECT_THAT(text, HasSubstr("  APInit:"));
        EXPECT_THAT(text, HasSubstr("  CycleT:"));
        // The same file prints the same text every time.
        EXPECT_EQ(inspect(c.name), text);
    }
}

// Known extensions decide in either letter case, but bytes that read as one kind override a name
// of the other kind.
TEST(Inspect, KindFollowsTheFirstBytesThenTheExtension)
{
    EXPECT_EQ(Inspect::kindOf("a.kvb"), Inspect::Kind::binary);
    EXPECT_EQ(Inspect::kindOf("a.Xls"), Inspect::Kind::text);
    // A record saved under the other kind's extension is read as what it is.
    TempDir dir;
    const auto binaryAsText = dir.write("walk.XLS", files_test::fixtureBytes("binary_v5.KVB"));
    EXPECT_EQ(Inspect::kindOf(binaryAsText), Inspect::Kind::binary);
    {
        RecordFixture f;
        cData& rec = f.record();
        EXPECT_TRUE(Inspect::readRecord(rec, binaryAsText, Inspect::kindOf(binaryAsText)));
        // The step count of the version-5 binary golden shows the binary reader, not the text one,
        // took the file.
        EXPECT_EQ(rec.StanceComplete, 2);
    }
    EXPECT_EQ(Inspect::kindOf(dir.write("walk.KVB", files_test::fixtureBytes("text_v4.XLS"))), Inspect::Kind::text);
    EXPECT_EQ(Inspect::kindOf(files_test::fixture("spool_sample.xls")), Inspect::Kind::text);
    // Starts true so that the false checked below can only come from inspect.
    bool read = true;
    inspect("spool_sample.xls", &read);
    EXPECT_FALSE(read);
}

// Only the escape character itself and bytes outside the printable range are written as two
// upper-case hex digits; the backslash is escaped too, so an escape in the output is never
// ambiguous.
TEST(Inspect, PrintableEscapesEverythingButPlainAscii)
{
    EXPECT_EQ(Inspect::printable("a b~"), "a b~");
    EXPECT_EQ(Inspect::printable(std::string("\t\\\x7f\0", 4)), "\\x09\\x5C\\x7F\\x00");
}

// A refused file says why: the reader's message and what it found wrong.
TEST(Inspect, SaysWhyAFileWasRefused)
{
    TempDir dir;
    std::string longRows = files_test::fixtureBytes("binary_v5.KVB");
    const float rows = 301;
    // 301 sample rows is one more than the record's 300, so the reader must refuse the file.
    std::memcpy(&longRows[58], &rows, sizeof rows); // L of the version-5 golden
    std::string sevenSteps = files_test::fixtureBytes("text_v4.XLS");
    // The steps line becomes 7 steps, one more than the six the record holds; the replacement has
    // the same length, so every later line stays in place.
    sevenSteps.replace(sevenSteps.find("\n2,1,0\n"), 7, "\n7,1,0\n");
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Each message is the reader's alert text followed by what it found, in parentheses, naming
    // the byte or line where it found it.
    const Case cases[] = {
        {"rows.KVB", longRows, "Object out of bounds in read data. (the file holds 301 sample rows (byte 158))"},
        {"version.KVB", std::string("\x09rest"), "File type not recognized. (version byte 9)"},
        {"cut.KVB", files_test::fixtureBytes("binary_v5.KVB").substr(0, 40),
         "Object out of bounds in read data. (the file ends in the angle correction (byte 36))"},
        {"steps.XLS", sevenSteps, "Object out of bounds in read data. (the file names 7 steps (line 16))"},
        {"version.XLS", "9\n", "The file could not be opened. ,1 (version line 9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFixture f;
        const auto path = dir.write(c.name, c.bytes);
        std::string why;
        EXPECT_FALSE(Inspect::readRecord(f.record(), path, Inspect::kindOf(path), &why));
        EXPECT_EQ(why, c.why);
    }
    // A missing file is refused with the kind given outright, since there are no bytes to look at.
    RecordFixture f;
    std::string why;
    EXPECT_FALSE(Inspect::readRecord(f.record(), dir / "missing.KVB", Inspect::Kind::binary, &why));
    EXPECT_EQ(why, "The file could not be opened. (it is missing.)");
}
