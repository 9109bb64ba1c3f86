// A record file is known by what it holds, whatever name it was saved under.
#include <gtest/gtest.h>

#include "RecordFileChecks.h"
#include "files/RecordFiles.h"
#include "support/TempDir.h"

namespace {

using KavrenFiles::RecordKind;

TEST(RecordKind, FirstBytesDecideThenTheName)
{
    TempDir dir;
    struct Case {
        const char* fixture; // copied under `name`; null writes `bytes`
        const char* bytes;
        const char* name;
        RecordKind kind;
    };
    const Case cases[] = {
        {"binary_v5.KVB", nullptr, "walk.XLS", RecordKind::binary},
        {"binary_v2.KVB", nullptr, "walk", RecordKind::binary},
        {"text_v4.XLS", nullptr, "walk.KVB", RecordKind::text},
        {"text_v1.XLS", nullptr, "walk.txt", RecordKind::text},
        {"text_v3_device.XLS", nullptr, "walk.kvb", RecordKind::text},
        // Neither kind by its bytes: the name decides, and a reader says what is wrong.
        {nullptr, "garbage\n", "garbage.KVB", RecordKind::binary},
        {nullptr, "7\nseven\n", "seven.XLS", RecordKind::text},
        {nullptr, "4 apples\n", "notes.txt", RecordKind::none},
        {nullptr, "", "empty.xls", RecordKind::text},
        {nullptr, "3", "three", RecordKind::none}, // a version line with nothing after it
        {"spool_sample.xls", nullptr, "spool", RecordKind::text}, // its first line reads as a version-1 record
    };
    for (const Case& c : cases) {
        const std::string bytes = c.fixture ? files_test::fixtureBytes(c.fixture) : std::string(c.bytes);
        const auto file = dir.write(c.name, bytes);
        EXPECT_EQ(RecordFiles::recordKindOfFile(file), c.kind) << c.name;
    }
    // A file that is not there goes by its name.
    EXPECT_EQ(RecordFiles::recordKindOfFile(dir / "missing.kvb"), RecordKind::binary);
    EXPECT_EQ(RecordFiles::recordKindOfFile(dir / "missing"), RecordKind::none);
}

} // namespace
