#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "shell/LaunchPreferences.h"
#include "shell/cPrefs.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Message = FakeHost::Message;

TEST(LaunchPreferences, AFirstLaunchWritesTheDefaults)
{
    TempDir dir;
    FakeHost host;
    cPrefs prefs(dir.path(), host);
    EXPECT_TRUE(Globals::loadPreferencesAtLaunch(prefs, host));
    EXPECT_EQ(host.messages, (std::vector<Message>{{"box", 0, "Preferences updated."}}));
    EXPECT_EQ(dir.read("Kavren Prefs"), prefs.contents());
}

TEST(LaunchPreferences, AMissingFolderEndsTheLaunchWithItsMessages)
{
    TempDir dir;
    const fs::path notAFolder = dir.write("plain file", "x");
    FakeHost host;
    cPrefs prefs(notAFolder / "Shared", host);
    EXPECT_FALSE(Globals::loadPreferencesAtLaunch(prefs, host));
    EXPECT_EQ(host.messages,
              (std::vector<Message>{{"box", 0, "Shared Documents directory not found or not writeable."},
                                    {"box", 0, "Unable to find program preferences. I will try to create  a new file."},
                                    {"alert", 1,
                                     "Unable to save preferences. " + prefs.filePath().string() +
                                         ": part of the folder's path is a file, not a folder."},
                                    {"box", 0, "Unable to save preferences file,  this program will close."}}));
}

TEST(LaunchPreferences, AnUnreadableFileIsKeptBesideTheNewOneAndTheDefaultsAreUsed)
{
    TempDir dir;
    // A folder where the file should be: there, but not readable as preferences.
    fs::create_directory(dir / "Kavren Prefs");
    dir.write("Kavren Prefs/inside", "kept bytes");
    FakeHost host;
    cPrefs prefs(dir.path(), host);
    prefs.pPortname = "/dev/old";
    prefs.pCadence = 2;
    EXPECT_TRUE(Globals::loadPreferencesAtLaunch(prefs, host));

    EXPECT_EQ(dir.read("Kavren Prefs.unreadable/inside"), "kept bytes");
    EXPECT_TRUE(fs::is_regular_file(dir / "Kavren Prefs"));
    EXPECT_EQ(prefs.pPortname, "");
    EXPECT_EQ(prefs.pCadence, 0.9);
    ASSERT_EQ(host.messages.size(), 4u);
    EXPECT_EQ(host.messages[1].text, "Unable to find program preferences. I will try to create  a new file.");
    EXPECT_EQ(host.messages[2].kind, "box");
    EXPECT_NE(host.messages[2].text.find("Kavren Prefs.unreadable"), std::string::npos);
    EXPECT_EQ(host.messages[3].text, "Preferences updated.");
}

TEST(LaunchPreferences, TheFirstKeptFileIsNeverReplaced)
{
    TempDir dir;
    dir.write("Kavren Prefs.unreadable", "first kept");
    fs::create_directory(dir / "Kavren Prefs");
    FakeHost host;
    cPrefs prefs(dir.path(), host);
    // The second unreadable file cannot be moved aside, and is not written over.
    EXPECT_FALSE(Globals::loadPreferencesAtLaunch(prefs, host));
    EXPECT_EQ(dir.read("Kavren Prefs.unreadable"), "first kept");
    EXPECT_TRUE(fs::is_directory(dir / "Kavren Prefs"));
}

TEST(LaunchPreferences, AReadOnlyFileIsUsedAsItIsAndKeptInPlace)
{
    TempDir dir;
    FakeHost host;
    cPrefs written(dir.path(), host);
    written.pPortname = "/dev/mine";
    written.pCadence = 1.5;
    ASSERT_TRUE(written.writeprefs());
    const std::string bytes = dir.read("Kavren Prefs");
    // No write permission for anyone: read-only for root as well.
    fs::permissions(dir / "Kavren Prefs", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    host.messages.clear();
    cPrefs prefs(dir.path(), host);
    EXPECT_TRUE(Globals::loadPreferencesAtLaunch(prefs, host));
    EXPECT_EQ(prefs.pPortname, "/dev/mine");
    EXPECT_EQ(prefs.pCadence, 1.5);
    EXPECT_EQ(host.messages, (std::vector<Message>{{"alert", 1, "Preferences file not writeable"}}));
    EXPECT_EQ(dir.read("Kavren Prefs"), bytes);
    EXPECT_FALSE(fs::exists(dir / "Kavren Prefs.unreadable"));

    // Saving changed settings fails and leaves the file as it was.
    host.messages.clear();
    prefs.pCadence = 1.1;
    EXPECT_FALSE(prefs.writeprefs());
    EXPECT_EQ(host.messages, (std::vector<Message>{{"alert", 1,
                                                    "Unable to save preferences. " + prefs.filePath().string() +
                                                        ": the file is read-only."}}));
    EXPECT_EQ(dir.read("Kavren Prefs"), bytes);
}
