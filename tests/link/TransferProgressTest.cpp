// What the transfer progress window shows of a block read and of a bulk write.
#include <gtest/gtest.h>

#include <string>

#include "link/TransferProgress.h"

using namespace TransferProgress;

TEST(TransferProgress, AReadCountsTheBytesWaitingUpToItsLength)
{
    struct Case {
        int64_t waiting, length;
        std::string text;
        int bar;
    };
    const Case cases[] = {
        {0, 5234, "0 / 5234 bytes.", 0},
        {1024, 5234, "1024 / 5234 bytes.", 19},
        {5234, 5234, "5234 / 5234 bytes.", 100},
        {5240, 5234, "5234 / 5234 bytes.", 100}, // the echo and marks count too
        {20, 1, "1 / 1 bytes.", 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readText(c.waiting, c.length), c.text);
        EXPECT_EQ(readBar(c.waiting, c.length), c.bar) << c.text;
    }
}

TEST(TransferProgress, AWriteEstimates510BytesASecond)
{
    struct Case {
        int64_t ticks;
        int64_t stored;
        std::string text;
        int bar;
    };
    const Case cases[] = {
        {0, 0, "0 / 5000 bytes stored.", 0},
        {1, 8, "8 / 5000 bytes stored.", 0},
        {120, 1020, "1020 / 5000 bytes stored.", 20},
        {588, 4998, "4998 / 5000 bytes stored.", 99},
        {589, 5000, "5000 / 5000 bytes stored.", 100}, // whether or not the unit has finished
        {100000, 5000, "5000 / 5000 bytes stored.", 100},
    };
    for (const auto& c : cases) {
        const int64_t stored = writeEstimate(c.ticks, 5000);
        EXPECT_EQ(stored, c.stored) << c.ticks;
        EXPECT_EQ(writeText(stored, 5000), c.text);
        EXPECT_EQ(writeBar(stored, 5000), c.bar) << c.ticks;
    }
}

// A write's count says what has left the port; "stored" is kept for the
// unit's own word that it stored the whole block.
TEST(TransferProgress, AWriteCountsTheBytesSentUntilTheUnitSaysItStoredThem)
{
    struct Case {
        int64_t waiting; // bytes not yet out of the port
        std::string text;
    };
    const Case cases[] = {
        {5000, "0 / 5000 bytes sent."},
        {3980, "1020 / 5000 bytes sent."},
        {0, "5000 / 5000 bytes sent."},
        {7000, "0 / 5000 bytes sent."}, // more waiting than the block: none of it is out
        {-3, "5000 / 5000 bytes sent."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sentText(5000, c.waiting), c.text) << c.waiting;
    EXPECT_EQ(writeText(5000, 5000), "5000 / 5000 bytes stored.");
}
