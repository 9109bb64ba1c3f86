#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>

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

TEST_F(QuilExportTest, TheRecordGoesWhereTheUserSavesItThePicturesStayWithTheClient)
{
    fs::create_directory(dir / "elsewhere");
    chooser.answer = dir / "elsewhere" / "W.KVB";
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::saved);
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "W_DATA.KVB"));
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "W.KVB"));
    EXPECT_TRUE(fs::exists(db / "1234" / "W_APST.JPG"));
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "W_APST.JPG"));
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
    chooser.answer = dir / "no such folder" / "W.KVB";
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), services), Status::failed);
    EXPECT_EQ(f.host.messages, (std::vector<Msg>{{"alert", 1,
                                                  "Error saving data to file. " +
                                                      (dir / "no such folder" / "W_DATA.KVB").string() +
                                                      ": the folder does not exist."}}));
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
    chooser.answer = dir / "Walk.KVB";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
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
// clients; said no, nothing is made or written. A prescription not handed
// over during this run (a trial of another visit) is not asked about.
TEST_F(QuilExportTest, AnotherClientsTrialIsFiledUnderTheHandedOverPrescriptionOnlyWhenConfirmed)
{
    const std::string ask = "Save it to QUIL under prescription 1234 all the same?";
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
         "This trial is of client \"BBB-2\", but QUIL handed prescription 1234 over for client \"AAA-1\". " + ask,
         Status::cancelled},
        {"another client, confirmed",
         {{1234, "AAA-1"}},
         "BBB-2",
         true,
         "This trial is of client \"BBB-2\", but QUIL handed prescription 1234 over for client \"AAA-1\". " + ask,
         Status::saved},
        {"the identifier in other letters",
         {{1234, "AAA-1"}},
         "aaa-1",
         false,
         "This trial is of client \"aaa-1\", but QUIL handed prescription 1234 over for client \"AAA-1\". " + ask,
         Status::cancelled},
        {"no identifier on the trial",
         {{1234, "AAA-1"}},
         "",
         false,
         "This trial has no client identifier, but QUIL handed prescription 1234 over for client \"AAA-1\". " + ask,
         Status::cancelled},
        {"none handed over with the number",
         {{1234, ""}},
         "BBB-2",
         false,
         "This trial is of client \"BBB-2\", but QUIL handed prescription 1234 over with no client identifier. " + ask,
         Status::cancelled},
        {"a later launch for the same number", {{1234, "AAA-1"}, {1234, "BBB-2"}}, "BBB-2", false, "", Status::saved},
        {"another number handed over", {{77, "AAA-1"}}, "BBB-2", false, "", Status::saved},
        {"nothing handed over this run", {}, "BBB-2", false, "", Status::saved},
    };
    chooser.answer = db / "1234" / "Walk.KVB";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(db);
        fs::create_directory(db);
        f.host.messages.clear();
        QUIL::ClientHandovers handovers;
        for (const auto& [number, client] : r.handedOver)
            handovers.handedOver(number, client);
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
    handovers.handedOver(1234, "AAA-1");
    QUIL::ExportServices s = services;
    s.handovers = &handovers;
    rec.id = "BBB-2";
    fs::remove_all(db);
    fs::create_directory(db);
    EXPECT_EQ(QUIL::SaveToQuil(rec, settings(), s), Status::cancelled);
    EXPECT_TRUE(fs::is_empty(db));
}
