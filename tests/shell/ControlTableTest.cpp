/*
 * Checks the control tables that windows are built from. It covers Text values that join literals
 * and localized strings and resolve them when read, each row's accessible name, and lookup of rows
 * by name. It also covers problems(), which lists one readable message per fault in a table. The
 * German helper swaps in a translation for one test and puts the previous one back, so later tests
 * see English again. In the problems test, each case expects either no message or some message
 * containing a given phrase.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/ControlTable.h"
#include "texts/LocalizationStrings.h"

using namespace ControlTable;
namespace LS = LocalizationStrings;

namespace {

// A translation of two texts, installed for one test.
class German {
public:
    // Installs a German-preferring set of two texts and keeps what installTranslations returns,
    // the set in force before, so the destructor can restore it when the test's scope ends.
    German()
    {
        auto t = std::make_shared<LocalizationStrings::Translations>();
        t->set("de", LS::keyOf("LeftStr"), "Links");
        t->set("de", LS::keyOf("rightstr"), "Rechts");
        t->setPreferredLanguages({"de"});
        before_ = LS::installTranslations(t);
    }
    ~German() { LS::installTranslations(before_); }

private:
    std::shared_ptr<const LocalizationStrings::Translations> before_;
};

// True when any message contains the phrase as a substring, so a case needs to name only part of
// the expected message.
bool mentions(const std::vector<std::string>& problems, const std::string& what)
{
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(ControlTable, TextsAreLiteralTranslatedOrJoinedInTheUsersLanguage)
{
    EXPECT_EQ(Text("LRM").str(), "LRM");
    EXPECT_EQ(Text(LS::LeftStr).str(), "Left");
    EXPECT_EQ(Text(LS::LeftStr, " / ", LS::rightstr).str(), "Left / Right");
    EXPECT_EQ(Text(LS::LeftStr, ": ").str(), "Left: ");
    // No text and an empty literal both count as empty, while a localized key does not.
    EXPECT_TRUE(Text().empty());
    EXPECT_TRUE(Text("").empty());
    EXPECT_FALSE(Text(LS::LeftStr).empty());

    // Read when the window is made, not when the table was written.
    const German german;
    // The same expression built after German is installed reads the German words, and the literal
    // separator is kept as it is.
    EXPECT_EQ(Text(LS::LeftStr, " / ", LS::rightstr).str(), "Links / Rechts");
}

TEST(ControlTable, TheAccessibleNameIsTheGivenOneElseTheCaptionElseTheHelpTag)
{
    // This row has both the caption "0.0" and the name "Anterior Bias"; the given name wins over
    // the caption.
    const Row named{"a", Kind::label, "", {0, 0, 10, 10}, Lock::none, {}, "0.0", "Anterior Bias"};
    const Row captioned{"b", Kind::check, "", {0, 0, 10, 10}, Lock::none, {}, "Correct For Offsets"};
    const Row iconOnly = Row{"c", Kind::bevel, "", {0, 0, 10, 10}}.withPicture("clapper").withHelp("Record a trial");
    EXPECT_EQ(named.accessibleName(), "Anterior Bias");
    EXPECT_EQ(captioned.accessibleName(), "Correct For Offsets");
    EXPECT_EQ(iconOnly.accessibleName(), "Record a trial");
}

TEST(ControlTable, RowsAreFoundByName)
{
    // Rows can be built at compile time, and a child names its parent by the parent's name string.
    constexpr Row rows[] = {
        {"box", Kind::group, "", {10, 10, 100, 100}, Lock::all, {}, "Box"},
        {"inner", Kind::label, "box", {20, 20, 30, 10}, Lock::none, {}, "Inner"},
    };
    ASSERT_NE(find(rows, "inner"), nullptr);
    EXPECT_EQ(find(rows, "inner")->bounds, (Bounds{20, 20, 30, 10}));
    EXPECT_EQ(find(rows, "Inner"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(find(rows, "missing"), nullptr);
}

TEST(ControlTable, ProblemsOfATableAreNamed)
{
    static constexpr Text kRows[] = {"one", "two"};
    struct Case {
        const char* what;
        std::vector<Row> rows;
        const char* problem; // null: none
    };
    // Bounds read as left, top, width, height in the same space as the parent box. With the box at
    // 10,10 size 50, "wide" ends at 20+41=61, past 60. "low" ends at 55+10=65, and "left" starts
    // at 9, before 10. "edge" exactly fills the box, and "date" may start at 6, above the box's
    // top of 10, on its title line. A page under the custom "tabs" row counts as in a tab panel. A
    // parent must come earlier in the table, and a missing parent gets the same message.
    const Case cases[] = {
        {"a sound table",
         {Row{"tabs", Kind::custom, "", {0, 0, 100, 100}, Lock::all, {}, {}, "Tabs"}.withItems(kRows),
          {"page", Kind::page, "tabs", {}, Lock::none, {}, "One"},
          {"box", Kind::group, "page", {10, 10, 50, 50}, Lock::none, {}, "Box"},
          {"edge", Kind::check, "box", {10, 10, 50, 50}, Lock::none, {}, "Fills the box"},
          Row{"pop", Kind::popup, "page", {0, 70, 50, 20}, Lock::none, {}, {}, "Pop"}.withItems(kRows)},
         nullptr},
        {"a name used twice",
         {{"a", Kind::label, "", {}, Lock::none, {}, "A"}, {"a", Kind::label, "", {}, Lock::none, {}, "B"}},
         "a is named twice"},
        {"an empty name", {{"", Kind::label, "", {}, Lock::none, {}, "A"}}, "no name"},
        {"a parent below its child",
         {{"a", Kind::label, "box", {}, Lock::none, {}, "A"}, {"box", Kind::group, "", {}, Lock::none, {}, "Box"}},
         "a sits in box, which is not above it"},
        {"a parent that is not there", {{"a", Kind::label, "nowhere", {}, Lock::none, {}, "A"}}, "not above it"},
        {"a page of a label",
         {{"l", Kind::label, "", {}, Lock::none, {}, "L"}, {"p", Kind::page, "l", {}, Lock::none, {}, "P"}},
         "p is a page outside a tab panel"},
        {"a page of nothing", {{"p", Kind::page, "", {}, Lock::none, {}, "P"}}, "outside a tab panel"},
        {"a control past its box's right edge",
         {{"box", Kind::group, "", {10, 10, 50, 50}, Lock::none, {}, "Box"},
          {"wide", Kind::label, "box", {20, 20, 41, 10}, Lock::none, {}, "Wide"}},
         "wide reaches past the edges of its group box box"},
        {"a control past its box's bottom edge",
         {{"box", Kind::group, "", {10, 10, 50, 50}, Lock::none, {}, "Box"},
          {"low", Kind::label, "box", {20, 55, 10, 10}, Lock::none, {}, "Low"}},
         "low reaches past"},
        {"a control left of its box",
         {{"box", Kind::group, "", {10, 10, 50, 50}, Lock::none, {}, "Box"},
          {"left", Kind::label, "box", {9, 20, 10, 10}, Lock::none, {}, "Left"}},
         "left reaches past"},
        {"a control on its box's title line",
         {{"box", Kind::group, "", {10, 10, 50, 50}, Lock::none, {}, "Box"},
          {"date", Kind::label, "box", {30, 6, 30, 20}, Lock::none, {}, "Date"}},
         nullptr},
        {"a control without an accessible name", {{"blank", Kind::label, "", {}, Lock::none, {}, ""}},
         "blank has no accessible name"},
        {"a picture without a name", {Row{"pic", Kind::picture, "", {}}.withPicture("clapper")}, "pic has no accessible"},
        {"a pop-up menu without rows", {{"pop", Kind::popup, "", {}, Lock::none, {}, {}, "Pop"}}, "pop is a pop-up menu without rows"},
    };
    for (const Case& c : cases) {
        // Only the presence of a matching message is checked, so a table may also report further
        // problems.
        const std::vector<std::string> found = problems(c.rows);
        if (!c.problem)
            EXPECT_TRUE(found.empty()) << c.what << ": " << (found.empty() ? "" : found.front());
        else
            EXPECT_TRUE(mentions(found, c.problem)) << c.what;
    }
}
