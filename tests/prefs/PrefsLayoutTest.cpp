/*
 * Checks the preferences window's control table from PrefsLayout::controls(): that
 * ControlTable::problems reports nothing, that chosen controls sit in their group at the given
 * bounds, that the focus-taking controls come in the expected order, and which captions are fixed
 * text and which come from LocalizationStrings. Each test calls controls() afresh and looks rows
 * up by name with ControlTable::find.
 */
#include <gtest/gtest.h>

#include "prefs/PrefsLayout.h"
#include "texts/LocalizationStrings.h"

using ControlTable::Bounds;
using ControlTable::Rows;

TEST(PrefsLayout, TheTableIsSound)
{
    const std::vector<std::string> problems = ControlTable::problems(PrefsLayout::controls());
    // gtest evaluates the streamed message only when the expectation fails, so front() is reached
    // only when problems holds at least one entry, and only that first problem is shown.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(PrefsLayout, ThePreferencesWindowPlacesItsControlsInTheirGroups)
{
    struct Case {
        const char* name;
        const char* group;
        Bounds bounds;
    };
    const Case cases[] = {
        {"unitpop", "GroupBox2", {126, 43, 119, 20}},
        {"ratepop", "GroupBox2", {126, 81, 119, 20}},
        {"cadenceslider", "GroupBox2", {172, 197, 100, 16}},
        {"StaticText6", "GroupBox2", {222, 223, 65, 20}}, // "Slow" under the high end
        {"StaticText7", "GroupBox2", {135, 223, 82, 20}}, // "Fast" under the low end
        {"analysischeck", "GroupBox2", {35, 246, 252, 20}},
        {"ConnectionPop", "GroupBox1", {324, 54, 260, 27}},
        {"savebtn", "", {463, 409, 141, 20}},
        {"cancelbtn", "", {306, 409, 138, 20}},
        {"antbiasfld", "GroupBox3", {504, 329, 80, 22}},
        {"LatBiasFld", "GroupBox3", {504, 363, 80, 22}},
        {"battPop", "GroupBox4", {390, 159, 179, 20}},
        {"PushButton3", "pyramidoptions", {336, 246, 233, 20}},
        {"StaticText10", "GroupBox6", {52, 314, 193, 20}},
        {"PushButton1", "GroupBox7", {58, 379, 88, 20}},
        {"PushButton2", "GroupBox7", {156, 378, 89, 21}},
    };
    const Rows rows = PrefsLayout::controls();
    // The table holds 34 rows, but only the 16 cases below have their group and bounds checked.
    EXPECT_EQ(rows.size(), 34u);
    for (const Case& c : cases) {
        // Names the control in any failure raised inside this iteration.
        SCOPED_TRACE(c.name);
        const ControlTable::Row* row = ControlTable::find(rows, c.name);
        // ASSERT ends the test on a missing row, so row is never dereferenced as null below.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->in, c.group);
        EXPECT_EQ(row->bounds, c.bounds);
    }
}

TEST(PrefsLayout, ThePreferencesWindowTakesTheFocusInItsOrder)
{
    // The controls that take the keyboard focus, in the order the table makes them.
    const std::vector<std::string> expected{"unitpop",     "ratepop",    "autoRotBox",  "cadenceslider",
                                            "autoZeroBox", "analysischeck", "PushButton4", "ConnectionPop",
                                            "savebtn",     "cancelbtn",  "antbiasfld",  "LatBiasFld",
                                            "battPop",     "PushButton3", "PushButton1", "PushButton2"};
    std::vector<std::string> focus;
    for (const ControlTable::Row& r : PrefsLayout::controls()) {
        using ControlTable::Kind;
        // Every kind other than label, group and picture counts as taking the focus, in table
        // order, so reordering rows changes the expected list.
        if (r.kind != Kind::label && r.kind != Kind::group && r.kind != Kind::picture)
            focus.emplace_back(r.name);
    }
    EXPECT_EQ(focus, expected);
}

TEST(PrefsLayout, OnlyTheFixedTextsStayTheSameInEveryLanguage)
{
    const Rows rows = PrefsLayout::controls();
    std::vector<std::string> rates;
    for (const ControlTable::Text& t : ControlTable::find(rows, "ratepop")->items)
        rates.push_back(t.str());
    EXPECT_EQ(rates, (std::vector<std::string>{"50 Hz", "100 Hz", "150 Hz"}));
    EXPECT_EQ(ControlTable::find(rows, "cadencefld")->caption.str(), ".87");
    EXPECT_EQ(ControlTable::find(rows, "PushButton1")->caption.str(), "QUIL");
    EXPECT_EQ(ControlTable::find(rows, "PushButton2")->caption.str(), "Sestrel");
    // state is a set of flags; the & tests only the disabled bit.
    EXPECT_TRUE(ControlTable::find(rows, "PushButton2")->state & ControlTable::State::disabled);
    // These two come from LocalizationStrings, so they are compared with the current language's
    // string rather than with literal text.
    EXPECT_EQ(ControlTable::find(rows, "GroupBox2")->caption.str(), LocalizationStrings::DataStr());
    EXPECT_EQ(ControlTable::find(rows, "cadenceslider")->help.str(), LocalizationStrings::StanceTimeHelpStr());
}
