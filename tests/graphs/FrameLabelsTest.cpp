// How a frame's texts are fitted and its lines kept clear of them: a text
// set smaller until it has room, and a line across or down drawn in the
// pieces that keep clear of the texts on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphs/FrameLabels.h"

using namespace Drawing;
namespace FL = Graphs::FrameLabels;

namespace {

TEST(FrameLabels, ALineKeepsClearOfTheBoxesItWouldCross)
{
    struct Case {
        const char* name;
        Line line;
        std::vector<Extent> boxes;
        std::vector<Line> pieces;
    };
    const Line across = nibLine(20, 50, 180, 50, 0xB8B8B8, 1, 1); // covers x 20..181, y 50..51
    const Line down = nibLine(99, 15, 99, 200, kBlack, 5, 2);     // covers x 99..104, y 15..202
    const auto with = [](Line l, double x1, double y1, double x2, double y2) {
        l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
        return l;
    };
    const Case cases[] = {
        {"clear of every box", across, {{0, 0, 200, 49}, {0, 52, 200, 80}}, {across}},
        {"touching a box is no crossing", across, {{0, 40, 200, 50}}, {across}},
        {"a box in the middle",
         across,
         {{60, 40, 100, 55}},
         {with(across, 20, 50, 59, 50), with(across, 100, 50, 180, 50)}},
        {"a box over the start", across, {{2, 40, 90, 55}}, {with(across, 90, 50, 180, 50)}},
        {"two boxes",
         across,
         {{30, 45, 40, 60}, {150, 45, 160, 60}},
         {with(across, 20, 50, 29, 50), with(across, 40, 50, 149, 50), with(across, 160, 50, 180, 50)}},
        {"a box over the whole line", across, {{0, 0, 200, 100}}, {}},
        // Down, the nib is 2 high: a piece of it ends 2 before what it keeps clear of.
        {"down, past a box", down, {{90, 20, 120, 30}}, {with(down, 99, 15, 99, 18), with(down, 99, 30, 99, 200)}},
        {"a piece shorter than its pen is left out", down, {{90, 10, 120, 30}, {90, 31, 120, 210}}, {}},
        {"a slanting line is kept whole",
         nibLine(0, 0, 100, 100, kBlack),
         {{40, 40, 60, 60}},
         {nibLine(0, 0, 100, 100, kBlack)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FL::clearOf(c.line, c.boxes), c.pieces) << c.name;
}

TEST(FrameLabels, ATextIsSetSmallerUntilItHasRoomAndLeftOutWhereNoSizeHas)
{
    const auto toeOff = [](int size) { return Text{2, FL::keepTop(14, 12, size), 0, size, kBlack, "Toe Off"}; };
    const Extent surface{0, 0, 200, 100};
    // With room it keeps its size and place.
    const auto roomy = FL::fit(toeOff, 12, surface, {});
    ASSERT_TRUE(roomy);
    EXPECT_EQ(*roomy, (Text{2, 14, 0, 12, kBlack, "Toe Off"}));
    // A label 30 along the same row: smaller, its top kept.
    const Extent label{30, 0, 55, 15};
    const auto smaller = FL::fit(toeOff, 12, surface, {label});
    ASSERT_TRUE(smaller);
    EXPECT_LT(smaller->size, 12);
    EXPECT_FALSE(FL::overlap(FL::boxOf(*smaller), label));
    EXPECT_NEAR(FL::boxOf(*smaller).top, FL::boxOf(*roomy).top, 1.0);
    EXPECT_TRUE(FL::overlap(FL::boxOf(toeOff(smaller->size + 1)), label)) << "the largest size that has room";
    // No room at any size: left out, never written over the label.
    EXPECT_FALSE(FL::fit(toeOff, 12, surface, {Extent{0, 0, 200, 100}}));
    // A text wider than its wrap width would break: set smaller to stay on one line.
    const auto wrapped = FL::fit([](int size) { return Text{0, 20, 30, size, kBlack, "+18"}; }, 12, surface, {});
    ASSERT_TRUE(wrapped);
    EXPECT_LE(FL::boxOf(*wrapped).right, 30);
}

TEST(FrameLabels, TextsSetTogetherShareOneSizeAndKeepClearOfEachOther)
{
    const auto row = [](int size) {
        return std::vector<Text>{Text{2, 12, 100, size, kBlack, "Initial Contact"},
                                 Text{60, 12, 100, size, kBlack, "Midstance"}};
    };
    const auto set = FL::fitTogether(row, 12, Extent{0, 0, 300, 100}, {}, 1);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->size(), 2u);
    EXPECT_EQ((*set)[0].size, (*set)[1].size);
    EXPECT_LT((*set)[0].size, 12);
    Extent a = FL::boxOf((*set)[0], 1), b = FL::boxOf((*set)[1], 1);
    EXPECT_FALSE(FL::overlap(a, b));
}

} // namespace
