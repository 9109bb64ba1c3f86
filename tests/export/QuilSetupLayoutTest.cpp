/*
 * Checks the QUIL setup window's control table: ControlTable::problems reports nothing wrong, the
 * rows come in a fixed order from the logo canvas through the path field and buttons to the check
 * box, and the logo row has its picture and bounds.
 */
#include <gtest/gtest.h>

#include "export/QuilSetupLayout.h"

using ControlTable::Bounds;

TEST(QuilSetupLayout, TheTableIsSound)
{
    const std::vector<std::string> problems = ControlTable::problems(QuilSetupLayout::controls());
    // The streamed message is only evaluated when the expectation fails, so front() is reached
    // only on a non-empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(QuilSetupLayout, TheSetupWindowTakesTheFocusFromThePathToTheCheckBox)
{
    std::vector<std::string> names;
    for (const ControlTable::Row& r : QuilSetupLayout::controls())
        names.emplace_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas1", "StaticText1", "PathFld", "PushButton1", "PushButton2",
                                               "PushButton3", "quilenablecheck"}));
    const ControlTable::Row* logo = ControlTable::find(QuilSetupLayout::controls(), "Canvas1");
    EXPECT_EQ(logo->picture, "QUILSoftwareLogoHorizontalSmall");
    EXPECT_EQ(logo->bounds, (Bounds{38, 18, 452, 193}));
}
