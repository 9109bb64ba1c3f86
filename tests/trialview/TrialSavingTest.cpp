// Saving a trial as a binary record and exporting it as a text record: the
// names the dialog suggests, what follows a save that succeeded, and what a
// cancelled or failed save leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "files/RecordFiles.h"
#include "shell/KavrenFiles.h"
#include "support/ReadOnlyDisk.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/SyntheticTrial.h"
#include "trialview/TrialSaving.h"

namespace fs = std::filesystem;
using TrialSaving::Kind;
using TrialSaving::Status;

namespace {

class TrialSavingTest : public ::testing::Test {
protected:
    TrialSavingTest() : shared{trialID, lastDir}, rec(f.record()) { fillSyntheticWalk(rec, 5); }

    std::string firstLine(const fs::path& p)
    {
        const std::string text = dir.read(p.filename().string());
        return text.substr(0, text.find('\n'));
    }

    RecordFixture f;
    TempDir dir;
    int64_t trialID = 7;
    fs::path lastDir = "/somewhere/earlier";
    FileShared shared;
    cData& rec;
    FakeFileChooser chooser;
};

// The dialog offers the file's name up to its first period with the kind's
// extension, which keeps its case on disk where the file has it, so that
// saving a trial again replaces its own file.
TEST_F(TrialSavingTest, SuggestsTheFilesNameUpToItsFirstPeriodInTheKindBeingWritten)
{
    struct Case {
        const char* myFile;
        const char* binary;
        const char* text;
    };
    const Case cases[] = {
        {"", "Untitled Kavren Data.KVB", "Untitled Kavren Data.XLS"},
        {"/clinic/walk.kvb", "walk.kvb", "walk.XLS"},
        {"/clinic/walk.KVB", "walk.KVB", "walk.XLS"},
        {"/clinic/walk.Kvb", "walk.Kvb", "walk.XLS"},
        {"/clinic/smith.walk.KVB", "smith.KVB", "smith.XLS"},
        {"/clinic/smith.walk.kvb", "smith.kvb", "smith.XLS"},
        {"/clinic/plain", "plain.KVB", "plain.XLS"},
        {"/clinic/jones.v2", "jones.KVB", "jones.XLS"},
        // An imported text record.
        {"/clinic/import.xls", "import.KVB", "import.xls"},
        {"/clinic/import.XLS", "import.KVB", "import.XLS"},
    };
    for (const Case& c : cases) {
        rec.myFile = c.myFile;
        EXPECT_EQ(TrialSaving::suggestedName(rec, Kind::binary), c.binary) << c.myFile;
        EXPECT_EQ(TrialSaving::suggestedName(rec, Kind::text), c.text) << c.myFile;
    }
}

TEST_F(TrialSavingTest, DialogStartsBesideTheRecordsFileOrInTheLastFolder)
{
    FileDialogRequest r = TrialSaving::saveRequest(rec, Kind::binary, "/last");
    EXPECT_EQ(r.folder, fs::path("/last"));
    EXPECT_EQ(r.filter, &KavrenFiles::binarydatafile());
    rec.myFile = "/clinic/smith.walk.KVB";
    r = TrialSaving::saveRequest(rec, Kind::text, "/last");
    EXPECT_EQ(r.folder, fs::path("/clinic"));
    EXPECT_EQ(r.filter, &KavrenFiles::textdatafile());
    EXPECT_EQ(r.suggestedName, "smith.XLS");
}

// A trial whose folder cannot be written (a read-only disk, a folder this
// account may not write in) is not offered its own folder again, where the
// save could only fail: the last-used folder is, where it can be written,
// else the home folder (no folder).
TEST_F(TrialSavingTest, DialogOffersAFolderThatCanBeWritten)
{
    ReadOnlyDisk disk({{"walk.KVB", "a trial"}});
    TempDir readOnly;
    fs::permissions(readOnly.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const bool folderHolds = ::access(readOnly.path().c_str(), W_OK) != 0; // root writes anyway
    const struct {
        const char* what;
        bool holds;
        fs::path folder;
        fs::path last;
        fs::path offered;
    } cases[] = {
        {"a read-only disk, the last folder writable", disk.holds(), disk.path(), dir.path(), dir.path()},
        {"a read-only disk, the last folder on it", disk.holds(), disk.path(), disk.path(), fs::path()},
        {"a read-only folder, the last folder writable", folderHolds, readOnly.path(), dir.path(), dir.path()},
        {"a read-only folder, no last folder", folderHolds, readOnly.path(), fs::path(), fs::path()},
        {"a writable folder", true, dir.path(), disk.path(), dir.path()},
    };
    int checked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.holds)
            continue;
        ++checked;
        rec.myFile = c.folder / "walk.KVB";
        for (Kind kind : {Kind::binary, Kind::text})
            EXPECT_EQ(TrialSaving::saveRequest(rec, kind, c.last).folder, c.offered);
    }
    fs::permissions(readOnly.path(), fs::perms::owner_all);
    if (checked == 1)
        GTEST_SKIP() << "no folder here is read-only for this process: " << disk.why();
}

TEST_F(TrialSavingTest, SavedTrialTakesTheFileAndItsNameUpToTheFirstPeriod)
{
    const fs::path target = dir / "jones.trial2.KVB";
    chooser.answers.push_back(target);
    const TrialSaving::Outcome out = TrialSaving::SaveAs(rec, chooser, shared);
    EXPECT_EQ(out.status, Status::saved);
    EXPECT_EQ(out.title, "jones");
    EXPECT_EQ(rec.myFile, target);
    EXPECT_EQ(lastDir, dir.path());
    EXPECT_TRUE(f.host.messages.empty());
    ASSERT_EQ(chooser.saveRequests.size(), 1u);
    EXPECT_EQ(chooser.saveRequests[0].suggestedName, "Untitled Kavren Data.KVB");
    // The file is a binary record of the current version holding the trial.
    cData& back = f.record();
    ASSERT_TRUE(readBinary(back, target));
    EXPECT_EQ(back.dversion, 5);
    EXPECT_EQ(back.StanceComplete, 5);
    EXPECT_EQ(back.STANCEindex, rec.STANCEindex);
    EXPECT_EQ(back.APstepdata[3], rec.APstepdata[3]);
    // The next save offers the new file's name, beside it.
    EXPECT_EQ(TrialSaving::suggestedName(rec, Kind::binary), "jones.KVB");
    EXPECT_EQ(TrialSaving::saveRequest(rec, Kind::binary, "/last").folder, dir.path());
}

TEST_F(TrialSavingTest, ConfirmedNameIsWrittenExactlyAsConfirmed)
{
    chooser.answers.push_back(dir / "plain");
    const TrialSaving::Outcome out = TrialSaving::SaveAs(rec, chooser, shared);
    EXPECT_EQ(out.status, Status::saved);
    EXPECT_EQ(out.title, "plain");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"plain"});
}

TEST_F(TrialSavingTest, CancelledDialogsWriteAndChangeNothing)
{
    rec.myFile = "/clinic/smith.KVB";
    const std::string name = rec.trialname;
    EXPECT_EQ(TrialSaving::SaveAs(rec, chooser, shared).status, Status::cancelled);
    EXPECT_EQ(TrialSaving::Export(rec, chooser, shared).status, Status::cancelled);
    EXPECT_EQ(chooser.saveRequests.size(), 2u);
    EXPECT_TRUE(dir.names().empty());
    EXPECT_EQ(rec.myFile, fs::path("/clinic/smith.KVB"));
    EXPECT_EQ(rec.trialname, name);
    EXPECT_EQ(lastDir, fs::path("/somewhere/earlier"));
    EXPECT_EQ(trialID, 7);
    EXPECT_TRUE(f.host.messages.empty());
}

// A save that cannot write keeps the old file byte for byte, says so once,
// naming the file and why, and leaves the record's file, name and the
// last-used folder alone.
TEST_F(TrialSavingTest, FailedSaveKeepsTheOldFileAndTheRecordsFile)
{
    // Targets that cannot be written, even by the administrator: a name so
    // long that no temporary file can be made beside it, a folder, a record
    // marked read-only, a folder that is not there and a path through a file.
    const std::string longName = std::string(248, 'g') + ".KVB";
    const fs::path oldGood = dir.write(longName, "earlier record bytes");
    fs::create_directory(dir / "folder.KVB");
    const fs::path locked = dir.write("locked.KVB", "a record kept read-only");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    dir.write("notes.txt", "a file, not a folder");
    struct Case {
        fs::path target;
        std::string why;
    };
    std::vector<Case> cases = {
        {oldGood, "the name is too long"},
        {dir / "folder.KVB", "a folder of that name is in the way"},
        {locked, "the file is read-only"},
        {dir / "no such folder" / "smith.KVB", "the folder does not exist"},
        {dir / "notes.txt" / "smith.KVB", "part of the folder's path is a file, not a folder"},
    };
    // A folder's permissions stop anyone but the administrator.
    if (::geteuid() != 0) {
        fs::create_directory(dir / "read-only");
        fs::permissions(dir / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({dir / "read-only" / "smith.KVB", "you are not allowed to write in the folder"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        f.host.messages.clear();
        rec.myFile = "/clinic/smith.KVB";
        rec.trialname = "smith";
        chooser.answers.push_back(c.target);
        const TrialSaving::Outcome out = TrialSaving::SaveAs(rec, chooser, shared);
        EXPECT_EQ(out.status, Status::failed);
        EXPECT_EQ(f.host.messages,
                  (std::vector<FakeHost::Message>{
                      {"alert", 1, "Error saving data to file. " + c.target.string() + ": " + c.why + "."}}));
        EXPECT_EQ(rec.myFile, fs::path("/clinic/smith.KVB"));
        EXPECT_EQ(rec.trialname, "smith");
        EXPECT_EQ(lastDir, fs::path("/somewhere/earlier"));
    }
    EXPECT_EQ(dir.read(longName), "earlier record bytes");
    EXPECT_TRUE(fs::is_directory(dir / "folder.KVB"));
    EXPECT_EQ(dir.read("locked.KVB"), "a record kept read-only");
    if (::geteuid() != 0) {
        EXPECT_TRUE(fs::is_empty(dir / "read-only"));
        fs::permissions(dir / "read-only", fs::perms::owner_all);
        fs::remove(dir / "read-only");
    }
    EXPECT_EQ(dir.names().size(), 4u); // no temporary file left behind
}

TEST_F(TrialSavingTest, ExportWritesATextRecordAndLeavesTheRecordsFile)
{
    rec.myFile = "/clinic/smith.walk.KVB";
    chooser.answers.push_back(dir / "t.XLS");
    const TrialSaving::Outcome out = TrialSaving::Export(rec, chooser, shared);
    EXPECT_EQ(out.status, Status::saved);
    EXPECT_EQ(chooser.saveRequests.at(0).suggestedName, "smith.XLS");
    EXPECT_EQ(firstLine(dir / "t.XLS"), "4");
    EXPECT_EQ(rec.myFile, fs::path("/clinic/smith.walk.KVB"));
    EXPECT_EQ(trialID, 8);
    EXPECT_EQ(TrialSaving::suggestedName(rec, Kind::binary), "smith.KVB");
    cData& back = f.record();
    ASSERT_TRUE(readtext(back, dir / "t.XLS"));
    EXPECT_EQ(back.StanceComplete, 5);
}

TEST_F(TrialSavingTest, FailedExportIsReportedByTheTextWriter)
{
    fs::create_directory(dir / "folder.XLS");
    chooser.answers.push_back(dir / "folder.XLS");
    EXPECT_EQ(TrialSaving::Export(rec, chooser, shared).status, Status::failed);
    EXPECT_EQ(f.host.messages, (std::vector<FakeHost::Message>{
                                   {"alert", 1,
                                    "Error saving data to file. " + (dir / "folder.XLS").string() +
                                        ": a folder of that name is in the way."}}));
}

} // namespace

// Save and Export over the trial's own file (the one it was opened from or
// last saved into) that another copy saved over, that was moved or removed,
// or that something unreadable took the place of since: the user is asked,
// naming the file and what became of it, and each answer does what it says;
// a file left alone, or another file, is written without a question.
TEST_F(TrialSavingTest, TheTrialsOwnFileChangedSinceItWasReadIsWrittenOnlyWhenTheUserSaysSo)
{
    enum Meanwhile { untouched, savedOver, removed, folderInPlace };
    const char* const names[] = {"untouched", "saved over by another copy", "removed", "a folder in its place"};
    const struct {
        Kind kind;
        Meanwhile meanwhile;
        OverReadAnswer answer;
        bool asked;
        bool ownIsOurs;      // the own file holds this trial afterwards
        bool elsewhereOurs;  // the other file chosen holds it
        Status status;
    } cases[] = {
        {Kind::binary, untouched, OverReadAnswer::cancel, false, true, false, Status::saved},
        {Kind::binary, savedOver, OverReadAnswer::cancel, true, false, false, Status::cancelled},
        {Kind::binary, savedOver, OverReadAnswer::replace, true, true, false, Status::saved},
        {Kind::binary, savedOver, OverReadAnswer::saveElsewhere, true, false, true, Status::saved},
        {Kind::binary, removed, OverReadAnswer::cancel, true, false, false, Status::cancelled},
        {Kind::binary, removed, OverReadAnswer::replace, true, true, false, Status::saved},
        {Kind::binary, folderInPlace, OverReadAnswer::cancel, true, false, false, Status::cancelled},
        {Kind::text, untouched, OverReadAnswer::cancel, false, true, false, Status::saved},
        {Kind::text, savedOver, OverReadAnswer::cancel, true, false, false, Status::cancelled},
        {Kind::text, savedOver, OverReadAnswer::replace, true, true, false, Status::saved},
        {Kind::text, savedOver, OverReadAnswer::saveElsewhere, true, false, true, Status::saved},
        {Kind::text, removed, OverReadAnswer::replace, true, true, false, Status::saved},
    };
    for (const auto& c : cases) {
        const bool binary = c.kind == Kind::binary;
        SCOPED_TRACE(std::string(binary ? "Save, " : "Export, ") + names[c.meanwhile] + ", answered " +
                     std::to_string(int(c.answer)));
        TempDir folder;
        f.host.messages.clear();
        cData& trial = f.record();
        fillSyntheticWalk(trial, 5);
        // The trial as it was opened: saved once by this copy (Save), or
        // imported from a text record (Export).
        const fs::path own = folder / (binary ? "walk.KVB" : "walk.XLS");
        FakeFileChooser dialog;
        if (binary) {
            dialog.answers.push_back(own);
            ASSERT_EQ(TrialSaving::SaveAs(trial, dialog, shared).status, Status::saved);
        } else {
            cData& writer = f.record();
            fillSyntheticWalk(writer, 5);
            ASSERT_TRUE(SaveText4(writer, own, shared));
            ASSERT_TRUE(readtext(trial, own));
            trial.myFile = own;
        }
        const std::string first = folder.read(own.filename().string());
        trial.id = "CHANGED-HERE";
        const std::string theirs = binary ? std::string("\x05 another copy's save", 22) : "4\nanother copy's export\n";
        switch (c.meanwhile) {
        case untouched: break;
        case savedOver: folder.write(own.filename().string(), theirs); break;
        case removed: fs::remove(own); break;
        case folderInPlace:
            fs::remove(own);
            fs::create_directory(own);
            break;
        }
        const fs::path other = folder / (binary ? "kept.KVB" : "kept.XLS");
        dialog.answers = {own, other};
        std::vector<std::string> asked;
        const auto ask = [&](const std::string& q) {
            asked.push_back(q);
            return c.answer;
        };
        const TrialSaving::Outcome out = binary ? TrialSaving::SaveAs(trial, dialog, shared, ask)
                                                : TrialSaving::Export(trial, dialog, shared, ask);
        EXPECT_EQ(out.status, c.status);
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_NE(asked[0].find("The file " + own.filename().string()), std::string::npos) << asked[0];
            EXPECT_NE(asked[0].find(folder.path().string()), std::string::npos) << asked[0];
            EXPECT_NE(asked[0].find("since it was opened or last saved here"), std::string::npos) << asked[0];
        }
        // The save dialog again only for Save Elsewhere.
        const bool elsewhere = c.asked && c.answer == OverReadAnswer::saveElsewhere;
        EXPECT_EQ(dialog.saveRequests.size(), (binary ? 1u : 0u) + (elsewhere ? 2u : 1u));
        const std::string ownNow = folder.read(own.filename().string());
        if (c.ownIsOurs) {
            EXPECT_NE(ownNow.find("CHANGED-HERE"), std::string::npos);
        } else {
            switch (c.meanwhile) {
            case savedOver: EXPECT_EQ(ownNow, theirs); break;
            case removed: EXPECT_FALSE(fs::exists(own)); break;
            case folderInPlace: EXPECT_TRUE(fs::is_directory(own)); break;
            case untouched: EXPECT_EQ(ownNow, first); break;
            }
        }
        EXPECT_EQ(fs::exists(other), c.elsewhereOurs);
        if (c.elsewhereOurs) {
            EXPECT_NE(folder.read(other.filename().string()).find("CHANGED-HERE"), std::string::npos);
        }
        EXPECT_TRUE(f.host.messages.empty());
        // A trial saved holds its file to what it wrote: saving it again over
        // that file asks nothing.
        if (binary && out.status == Status::saved) {
            dialog.answers = {trial.myFile};
            EXPECT_EQ(TrialSaving::SaveAs(trial, dialog, shared, ask).status, Status::saved);
            EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
        }
    }
}

// A save that no one can ask about (no question given) writes nothing over
// a file changed since it was read, and says why as any failed save does.
TEST_F(TrialSavingTest, WithoutAQuestionAChangedOwnFileIsNotWrittenAndTheFailureSaysWhy)
{
    const fs::path own = dir / "walk.KVB";
    chooser.answers.push_back(own);
    ASSERT_EQ(TrialSaving::SaveAs(rec, chooser, shared).status, Status::saved);
    dir.write("walk.KVB", "another copy's");
    chooser.answers.push_back(own);
    EXPECT_EQ(TrialSaving::SaveAs(rec, chooser, shared).status, Status::cancelled);
    EXPECT_EQ(dir.read("walk.KVB"), "another copy's");
    std::string why;
    EXPECT_FALSE(SaveBinary5(rec, own, shared, &why));
    EXPECT_EQ(why, "it has changed since it was opened here, and is left as it is");
    EXPECT_EQ(dir.read("walk.KVB"), "another copy's");
}
