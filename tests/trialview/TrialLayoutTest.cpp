// The trial window's control table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/ControlTable.h"
#include "trialview/TrialLayout.h"

TEST(TrialLayout, TheControlTableIsSound)
{
    const std::vector<std::string> problems = ControlTable::problems(TrialLayout::controls());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(TrialLayout, TheSetupControlsSitInTheirGroupBoxesAndTheGraphsOnTheirPages)
{
    struct Case {
        const char* name;
        const char* in;
    };
    const Case cases[] = {
        {"footnote", "GroupBox2"},   {"functionpop", "GroupBox2"}, {"idfld", "GroupBox1"},
        {"PushButton1", "GroupBox1"}, {"includebox", "setupPage"}, {"GroupBox1", "setupPage"},
        {"axgraph", "standingPage"}, {"apgraph", "walkingPage"},  {"modePanel", ""},
    };
    for (const Case& c : cases) {
        const ControlTable::Row* row = ControlTable::find(TrialLayout::controls(), c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->in, c.in) << c.name;
    }
}
