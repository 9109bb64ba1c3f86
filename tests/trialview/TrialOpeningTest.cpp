// What the openers of a trial window decide: the title of a processed trial
// and whether the trial is offered for alignment analysis.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "support/RecordFixture.h"
#include "support/TempDir.h"
#include "trialview/TrialOpening.h"

namespace {

namespace fs = std::filesystem;
using TrialOpening::Opener;

// Fixture records are looked up in the records folder under KAVREN_FIXTURES.
fs::path fixture(const char* name) { return fs::path(KAVREN_FIXTURES) / "records" / name; }

TEST(TrialOpening, ProcessedTrialIsUnsavedWithIdAndTrialNumber)
{
    EXPECT_EQ(TrialOpening::processedTitle("1234", 7), "Unsaved 1234-7");
    // An empty id keeps the hyphen before the trial number, so the title reads "Unsaved -0".
    EXPECT_EQ(TrialOpening::processedTitle("", 0), "Unsaved -0");
    EXPECT_EQ(TrialOpening::fileLabel("Unsaved 1234-7"), "File: Unsaved 1234-7");
}

// A trial recorded while no zero was taken carries that to its window's
// title, whatever name the window takes (processed, then saved).
TEST(TrialOpening, ATrialNotZeroedSaysSoInItsTitleWhateverItsName)
{
    RecordFixture f;
    cData& trial = f.record();
    // The fixture's record starts with notZeroed unset, so the title comes back unchanged until
    // the flag is set.
    EXPECT_EQ(TrialOpening::windowTitle("Unsaved 1234-7", trial), "Unsaved 1234-7");
    trial.notZeroed = true;
    EXPECT_EQ(TrialOpening::windowTitle("Unsaved 1234-7", trial), "Unsaved 1234-7 - Not Zeroed");
    EXPECT_EQ(TrialOpening::windowTitle("Walk_DATA.KVB", trial), "Walk_DATA.KVB - Not Zeroed");
}

TEST(TrialOpening, AnalysisNeedsMoreThanThreeSteps)
{
    struct Case {
        Opener opener;
        int64_t steps;
        bool prefs;
        bool offered;
    };
    // Processed and retrieved trials are offered with prefs false; an opened binary or text file
    // with prefs false is not. In every opener, four steps pass and three do not.
    const Case cases[] = {
        {Opener::processed, 4, false, true},    {Opener::processed, 3, true, false},
        {Opener::retrieved, 6, false, true},    {Opener::retrieved, 2, true, false},
        {Opener::openBinary, 4, true, true},    {Opener::openBinary, 4, false, false},
        {Opener::openBinary, 3, true, false},   {Opener::openText, 5, true, true},
        {Opener::openText, 5, false, false},    {Opener::batchReview, 6, true, true},
        {Opener::batchReview, 0, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrialOpening::analysisOffered(c.opener, c.steps, c.prefs), c.offered)
            << static_cast<int>(c.opener) << " " << c.steps << " " << c.prefs;
}

TEST(TrialOpening, StepCountsComeFromTheReadCountsOfTheCompleteSteps)
{
    RecordFixture f;
    cData& rec = f.record();
    // With StanceComplete at 2, only entries 1 and 2 of STANCEindex and SWINGindex count:
    // dataIndex[1] becomes {60, 40} and dataIndex[2] becomes {62, 41}, while entry 3 (70 and 45)
    // lies past the complete steps.
    rec.StanceComplete = 2;
    rec.STANCEindex = {9, 60, 62, 70, 0, 0, 0};
    rec.SWINGindex = {9, 40, 41, 45, 0, 0, 0};
    rec.dataIndex[0] = {5, 5};
    rec.dataIndex[3] = {7, 7};
    TrialOpening::takeStepCounts(rec);
    EXPECT_EQ(rec.dataIndex[0], (std::array<int64_t, 2>{5, 5})); // the window's own average
    EXPECT_EQ(rec.dataIndex[1], (std::array<int64_t, 2>{60, 40}));
    EXPECT_EQ(rec.dataIndex[2], (std::array<int64_t, 2>{62, 41}));
    // dataIndex[3] is beyond the two complete steps and keeps the {7, 7} set before the call.
    EXPECT_EQ(rec.dataIndex[3], (std::array<int64_t, 2>{7, 7}));
}

TEST(TrialOpening, FileHandedAtLaunchOpensByItsExtension)
{
    struct Case {
        const char* name;
        std::optional<Opener> opener;
    };
    // Both cases of each extension map to the same opener, and only the last extension counts, so
    // "smith.walk.XLS" opens as text. Names without .KVB or .XLS give no opener here.
    const Case cases[] = {
        {"/c/smith.KVB", Opener::openBinary}, {"/c/smith.kvb", Opener::openBinary},
        {"/c/smith.walk.XLS", Opener::openText}, {"/c/smith.xls", Opener::openText},
        {"/c/smith.txt", std::nullopt},         {"/c/smith", std::nullopt},
        {"/c/Kavren Prefs", std::nullopt},      {"1234/AB12/TF/R/154/U/12", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrialOpening::openerForFile(c.name), c.opener) << c.name;
    // Only the folder is dropped; every period in the file name stays.
    EXPECT_EQ(TrialOpening::displayName("/c/smith.walk.KVB"), "smith.walk.KVB");
}

// A record saved under the other kind's extension, or none, opens at launch
// as what it holds.
TEST(TrialOpening, FileHandedAtLaunchOpensByWhatItHolds)
{
    TempDir dir;
    // Reads a whole fixture file as raw bytes, so the copy written under another name holds the
    // same record.
    const auto bytes = [](const char* name) {
        std::ifstream in(fixture(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* fixture;
        const char* savedAs;
        Opener opener;
    };
    // Each record is written under the other kind's extension or none, so openerForFile must
    // choose the opener from the file's bytes rather than its name.
    const Case cases[] = {
        {"binary_v5.KVB", "walk.XLS", Opener::openBinary},
        {"text_v4.XLS", "walk.KVB", Opener::openText},
        {"binary_v4.KVB", "walk", Opener::openBinary},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.write(c.savedAs, bytes(c.fixture));
        ASSERT_EQ(TrialOpening::openerForFile(file), c.opener) << c.savedAs;
        RecordFixture f;
        fs::path lastDir;
        EXPECT_TRUE(TrialOpening::readRecordFile(f.record(), file, c.opener, lastDir)) << c.savedAs;
        // No host message is expected, so reading a record under the wrong extension raises no
        // warning.
        EXPECT_TRUE(f.host.messages.empty()) << c.savedAs;
    }
}

TEST(TrialOpening, OpenTakesTheFileBeforeReadingAndImportOnlyAfter)
{
    for (const Opener opener : {Opener::openBinary, Opener::openText}) {
        RecordFixture f;
        cData& rec = f.record();
        // lastDir starts at a folder that is not the fixture's, so the check below shows that
        // reading moved it.
        fs::path lastDir = "/earlier";
        const fs::path file = fixture(opener == Opener::openBinary ? "binary_v5.KVB" : "text_v4.XLS");
        ASSERT_TRUE(TrialOpening::readRecordFile(rec, file, opener, lastDir));
        EXPECT_EQ(rec.myFile, file);
        // The trial takes the file's name, not the name stored inside the record.
        EXPECT_EQ(rec.trialname, file.filename().string()); // the file's, not the record's own
        EXPECT_EQ(lastDir, file.parent_path());
        // Both fixtures hold two complete steps, so the same check covers the binary and the text
        // reader.
        EXPECT_EQ(rec.StanceComplete, 2);
        EXPECT_TRUE(f.host.messages.empty());
    }
}

// A damaged or foreign file is refused in words that name the file and say
// why, with the reader's own words after them, the way the reader says it
// (an alert of its level, or a plain box); the caller then shows no window.
TEST(TrialOpening, RefusedFilesAreNamedWithWhy)
{
    TempDir dir;
    std::ifstream in(fixture("binary_v5.KVB"), std::ios::binary);
    const std::string v5((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixture must be longer than 100 bytes, so the 60-byte prefix below is a real truncation.
    ASSERT_GT(v5.size(), 100u);
    std::string version9 = v5;
    // The record is unchanged except for its first byte. With 9 there, the read is expected to be
    // refused as a newer version; with 200, as no trial record at all.
    version9[0] = 9;
    std::string version200 = v5;
    version200[0] = static_cast<char>(200);
    struct Case {
        const char* name;
        std::string bytes;
        Opener opener;
        FakeHost::Message message;
    };
    // Refusals from the binary reader for an unrecognized type come as a level-0 box, and a
    // truncated trial as a level-2 alert. The text reader's refusals are level-1 alerts whose
    // closing words end in ",1".
    const Case cases[] = {
        {"version9.KVB", version9, Opener::openBinary,
         {"box", 0,
          "\u201Cversion9.KVB\u201D could not be opened: it was saved by a newer version of Kavren. "
          "(File type not recognized.)"}},
        {"photo.KVB", version200, Opener::openBinary,
         {"box", 0, "\u201Cphoto.KVB\u201D could not be opened: it is not a Kavren trial record. (File type not recognized.)"}},
        {"cut.KVB", v5.substr(0, 60), Opener::openBinary,
         {"alert", 2,
          "\u201Ccut.KVB\u201D could not be opened: the trial in it is damaged. (Object out of bounds in read data.)"}},
        {"empty.KVB", "", Opener::openBinary,
         {"box", 0, "\u201Cempty.KVB\u201D could not be opened: it is not a Kavren trial record. (File type not recognized.)"}},
        {"version7.XLS", "7\nwalk\n", Opener::openText,
         {"alert", 1,
          "\u201Cversion7.XLS\u201D could not be opened: it was saved by a newer version of Kavren. "
          "(The file could not be opened. ,1)"}},
        {"notes.XLS", "Dear client,\n", Opener::openText,
         {"alert", 1,
          "\u201Cnotes.XLS\u201D could not be opened: it is not a Kavren trial record. (The file could not be opened. ,1)"}},
    };
    for (const Case& c : cases) {
        RecordFixture f;
        cData& rec = f.record();
        fs::path lastDir = "/earlier";
        const fs::path file = dir.write(c.name, c.bytes);
        // Every case must fail, with exactly one message to the host.
        EXPECT_FALSE(TrialOpening::readRecordFile(rec, file, c.opener, lastDir)) << c.name;
        ASSERT_EQ(f.host.messages.size(), 1u) << c.name;
        EXPECT_EQ(f.host.messages[0], c.message) << c.name;
        // Open has moved to the file's folder before reading; Import has not.
        EXPECT_EQ(lastDir, c.opener == Opener::openBinary ? dir.path() : fs::path("/earlier")) << c.name;
    }
    RecordFixture f;
    fs::path lastDir;
    // A missing file is refused with a level-1 alert that calls it missing.
    EXPECT_FALSE(TrialOpening::readRecordFile(f.record(), dir / "missing.KVB", Opener::openBinary, lastDir));
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0],
              (FakeHost::Message{"alert", 1,
                                 "\u201Cmissing.KVB\u201D could not be opened: it is missing. "
                                 "(The file could not be opened.)"}));
}

// What is given to File > Open, Import or a launch but is no regular file
// is refused by what it is, never opened (a pipe would hold the application
// up for as long as nothing writes into it); a launch's item that is not
// there at all is the records product's command line.
TEST(TrialOpening, WhatIsNoRegularFileIsRefusedNamingWhat)
{
    TempDir dir;
    std::ifstream in(fixture("binary_v5.KVB"), std::ios::binary);
    const fs::path record = dir.write("walk.KVB", std::string(std::istreambuf_iterator<char>(in), {}));
    dir.write("notes.txt", "Dear client,\n");
    // One entry of each kind that is not a regular file is made: a folder, a named pipe, a link to
    // nothing and two links that point at each other.
    fs::create_directory(dir / "Trials");
    // mkfifo returns 0 on success; ASSERT_EQ stops the test where a pipe cannot be made.
    ASSERT_EQ(::mkfifo((dir / "pipe.KVB").c_str(), 0644), 0);
    fs::create_symlink(dir / "gone.KVB", dir / "dangling.KVB");
    fs::create_symlink(dir / "loop b.KVB", dir / "loop a.KVB");
    fs::create_symlink(dir / "loop a.KVB", dir / "loop b.KVB");

    using Action = TrialOpening::LaunchItem::Action;
    // This is the closing text a launch and File > Open share; Import's message differs only here,
    // as shown at the replacement below.
    const std::string cannotOpen = "(The file could not be opened.)";
    struct Case {
        const char* name;
        Action action;
        FakeHost::Message message; // what a launch and File > Open say
    };
    // The open and commandLine cases carry an empty message, because nothing is to be reported for
    // them.
    const Case cases[] = {
        {"walk.KVB", Action::open, {}},
        {"Trials", Action::refuse, {"alert", 1, "\u201CTrials\u201D could not be opened: it is a folder. " + cannotOpen}},
        {"pipe.KVB", Action::refuse,
         {"alert", 1, "\u201Cpipe.KVB\u201D could not be opened: it is not a regular file (a pipe). " + cannotOpen}},
        {"dangling.KVB", Action::refuse,
         {"alert", 1, "\u201Cdangling.KVB\u201D could not be opened: it is a link that leads nowhere. " + cannotOpen}},
        {"loop a.KVB", Action::refuse,
         {"alert", 1, "\u201Cloop a.KVB\u201D could not be opened: it is a loop of links. " + cannotOpen}},
        {"notes.txt", Action::refuse,
         {"box", 0, "\u201Cnotes.txt\u201D could not be opened: it is not a Kavren trial record. "
                    "(File type not recognized.)"}},
        {"1234/AB12/TF/R/154/U/12", Action::commandLine, {}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE attaches the case's name to every failure raised in this iteration.
        SCOPED_TRACE(c.name);
        const fs::path item = dir / c.name;
        // launchItem classifies the item; only when the action is open is an opener checked, and
        // it must be the binary one for walk.KVB.
        const TrialOpening::LaunchItem launched = TrialOpening::launchItem(item);
        EXPECT_EQ(launched.action, c.action);
        if (c.action == Action::open) {
            EXPECT_EQ(launched.opener, Opener::openBinary);
        }
        RecordFixture launch;
        // reportOpeningFailure is called for every case, so the open and commandLine items must
        // produce no message from their refusal.
        TrialOpening::reportOpeningFailure(launch.host, item, launched.refusal);
        if (c.action != Action::refuse) {
            EXPECT_TRUE(launch.host.messages.empty());
            continue;
        }
        ASSERT_EQ(launch.host.messages.size(), 1u);
        EXPECT_EQ(launch.host.messages[0], c.message);
        // Only alert refusals are compared with File > Open and Import; the box refusal for
        // notes.txt is checked at launch only.
        if (c.message.kind != "alert")
            continue;
        // File > Open and Import say the same of it.
        for (const Opener opener : {Opener::openBinary, Opener::openText}) {
            RecordFixture f;
            fs::path lastDir;
            // Whichever opener is used, readRecordFile must refuse the item and report it once, as
            // a level-1 alert.
            EXPECT_FALSE(TrialOpening::readRecordFile(f.record(), item, opener, lastDir));
            ASSERT_EQ(f.host.messages.size(), 1u);
            std::string text = c.message.text;
            if (opener == Opener::openText)
                text.replace(text.find(cannotOpen), cannotOpen.size(), "(The file could not be opened. ,3)");
            EXPECT_EQ(f.host.messages[0], (FakeHost::Message{"alert", 1, text}));
        }
    }
}

} // namespace
