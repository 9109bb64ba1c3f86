/*
 * Checks the control panel's layout tables: where the panel stands on a screen, that each control
 * has one name and is found by it, that the logo fits between the tab panel and the diagnostic
 * line, that the panel's and the connect dialog's tables pass ControlTable::problems, and which
 * window nextToClose picks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>
#include <string>

#include "control/PanelLayout.h"

using namespace ControlPanel;

TEST(PanelLayout, StandsAtTheLeftEdgeOfTheScreenDownToItsBottom)
{
    // The panel keeps the screen's left edge, starts 17 below its top and ends at its bottom, 201
    // wide: 23 becomes 40 and 877 becomes 860; 0 becomes 17 and 1024 becomes 1007.
    EXPECT_EQ(placement(Globals::Rect{0, 23, 1440, 877}), (Globals::Rect{0, 40, 201, 860}));
    EXPECT_EQ(placement(Globals::Rect{1920, 0, 1280, 1024}), (Globals::Rect{1920, 17, 201, 1007}));
}

TEST(PanelLayout, EveryControlIsNamedOnceAndFoundByName)
{
    std::set<std::string> names;
    for (const ControlTable::Row& c : controls()) {
        // Page rows are skipped: only controls need distinct names.
        if (c.kind == ControlTable::Kind::page)
            continue;
        EXPECT_TRUE(names.insert(std::string(c.name)).second) << c.name;
    }
    EXPECT_EQ(names.size(), 31u);
    ASSERT_NE(geometryOf("recbtn"), nullptr);
    EXPECT_EQ(geometryOf("recbtn")->bounds.left, 140);
    EXPECT_EQ(geometryOf("Bluetooth"), nullptr) << "the serial link has no place";
}

TEST(PanelLayout, TheLogoStandsWholeBetweenTheTabsAndTheDiagnosticLine)
{
    // The diagnostic line paints its own background: the logo above it ends
    // where the line begins, and below the tab panel.
    const ControlTable::Bounds logo = geometryOf("header")->bounds;
    const ControlTable::Bounds line = geometryOf("debug")->bounds;
    const ControlTable::Bounds tabs = geometryOf("controltabs")->bounds;
    EXPECT_LE(logo.top + logo.height, line.top);
    EXPECT_GE(logo.top, tabs.top + tabs.height);
    EXPECT_EQ(logo.height, 40) << "the picture's own height";
    EXPECT_EQ(line.top, 545);
}

TEST(PanelLayout, TheTablesOfThePanelAndTheConnectDialogAreSound)
{
    for (const ControlTable::Rows table : {controls(), ConnectDialog::controls()}) {
        const std::vector<std::string> problems = ControlTable::problems(table);
        // The message is streamed only on failure, so front() is reached only when the list is not
        // empty.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

TEST(PanelLayout, ClosingThePanelClosesTheOthersBackmostFirstAndNeverItself)
{
    struct Case {
        std::vector<bool> floating;
        std::optional<size_t> next;
    };
    // Index 0 is frontmost and true marks the panel: the answer is the backmost index not marked,
    // and nullopt when the panel is alone or nothing is open.
    const Case cases[] = {
        {{true}, std::nullopt},
        {{}, std::nullopt},
        // The panel in front: the backmost goes.
        {{true, false, false}, 2},
        // The panel at the back: the one in front of it goes.
        {{false, false, true}, 1},
        {{false, true}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextToClose(c.floating), c.next);
}
