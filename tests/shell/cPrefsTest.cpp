/*
 * Tests cPrefs, which reads and writes Key#value lines in "Kavren Prefs" in a given folder and
 * reports through a host whose messages FakeHost records. parseline() applies one line to the
 * fields, and checkprefsinited() repairs the few fields that must hold a valid value. readPrefs()
 * and writeprefs() go through the file, with a lock file beside it. Each test works in its own
 * TempDir.
 */
#include <gtest/gtest.h>

#include "support/CommaLocale.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"
#include "shell/cPrefs.h"

using Msg = FakeHost::Message;

namespace {
// The defaults as a fresh cPrefs writes them: every key once, in the fixed order writeprefs()
// uses.
const char* const kFreshFile = "Metric#0\nPortname#\nSampleRate#6\nCadence#0.9\nBattType#0\nAutoConnect#0\n"
                               "AutoRotate#1\nFilter#0\nAntBias#0\nLatBias#0\nAutoZero#1\nUseEnglish#0\n"
                               "EnableAnalyze#1\n";
} // namespace

TEST(PrefsLine, AppliesKeysWithoutRegardToCaseAndNothingIsTrimmed)
{
    struct Case {
        const char* line;
        std::function<bool(const cPrefs&)> holds;
        const char* what;
    };
    // A key matches regardless of case, and the value runs from the first # to any second #,
    // spaces kept. Enum fields truncate the number, so 7.9 gives code 7. A switch is true for any
    // non-zero number, 0.5 and -1 included, and false for a word or nothing. Text that is not a
    // number reads as 0.
    const Case cases[] = {
        {"metric#1", [](const cPrefs& p) { return p.pUnits == Globals::myunits::metric; }, "units 1"},
        {"Metric", [](const cPrefs& p) { return p.pUnits == Globals::myunits::us; }, "no value: 0"},
        {"Portname", [](const cPrefs& p) { return p.pPortname.empty(); }, "empty port"},
        {"Portname#usbserial#2", [](const cPrefs& p) { return p.pPortname == "usbserial"; }, "cut at second #"},
        {"PORTNAME# /dev/ttyUSB0 ", [](const cPrefs& p) { return p.pPortname == " /dev/ttyUSB0 "; }, "verbatim"},
        {"SampleRate#7.9", [](const cPrefs& p) { return p.pSampleRate == Globals::rate::r150Hz; }, "truncated"},
        {"Cadence#0.87", [](const cPrefs& p) { return p.pCadence == 0.87; }, "cadence"},
        {"AntBias#-1.25", [](const cPrefs& p) { return p.pAntBias == -1.25; }, "bias"},
        {"Cadence#abc", [](const cPrefs& p) { return p.pCadence == 0; }, "not a number: 0"},
        {"AutoZero#2", [](const cPrefs& p) { return p.pAutoZero; }, "2 is true"},
        {"AutoRotate#0.5", [](const cPrefs& p) { return p.pAutoRotate; }, "0.5 is true"},
        {"AutoZero#no", [](const cPrefs& p) { return !p.pAutoZero; }, "a word is false"},
        {"EnableAnalyze#", [](const cPrefs& p) { return !p.pEnableAnalyze; }, "empty is false"},
        {"BattType#1", [](const cPrefs& p) { return p.pBattType == Globals::batterytype::alkaline; }, "battery"},
        {"Filter#-1", [](const cPrefs& p) { return p.pFilter; }, "-1 is true"},
        {"UseEnglish#1", [](const cPrefs& p) { return p.pUseEnglish; }, "stored switch"},
        {"AutoConnect#1", [](const cPrefs& p) { return p.pAutoConnect; }, "stored switch"},
        {"LatBias#1e-07", [](const cPrefs& p) { return p.pLatBias == 1e-07; }, "exponent"},
    };
    TempDir dir;
    FakeHost host;
    for (const auto& c : cases) {
        cPrefs p(dir.path(), host);
        p.pUnits = Globals::myunits::metric; // so that "Metric" alone visibly resets it
        p.pAutoZero = p.pAutoRotate = true;
        p.pPortname = "before";
        p.parseline(c.line);
        EXPECT_TRUE(c.holds(p)) << c.line << ": " << c.what;
    }
    // Parsing says nothing to the host, even for values it cannot read.
    EXPECT_TRUE(host.messages.empty());
}

TEST(PrefsLine, UnknownOrBlankPrefixedKeysChangeNothing)
{
    TempDir dir;
    FakeHost host;
    cPrefs p(dir.path(), host);
    const std::string before = p.contents();
    // A leading space, an unknown key, an empty key, a key with extra characters and a line of
    // arbitrary bytes all match no key.
    for (const char* line : {" Metric#1", "Speed#3", "", "#1", "Metric1#1", "\x01\xff#\xfe"})
        p.parseline(line);
    EXPECT_EQ(p.contents(), before);
}

TEST(PrefsDefaults, FixCadenceSampleRateAndBatteryTypeOnly)
{
    TempDir dir;
    FakeHost host;
    struct Case {
        const char* text;
        double cadence;
        int64_t rate;
    };
    // checkprefsinited() repairs only these fields. A cadence below the shortest, a negative one,
    // NaN or text goes back to 0.9, while 0.1 itself is kept. A sample rate code of 0, 9, a
    // negative one or a huge one goes back to 6, while 1, 5 and 7 stay.
    constexpr double cadence = cPrefs::kDefaultCadence, shortest = cPrefs::kShortestCadence;
    constexpr auto rate = static_cast<int64_t>(cPrefs::kDefaultSampleRate);
    const Case cases[] = {
        {"Cadence#0.05", cadence, rate},  {"Cadence#0.1", shortest, rate},   {"Cadence#abc", cadence, rate},
        {"Cadence#nan", cadence, rate},   {"Cadence#-3", cadence, rate},     {"SampleRate#0", cadence, rate},
        {"SampleRate#5", cadence, 5},     {"SampleRate#7", cadence, 7},      {"SampleRate#9", cadence, rate},
        {"SampleRate#-2", cadence, rate}, {"SampleRate#1e30", cadence, rate}, {"SampleRate#1", cadence, 1},
    };
    EXPECT_EQ(cadence, 0.9);
    EXPECT_EQ(shortest, 0.1);
    EXPECT_EQ(rate, 6);
    EXPECT_EQ(cPrefs::kSlowestKeptRate, Globals::rate::r2Hz) << "code 0 never survives a reload";
    for (const auto& c : cases) {
        cPrefs p(dir.path(), host);
        p.parseline(c.text);
        p.checkprefsinited();
        EXPECT_EQ(p.pCadence, c.cadence) << c.text;
        EXPECT_EQ(static_cast<int64_t>(p.pSampleRate), c.rate) << c.text;
    }
    const std::pair<const char*, Globals::batterytype> batteries[] = {
        {"BattType#1", Globals::batterytype::alkaline},
        {"BattType#0", Globals::batterytype::nimh},
        {"BattType#2", cPrefs::kDefaultBattery},
        {"BattType#-1", cPrefs::kDefaultBattery},
    };
    // Battery codes 0 and 1 are kept; 2 and -1 become kDefaultBattery.
    for (const auto& [line, type] : batteries) {
        cPrefs p(dir.path(), host);
        p.parseline(line);
        p.checkprefsinited();
        EXPECT_EQ(p.pBattType, type) << line;
    }
    // Units 7 and a bias of -40 come through unchanged, which shows that no other field is
    // checked.
    cPrefs p(dir.path(), host);
    p.parseline("Metric#7");
    p.parseline("AntBias#-40");
    p.checkprefsinited();
    EXPECT_EQ(static_cast<int64_t>(p.pUnits), 7) << "no other value is changed";
    EXPECT_EQ(p.pAntBias, -40);
}

TEST(PrefsFile, FirstStartWritesTheDefaultsOnce)
{
    TempDir dir;
    FakeHost host;
    cPrefs p(dir.path(), host);
    // With no file yet, readPrefs() writes the defaults and says so once, in a box.
    ASSERT_TRUE(p.readPrefs());
    EXPECT_EQ(dir.read("Kavren Prefs"), kFreshFile);
    EXPECT_EQ(host.messages, (std::vector<Msg>{{"box", kNoMessageLevel, "Preferences updated."}}));
    // Beside it only the lock file every copy takes to change it.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavren Prefs", "Kavren Prefs.lock"}));
}

TEST(PrefsFile, AnEmptyFileKeepsTheDefaultsAndIsNotRewritten)
{
    TempDir dir;
    FakeHost host;
    dir.write("Kavren Prefs", "");
    cPrefs p(dir.path(), host);
    // An empty file has no lines to apply, so the defaults stay in memory, the file is not
    // written, and nothing is said.
    ASSERT_TRUE(p.readPrefs());
    EXPECT_EQ(p.contents(), kFreshFile);
    EXPECT_EQ(dir.read("Kavren Prefs"), "");
    EXPECT_TRUE(host.messages.empty());
}

TEST(PrefsFile, ReadsCrLfAndCrlfLineEnds)
{
    // A lone CR, CRLF, LF with no final newline, and a blank line between CRLF lines all split
    // into the same two settings.
    for (const char* text : {"Metric#1\rPortname#/dev/pts/3\r", "Metric#1\r\nPortname#/dev/pts/3\r\n",
                             "Metric#1\nPortname#/dev/pts/3", "Metric#1\r\n\r\nPortname#/dev/pts/3\n"}) {
        TempDir dir;
        FakeHost host;
        dir.write("Kavren Prefs", text);
        cPrefs p(dir.path(), host);
        ASSERT_TRUE(p.readPrefs());
        EXPECT_EQ(p.pUnits, Globals::myunits::metric);
        EXPECT_EQ(p.pPortname, "/dev/pts/3");
    }
}

TEST(PrefsFile, ReadingKeepsWhatTheFileDoesNotMentionAndLaterLinesWin)
{
    TempDir dir;
    FakeHost host;
    // Both lines match SampleRate and the later one wins with code 7; Cadence is not in the file,
    // so it keeps the 1.1 set before reading.
    dir.write("Kavren Prefs", "SampleRate#5\nsamplerate#7\n");
    cPrefs p(dir.path(), host);
    p.pCadence = 1.1;
    ASSERT_TRUE(p.readPrefs());
    EXPECT_EQ(p.pSampleRate, Globals::rate::r150Hz);
    EXPECT_EQ(p.pCadence, 1.1);
}

TEST(PrefsFile, ASaveRewritesAllLinesInOrderAndDropsOthers)
{
    TempDir dir;
    FakeHost host;
    // Speed is no key, so the save drops it. The values read are kept, every other line is written
    // with its default, and no temporary file is left behind.
    dir.write("Kavren Prefs", "EnableAnalyze#0\nSpeed#3\nMetric#1\n");
    cPrefs p(dir.path(), host);
    ASSERT_TRUE(p.readPrefs());
    ASSERT_TRUE(p.writeprefs());
    EXPECT_EQ(dir.read("Kavren Prefs"),
              "Metric#1\nPortname#\nSampleRate#6\nCadence#0.9\nBattType#0\nAutoConnect#0\nAutoRotate#1\n"
              "Filter#0\nAntBias#0\nLatBias#0\nAutoZero#1\nUseEnglish#0\nEnableAnalyze#0\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavren Prefs", "Kavren Prefs.lock"}));
}

TEST(PrefsFile, RoundTripsExactlyUnderACommaLocale)
{
    // Under a comma decimal separator the file must still hold a point and read back exactly.
    // Where no such locale exists, the test is skipped.
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << CommaLocale::kMissing;

    TempDir dir;
    FakeHost host;
    cPrefs out(dir.path(), host);
    out.pCadence = 0.87;
    out.pAntBias = -1.25;
    out.pLatBias = 1e-7;
    out.pPortname = "/dev/pts/7";
    out.pUnits = Globals::myunits::metric;
    out.pBattType = Globals::batterytype::alkaline;
    out.pSampleRate = Globals::rate::r50Hz;
    out.pAutoZero = false;
    ASSERT_TRUE(out.writeprefs());

    cPrefs in(dir.path(), host);
    ASSERT_TRUE(in.readPrefs());

    EXPECT_EQ(in.contents(), out.contents());
    EXPECT_EQ(in.pCadence, 0.87);
    EXPECT_EQ(in.pAntBias, -1.25);
    EXPECT_EQ(in.pLatBias, 1e-7);
    EXPECT_EQ(in.pPortname, "/dev/pts/7");
    EXPECT_NE(dir.read("Kavren Prefs").find("Cadence#0.87\n"), std::string::npos);
}

TEST(PrefsFile, AMissingFolderIsReportedAndNothingIsCreated)
{
    TempDir dir;
    dir.write("plain", "x");
    const auto folder = dir / "plain" / "Shared"; // below a regular file: never writable
    FakeHost host;
    // Reading fails with a box message. Writing fails with one alert that names the file's path
    // and the reason, and nothing is created.
    cPrefs p(folder, host);
    EXPECT_FALSE(p.readPrefs());
    EXPECT_EQ(host.messages, (std::vector<Msg>{{"box", kNoMessageLevel, "Shared Documents directory not found or not writeable."}}));
    host.messages.clear();
    EXPECT_FALSE(p.writeprefs());
    // One message, naming the file and why.
    EXPECT_EQ(host.messages, (std::vector<Msg>{{"alert", 1, "Unable to save preferences. " + p.filePath().string() +
                                                                ": part of the folder's path is a file, not a folder."}}));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"plain"}));
}

TEST(PrefsFile, AFileThatCannotBeReplacedKeepsItsPlace)
{
    TempDir dir;
    // Reading and saving both fail with alerts, and the folder is left in place rather than
    // removed or replaced.
    std::filesystem::create_directory(dir / "Kavren Prefs"); // a folder where the file should be
    FakeHost host;
    cPrefs p(dir.path(), host);
    EXPECT_FALSE(p.readPrefs());
    EXPECT_EQ(host.messages, (std::vector<Msg>{{"alert", 1, "Preferences file not writeable"}}));
    host.messages.clear();
    EXPECT_FALSE(p.writeprefs());
    EXPECT_EQ(host.messages, (std::vector<Msg>{{"alert", 1, "Unable to save preferences. " + p.filePath().string() +
                                                                ": a folder of that name is in the way."}}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Kavren Prefs"));
}
