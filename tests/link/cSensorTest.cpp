#include <gtest/gtest.h>

#include "link/cSensor.h"

TEST(SensorRecord, StartsEmpty)
{
    const cSensor s;
    EXPECT_EQ(s.LRMCal1, 0);
    EXPECT_EQ(s.APMCal1, 0);
    EXPECT_EQ(s.AXCal1, 0);
    EXPECT_EQ(s.axcorrection, 0);
    EXPECT_EQ(s.sversion, 0);
    EXPECT_TRUE(s.antForward);
    EXPECT_EQ(s.DVfileptr.size(), 1u);
    EXPECT_EQ(s.DVfilesize.size(), 1u);
}

TEST(SensorMemory, CalibrationTextsLieByModel)
{
    using SensorMemory::CalLayout;
    EXPECT_EQ(SensorMemory::calLayout(2), (CalLayout{20, 30, 40, 50}));
    for (int64_t model : {0, 1, 3, 255})
        EXPECT_EQ(SensorMemory::calLayout(model), (CalLayout{20, 50, 80, 28})) << model;
}

TEST(SensorMemory, ReferenceTemperatureIsFixedPoint)
{
    EXPECT_EQ(SensorMemory::tempFromFixed88(0x19, 0x80), 25.5);
    EXPECT_EQ(SensorMemory::tempFromFixed88(0x25, 0x4C), 37.296875);
    EXPECT_EQ(SensorMemory::tempFromFixed88(0, 0), 0.0);
}

// What a write into the unit's memory is follows the last read of its cell:
// whole and as meant, written; the old value, not written; anything else,
// partly written with what it holds. A read-back lost once but whole later
// is written, and one that said "restored" too soon is partly written.
TEST(SensorMemory, TheLastReadOfACellDecidesWhatTheWriteIs)
{
    using SensorMemory::Left;
    using SensorMemory::WriteOutcome;
    const auto W = WriteOutcome::written, F = WriteOutcome::failed, N = WriteOutcome::notSent;
    const std::string meant = ".0061  ", old = "0.05000";
    struct TextCase {
        SensorMemory::TextWrite w;
        std::optional<std::string> last;
        WriteOutcome outcome;
        Left left;
        std::string held;
    };
    const TextCase texts[] = {
        // Said restored, but the next read finds a late byte gone in.
        {{F, Left::restored, old, old}, "0.06000", F, Left::partlyWritten, "0.06000"},
        // Its read-back lost, whole at the next read.
        {{F, Left::unknown, "", old}, meant, W, Left::unchanged, meant},
        {{F, Left::unknown, "", old}, old, F, Left::unchanged, old},
        {{F, Left::unknown, "", old}, ".006000", F, Left::partlyWritten, ".006000"},
        {{F, Left::restored, old, old}, old, F, Left::restored, old},
        {{W, Left::unchanged, meant, old}, meant, W, Left::unchanged, meant},
        // No later read: the writer's own verdict stands.
        {{F, Left::unknown, "", old}, std::nullopt, F, Left::unknown, ""},
        // Nothing was sent without the old bytes: the cell is as it was.
        {{F, Left::unchanged, "", ""}, "1.00000", F, Left::unchanged, ""},
        {{N, Left::unchanged, "", ""}, old, N, Left::unchanged, ""},
    };
    for (const TextCase& c : texts) {
        const auto s = SensorMemory::settled(c.w, meant, c.last);
        EXPECT_EQ(s.outcome, c.outcome) << c.last.value_or("none");
        EXPECT_EQ(s.left, c.left) << c.last.value_or("none");
        EXPECT_EQ(s.held, c.held) << c.last.value_or("none");
    }

    // A byte: never partly written, but neither old nor new is said so.
    struct ByteCase {
        SensorMemory::ByteWrite w;
        std::optional<int64_t> last;
        WriteOutcome outcome;
        Left left;
    };
    const ByteCase bytes[] = {
        {{0x11, F, Left::unknown, {}}, 5, W, Left::unchanged},
        {{0x11, F, Left::unknown, {}}, 7, F, Left::unchanged},
        {{0x11, F, Left::unchanged, 9}, 9, F, Left::partlyWritten},
        {{0x12, F, Left::restored, 4}, 4, F, Left::restored},
        {{0x11, N, Left::unchanged, {}}, 5, N, Left::unchanged},
        {{0x11, F, Left::unknown, {}}, std::nullopt, F, Left::unknown},
    };
    for (const ByteCase& c : bytes) {
        const auto s = SensorMemory::settled(c.w, c.w.address == 0x12 ? 1 : 5, c.w.address == 0x12 ? 4 : 7, c.last);
        EXPECT_EQ(s.outcome, c.outcome) << c.last.value_or(-1);
        EXPECT_EQ(s.left, c.left) << c.last.value_or(-1);
    }

    // The temperature coefficient 45 over 36: taken unseen, it is in the
    // unit without its reference temperature, which is not "written".
    SensorMemory::TCWrite unseen;
    unseen.coefficient = F;
    unseen.left = Left::unknown;
    const auto taken = SensorMemory::settled(unseen, 45, 36, 45);
    EXPECT_EQ(taken.coefficient, F);
    EXPECT_EQ(taken.left, Left::unconfirmed);
    EXPECT_EQ(taken.held, 45);
    EXPECT_EQ(SensorMemory::settled(unseen, 45, 36, 36).left, Left::unchanged);
    EXPECT_EQ(SensorMemory::settled(unseen, 45, 36, 44).left, Left::partlyWritten);
    EXPECT_EQ(SensorMemory::settled(unseen, 45, 36, std::nullopt).left, Left::unknown);
    SensorMemory::TCWrite confirmed;
    confirmed.coefficient = W;
    EXPECT_EQ(SensorMemory::settled(confirmed, 45, 36, 45).coefficient, W);
}
