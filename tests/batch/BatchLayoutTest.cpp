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
