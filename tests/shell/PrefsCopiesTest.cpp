// Two copies of Kavren on one preferences folder, and the file changed under
// them: a save applies only what its copy changed, over what the file holds
// when it saves; the rest follows the file, in memory too.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "shell/AtomicFile.h"
#include "shell/SharedFile.h"
#include "shell/cPrefs.h"
#include "support/FakeClock.h"
#include "support/FakeHost.h"
#include "support/OtherCopysLock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Msg = FakeHost::Message;
using Globals::myunits;

namespace {

const Msg kUpdated{"box", kNoMessageLevel, "Preferences updated."};

// The file's lines, as cPrefs writes them, for settings given as a change of a new copy's.
std::string fileOf(const std::function<void(PrefsSettings&)>& change)
{
    PrefsSettings s;
    change(s);
    return cPrefs::contents(s);
}

// One running copy of Kavren: its preferences, its messages, and the
// settings it was told it took from the file.
struct Copy {
    explicit Copy(const fs::path& folder, Clock* clock = nullptr) : prefs(folder, host, clock)
    {
        prefs.setTakenNotice([this](const std::vector<PrefsSetting>& t) { taken.insert(taken.end(), t.begin(), t.end()); });
    }
    FakeHost host;
    cPrefs prefs;
    std::vector<PrefsSetting> taken;
};

struct Identity {
    ino_t inode = 0;
    struct timespec mtime {};
};
Identity identity(const fs::path& file)
{
    struct stat st {};
    ::stat(file.c_str(), &st);
    return {st.st_ino, st.st_mtim};
}
bool same(const Identity& a, const Identity& b)
{
    return a.inode == b.inode && a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec;
}

} // namespace

// The road: copy 1 and copy 2 started on one folder; each changes
// and saves a setting of its own in turn (units, bias, port): no save undoes
// another's, and each copy takes the other's changes into memory, saying
// which to the windows that show them.
TEST(PrefsCopies, TwoCopiesChangingInTurnKeepEachOthersChanges)
{
    TempDir dir;
    Copy one(dir.path()), two(dir.path());
    ASSERT_TRUE(one.prefs.readPrefs());
    ASSERT_TRUE(two.prefs.readPrefs());

    one.prefs.pUnits = myunits::metric;
    ASSERT_TRUE(one.prefs.writeprefs());
    two.prefs.pAntBias = 2.5;
    ASSERT_TRUE(two.prefs.writeprefs());
    EXPECT_EQ(two.prefs.pUnits, myunits::metric);
    EXPECT_EQ(two.taken, std::vector<PrefsSetting>{PrefsSetting::units});
    one.prefs.pPortname = "/dev/ttyUSB1";
    ASSERT_TRUE(one.prefs.writeprefs());
    EXPECT_EQ(one.prefs.pAntBias, 2.5);
    two.prefs.pLatBias = -1.25;
    two.prefs.pUnits = myunits::us; // changed back by the second copy: its own change
    ASSERT_TRUE(two.prefs.writeprefs());

    EXPECT_EQ(dir.read("Kavren Prefs"), fileOf([](PrefsSettings& s) {
                  s.pAntBias = 2.5;
                  s.pPortname = "/dev/ttyUSB1";
                  s.pLatBias = -1.25;
              }));
    EXPECT_EQ(two.prefs.pPortname, "/dev/ttyUSB1");
    EXPECT_TRUE(one.prefs.unsaved().empty());
    EXPECT_TRUE(two.prefs.unsaved().empty());
    for (const Copy* c : {&one, &two})
        for (const Msg& m : c->host.messages)
            EXPECT_EQ(m, kUpdated);
}

// A save with nothing changed (Connect, or Preferences' Save as it opened)
// writes nothing: the file keeps its bytes, its inode and its time, and the
// copy takes what another copy saved meanwhile. It is saved all the same.
TEST(PrefsCopies, ASaveWithNothingChangedWritesNothingAndTakesTheFile)
{
    TempDir dir;
    Copy one(dir.path()), two(dir.path());
    ASSERT_TRUE(one.prefs.readPrefs());
    ASSERT_TRUE(two.prefs.readPrefs());
    one.prefs.pUnits = myunits::metric;
    one.prefs.pSampleRate = Globals::rate::r50Hz;
    one.prefs.pEnableAnalyze = false;
    ASSERT_TRUE(one.prefs.writeprefs());
    const std::string bytes = dir.read("Kavren Prefs");
    const Identity before = identity(dir / "Kavren Prefs");

    two.host.messages.clear();
    EXPECT_TRUE(two.prefs.writeprefs());
    EXPECT_EQ(dir.read("Kavren Prefs"), bytes);
    EXPECT_TRUE(same(identity(dir / "Kavren Prefs"), before)) << "the file was written again";
    EXPECT_EQ(two.prefs.pUnits, myunits::metric);
    EXPECT_EQ(two.prefs.pSampleRate, Globals::rate::r50Hz);
    EXPECT_FALSE(two.prefs.pEnableAnalyze);
    EXPECT_EQ(two.taken, (std::vector<PrefsSetting>{PrefsSetting::units, PrefsSetting::sampleRate,
                                                    PrefsSetting::enableAnalyze}));
    EXPECT_EQ(two.host.messages, std::vector<Msg>{kUpdated});
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavren Prefs", "Kavren Prefs.lock"}));
}

// The file changed by hand (or by another version) while a copy runs: what
// the hand wrote stays, lines it left out, or cut off part way, say nothing
// of their settings (no default replaces what the copy saw), and the copy's
// own change is applied over it, the file written whole again.
TEST(PrefsCopies, TheFileChangedByHandKeepsWhatTheHandWrote)
{
    const struct {
        const char* name;
        const char* text;
    } rows[] = {
        {"lines in another order, CR LF", "AntBias#3\r\nMetric#1\r\n"},
        {"a line cut off part way", "Metric#1\nAntBias#3\nLatBi"},
        {"keys in another case, a key not known", "metric#1\nSPEED#9\nantbias#3"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        Copy copy(dir.path());
        ASSERT_TRUE(copy.prefs.readPrefs());
        copy.prefs.pLatBias = 4;
        copy.prefs.pPortname = "/dev/pts/4";
        ASSERT_TRUE(copy.prefs.writeprefs());
        dir.write("Kavren Prefs", r.text);
        copy.prefs.pCadence = 1.25;
        ASSERT_TRUE(copy.prefs.writeprefs());
        EXPECT_EQ(dir.read("Kavren Prefs"), fileOf([](PrefsSettings& s) {
                      s.pUnits = myunits::metric;
                      s.pAntBias = 3;
                      s.pLatBias = 4;
                      s.pPortname = "/dev/pts/4";
                      s.pCadence = 1.25;
                  }));
        EXPECT_EQ(copy.prefs.pAntBias, 3);
        EXPECT_EQ(copy.prefs.pUnits, myunits::metric);
    }
}

// The file gone or put out of reach between the copy's read and its save.
// Gone: the save writes this copy's settings afresh. Anything that cannot be
// read (a folder, a pipe, a link that leads nowhere, a file far too large)
// is never written over unread: the save is refused, saying which file and
// why; the thing stays as it is, and the copy's changes stay, unsaved, for a
// later save.
TEST(PrefsCopies, TheFileRemovedOrOutOfReachBetweenReadAndSave)
{
    {
        TempDir dir;
        Copy copy(dir.path());
        ASSERT_TRUE(copy.prefs.readPrefs());
        copy.prefs.pUnits = myunits::metric;
        fs::remove(dir / "Kavren Prefs");
        ASSERT_TRUE(copy.prefs.writeprefs());
        EXPECT_EQ(dir.read("Kavren Prefs"), fileOf([](PrefsSettings& s) { s.pUnits = myunits::metric; }));
    }
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string why;
    } rows[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "a folder of that name is in the way"},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "it is not a regular file (a pipe)"},
        {"a link that leads nowhere", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone", f); },
         "it is a link that leads nowhere"},
        {"a file far too large",
         [](const fs::path& f) {
             std::string big = "Metric#1\n";
             big += std::string(cPrefs::kMaxFileBytes, '\n');
             writeFileAtomically(f, big);
         },
         "it is far larger than a preferences file can be, and was left as it is"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        Copy copy(dir.path());
        ASSERT_TRUE(copy.prefs.readPrefs());
        copy.prefs.pAntBias = 1.5;
        const fs::path file = dir / "Kavren Prefs";
        fs::remove(file);
        r.make(file);
        const auto kind = fs::symlink_status(file).type();
        copy.host.messages.clear();
        EXPECT_FALSE(copy.prefs.writeprefs());
        EXPECT_EQ(copy.host.messages, (std::vector<Msg>{{"alert", 1,
                                                         "Unable to save preferences. " + file.string() + ": " + r.why +
                                                             "."}}));
        EXPECT_EQ(fs::symlink_status(file).type(), kind);
        EXPECT_EQ(copy.prefs.pAntBias, 1.5);
        EXPECT_EQ(copy.prefs.unsaved(), std::vector<PrefsSetting>{PrefsSetting::antBias});
        // Put right, the next save saves the change.
        fs::remove_all(file);
        ASSERT_TRUE(copy.prefs.writeprefs());
        EXPECT_EQ(dir.read("Kavren Prefs"), fileOf([](PrefsSettings& s) { s.pAntBias = 1.5; }));
    }
}

// Another copy holds the lock (it is saving): the save waits a bounded time
// for it, then gives up saying so, the file as it was and the change kept
// unsaved; once the lock is free the save goes through.
TEST(PrefsCopies, ALockAnotherCopyHoldsIsWaitedForThenSaid)
{
    TempDir dir;
    FakeClock clock;
    Copy copy(dir.path(), &clock);
    ASSERT_TRUE(copy.prefs.readPrefs());
    const std::string bytes = dir.read("Kavren Prefs");
    OtherCopysLock other(dir / "Kavren Prefs.lock");
    ASSERT_TRUE(other.locked());

    copy.prefs.pUnits = myunits::metric;
    copy.host.messages.clear();
    EXPECT_FALSE(copy.prefs.writeprefs());
    EXPECT_EQ(std::accumulate(clock.waits.begin(), clock.waits.end(), 0.0),
              SharedFile::kLockTries * SharedFile::kLockPauseMs);
    EXPECT_EQ(copy.host.messages, (std::vector<Msg>{{"alert", 1,
                                                     "Unable to save preferences. " + copy.prefs.filePath().string() +
                                                         ": another copy of Kavren kept it locked (\"Kavren "
                                                         "Prefs.lock\")."}}));
    EXPECT_EQ(dir.read("Kavren Prefs"), bytes);
    EXPECT_EQ(copy.prefs.unsaved(), std::vector<PrefsSetting>{PrefsSetting::units});

    other.release();
    EXPECT_TRUE(copy.prefs.writeprefs());
    EXPECT_EQ(dir.read("Kavren Prefs"), fileOf([](PrefsSettings& s) { s.pUnits = myunits::metric; }));
}

// Both copies changed the same setting, each to its own value. Asked (as
// the preferences window asks), outside the lock: "keep theirs" leaves the
// other copy's value in the file and in memory, "save mine" replaces it;
// the copy's other changes are saved either way. Unasked (a connection's
// port), this copy's value replaces the other's and the message says so.
TEST(PrefsCopies, ASettingBothCopiesChangedIsPutToTheUser)
{
    for (const bool mine : {false, true}) {
        SCOPED_TRACE(mine ? "save mine" : "keep theirs");
        TempDir dir;
        Copy one(dir.path()), two(dir.path());
        ASSERT_TRUE(one.prefs.readPrefs());
        ASSERT_TRUE(two.prefs.readPrefs());
        one.prefs.pAntBias = 1;
        ASSERT_TRUE(one.prefs.writeprefs());
        two.prefs.pAntBias = 2;
        two.prefs.pCadence = 1.5;
        std::vector<PrefsClash> asked;
        bool lockFree = false;
        ASSERT_TRUE(two.prefs.writeprefs([&](const PrefsClash& clash) {
            asked.push_back(clash);
            lockFree = SharedFile(dir / "Kavren Prefs").lock().held();
            return mine;
        }));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].settings, std::vector<PrefsSetting>{PrefsSetting::antBias});
        EXPECT_EQ(asked[0].theirs.pAntBias, 1);
        EXPECT_EQ(asked[0].mine.pAntBias, 2);
        EXPECT_TRUE(lockFree) << "asked while the lock was held";
        EXPECT_EQ(two.prefs.pAntBias, mine ? 2 : 1);
        EXPECT_EQ(dir.read("Kavren Prefs"), fileOf([&](PrefsSettings& s) {
                      s.pAntBias = mine ? 2 : 1;
                      s.pCadence = 1.5;
                  }));
        EXPECT_TRUE(two.prefs.unsaved().empty());
    }

    TempDir dir;
    Copy one(dir.path()), two(dir.path());
    ASSERT_TRUE(one.prefs.readPrefs());
    ASSERT_TRUE(two.prefs.readPrefs());
    one.prefs.pPortname = "/dev/ttyUSB1";
    ASSERT_TRUE(one.prefs.writeprefs());
    two.prefs.pPortname = "/dev/ttyUSB0";
    two.host.messages.clear();
    ASSERT_TRUE(two.prefs.writeprefs());
    EXPECT_EQ(dir.read("Kavren Prefs"), fileOf([](PrefsSettings& s) { s.pPortname = "/dev/ttyUSB0"; }));
    EXPECT_EQ(two.host.messages,
              (std::vector<Msg>{{"box", kNoMessageLevel,
                                 "Another copy of Kavren had saved other preferences since this copy read them. This "
                                 "copy's replace them:\n\nPort: /dev/ttyUSB1, replaced by /dev/ttyUSB0\n"},
                                kUpdated}));
}

// While the user is asked, the other copy changes the same setting again:
// the answer was given over the value shown, so the question is put again
// with the new one; an answer never applies over a value it did not see.
TEST(PrefsCopies, AnAnswerAppliesOnlyOverTheValueItWasGivenOver)
{
    TempDir dir;
    Copy one(dir.path()), two(dir.path());
    ASSERT_TRUE(one.prefs.readPrefs());
    ASSERT_TRUE(two.prefs.readPrefs());
    one.prefs.pUnits = myunits::metric;
    ASSERT_TRUE(one.prefs.writeprefs());
    two.prefs.pUnits = static_cast<myunits>(2);
    std::vector<myunits> askedOver;
    ASSERT_TRUE(two.prefs.writeprefs([&](const PrefsClash& clash) {
        askedOver.push_back(clash.theirs.pUnits);
        if (askedOver.size() == 1) {
            one.prefs.pUnits = static_cast<myunits>(3);
            EXPECT_TRUE(one.prefs.writeprefs());
            return false;
        }
        return true;
    }));
    EXPECT_EQ(askedOver, (std::vector<myunits>{myunits::metric, static_cast<myunits>(3)}));
    EXPECT_EQ(two.prefs.pUnits, static_cast<myunits>(2));
    EXPECT_EQ(dir.read("Kavren Prefs"), fileOf([](PrefsSettings& s) { s.pUnits = static_cast<myunits>(2); }));
}

// A copy ended at any instant while it saves (killed mid-write, between the
// write and the rename, holding the lock): the file holds one whole version
// or the other, never a mix; no temporary file of it stays once another copy
// saves, and the lock it held does not stop that save.
TEST(PrefsCopies, ACopyKilledWhileItSavesLeavesAWholeFile)
{
    TempDir dir;
    const std::string first = fileOf([](PrefsSettings& s) { s.pPortname = std::string(2000, 'a'); });
    const std::string second = fileOf([](PrefsSettings& s) { s.pPortname = std::string(2000, 'b'); });
    dir.write("Kavren Prefs", first);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A copy saving over and over until it is killed.
            FakeHost host;
            cPrefs prefs(dir.path(), host);
            for (int i = 0;; ++i) {
                prefs.pPortname = std::string(2000, i % 2 ? 'a' : 'b');
                prefs.writeprefs();
            }
        }
        ::usleep(static_cast<useconds_t>(200 + round * 150));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = dir.read("Kavren Prefs");
        EXPECT_TRUE(now == first || now == second) << "round " << round << ": " << now.size() << " bytes";

        Copy copy(dir.path());
        ASSERT_TRUE(copy.prefs.readPrefs());
        copy.prefs.pAntBias = round;
        ASSERT_TRUE(copy.prefs.writeprefs()) << "round " << round;
        for (const std::string& name : dir.names())
            EXPECT_TRUE(name == "Kavren Prefs" || name == "Kavren Prefs.lock") << name;
        dir.write("Kavren Prefs", first);
    }
}
