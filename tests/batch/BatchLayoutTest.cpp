#include <gtest/gtest.h>

#include "batch/BatchLayout.h"

using ControlTable::Bounds;

TEST(BatchLayout, TheTableIsSoundAndPlacesEachControl)
{
    const auto rows = BatchLayout::controls();
    const std::vector<std::string> problems = ControlTable::problems(rows);
    EXPECT_TRUE(problems.empty()) << problems.front();

    struct Case {
        const char* name;
        Bounds bounds;
        const char* caption;
    };
    const Case cases[] = {
        {"ProgressBar1", {54, 179, 296, 20}, ""},
        {"runbtn", {270, 232, 125, 20}, "Export Analysis"},
        {"cancelbtn", {19, 232, 80, 20}, "Cancel"},
        {"folderpathfld", {100, 14, 295, 80}, "None Selected"},
        {"StaticText1", {9, 14, 78, 43}, "Batch Input  Folder:"},
        {"statusfld", {9, 140, 394, 34}, "Status: Choose a folder containing files to analyze."},
        {"Separator2", {66, 211, 273, 9}, ""},
        {"reviewbtn", {99, 106, 152, 20}, "Review Files..."},
        {"prevbtn", {263, 106, 60, 22}, "Previous"},
        {"nextbtn", {335, 106, 60, 22}, "Next"},
    };
    ASSERT_EQ(rows.size(), std::size(cases)) << "the window makes these controls and no others";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(rows[i].name, cases[i].name) << "made in this order, which is the focus order";
        EXPECT_EQ(rows[i].bounds, cases[i].bounds);
        EXPECT_EQ(rows[i].caption.str(), cases[i].caption);
    }
    // Work starts only once a folder is listed.
    for (const char* name : {"runbtn", "reviewbtn", "prevbtn", "nextbtn"})
        EXPECT_TRUE(ControlTable::find(rows, name)->state & ControlTable::State::disabled) << name;
    EXPECT_FALSE(ControlTable::find(rows, "cancelbtn")->state & ControlTable::State::disabled);
}

// The trial window under review stands clear of the batch window, which
// floats over it: right of it or below it, whichever leaves it more room at
// a readable size; never over it while the screen has the room.
TEST(BatchLayout, TheTrialUnderReviewStandsBesideTheBatchWindow)
{
    using Globals::Rect;
    using Globals::Size;
    const Size readable{670, 600}, smallest{510, 360};
    const Rect batch{211, 40, 417, 292}; // its frame, beside the control panel
    const auto overlaps = [](const Rect& a, const Rect& b) {
        return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
    };
    const struct {
        const char* screen;
        Rect available;
        Rect frame;
    } cases[] = {
        // Wide: right of it, from the trial windows' top to the area's edges.
        {"1920 x 1080", {0, 0, 1920, 1080}, {632, 22, 1287, 1058}},
        // Too narrow at its right for a readable trial: below it.
        {"1280 x 1024", {0, 0, 1280, 1024}, {208, 336, 1071, 688}},
        // Neither at a readable size: the larger that still holds the smallest.
        {"1280 x 800", {0, 0, 1280, 800}, {632, 22, 647, 778}},
        // An area that starts lower (a panel at the top) counts from its own edges.
        {"a panel above", {0, 30, 1920, 1050}, {632, 52, 1287, 1028}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const Rect frame = BatchLayout::reviewFrame(c.available, batch, readable, smallest);
        EXPECT_EQ(frame, c.frame);
        EXPECT_FALSE(overlaps(frame, batch));
    }
    // No room beside it at all: the larger room, grown to the smallest frame
    // and kept on the screen.
    const Rect small{0, 0, 1024, 600};
    const Rect fitted = BatchLayout::reviewFrame(small, batch, readable, smallest);
    EXPECT_GE(fitted.width, smallest.width);
    EXPECT_GE(fitted.height, smallest.height);
    EXPECT_GE(fitted.left, small.left);
    EXPECT_LE(fitted.right(), small.right());
    EXPECT_LE(fitted.bottom(), small.bottom());
}
