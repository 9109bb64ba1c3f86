#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "export/QuilSettings.h"
#include "shell/SharedFile.h"
#include "support/OtherCopysLock.h"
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
    ASSERT_TRUE(QUIL::QuilSavePrefs(prefs.path(), {Settings{}, saved}, settings, host, {}));
    EXPECT_EQ(settings, saved);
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
    EXPECT_FALSE(QUIL::QuilSavePrefs("", {settings, settings}, settings, host, {}));
    EXPECT_EQ(host.messages, (std::vector<Msg>{{"alert", 1, "The file could not be opened."},
                                               {"alert", 1, "The file could not be opened."}}));
}

TEST_F(QuilSettingsFileTest, AFailedSaveIsSaidAndKeepsTheOldFile)
{
    prefs.write("Kavren QUIL Prefs", "QUILEnabled#1\nQUILPATH#/old\n");
    fs::permissions(prefs / "Kavren QUIL Prefs", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(QUIL::QuilSavePrefs(prefs.path(), {{true, "/old"}, {false, "/new"}}, settings, host, {}));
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

// Two copies of Kavren on one preferences folder, each with the records
// export's setup window: each Save applies only what its window changed
// over what the file holds then; the rest, and the application's settings
// in memory, follow the file.
class QuilSettingsCopiesTest : public QuilSettingsFileTest {
protected:
    // A setup window's Save in a copy whose settings are `mine`, opened on `shown`.
    bool save(Settings& mine, const Settings& shown, const Settings& wanted, const QUIL::ResolveClash& resolve = {})
    {
        return QUIL::QuilSavePrefs(prefs.path(), {shown, wanted}, mine, host, resolve);
    }
    std::string file() const { return prefs.read("Kavren QUIL Prefs"); }
};

TEST_F(QuilSettingsCopiesTest, TwoCopiesChangingInTurnKeepEachOthersChanges)
{
    Settings one, two; // both started before either saved
    ASSERT_TRUE(save(one, {}, {true, ""}));
    EXPECT_EQ(file(), "QUILEnabled#1\nQUILPATH#\n");
    ASSERT_TRUE(save(two, {}, {false, "/srv/db"}));
    EXPECT_EQ(file(), "QUILEnabled#1\nQUILPATH#/srv/db\n");
    EXPECT_EQ(two, (Settings{true, "/srv/db"}));
    EXPECT_TRUE(host.messages.empty());

    // A Save with nothing changed writes nothing and takes what the file holds.
    const auto before = fs::last_write_time(prefs / "Kavren QUIL Prefs");
    ASSERT_TRUE(save(one, {true, ""}, {true, ""}));
    EXPECT_EQ(file(), "QUILEnabled#1\nQUILPATH#/srv/db\n");
    EXPECT_EQ(fs::last_write_time(prefs / "Kavren QUIL Prefs"), before);
    EXPECT_EQ(one, (Settings{true, "/srv/db"}));

    // Changed by hand meanwhile: the hand's line stays beside this copy's change.
    prefs.write("Kavren QUIL Prefs", "QUILPATH#/by/hand\n");
    ASSERT_TRUE(save(two, {true, "/srv/db"}, {false, "/srv/db"}));
    EXPECT_EQ(file(), "QUILEnabled#0\nQUILPATH#/by/hand\n");
    EXPECT_EQ(two, (Settings{false, "/by/hand"}));
}

// The file gone, damaged or out of reach between the window's opening and
// its Save: gone or damaged, this copy's settings are written whole; a file
// that cannot be read is not written over, and the refusal names it and why.
// The lock another copy holds gives the save up, said, the file as it was.
TEST_F(QuilSettingsCopiesTest, TheFileGoneDamagedOrOutOfReach)
{
    Settings mine;
    ASSERT_TRUE(save(mine, {}, {true, "/a"}));
    fs::remove(prefs / "Kavren QUIL Prefs");
    ASSERT_TRUE(save(mine, {true, "/a"}, {true, "/b"}));
    EXPECT_EQ(file(), "QUILEnabled#1\nQUILPATH#/b\n");

    prefs.write("Kavren QUIL Prefs", std::string("QUILEnabled#0\0\x01", 16));
    ASSERT_TRUE(save(mine, {true, "/b"}, {true, "/c"}));
    EXPECT_EQ(file(), "QUILEnabled#1\nQUILPATH#/c\n");

    fs::remove(prefs / "Kavren QUIL Prefs");
    fs::create_directory(prefs / "Kavren QUIL Prefs");
    EXPECT_FALSE(save(mine, {true, "/c"}, {false, "/c"}));
    EXPECT_EQ(host.messages, (std::vector<Msg>{{"alert", 1,
                                               "The QUIL settings could not be saved in " +
                                                   (prefs / "Kavren QUIL Prefs").string() + ": it is a folder."}}));
    EXPECT_TRUE(fs::is_directory(prefs / "Kavren QUIL Prefs"));
    fs::remove(prefs / "Kavren QUIL Prefs");

    prefs.write("Kavren QUIL Prefs", "QUILEnabled#1\nQUILPATH#/c\n");
    host.messages.clear();
    {
        OtherCopysLock other(prefs / "Kavren QUIL Prefs.lock");
        ASSERT_TRUE(other.locked());
        EXPECT_FALSE(save(mine, {true, "/c"}, {false, "/c"}));
    }
    EXPECT_EQ(host.messages, (std::vector<Msg>{{"alert", 1,
                                               "The QUIL settings could not be saved in " +
                                                   (prefs / "Kavren QUIL Prefs").string() +
                                                   ": another copy of Kavren kept it locked (\"Kavren QUIL "
                                                   "Prefs.lock\")."}}));
    EXPECT_EQ(file(), "QUILEnabled#1\nQUILPATH#/c\n");
}

// A setting both copies changed, each to its own: the user is asked, outside
// the lock, naming both values; the answer holds only over the value it was
// given over (the other copy changing it again is asked again); the window's
// other change is saved either way.
TEST_F(QuilSettingsCopiesTest, ASettingBothCopiesChangedIsPutToTheUser)
{
    for (const bool mine : {false, true}) {
        SCOPED_TRACE(mine ? "save mine" : "keep theirs");
        prefs.write("Kavren QUIL Prefs", "QUILEnabled#0\nQUILPATH#/a\n");
        Settings one, two;
        ASSERT_TRUE(save(one, {false, "/a"}, {false, "/one"}));
        std::vector<QUIL::SettingsClash> asked;
        bool lockFree = false;
        ASSERT_TRUE(save(two, {false, "/a"}, {true, "/two"}, [&](const QUIL::SettingsClash& clash) {
            asked.push_back(clash);
            lockFree = SharedFile(prefs / "Kavren QUIL Prefs").lock().held();
            if (asked.size() == 1) { // the other copy saves again meanwhile
                EXPECT_TRUE(save(one, {false, "/one"}, {false, "/one again"}));
            }
            return mine;
        }));
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_FALSE(asked[0].enabled);
        EXPECT_TRUE(asked[0].folder);
        EXPECT_EQ(asked[0].theirs.QuilDir, "/one");
        EXPECT_EQ(asked[1].theirs.QuilDir, "/one again");
        EXPECT_EQ(asked[1].mine.QuilDir, "/two");
        EXPECT_TRUE(lockFree) << "asked while the lock was held";
        const std::string folder = mine ? "/two" : "/one again";
        EXPECT_EQ(file(), "QUILEnabled#1\nQUILPATH#" + folder + "\n");
        EXPECT_EQ(two, (Settings{true, folder}));
        EXPECT_NE(QUIL::clashQuestion(asked[1]).find("QUIL database folder: /one again (yours: /two)"),
                  std::string::npos)
            << QUIL::clashQuestion(asked[1]);
    }
}

// What the setup window takes when it opens: the file's settings, another
// copy's included; nothing from a file that is missing or damaged.
TEST_F(QuilSettingsCopiesTest, OpeningTheSetupTakesWhatTheFileHolds)
{
    Settings s{false, "/mine"};
    EXPECT_FALSE(QUIL::QuilRefresh(prefs.path(), s));
    EXPECT_EQ(s, (Settings{false, "/mine"}));
    prefs.write("Kavren QUIL Prefs", "QUILEnabled#1\nQUILPATH#/theirs\n");
    EXPECT_TRUE(QUIL::QuilRefresh(prefs.path(), s));
    EXPECT_EQ(s, (Settings{true, "/theirs"}));
    prefs.write("Kavren QUIL Prefs", std::string("QUILEnabled#0\0", 14));
    EXPECT_FALSE(QUIL::QuilRefresh(prefs.path(), s));
    EXPECT_EQ(s, (Settings{true, "/theirs"}));
    EXPECT_TRUE(host.messages.empty());
}

// A copy ended at any instant while it saves the settings: the file holds
// one whole version or the other, and the next save goes through, with no
// temporary file of the ended copy left beside it.
TEST_F(QuilSettingsCopiesTest, ACopyKilledWhileItSavesLeavesAWholeFile)
{
    const std::string a = QUIL::settingsText({true, "/" + std::string(3000, 'a')});
    const std::string b = QUIL::settingsText({false, "/" + std::string(3000, 'b')});
    prefs.write("Kavren QUIL Prefs", a);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings mine;
            for (int i = 0;; ++i) {
                const Settings next = i % 2 ? Settings{true, "/" + std::string(3000, 'a')}
                                            : Settings{false, "/" + std::string(3000, 'b')};
                QUIL::QuilSavePrefs(prefs.path(), {mine, next}, mine, host, {});
            }
        }
        ::usleep(static_cast<useconds_t>(200 + round * 150));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(file() == a || file() == b) << "round " << round;
        Settings mine;
        ASSERT_TRUE(QUIL::QuilRefresh(prefs.path(), mine));
        ASSERT_TRUE(save(mine, mine, {mine.QUILEnabled, "/after"}));
        for (const std::string& name : prefs.names())
            EXPECT_TRUE(name == "Kavren QUIL Prefs" || name == "Kavren QUIL Prefs.lock") << name;
        prefs.write("Kavren QUIL Prefs", a);
    }
}
