// The texts the About window and the text-entry dialogs are built from.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/AboutText.h"
#include "shell/EntryText.h"

TEST(AboutText, FirstLineIsTheVersionWithTwoBlanksBeforeTheLanguage)
{
    EXPECT_EQ(aboutVersionLine(AppVersion{}, "Version", "English"), "Version 1.6.0 build 3  English");
    EXPECT_EQ(aboutVersionLine(AppVersion{2, 10, 7, 12}, "Versione", "Italiano"), "Versione 2.10.7 build 12  Italiano");
    const std::string text = aboutText(AppVersion{}, "Version", "English");
    EXPECT_EQ(text.rfind("Version 1.6.0 build 3  English\n", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3); // three more lines
    EXPECT_EQ(text.back() == '\n', false);
}

struct StoredNameCase {
    const char* typed;
    const char* date;
    const char* stored;
};

class StoredTrialName : public testing::TestWithParam<StoredNameCase> {};

TEST_P(StoredTrialName, IsTheTypedTextThenFiveBlanksAndTheDate)
{
    EXPECT_EQ(storedTrialName(GetParam().typed, GetParam().date), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredTrialName,
    testing::Values(StoredNameCase{"Walk A", "3/5/24", "Walk A     3/5/24"},
                    StoredNameCase{"", "3/5/24", "     3/5/24"},
                    StoredNameCase{"  padded  ", "3/5/24", "  padded       3/5/24"},
                    // Retrieval stops at the first ")", and lines and columns
                    // are split at line ends and tabs.
                    StoredNameCase{"Run (1)\tA", "3/5/24", "Run [1] A     3/5/24"},
                    StoredNameCase{"two\r\nlines", "05.03.24", "two  lines     05.03.24"},
                    // Stored twice: the date of the first store stays in the name.
                    StoredNameCase{"Walk A     3/5/24", "3/6/24", "Walk A     3/5/24     3/6/24"},
                    StoredNameCase{"Gang \xC3\xBC" "ber Stufe", "5.3.24", "Gang \xC3\xBC" "ber Stufe     5.3.24"}));

TEST(StoredTrialName, AVeryLongNameIsKeptWhole)
{
    const std::string typed(5000, 'x');
    EXPECT_EQ(storedTrialName(typed, "d"), typed + "     d");
}

TEST(PortAliasText, KeepsTheTextButNoLineEndOrTab)
{
    EXPECT_EQ(portAliasText(""), "");
    EXPECT_EQ(portAliasText("  dock  "), "  dock  ");
    EXPECT_EQ(portAliasText("Master (left)"), "Master (left)");
    EXPECT_EQ(portAliasText("a\tb\nc\rd"), "a b c d");
}
