// The trial window's control table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/ControlTable.h"
#include "trialview/TrialLayout.h"

TEST(TrialLayout, TheControlTableIsSound)
{
    // GoogleTest evaluates the streamed message only when the expectation fails, so
    // problems.front() is reached only when the list holds at least one entry.
    const std::vector<std::string> problems = ControlTable::problems(TrialLayout::controls());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(TrialLayout, TheSetupControlsSitInTheirGroupBoxesAndTheGraphsOnTheirPages)
{
    struct Case {
        const char* name;
        const char* in;
    };
    // Each case names a control and the container its row must give in `in`; the case for
    // modePanel expects an empty `in`.
    const Case cases[] = {
        {"footnote", "GroupBox2"},   {"functionpop", "GroupBox2"}, {"idfld", "GroupBox1"},
        {"PushButton1", "GroupBox1"}, {"includebox", "setupPage"}, {"GroupBox1", "setupPage"},
        {"axgraph", "standingPage"}, {"apgraph", "walkingPage"},  {"modePanel", ""},
    };
    for (const Case& c : cases) {
        const ControlTable::Row* row = ControlTable::find(TrialLayout::controls(), c.name);
        // ASSERT_NE ends the test here when a name has no row, so row is never dereferenced as
        // null on the next line.
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->in, c.in) << c.name;
    }
}

TEST(TrialLayout, NoTwoControlsAPersonWorksShareTheirAccessibleName)
{
    // A screen reader tells controls apart by their names: the foot's and the
    // knee's "Electronic Control" boxes among them, named as the set-up window does.
    using ControlTable::Kind;
    std::map<std::string, std::string> named;
    for (const ControlTable::Row& row : TrialLayout::controls()) {
        // Labels, group boxes, pictures, pages and custom controls are skipped, so only the
        // remaining kinds must have distinct accessible names.
        if (row.kind == Kind::label || row.kind == Kind::group || row.kind == Kind::picture || row.kind == Kind::page ||
            row.kind == Kind::custom)
            continue;
        // emplace leaves the map unchanged when the accessible name is already a key and returns
        // that entry, so first->second names the control that took the name first.
        const auto [first, unique] = named.emplace(row.accessibleName(), std::string(row.name));
        EXPECT_TRUE(unique) << row.name << " and " << first->second << " are both \"" << row.accessibleName() << "\"";
    }
    // The result of find is dereferenced unchecked, so each name passed to this lambda must be a
    // row of the table.
    const auto name = [](const char* control) { return ControlTable::find(TrialLayout::controls(), control)->accessibleName(); };
    EXPECT_EQ(name("boxElectronicControlFoot"), "Foot Electronic Control");
    EXPECT_EQ(name("boxElectronicControlKnee"), "Knee Electronic Control");
}
