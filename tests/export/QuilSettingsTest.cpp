#include <gtest/gtest.h>

#include <filesystem>

#include "export/QuilSettings.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Msg = FakeHost::Message;
using QUIL::Settings;

TEST(QuilSettingsText, LinesApplyOverTheSettingsAsTheyStand)
{
    const struct {
        const char* text;
        Settings expected;
        std::size_t problems;
    } cases[] = {
        {"QUILEnabled#1\nQUILPATH#/tmp/db\n", {true, "/tmp/db"}, 0},
        {"QUILEnabled#1\r\nQUILPATH#/tmp/db\r\n", {true, "/tmp/db"}, 0},
        {"QUILEnabled#1\rQUILPATH#/tmp/db", {true, "/tmp/db"}, 0},
        {"quilenabled#0.9", {false, ""}, 0},   // the whole part is 0
        {"QUILENABLED#-1", {true, ""}, 0},
        {"QUILEnabled#abc", {false, ""}, 0},
        {"QUILEnabled#1\nQUILEnabled", {false, ""}, 0}, // no value: off; the later line wins
        {" QUILEnabled#1", {false, ""}, 0},   // a key with a blank before it is no key
        {"QUILEnabled#1\nQUILEnabled#0", {false, ""}, 0},
        {"quilpath#/x\nQuilPath#/y", {false, "/y"}, 0},
        {"QUILPath#relative/x", {false, ""}, 1},
        {"QUILPath#", {false, ""}, 0},
        {"QUILPath#/tmp/db#2/Müller", {false, "/tmp/db#2/Müller"}, 0}, // the whole rest of the line
        {"Speed#3\n\n\nQUILEnabled#2", {true, ""}, 0},
    };
    for (const auto& c : cases) {
        Settings s;
        const auto problems = QUIL::applySettingsText(c.text, s);
        EXPECT_EQ(s, c.expected) << c.text;
        EXPECT_EQ(problems.size(), c.problems) << c.text;
    }
    // A file that names no folder leaves the one already set.
    Settings s{false, "/kept"};
    QUIL::applySettingsText("QUILEnabled#1\n", s);
    EXPECT_EQ(s, (Settings{true, "/kept"}));
}

TEST(QuilSettingsText, WrittenTextReadsBackTheSame)
{
    for (const Settings& s : {Settings{true, "/tmp/db#2/Müller Klinik"}, Settings{false, ""}, Settings{true, "/"}}) {
        const std::string text = QUIL::settingsText(s);
        Settings back{!s.QUILEnabled, "/other"};
        if (s.QuilDir.empty())
            back.QuilDir.clear();
        EXPECT_TRUE(QUIL::applySettingsText(text, back).empty());
        EXPECT_EQ(back, s) << text;
    }
    EXPECT_EQ(QUIL::settingsText({true, "/tmp/db"}), "QUILEnabled#1\nQUILPATH#/tmp/db\n");
    EXPECT_EQ(QUIL::settingsText({false, ""}), "QUILEnabled#0\nQUILPATH#\n");
}

class QuilSettingsFileTest : public ::testing::Test {
protected:
    FakeHost host;
    TempDir prefs;
    Settings settings;
};

TEST_F(QuilSettingsFileTest, NoFileMeansTheExportIsOff)
{
    settings = {true, "/kept"};
    EXPECT_FALSE(QUIL::QuilCheck(prefs.path(), settings, host));
    EXPECT_EQ(settings, (Settings{false, "/kept"}));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(prefs.names().empty());
}

TEST_F(QuilSettingsFileTest, SavedSettingsAreReadAtTheNextStart)
{
    const Settings saved{true, "/srv/quil/db#2/Müller"};
    ASSERT_TRUE(QUIL::QuilSavePrefs(prefs.path(), saved, host));
    EXPECT_EQ(prefs.read("Kavren QUIL Prefs"), "QUILEnabled#1\nQUILPATH#/srv/quil/db#2/Müller\n");
    EXPECT_TRUE(host.messages.empty()); // saving says nothing

    Settings atStart;
    EXPECT_TRUE(QUIL::QuilCheck(prefs.path(), atStart, host));
    EXPECT_EQ(atStart, saved);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(QuilSettingsFileTest, AnOddOrDamagedFileIsSaidAndLeftAsItIs)
{
    const std::string large(QUIL::kMaxSettingsBytes + 1, 'x');
    const std::string cases[] = {std::string("QUILEnabled#1\nQUILPATH#/db\0\x01\x02", 29), large};
    for (const std::string& bytes : cases) {
        host.messages.clear();
        prefs.write("Kavren QUIL Prefs", bytes);
        settings = {};
        EXPECT_FALSE(QUIL::QuilCheck(prefs.path(), settings, host));
        EXPECT_EQ(settings, Settings{});
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].kind, "alert");
        EXPECT_EQ(host.messages[0].level, 1);
        EXPECT_NE(host.messages[0].text.find("is damaged"), std::string::npos) << host.messages[0].text;
        EXPECT_EQ(prefs.read("Kavren QUIL Prefs"), bytes);
    }

    // A folder where the file should be.
    fs::remove(prefs / "Kavren QUIL Prefs");
    fs::create_directory(prefs / "Kavren QUIL Prefs");
    host.messages.clear();
    EXPECT_FALSE(QUIL::QuilCheck(prefs.path(), settings, host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("could not be read"), std::string::npos);

    // A folder line that is no full path: said, and the flag still applies.
    fs::remove(prefs / "Kavren QUIL Prefs");
    prefs.write("Kavren QUIL Prefs", "QUILEnabled#1\nQUILPATH#db/here\n");
    host.messages.clear();
    settings = {};
    EXPECT_TRUE(QUIL::QuilCheck(prefs.path(), settings, host));
    EXPECT_EQ(settings, (Settings{true, ""}));
    EXPECT_EQ(host.messages,
              (std::vector<Msg>{{"alert", 1,
                                 "The QUIL database folder \"db/here\" is not a full path (one that begins with "
                                 "\"/\"). Choose the folder again in the QUIL setup."}}));
}

TEST_F(QuilSettingsFileTest, NoPreferencesFolderIsSaid)
{
    settings = {true, "/db"};
    EXPECT_TRUE(QUIL::QuilCheck("", settings, host));
    EXPECT_FALSE(QUIL::QuilSavePrefs("", settings, host));
    EXPECT_EQ(host.messages, (std::vector<Msg>{{"alert", 1, "The file could not be opened."},
                                               {"alert", 1, "The file could not be opened."}}));
}

TEST_F(QuilSettingsFileTest, AFailedSaveIsSaidAndKeepsTheOldFile)
{
    prefs.write("Kavren QUIL Prefs", "QUILEnabled#1\nQUILPATH#/old\n");
    fs::permissions(prefs / "Kavren QUIL Prefs", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(QUIL::QuilSavePrefs(prefs.path(), {false, "/new"}, host));
    EXPECT_EQ(host.messages, (std::vector<Msg>{{"alert", 1,
                                               "The QUIL settings could not be saved in " +
                                                   (prefs / "Kavren QUIL Prefs").string() +
                                                   ": the file is read-only."}}));
    EXPECT_EQ(prefs.read("Kavren QUIL Prefs"), "QUILEnabled#1\nQUILPATH#/old\n");
}

TEST(QuilSetupForm, ThePathFieldAndWhatSaveMakesOfIt)
{
    EXPECT_EQ(QUIL::setupPathText({false, ""}, "/home/clinic"), "/home/clinic");
    EXPECT_EQ(QUIL::setupPathText({true, "/srv/db"}, "/home/clinic"), "/srv/db");

    EXPECT_EQ(QUIL::settingsFromSetup(true, "  /srv/db  "), (Settings{true, "/srv/db"}));
    EXPECT_EQ(QUIL::settingsFromSetup(false, "/srv/db#2"), (Settings{false, "/srv/db#2"}));
    for (const char* bad : {"", "   ", "srv/db", "~/db", "/srv/\ndb"}) {
        std::string problem;
        EXPECT_EQ(QUIL::settingsFromSetup(true, bad, &problem), std::nullopt) << bad;
        EXPECT_NE(problem.find("is not a full path"), std::string::npos) << bad;
    }
}

TEST_F(QuilSettingsFileTest, AtStartTheCommandLineTakenOverLastIsEmptiedOnlyWhenTheExportIsOn)
{
    std::string setupStr = "prog 1234/AB12";
    EXPECT_FALSE(QUIL::QuilCheckAtStart(prefs.path(), settings, setupStr, host));
    EXPECT_EQ(setupStr, "prog 1234/AB12");

    prefs.write("Kavren QUIL Prefs", "QUILEnabled#1\nQUILPATH#/srv/db\n");
    EXPECT_TRUE(QUIL::QuilCheckAtStart(prefs.path(), settings, setupStr, host));
    EXPECT_EQ(setupStr, "");
    EXPECT_EQ(settings, (Settings{true, "/srv/db"}));
}
