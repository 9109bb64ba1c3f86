#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

#include "export/QuilExport.h"
#include "files/RecordFiles.h"
#include "shell/KavrenFiles.h"
#include "shell/RecordsCommandLine.h"
#include "support/RecordBuilder.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Msg = FakeHost::Message;
using Status = TrialSaving::Status;

namespace {

class AnsweringChooser final : public FileChooser {
public:
    fs::path chooseSaveFile(const FileDialogRequest& request) override
    {
        asked.push_back(request);
        return answer;
    }
    fs::path chooseOpenFile(const FileDialogRequest&) override { return {}; }
    fs::path answer;
    std::vector<FileDialogRequest> asked;
};

class QuilExportTest : public ::testing::Test {
protected:
    RecordFixture f;
    TempDir dir;
    fs::path db = dir / "database";
    int64_t trialID = 0;
    fs::path lastDir = "/before";
    FileShared shared{trialID, lastDir};
    AnsweringChooser chooser;
    std::vector<std::string> drawn; // the pictures asked for, in order
    QUIL::ExportServices services{chooser, [this](const QUIL::PictureShape& p) { return draw(p); }, f.host, shared,
                                  f.prefs};
    cData& rec = f.record();

    void SetUp() override
    {
        fs::create_directory(db);
        RecordBuilder::fillSixSteps(rec);
        rec.prescriptionID = 1234;
        rec.myFile.clear();
    }
    // Stands for the trial window's graphs: bytes that say what was drawn.
    std::optional<std::string> draw(const QUIL::PictureShape& p)
    {
        drawn.push_back(p.suffix);
        return "JPEG " + p.suffix + " " + std::to_string(p.width) + "x" + std::to_string(p.height) + " " + p.title;
    }
    QUIL::Settings settings() const { return {true, db}; }
};

const std::vector<std::string> kSuffixes{"APST.JPG", "APSW.JPG", "MLST.JPG", "MLSW.JPG", "WBAL.JPG", "WTDB.JPG"};

} // namespace

TEST(QuilNames, TheNameTheUserGivesAndThePictureBase)
{
    const struct {
        const char* answered;
        const char* record;
        const char* base;
    } cases[] = {
        {"W.KVB", "W_DATA.KVB", "W"},
        {"W_DATA.KVB", "W_DATA.KVB", "W"},
        {"W", "W", "W"},
        {"W_DATA", "W_DATA", "W_DATA"},
        {"a.KVB.KVB", "a_DATA.KVB.KVB", "a.KVB"},
        {"walk.kvb", "walk_DATA.KVB", "walk"},       // typed in lower case, as Linux users do
        {"walk_data.kvb", "walk_data.kvb", "walk"},
        {"Trial Name.KVB", "Trial Name_DATA.KVB", "Trial Name"},
    };
    for (const auto& c : cases) {
        const QUIL::ExportNames n = QUIL::exportNames(c.answered);
        EXPECT_EQ(n.recordName, c.record) << c.answered;
        EXPECT_EQ(n.pictureBase, c.base) << c.answered;
    }
    EXPECT_EQ(QUIL::clientFolderName(1234), "1234");
    for (const char* plain : {"a", "W_APST.JPG", "..x"})
        EXPECT_TRUE(QUIL::isPlainName(plain)) << plain;
    for (const char* escape : {"", ".", "..", "a/b", "../x"})
        EXPECT_FALSE(QUIL::isPlainName(escape)) << escape;
}

TEST(QuilNames, SixPicturesWithTheirSizesAndTitles)
{
    const auto metric = QUIL::pictureShapes(Globals::myunits::metric);
    const auto us = QUIL::pictureShapes(Globals::myunits::us);
    const auto other = QUIL::pictureShapes(static_cast<Globals::myunits>(7));
    const struct {
        int w, h;
        const char* metricTitle;
        const char* usTitle;
    } expected[] = {
        {1000, 400, "Sagittal Moment (Nm)", "Sagittal Moment (ft.lb.)"},
        {1000, 400, "Sagittal Moment (Nm)", "Sagittal Moment (ft.lb.)"},
        {1000, 400, "Coronal Moment (Nm)", "Coronal Moment (ft.lb.)"},
        {1000, 400, "Coronal Moment (Nm)", "Coronal Moment (ft.lb.)"},
        {1000, 1000, "", ""},
        {400, 1000, "", ""},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(metric[i].suffix, kSuffixes[i]);
        EXPECT_EQ(metric[i].width, expected[i].w);
        EXPECT_EQ(metric[i].height, expected[i].h);
        EXPECT_EQ(metric[i].title, expected[i].metricTitle);
        EXPECT_EQ(us[i].title, expected[i].usTitle);
        EXPECT_EQ(other[i].title, expected[i].usTitle);
        EXPECT_EQ(metric[i].titleX, 75);
        EXPECT_EQ(metric[i].titleY, 28);
        EXPECT_EQ(metric[i].titleSize, 10);
    }
    EXPECT_EQ(metric[1].phase, QUIL::Phase::swing);
    EXPECT_EQ(metric[3].graph, QUIL::Graph::medialLateral);
    EXPECT_EQ(metric[4].graph, QUIL::Graph::centreOfPressure);
    EXPECT_EQ(metric[5].graph, QUIL::Graph::axialForce);
}

TEST_F(QuilExportTest, TheTrialAndItsSixPicturesGoIntoTheClientsFolder)
{
    chooser.answer = db / "1234" / "Walk1.KVB";
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::saved);

    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].title, "Saving to QUIL Database...");
    EXPECT_EQ(chooser.asked[0].folder, db / "1234");
    EXPECT_EQ(chooser.asked[0].suggestedName, "Trial Name");
    ASSERT_NE(chooser.asked[0].filter, nullptr);
    EXPECT_EQ(chooser.asked[0].filter->extension, ".KVB");

    EXPECT_EQ(drawn, kSuffixes);
    std::vector<std::string> expected{"Walk1_APST.JPG", "Walk1_APSW.JPG", "Walk1_DATA.KVB", "Walk1_MLST.JPG",
                                      "Walk1_MLSW.JPG", "Walk1_WBAL.JPG", "Walk1_WTDB.JPG"};
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(db / "1234"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(dir.read("database/1234/Walk1_APST.JPG"), "JPEG APST.JPG 1000x400 Sagittal Moment (ft.lb.)");
    EXPECT_EQ(dir.read("database/1234/Walk1_WTDB.JPG"), "JPEG WTDB.JPG 400x1000 ");

    EXPECT_EQ(rec.myFile, db / "1234" / "Walk1_DATA.KVB");
    EXPECT_EQ(lastDir, db / "1234");
    cData& back = f.record();
    ASSERT_TRUE(readBinary(back, rec.myFile));
    EXPECT_EQ(back.prescriptionID, 1234);
    EXPECT_EQ(back.StanceComplete, 6);
    EXPECT_EQ(f.host.beeps, 1);
    EXPECT_TRUE(f.host.messages.empty());

    // A later export of the same client reuses the folder.
    chooser.answer = db / "1234" / "Walk2_DATA.KVB";
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::saved);
    EXPECT_TRUE(fs::exists(db / "1234" / "Walk2_WBAL.JPG"));
}

// The record and its pictures go together into the prescription's folder:
// a name that leads anywhere else (another client's folder, the database's
// top, "..", a full path, a folder beside the database) is refused, saying
// so, and nothing is written anywhere. A path that reaches the client's own
// folder by another road files there.
TEST_F(QuilExportTest, ANameLeadingOutOfTheClientsFolderIsRefusedAndNothingIsWritten)
{
    const fs::path client = db / "1234";
    const struct {
        const char* name;
        fs::path answered;
        bool saved;
    } rows[] = {
        {"another client's folder", db / "5555" / "elsewhere.KVB", false},
        {"a folder inside the client's", client / "sub" / "W.KVB", false},
        {"the database's top", db / "W.KVB", false},
        {"up out of the client's folder", client / "..", false},
        {"up and into another client's", client / ".." / "5555" / "W.KVB", false},
        {"a full path elsewhere", dir / "elsewhere" / "W.KVB", false},
        {"the client's folder itself", client / ".", false},
        {"the client's folder, by a dot", client / "." / "W.KVB", true},
        {"the client's folder, by a link to it", dir / "link-to-client" / "W.KVB", true},
        {"a plain name", client / "W.KVB", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(dir / "elsewhere");
        fs::remove_all(dir / "link-to-client");
        fs::remove_all(db);
        fs::create_directories(client / "sub");
        fs::create_directories(db / "5555");
        fs::create_directories(dir / "elsewhere");
        fs::create_directory_symlink(client, dir / "link-to-client");
        f.host.messages.clear();
        f.host.beeps = 0;
        drawn.clear();
        rec.myFile.clear();
        chooser.answer = r.answered;
        const Status st = QUIL::SaveToQuil(rec, settings(), services);
        EXPECT_EQ(f.host.beeps, 1);
        if (r.saved) {
            EXPECT_EQ(st, Status::saved);
            EXPECT_TRUE(f.host.messages.empty());
            EXPECT_EQ(rec.myFile, client / "W_DATA.KVB");
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(client))
                names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string>{"W_APST.JPG", "W_APSW.JPG", "W_DATA.KVB", "W_MLST.JPG",
                                                       "W_MLSW.JPG", "W_WBAL.JPG", "W_WTDB.JPG", "sub"}));
            continue;
        }
        EXPECT_EQ(st, Status::failed);
        ASSERT_EQ(f.host.messages.size(), 1u);
        const std::string& said = f.host.messages[0].text;
        EXPECT_NE(said.find("not saved to QUIL"), std::string::npos) << said;
        EXPECT_NE(said.find(client.string()), std::string::npos) << said;
        EXPECT_NE(said.find(r.answered.lexically_normal().string()), std::string::npos) << said;
        EXPECT_TRUE(drawn.empty());
        EXPECT_TRUE(rec.myFile.empty());
        EXPECT_EQ(lastDir, "/before");
        for (const fs::path& folder : {client / "sub", db / "5555", dir / "elsewhere"})
            EXPECT_TRUE(fs::is_empty(folder)) << folder;
        std::vector<std::string> inClient;
        for (const auto& e : fs::directory_iterator(client))
            inClient.push_back(e.path().filename().string());
        EXPECT_EQ(inClient, std::vector<std::string>{"sub"});
        std::vector<std::string> top;
        for (const auto& e : fs::directory_iterator(db))
            top.push_back(e.path().filename().string());
        std::sort(top.begin(), top.end());
        EXPECT_EQ(top, (std::vector<std::string>{"1234", "5555"}));
    }

    // A name that gives no file name: nothing written, said.
    for (const char* odd : {"..", "."}) {
        SCOPED_TRACE(odd);
        f.host.messages.clear();
        chooser.answer = client / "sub" / odd;
        EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::failed);
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_TRUE(fs::is_empty(client / "sub"));
    }
}

TEST_F(QuilExportTest, TheTitlesFollowTheUnitsAsEachPictureIsMade)
{
    chooser.answer = db / "1234" / "W.KVB";
    f.prefs.pUnits = Globals::myunits::metric;
    services.render = [this](const QUIL::PictureShape& p) {
        drawn.push_back(p.title);
        f.prefs.pUnits = Globals::myunits::us; // changed while the export runs
        return std::optional<std::string>("x");
    };
    QUIL::SaveToQuil(rec, settings(), services);
    EXPECT_EQ(drawn[0], "Sagittal Moment (Nm)");
    EXPECT_EQ(drawn[1], "Sagittal Moment (ft.lb.)");
}

TEST_F(QuilExportTest, CancellingLeavesTheClientsFolderAndNothingElse)
{
    rec.myFile = dir / "before.KVB";
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::cancelled);
    EXPECT_TRUE(fs::is_directory(db / "1234"));
    EXPECT_TRUE(fs::is_empty(db / "1234"));
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(rec.myFile, dir / "before.KVB");
    EXPECT_EQ(f.host.beeps, 1);
    EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(QuilExportTest, AFailedSaveIsSaidAndThePicturesAreStillWritten)
{
    fs::create_directories(db / "1234" / "W_DATA.KVB"); // a folder stands where the record goes
    chooser.answer = db / "1234" / "W.KVB";
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::failed);
    EXPECT_EQ(f.host.messages, (std::vector<Msg>{{"alert", 1,
                                                  "Error saving data to file. " +
                                                      (db / "1234" / "W_DATA.KVB").string() +
                                                      ": a folder of that name is in the way."}}));
    EXPECT_EQ(drawn, kSuffixes);
    EXPECT_TRUE(fs::exists(db / "1234" / "W_WTDB.JPG"));
    EXPECT_TRUE(rec.myFile.empty());
    EXPECT_EQ(f.host.beeps, 1);
}

TEST_F(QuilExportTest, PicturesThatCannotBeMadeOrWrittenAreSaidOnce)
{
    chooser.answer = db / "1234" / "W.KVB";
    fs::create_directories(db / "1234" / "W_APSW.JPG"); // a folder stands where a picture goes
    services.render = [this](const QUIL::PictureShape& p) -> std::optional<std::string> {
        drawn.push_back(p.suffix);
        if (p.suffix == "MLST.JPG")
            return std::nullopt; // the graph could not be drawn
        return std::string("x");
    };
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::saved);
    EXPECT_EQ(drawn, kSuffixes); // every picture was tried
    EXPECT_EQ(f.host.messages,
              (std::vector<Msg>{{"alert", 1,
                                 "Unable to save the picture " + (db / "1234" / "W_APSW.JPG").string() +
                                     ": a folder of that name is in the way. 1 more picture was not saved "
                                     "either."}}));
    EXPECT_TRUE(fs::exists(db / "1234" / "W_WTDB.JPG"));
    EXPECT_EQ(f.host.beeps, 1);
}

TEST_F(QuilExportTest, WithoutAUsableDatabaseFolderNothingIsMade)
{
    fs::create_directory(dir / "outside");
    fs::create_directory_symlink(dir / "outside", db / "77");
    const struct {
        QUIL::Settings settings;
        int64_t id;
        const char* says;
    } cases[] = {
        {{true, ""}, 1234, "The QUIL database folder has not been chosen."},
        {{true, "relative/db"}, 1234, "The QUIL database folder has not been chosen."},
        {{true, dir / "gone"}, 1234, "cannot be found"},
        {{true, db}, 0, "has no QUIL prescription number"},
        // Beyond what a record keeps exactly: it would file the trial under a
        // neighbouring client's number.
        {{true, db}, 9007199254740992, "has no QUIL prescription number"},
        {{true, db}, 77, "Unable to make the client's folder"}, // a link out of the database folder
    };
    for (const auto& c : cases) {
        f.host.messages.clear();
        rec.prescriptionID = c.id;
        EXPECT_EQ(QUIL::SaveToQuil(rec, c.settings, services), Status::failed) << c.says;
        ASSERT_EQ(f.host.messages.size(), 1u) << c.says;
        EXPECT_NE(f.host.messages[0].text.find(c.says), std::string::npos) << f.host.messages[0].text;
    }
    EXPECT_TRUE(chooser.asked.empty());
    EXPECT_EQ(f.host.beeps, 0);
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_TRUE(fs::is_empty(dir / "outside"));
    std::vector<std::string> inDb;
    for (const auto& e : fs::directory_iterator(db))
        inDb.push_back(e.path().filename().string());
    EXPECT_EQ(inDb, std::vector<std::string>{"77"});
}

// A trial is filed only under the prescription number exactly as the
// records product handed it over at launch: a number with letters, 0 or a
// negative number files nothing, where "12x4" once filed the trial in the
// folder of prescription 12.
TEST_F(QuilExportTest, ATrialIsFiledOnlyUnderThePrescriptionNumberHandedOver)
{
    const struct {
        const char* line;
        const char* folder; // "" none made
    } cases[] = {
        {"kavren 12x4/JD-0427/TT/L/154/D/15.5", ""},
        {"kavren 12.9/JD-0427/TT/L/154/D/15.5", ""},
        {"kavren 0/JD-0427/TT/L/154/D/15.5", ""},
        {"kavren -12/JD-0427/TT/L/154/D/15.5", ""},
        {"kavren 0x10/JD-0427/TT/L/154/D/15.5", ""},
        {"kavren 1234/JD-0427/TT/L/154/D/15.5", "1234"},
        {"kavren  0427 /JD-0427/TT/L/154/D/15.5", "427"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        chooser.answer = db / c.folder / "Walk.KVB";
        fs::remove_all(db);
        fs::create_directory(db);
        Globals::ClientFields launched;
        Globals::applyRecordsCommandLine(c.line, launched, ".");
        rec.prescriptionID = launched.prescriptionID;
        const Status st = QUIL::SaveToQuil(rec, settings(), services);
        std::vector<std::string> inDb;
        for (const auto& e : fs::directory_iterator(db))
            inDb.push_back(e.path().filename().string());
        if (*c.folder == 0) {
            EXPECT_EQ(st, Status::failed);
            EXPECT_TRUE(inDb.empty());
        } else {
            EXPECT_EQ(st, Status::saved);
            EXPECT_EQ(inDb, std::vector<std::string>{c.folder});
        }
    }
}

// The prescription number stays for the whole visit, but a trial of another
// client (the set-up's identifier changed for a second client) is filed
// under it only when the user says so, asked by a question naming both
// clients; said no, nothing is made or written. A prescription whose client
// Kavren cannot tell (not handed over here) is asked about too, saying so.
TEST_F(QuilExportTest, AnotherClientsTrialIsFiledUnderTheHandedOverPrescriptionOnlyWhenConfirmed)
{
    const std::string ask = " Save it to QUIL under prescription 1234 all the same?";
    const std::string unknown = "but Kavren does not know which client prescription 1234 belongs to: it has no note "
                                "of QUIL handing that prescription over on this computer.";
    const struct {
        const char* name;
        std::vector<std::pair<int64_t, std::string>> handedOver;
        std::string trialClient;
        bool answer;         // what the user answers, if asked
        std::string question; // empty: none asked
        Status status;
    } rows[] = {
        {"the client handed over", {{1234, "AAA-1"}}, "AAA-1", false, "", Status::saved},
        {"another client, not confirmed",
         {{1234, "AAA-1"}},
         "BBB-2",
         false,
         "This trial is of client \"BBB-2\", but QUIL handed prescription 1234 over for client \"AAA-1\"." + ask,
         Status::cancelled},
        {"another client, confirmed",
         {{1234, "AAA-1"}},
         "BBB-2",
         true,
         "This trial is of client \"BBB-2\", but QUIL handed prescription 1234 over for client \"AAA-1\"." + ask,
         Status::saved},
        {"the identifier in other letters",
         {{1234, "AAA-1"}},
         "aaa-1",
         false,
         "This trial is of client \"aaa-1\", but QUIL handed prescription 1234 over for client \"AAA-1\"." + ask,
         Status::cancelled},
        {"no identifier on the trial",
         {{1234, "AAA-1"}},
         "",
         false,
         "This trial has no client identifier, but QUIL handed prescription 1234 over for client \"AAA-1\"." + ask,
         Status::cancelled},
        {"none handed over with the number",
         {{1234, ""}},
         "BBB-2",
         false,
         "This trial is of client \"BBB-2\", but QUIL handed prescription 1234 over with no client identifier." + ask,
         Status::cancelled},
        {"a later launch for the same number", {{1234, "AAA-1"}, {1234, "BBB-2"}}, "BBB-2", false, "", Status::saved},
        {"another number handed over, not confirmed",
         {{77, "AAA-1"}},
         "BBB-2",
         false,
         "This trial is of client \"BBB-2\", " + unknown + ask,
         Status::cancelled},
        {"nothing handed over, confirmed", {}, "BBB-2", true, "This trial is of client \"BBB-2\", " + unknown + ask,
         Status::saved},
    };
    chooser.answer = db / "1234" / "Walk.KVB";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(db);
        fs::create_directory(db);
        f.host.messages.clear();
        QUIL::ClientHandovers handovers;
        int64_t when = 100;
        for (const auto& [number, client] : r.handedOver)
            handovers.handedOver(number, client, when++);
        std::vector<std::string> asked;
        QUIL::ExportServices s = services;
        s.handovers = &handovers;
        s.confirmOtherClient = [&](const std::string& question) {
            asked.push_back(question);
            return r.answer;
        };
        rec.id = r.trialClient;
        rec.onDisk = {}; // each row files a trial never filed before
        EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), s), r.status);
        EXPECT_EQ(asked, r.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.question});
        EXPECT_EQ(fs::exists(db / "1234" / "Walk_DATA.KVB"), r.status == Status::saved);
        if (r.status == Status::cancelled) {
            EXPECT_TRUE(fs::is_empty(db)) << "nothing is made for a trial not filed";
        }
        EXPECT_TRUE(f.host.messages.empty());
    }

    // A road that cannot ask files nothing it would have asked about.
    QUIL::ClientHandovers handovers;
    handovers.handedOver(1234, "AAA-1", 100);
    QUIL::ExportServices s = services;
    s.handovers = &handovers;
    rec.id = "BBB-2";
    fs::remove_all(db);
    fs::create_directory(db);
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), s), Status::cancelled);
    EXPECT_TRUE(fs::is_empty(db));
}

// The road of the fault: launched with "4321/CLX-1/...", the set-up changed
// to client CLY-2, the trial saved to a file, Kavren quit; then a fresh run
// (or a second copy) opens that file and saves it to QUIL. The hand-over is
// read from the preferences folder, where the first run noted it, at the
// moment the question is decided; with that file damaged, missing,
// unreadable or locked, the question says what Kavren knows, never files
// silently.
TEST_F(QuilExportTest, ATrialFromAFileIsAskedAboutInTheNextRunAndInAnotherCopy)
{
    TempDir prefs;
    const fs::path file = prefs / "Kavren QUIL Clients";
    const std::string ask = " Save it to QUIL under prescription 4321 all the same?";
    const std::string other = "This trial is of client \"CLY-2\", but QUIL handed prescription 4321 over for client "
                              "\"CLX-1\"." + ask;
    const std::string notKnown = "This trial is of client \"CLY-2\", but Kavren does not know which client "
                                 "prescription 4321 belongs to: it has no note of QUIL handing that prescription over "
                                 "on this computer." + ask;
    const std::string unreadable = "This trial is of client \"CLY-2\", but Kavren does not know which client "
                                   "prescription 4321 belongs to: the file that keeps what QUIL handed over, \"Kavren "
                                   "QUIL Clients\" in the preferences folder, cannot be read (";
    const struct {
        const char* name;
        std::function<void()> between; // what happens to the file before the export
        std::string trialClient;
        std::string question; // empty: none; a question beginning so
    } rows[] = {
        {"a restart: the other client", [] {}, "CLY-2", other},
        {"a restart: the client handed over", [] {}, "CLX-1", ""},
        {"the file removed", [&] { fs::remove(file); }, "CLY-2", notKnown},
        {"its line damaged", [&] { std::ofstream(file, std::ios::binary) << "4321#x#CLX-1\n77#1#Z\n"; }, "CLY-2",
         notKnown},
        {"a folder in its place",
         [&] {
             fs::remove(file);
             fs::create_directory(file);
         },
         "CLY-2", unreadable},
        {"another copy handed it over since for CLY-2",
         [&] { QUIL::ClientHandovers(prefs.path()).handedOver(4321, "CLY-2", 2'000'000'000); }, "CLY-2", ""},
        {"another copy holds its lock", [] {}, "CLY-2", other},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(file);
        fs::remove_all(db);
        fs::create_directory(db);
        {
            QUIL::ClientHandovers firstRun(prefs.path());
            ASSERT_TRUE(firstRun.handedOver(4321, "CLX-1", 1'000'000'000));
        }
        r.between();
        int lockFd = -1;
        if (std::string(r.name) == "another copy holds its lock") {
            lockFd = ::open((prefs / "Kavren QUIL Clients.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_EQ(::flock(lockFd, LOCK_EX | LOCK_NB), 0);
        }
        const QUIL::ClientHandovers secondRun(prefs.path()); // nothing handed over in this run
        std::vector<std::string> asked;
        QUIL::ExportServices s = services;
        s.handovers = &secondRun;
        s.confirmOtherClient = [&](const std::string& question) {
            asked.push_back(question);
            return false;
        };
        rec.prescriptionID = 4321;
        rec.id = r.trialClient;
        chooser.answer = db / "4321" / "Walk.KVB";
        const Status st = QUIL::SaveToQuil(rec, settings(), s);
        if (lockFd >= 0)
            ::close(lockFd);
        if (r.question.empty()) {
            EXPECT_TRUE(asked.empty());
            EXPECT_EQ(st, Status::saved);
            EXPECT_TRUE(fs::exists(db / "4321" / "Walk_DATA.KVB"));
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].substr(0, r.question.size()), r.question);
            EXPECT_EQ(st, Status::cancelled);
            EXPECT_TRUE(fs::is_empty(db));
        }
    }
}

// Between the dialogs and the writes the database is the world's: the
// client's folder or the whole database folder removed, a link put in the
// client's folder's place, a record of the chosen name saved meanwhile by
// another copy (which holds the client's folder while it files), or changed
// under the question that asked to replace it. Nothing is written over what
// another hand wrote, nothing is written outside the database, and what
// happened is said.
TEST_F(QuilExportTest, WhatChangesWhileTheDialogsAreUpIsLookedAtBeforeAnythingIsWritten)
{
    const fs::path client = db / "1234";
    fs::create_directory(dir / "outside");
    struct Row {
        const char* name;
        std::function<void()> duringDialog;
        std::function<void()> whileWaiting; // as another copy holding the client's folder would
        Status status;
        const char* said; // "" nothing
        fs::path written;  // where the record is then, empty: nowhere
    };
    const Row rows[] = {
        {"the client's folder removed", [&] { fs::remove_all(client); }, {}, Status::saved, "", client / "W_DATA.KVB"},
        {"the database folder removed", [&] { fs::remove_all(db); }, {}, Status::failed, "cannot be found", {}},
        {"a link to elsewhere in the client's folder's place",
         [&] {
             fs::remove_all(client);
             fs::create_directory_symlink(dir / "outside", client);
         },
         {}, Status::failed, "Unable to make the client's folder", {}},
        {"the record saved by another copy while this one waits",
         {},
         [&] { std::ofstream(client / "W_DATA.KVB") << "another copy's trial"; },
         Status::failed, "was saved by another hand", {}},
        {"another copy filing for longer than is waited", {}, [] {}, Status::failed, "kept busy by another copy", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(db);
        fs::remove_all(dir / "outside");
        fs::create_directory(db);
        fs::create_directory(dir / "outside");
        f.host.messages.clear();
        drawn.clear();
        rec.myFile.clear();
        int held = -1;
        struct Chooser final : FileChooser {
            std::function<void()> during;
            fs::path answer;
            fs::path chooseSaveFile(const FileDialogRequest&) override
            {
                if (during)
                    during();
                return answer;
            }
            fs::path chooseOpenFile(const FileDialogRequest&) override { return {}; }
        } dialog;
        dialog.answer = client / "W.KVB";
        dialog.during = [&] {
            if (r.duringDialog)
                r.duringDialog();
            if (r.whileWaiting) {
                // Another copy takes the client's folder as the dialog closes.
                held = ::open(client.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
            }
        };
        struct Pacing final : Clock {
            std::function<void()> onThirdWait;
            int waits = 0;
            double microseconds() override { return 0; }
            int64_t ticks() override { return 0; }
            void wait(double) override
            {
                if (++waits == 3 && onThirdWait)
                    onThirdWait();
            }
        } paced;
        const bool quick = std::string(r.name) == "the record saved by another copy while this one waits";
        if (quick)
            paced.onThirdWait = [&] {
                r.whileWaiting();
                ::close(held);
                held = -1;
            };
        QUIL::ExportServices s{dialog, services.render, f.host, shared, f.prefs};
        s.clock = &paced;
        const Status st = QUIL::SaveToQuil(rec, settings(), s);
        if (held >= 0)
            ::close(held);
        EXPECT_EQ(st, r.status);
        if (*r.said == 0) {
            EXPECT_TRUE(f.host.messages.empty());
        } else {
            ASSERT_EQ(f.host.messages.size(), 1u);
            EXPECT_NE(f.host.messages[0].text.find(r.said), std::string::npos) << f.host.messages[0].text;
        }
        if (!r.written.empty()) {
            EXPECT_EQ(rec.myFile, r.written);
            EXPECT_TRUE(fs::exists(client / "W_WTDB.JPG"));
        } else {
            EXPECT_TRUE(rec.myFile.empty());
            EXPECT_TRUE(drawn.empty()) << "no picture is made of a trial not filed";
        }
        EXPECT_TRUE(fs::is_empty(dir / "outside"));
        if (quick) {
            EXPECT_EQ(dir.read("database/1234/W_DATA.KVB"), "another copy's trial");
        }
        if (std::string(r.name) == "the database folder removed") {
            EXPECT_FALSE(fs::exists(db)) << "a database folder that went is not made again";
        }
    }
}

// The record the user agreed to replace is replaced only while it is that
// record: one written over while the question was up is left as the other
// hand left it.
TEST_F(QuilExportTest, ARecordReplacedOnlyWhileItIsTheOneTheUserAgreedToReplace)
{
    const fs::path client = db / "1234";
    fs::create_directory(client);
    std::ofstream(client / "W_DATA.KVB") << "an earlier export";
    chooser.answer = client / "W.KVB";
    std::vector<fs::path> asked;
    services.confirmReplace = [&](const fs::path& file) {
        asked.push_back(file);
        std::ofstream(file) << "another copy's export, written under the question"; // in place, as some tools do
        return true;
    };
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::failed);
    EXPECT_EQ(asked, (std::vector<fs::path>{client / "W_DATA.KVB"}));
    EXPECT_EQ(dir.read("database/1234/W_DATA.KVB"), "another copy's export, written under the question");
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_NE(f.host.messages[0].text.find("was changed or removed after you chose its name"), std::string::npos)
        << f.host.messages[0].text;
    EXPECT_TRUE(drawn.empty());

    // Agreed, and left alone meanwhile: replaced.
    f.host.messages.clear();
    services.confirmReplace = [](const fs::path&) { return true; };
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::saved);
    EXPECT_NE(dir.read("database/1234/W_DATA.KVB").substr(0, 1), "a");
    // Refused: the dialog asks again, from the export's name (and is cancelled).
    const std::string replaced = dir.read("database/1234/W_DATA.KVB");
    services.confirmReplace = [&](const fs::path&) {
        chooser.answer.clear();
        return false;
    };
    chooser.asked.clear();
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::cancelled);
    ASSERT_EQ(chooser.asked.size(), 2u);
    EXPECT_EQ(chooser.asked[1].suggestedName, "W_DATA.KVB");
    EXPECT_EQ(dir.read("database/1234/W_DATA.KVB"), replaced);
}

// A copy ended at any instant while it files a trial leaves no record
// without its pictures: every picture is in place before the record is
// renamed into place (at worst pictures without their record remain, which
// the next export of that name replaces, and the temporary files it was
// writing, which that export removes).
TEST_F(QuilExportTest, TheRecordIsWrittenOnlyOnceItsPicturesAreThere)
{
    const fs::path client = db / "1234";
    chooser.answer = client / "W.KVB";
    std::vector<bool> recordThere;
    services.render = [&](const QUIL::PictureShape& p) -> std::optional<std::string> {
        recordThere.push_back(fs::exists(client / "W_DATA.KVB"));
        return "JPEG " + p.suffix;
    };
    // What a copy ended while it filed "W" left: a picture, and the
    // temporary files of the record and of a picture it was writing.
    fs::create_directories(client);
    std::ofstream(client / "W_APST.JPG") << "an ended copy's picture";
    std::ofstream(client / "W_DATA.KVB.tmp-Ab3xYz") << "half a record";
    std::ofstream(client / "W_MLSW.JPG.tmp-Cd4uVw") << "half a picture";
    std::ofstream(client / "Other_DATA.KVB.tmp-Ef5gHi") << "another name's: not this export's to judge";
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::saved);
    EXPECT_EQ(recordThere, std::vector<bool>(6, false));
    EXPECT_EQ(dir.read("database/1234/W_APST.JPG"), "JPEG APST.JPG");
    EXPECT_FALSE(fs::exists(client / "W_DATA.KVB.tmp-Ab3xYz"));
    EXPECT_FALSE(fs::exists(client / "W_MLSW.JPG.tmp-Cd4uVw"));
    EXPECT_TRUE(fs::exists(client / "Other_DATA.KVB.tmp-Ef5gHi"));
    fs::remove(client / "Other_DATA.KVB.tmp-Ef5gHi");
    EXPECT_TRUE(fs::exists(client / "W_DATA.KVB"));
    for (const auto& e : fs::directory_iterator(client))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "a temporary file left";
}
