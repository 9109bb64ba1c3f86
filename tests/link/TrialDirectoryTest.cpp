// The directory of stored trials as bytes: where entries lie, what they
// say, where a new trial goes and whether it fits, and the names and tags
// the list of stored trials shows.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "link/TrialDirectory.h"

using namespace std::string_literals;
using namespace TrialDirectory;

// Slot n's entry starts at 80 + 5n and its length field three bytes later: slot 36 is at 80 + 180
// = 260, with its length at 263.
TEST(TrialDirectory, EntriesLieFiveBytesApartFromAddress80)
{
    struct Case {
        int64_t slot, start, length;
    };
    const Case cases[] = {{0, 80, 83}, {1, 85, 88}, {36, 260, 263}, {183, 995, 998}};
    for (const auto& c : cases) {
        EXPECT_EQ(ADDRslot(c.slot), c.start) << c.slot;
        EXPECT_EQ(BLOCKslot(c.slot), c.start) << c.slot;
        EXPECT_EQ(LENGTHslot(c.slot), c.length) << c.slot;
    }
    // The last slot's entry ends just below the first stored text.
    EXPECT_EQ(BLOCKslot(kMaxTrials - 1) + kEntryBytes, kFirstTrial);
}

TEST(TrialDirectory, AnEntryIsAStartAndALengthHighBytesFirst)
{
    struct Case {
        Entry entry;
        std::string bytes;
    };
    // A start takes three bytes, high byte first, and a length takes two: 1000 is 00 03 E8 and
    // 5000 is 13 88. Decoding needs all five bytes.
    const Case cases[] = {
        {{1000, 5000}, "\x00\x03\xE8\x13\x88"s},
        {{65536, 1}, "\x01\x00\x00\x00\x01"s},
        {{0x1FFFF, 65535}, "\x01\xFF\xFF\xFF\xFF"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addressBytes(c.entry.start) + lengthBytes(c.entry.length), c.bytes);
        EXPECT_EQ(decodeEntry(c.bytes), c.entry);
    }
    EXPECT_EQ(decodeEntry("\x00\x03\xE8\x13"s), std::nullopt) << "a short read is no entry";
}

TEST(TrialDirectory, ANewTrialFollowsTheLastOneAfterAGapOf255Bytes)
{
    // A new start is the last start plus its length plus 255: 1000 + 5000 + 255 = 6255. A count
    // byte of 255 means no trials.
    EXPECT_EQ(nextStart({1000, 5000}), 6255);
    EXPECT_EQ(nextStart({1000, 500}), 1755);
    EXPECT_EQ(trialCount(255), 0) << "erased memory is an empty directory";
    EXPECT_EQ(trialCount(0), 0);
    EXPECT_EQ(trialCount(3), 3);
}

TEST(TrialDirectory, ATrialFitsWhereTheDirectoryAndMemoryHaveRoom)
{
    struct Case {
        const char* name;
        int64_t slot, start, length;
        Fit fit;
    };
    // The bounds shown are slots up to 183, lengths 1 to 65535, starts from 1000, and a start plus
    // length up to 131071: 100000 + 31071 fits, one more byte does not.
    const Case cases[] = {
        {"first", 0, 1000, 5000, Fit::fits},
        {"endsOnTheLastAddress", 5, 100000, 31071, Fit::fits},
        {"oneByteTooMany", 5, 100000, 31072, Fit::memoryFull},
        {"startsPastMemory", 5, 131072, 1, Fit::memoryFull},
        {"startsAmongTheEntries", 5, 999, 10, Fit::memoryFull},
        {"lastSlot", 183, 1000, 10, Fit::fits},
        {"noSlotLeft", 184, 1000, 10, Fit::directoryFull},
        {"longestLength", 0, 1000, 65535, Fit::fits},
        {"longerThanALengthField", 0, 1000, 65536, Fit::tooLong},
        {"nothingToStore", 0, 1000, 0, Fit::empty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placement(c.slot, c.start, c.length), c.fit) << c.name;
}

TEST(TrialDirectory, EntriesOutsideTheStoredTextsAreDamaged)
{
    // The same memory bounds apply: a start of at least 1000 and a start plus length of at most
    // 131071, so 131070 + 2 fails.
    EXPECT_TRUE(inTextArea({1000, 5000}));
    EXPECT_TRUE(inTextArea({131070, 1}));
    EXPECT_FALSE(inTextArea({999, 10})) << "among the entries";
    EXPECT_FALSE(inTextArea({131070, 2})) << "past the end of memory";
    EXPECT_FALSE(inTextArea({0xFFFFFF, 0xFFFF})) << "erased bytes";
}

TEST(TrialDirectory, TheNameIsTheSecondLineWhateverTheLineEnds)
{
    struct Case {
        const char* name;
        std::string head;
        std::string trial;
    };
    // The name runs from the first line end to the next or to the end of the text. CR LF counts as
    // one end, but LF then CR counts as two, giving an empty name.
    const Case cases[] = {
        {"cr", "3\rWalk 1     1/11/26\rA17\r", "Walk 1     1/11/26"},
        {"lf", "3\nWalk 1     1/11/26\nA17\n", "Walk 1     1/11/26"},
        {"crlf", "3\r\nWalk 1     1/11/26\r\nA17\r\n", "Walk 1     1/11/26"},
        {"noSecondLineEnd", "3\nWalk 1", "Walk 1"},
        {"noLineEndAtAll", "3 Walk 1", ""},
        {"anEmptyName", "3\n\nA17\n", ""},
        {"lfThenCrAreTwoLineEnds", "3\n\rWalk\r", ""},
        {"parenthesesStay", "3\nWalk (a) b)\n", "Walk (a) b)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trialName(c.head), c.trial) << c.name;
}

TEST(TrialDirectory, TheNameIsReadFromTheTextItselfWithinMemory)
{
    // Each case gives the smaller of 255 and the entry's length.
    EXPECT_EQ(nameBytes({1000, 5000}), 255);
    EXPECT_EQ(nameBytes({1000, 100}), 100) << "not past a short text";
    EXPECT_EQ(nameBytes({131000, 71}), 71);
    EXPECT_EQ(nameBytes({130900, 171}), 171);
    EXPECT_EQ(nameBytes({131071, 0}), 0);
}

TEST(TrialDirectory, RowTagsHoldStartAndLength)
{
    // A tag is the start and the length in decimal, joined by a comma, and parseRowTag reads it
    // back.
    EXPECT_EQ(rowTag({6255, 4100}), "6255,4100");
    EXPECT_EQ(rowTag({1000, 5234}), "1000,5234");
    EXPECT_EQ(parseRowTag("6255,4100"), (Entry{6255, 4100}));
    EXPECT_EQ(parseRowTag("70000,65535"), (Entry{70000, 65535}));
}

TEST(TrialDirectory, TheWindowsButtonsLeaveTheChoice)
{
    // The array holds the chosen row, start and length. Read takes the row and the tag's numbers,
    // and Cancel sets only the row to -1. Read with row -1 and an empty tag sets all three to -1.
    std::array<int64_t, 3> selected{0, 1000, 500};
    chooseRead(selected, 2, "6255,4100");
    EXPECT_EQ(selected, (std::array<int64_t, 3>{2, 6255, 4100}));
    chooseNothing(selected);
    EXPECT_EQ(selected, (std::array<int64_t, 3>{-1, 6255, 4100})) << "Cancel keeps the last start and length";
    chooseRead(selected, -1, "");
    EXPECT_EQ(selected, (std::array<int64_t, 3>{-1, -1, -1})) << "Read with no row selected";
}

TEST(TrialDirectory, EraseAllAsksNamingHowManyTrialsWouldBeLost)
{
    // One trial gets its own singular wording; other counts are named in the plural form.
    const std::pair<std::size_t, const char*> cases[] = {
        {1, "Erase the one trial stored on the sensor unit? It cannot be recovered."},
        {2, "Erase all 2 trials stored on the sensor unit? They cannot be recovered."},
        {5, "Erase all 5 trials stored on the sensor unit? They cannot be recovered."},
        {184, "Erase all 184 trials stored on the sensor unit? They cannot be recovered."},
    };
    for (const auto& [count, question] : cases)
        EXPECT_EQ(eraseAllQuestion(count), question) << count;
}
