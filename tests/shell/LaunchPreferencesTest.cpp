#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "shell/LaunchPreferences.h"
#include "shell/cPrefs.h"
#include "support/FakeHost.h"
#include "support/OtherCopysLock.h"
#include "support/ReadOnlyDisk.h"
#include "support/ReadOnlyFolder.h"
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
    EXPECT_EQ(host.messages, (std::vector<Message>{{"box", 0,
                                                    Globals::unsavablePreferencesText(prefs.filePath(),
                                                                                      "the file is read-only")}}));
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

// Preferences that are there and read but cannot be saved (a read-only file,
// a folder this account may not write in, a folder on a read-only disk) are
// used as they are and said as such, naming the file and why, once a run;
// never "Unable to find program preferences", which came with a folder this
// account may not write in and ended the launch. Saving them later says the
// same file and why, once.
TEST(LaunchPreferences, PreferencesThatCannotBeSavedAreUsedAndSaidAsSuch)
{
    enum class Where { readOnlyFile, readOnlyFolder, readOnlyDisk };
    const struct {
        const char* name;
        Where where;
        std::string why;
    } rows[] = {
        {"a read-only file", Where::readOnlyFile, "the file is read-only"},
        {"a folder this account may not write in", Where::readOnlyFolder, "you are not allowed to write in the folder"},
        {"a folder on a read-only disk", Where::readOnlyDisk, "the folder is on a read-only disk"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        FakeHost host;
        cPrefs written(dir.path(), host);
        written.pPortname = "/dev/mine";
        written.pCadence = 1.5;
        ASSERT_TRUE(written.writeprefs());
        const std::string bytes = dir.read("Kavren Prefs");
        ReadOnlyDisk disk({{cPrefs::kFileName, bytes}});
        fs::path folder = dir.path();
        std::optional<ReadOnlyFolder> readOnly;
        switch (r.where) {
        case Where::readOnlyFile:
            fs::permissions(dir / "Kavren Prefs", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            break;
        case Where::readOnlyFolder:
            // The user's own file, in a folder the user may not write in.
            if (::geteuid() == 0 && ::chown((dir / "Kavren Prefs").c_str(), ReadOnlyFolder::kNobody,
                                            ReadOnlyFolder::kNobody) != 0)
                GTEST_SKIP() << "the file could not be given to an unprivileged user";
            readOnly.emplace(dir.path());
            if (!readOnly->holds())
                GTEST_SKIP() << readOnly->why();
            break;
        case Where::readOnlyDisk:
            if (!disk.holds())
                GTEST_SKIP() << disk.why();
            folder = disk.path();
            break;
        }
        const fs::path file = folder / cPrefs::kFileName;

        host.messages.clear();
        cPrefs prefs(folder, host);
        std::string told;
        EXPECT_TRUE(Globals::loadPreferencesAtLaunch(prefs, host, &told));
        EXPECT_EQ(prefs.pPortname, "/dev/mine");
        EXPECT_EQ(prefs.pCadence, 1.5);
        EXPECT_EQ(host.messages, (std::vector<Message>{{"box", 0,
                                                        "Kavren uses the preferences in " + file.string() +
                                                            ", but cannot save changes to them: " + r.why +
                                                            ". Changes made in Preferences hold until Kavren quits."}}));
        // A file handed over later launches again: nothing said twice.
        host.messages.clear();
        EXPECT_TRUE(Globals::loadPreferencesAtLaunch(prefs, host, &told));
        EXPECT_TRUE(host.messages.empty());

        // Saving says the file and why, once, and leaves it as it was.
        prefs.pCadence = 1.1;
        EXPECT_FALSE(prefs.writeprefs());
        EXPECT_EQ(host.messages, (std::vector<Message>{{"alert", 1,
                                                        "Unable to save preferences. " + file.string() + ": " + r.why +
                                                            "."}}));
        readOnly.reset();
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
        EXPECT_FALSE(fs::exists(folder / "Kavren Prefs.unreadable"));
    }
}

// Preferences that cannot be saved, changed in this run: a file handed over
// later launches again and reads the file again, and the changes made in
// Preferences still hold (until Kavren quits, as the launch said); settings
// not changed here take what the file holds now.
TEST(LaunchPreferences, ChangesThatCouldNotBeSavedOutliveALaterLaunch)
{
    TempDir dir;
    FakeHost host;
    cPrefs written(dir.path(), host);
    written.pCadence = 1.5;
    ASSERT_TRUE(written.writeprefs());
    fs::permissions(dir / "Kavren Prefs", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    cPrefs prefs(dir.path(), host);
    std::string told;
    ASSERT_TRUE(Globals::loadPreferencesAtLaunch(prefs, host, &told));
    prefs.pCadence = 1.1;
    EXPECT_FALSE(prefs.writeprefs());
    // Meanwhile the file is changed by hand (read-only to this copy only).
    fs::permissions(dir / "Kavren Prefs", fs::perms::owner_write, fs::perm_options::add);
    dir.write("Kavren Prefs", "Cadence#1.5\nMetric#1\n");
    fs::permissions(dir / "Kavren Prefs", fs::perms::owner_write, fs::perm_options::remove);

    ASSERT_TRUE(Globals::loadPreferencesAtLaunch(prefs, host, &told));
    EXPECT_EQ(prefs.pCadence, 1.1);
    EXPECT_EQ(prefs.pUnits, Globals::myunits::metric);
    EXPECT_EQ(prefs.unsaved(), std::vector<PrefsSetting>{PrefsSetting::cadence});
}

// A preferences file that cannot be read is set aside only under its lock:
// while another copy holds it (it may be setting the file aside itself, or
// writing the fresh one), nothing is moved and no fresh file written over
// the other copy's; the launch says it cannot go on.
TEST(LaunchPreferences, AnUnreadableFileIsSetAsideOnlyUnderItsLock)
{
    TempDir dir;
    fs::create_directory(dir / "Kavren Prefs");
    OtherCopysLock other(dir / "Kavren Prefs.lock");
    ASSERT_TRUE(other.locked());
    FakeHost host;
    cPrefs prefs(dir.path(), host);
    EXPECT_FALSE(Globals::loadPreferencesAtLaunch(prefs, host));
    EXPECT_TRUE(fs::is_directory(dir / "Kavren Prefs"));
    EXPECT_FALSE(fs::exists(dir / "Kavren Prefs.unreadable"));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "Unable to save preferences file,  this program will close.");

    // Once the other copy let it go, the launch sets it aside and goes on.
    other.release();
    host.messages.clear();
    EXPECT_TRUE(Globals::loadPreferencesAtLaunch(prefs, host));
    EXPECT_TRUE(fs::is_directory(dir / "Kavren Prefs.unreadable"));
    EXPECT_TRUE(fs::is_regular_file(dir / "Kavren Prefs"));
}
