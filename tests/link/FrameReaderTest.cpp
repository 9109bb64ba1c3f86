#include <gtest/gtest.h>

#include "FrameBytes.h"
#include "link/FrameReader.h"

using FrameReader::Event;
using Kind = FrameReader::Event::Kind;

namespace {
std::string frames(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += midScaleFrame();
    return s;
}
std::string badFrame()
{
    std::string f = midScaleFrame();
    f.back() = static_cast<char>(0xC1); // one more than the sum
    return f;
}
} // namespace

TEST(FrameReader, CutsFramesOnlyFromTheSync)
{
    struct Case {
        const char* what;
        std::string waiting;
        FrameReader::Tick expected;
    };
    const std::string noPair(100, '\x05');
    const Case cases[] = {
        {"one frame waits for one more byte", frames(1), {0, {}}},
        {"53 bytes take the frame", frames(1) + bytes({0x00}), {52, {{Kind::goodFrame, 0}}}},
        {"bytes before the sync are dropped, frames come next tick", bytes({0x05}) + frames(2), {1, {}}},
        {"no sync at all drops everything", noPair, {100, {}}},
        {"a bad checksum drops the frame", badFrame() + frames(1) + "x",
         {104, {{Kind::badChecksum, 0}, {Kind::goodFrame, 52}}}},
        {"a good frame then a bad one", frames(1) + badFrame() + "x",
         {104, {{Kind::goodFrame, 0}, {Kind::badChecksum, 52}}}},
        {"a frame out of step fails its checksum", frames(1) + "\x07" + frames(1),
         {104, {{Kind::goodFrame, 0}, {Kind::badChecksum, 52}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameReader::tick(c.waiting), c.expected) << c.what;
}

TEST(FrameReader, DecodesAtMostFiveFramesAndDropsABacklog)
{
    // 303 bytes: five good frames and 43 bytes of the sixth.
    const std::string w303 = frames(6).substr(0, 303);
    const auto t303 = FrameReader::tick(w303);
    EXPECT_EQ(t303.consume, 260u);
    ASSERT_EQ(t303.events.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(t303.events[i], (Event{Kind::goodFrame, 52 * i}));

    // 304 bytes: 252 remain after the first frame, which goes with the backlog;
    // the tick ends there, and the next one finds the sync again.
    const std::string w304 = frames(6).substr(0, 304);
    EXPECT_EQ(FrameReader::tick(w304), (FrameReader::Tick{304, {{Kind::backlog, 0}}}));

    // A backlog after some bad frames.
    const std::string mixed = badFrame() + frames(7);
    const auto t = FrameReader::tick(mixed);
    EXPECT_EQ(t, (FrameReader::Tick{mixed.size(), {{Kind::badChecksum, 0}, {Kind::backlog, 52}}}));
}

TEST(FrameReader, TheFirstZeroPairDecidesEvenInsideData)
{
    // Two zero bytes inside a group are taken as the sync; the frames cut from
    // there fail their checksums.
    std::string junk = bytes({0x11, 0x00, 0x00, 0x22});
    const auto first = FrameReader::tick(junk + frames(2));
    EXPECT_EQ(first, (FrameReader::Tick{1, {}}));
    const std::string rest = (junk + frames(2)).substr(1);
    const auto second = FrameReader::tick(rest);
    ASSERT_FALSE(second.events.empty());
    EXPECT_EQ(second.events.front().kind, Kind::badChecksum);
}
