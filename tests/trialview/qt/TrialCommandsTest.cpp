// The trial window's commands offscreen: the alignment analysis into a new
// alignment window, Save and Export through the file dialog, the records
// export and Close.
#include <QtTest>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

#include <filesystem>
#include <functional>

#include "analysis/AlignmentAnalysis.h"
#include "analysis/qt/alignWin.h"
#include "files/RecordFiles.h"
#include "shell/KavrenFiles.h"
#include "shell/MaskFormat.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"
#include "support/qt/ModalScript.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/FakeTrialPanel.h"
#include "trialview/SyntheticTrial.h"
#include "trialview/TrialAnalysis.h"
#include "trialview/qt/QtFileChooser.h"
#include "trialview/qt/cWin.h"

namespace fs = std::filesystem;
using Analysis::AdviceSymbol;

namespace {

QList<alignWin*> alignmentWindows()
{
    // Only visible top-level alignment windows count, so a window closed but not yet deleted is
    // left out of the tests' counts.
    QList<alignWin*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<alignWin*>(w); a && a->isVisible())
            out << a;
    return out;
}

// Short form for turning the analysis's std::string texts into QStrings to compare with labels.
QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// One object runs every test, with init before and cleanup after each; each test builds its trial
// windows through window(), which connects them to this object's fake chooser, trial ID and last
// folder.
class TrialCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a new fixture, so host beeps and messages start empty; that is why
        // unknownLevelOpensTheWindowWithoutAdvice can expect exactly one beep.
        f = std::make_unique<RecordFixture>();
        panel = FakeTrialPanel{};
        chooser = FakeFileChooser{};
        // The ID starts at 3 in every test: an export is expected to move it to 4 and a cancelled
        // save to leave it at 3.
        trialID = 3;
        // The file dialog requests are compared against this folder, so each test starts from the
        // temporary folder.
        lastDir = dir.path();
    }
    void cleanup()
    {
        // Closes alignment windows too, since they outlive the trial window, so alignmentWindows()
        // starts each test with none.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // Delivers pending deferred deletions now, so windows deleted on close are gone before the
        // next test begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void analysisShowsTheModelsAdviceInItsRows_data();
    void analysisShowsTheModelsAdviceInItsRows();
    void unknownLevelOpensTheWindowWithoutAdvice();
    void failedModelSaysTheAnalysisCouldNotBeDoneAndWhy();
    void everyAnalysisOpensAWindowThatOutlivesTheTrialWindow();
    void analyzeGaitShowsTheTrialTabThenTheAdvice();
    void saveTitlesTheWindowAndThePanelAfterTheFileIsWritten();
    void failedSaveKeepsTheTitleAndThePanel();
    void cancelledSaveChangesNothing();
    void exportKeepsTitlePanelAndTheRecordsFile();
    void recordsExportTitlesTheWindowOnlyWhenItSaved();
    void eachWindowSavesItsOwnRecord();
    void closeCommandClosesTheWindow();
    void saveDialogOffersTheSuggestedNameAndGivesItsKindsExtension();
    void saveDialogAsksBeforeReplacingUnderTheGivenExtension();
    void saveDialogAsksOnlyAboutTheFileItWrites();
    void cancelledDialogAnswersNoFile();

private:
    // The window is always titled "Unsaved AB12-3", the title the tests check for when a command
    // must leave it unchanged.
    cWin* window(int steps = 6, Globals::amputationlevel level = Globals::amputationlevel::transtibial)
    {
        auto* w = new cWin(f->context(), &panel);
        fillSyntheticWalk(w->trialData, steps, level);
        TrialServices s;
        s.chooser = &chooser;
        s.trialID = &trialID;
        s.lastDir = &lastDir;
        w->setServices(s);
        w->present(TrialOpening::Opener::processed, QStringLiteral("Unsaved AB12-3"));
        return w;
    }

    // Held by pointer so init can replace the whole fixture in each test.
    std::unique_ptr<RecordFixture> f;
    FakeTrialPanel panel;
    FakeFileChooser chooser;
    // A member of the single test object, so the same folder lasts across all tests; tests remove
    // the files whose presence would change a later test.
    TempDir dir;
    int64_t trialID = 3;
    fs::path lastDir;
};

void TrialCommandsTest::analysisShowsTheModelsAdviceInItsRows_data()
{
    // Level is passed as an int and cast to amputationlevel: 0 for transtibial and 1 for
    // transfemoral, each with its own status heading.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("heading");
    QTest::newRow("transtibial") << 0 << "Gait analysis complete.";
    QTest::newRow("transfemoral") << 1 << "Transfemoral Gait Analysis";
}

// The rows are exactly the model's advice for the window's record.
void TrialCommandsTest::analysisShowsTheModelsAdviceInItsRows()
{
    QFETCH(int, level);
    QFETCH(QString, heading);
    QPointer<cWin> w = window(6, static_cast<Globals::amputationlevel>(level));
    // The expected advice is computed from the same record and host before the window runs the
    // analysis, and must itself be complete.
    const Analysis::AlignmentAnalysis expected = Analysis::analyzeAlignment(w->trialData, f->host);
    QVERIFY(expected.completed);
    // Records the beep count first, because opening the analysis is expected to beep exactly once.
    const int beeps = f->host.beeps;
    alignWin* a = w->analyzedata();
    QVERIFY(a);
    QVERIFY(a->isVisible());
    QCOMPARE(alignmentWindows().size(), 1);
    QCOMPARE(f->host.beeps, beeps + 1);
    QCOMPARE(a->statusfld->text(), heading);
    const auto& r = expected.rows;
    // Rows map to labels out of order: resultfld2 holds the medial-lateral row, resultfld1 the
    // anterior-posterior row, resultfld3 the third; resultIcon takes the same numbers.
    QCOMPARE(a->resultfld2->text(), q(r.medialLateral.text)); // top
    QCOMPARE(a->resultfld1->text(), q(r.anteriorPosterior.text)); // middle
    QCOMPARE(a->resultfld3->text(), q(r.third.text)); // bottom
    QCOMPARE(a->resultIcon(2), r.medialLateral.symbol());
    QCOMPARE(a->resultIcon(1), r.anteriorPosterior.symbol());
    QCOMPARE(a->resultIcon(3), r.third.symbol());
    QVERIFY(!a->resultfld1->text().isEmpty());
    // Transtibial puts its zero crossing into the debug label, formatted with the mask "0.0" and a
    // dot as decimal point; transfemoral puts only "*".
    if (level == 0)
        QCOMPARE(a->debug->text(), q(Globals::formatMask(*expected.zeroCrossing, "0.0", ".")));
    else
        QCOMPARE(a->debug->text(), QStringLiteral("*"));
    QVERIFY(!a->debug->isVisible());
    QVERIFY(f->host.messages.empty());
}

void TrialCommandsTest::unknownLevelOpensTheWindowWithoutAdvice()
{
    // Level 2 is known to neither model: the window still opens and beeps, but shows only the
    // no-model text and no icons.
    QPointer<cWin> w = window(6, static_cast<Globals::amputationlevel>(2));
    alignWin* a = w->analyzedata();
    QVERIFY(a->isVisible());
    QCOMPARE(f->host.beeps, 1);
    QCOMPARE(a->statusfld->text(), QStringLiteral("Gait Analysis"));
    QCOMPARE(a->resultfld1->text(), QString::fromLatin1(TrialAnalysis::kNoModelText));
    QCOMPARE(a->resultfld2->text(), QString());
    QCOMPARE(a->resultfld3->text(), QString());
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(a->resultIcon(n), AdviceSymbol::none);
    // No placeholder text may reach any of the three rows.
    for (QLabel* l : {a->resultfld1, a->resultfld2, a->resultfld3})
        QVERIFY(!l->text().contains(QStringLiteral("DUMMY")));
}

void TrialCommandsTest::failedModelSaysTheAnalysisCouldNotBeDoneAndWhy()
{
    QPointer<cWin> w = window();
    w->trialData.STANCEindex[3] = 301; // more stance than a step can hold
    alignWin* a = w->analyzedata();
    // One host message at level 2; the first row starts with the damaged-steps text and includes
    // that message, so the user sees why.
    QCOMPARE(f->host.messages.size(), std::size_t(1));
    QCOMPARE(f->host.messages[0].level, 2);
    QCOMPARE(a->statusfld->text(), QString::fromLatin1(TrialAnalysis::kNotAnalysedHeading));
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(a->resultIcon(n), AdviceSymbol::none);
    QVERIFY(a->resultfld1->text().startsWith(QString::fromLatin1(TrialAnalysis::kDamagedStepsText)));
    QVERIFY(a->resultfld1->text().contains(QString::fromStdString(f->host.messages[0].text)));
    QCOMPARE(a->resultfld2->text(), QString());
    QCOMPARE(a->resultfld3->text(), QString());
}

void TrialCommandsTest::everyAnalysisOpensAWindowThatOutlivesTheTrialWindow()
{
    QPointer<cWin> w = window();
    // Two calls give two separate windows with the same advice; closing the trial window and
    // delivering its deletion leaves both still shown.
    QPointer<alignWin> first = w->analyzedata();
    QPointer<alignWin> second = w->analyzedata();
    QVERIFY(first != second);
    QCOMPARE(alignmentWindows().size(), 2);
    QCOMPARE(first->resultfld1->text(), second->resultfld1->text());
    QCOMPARE(first->resultfld2->text(), second->resultfld2->text());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    QVERIFY(first && first->isVisible());
    QVERIFY(second && second->isVisible());
}

void TrialCommandsTest::analyzeGaitShowsTheTrialTabThenTheAdvice()
{
    QPointer<cWin> w = window();
    // Starts from 0 so that the change to 1 shows the command switched the panel's tab itself.
    panel.controltabs = 0;
    QVERIFY(w->runMenuCommand(KavrenMenu::Command::ControlAnalyzeGait));
    QCOMPARE(panel.controltabs, 1);
    QCOMPARE(alignmentWindows().size(), 1);
}

void TrialCommandsTest::saveTitlesTheWindowAndThePanelAfterTheFileIsWritten()
{
    QPointer<cWin> w = window();
    // The expected title and panel text are "jones": everything after the first dot of the file
    // name is dropped.
    const fs::path target = dir / "jones.trial2.KVB";
    chooser.answers.push_back(target);
    QVERIFY(w->_filesaverecord_Action());
    // Before a save the suggestion is the untitled name; after it, the second request suggests
    // jones.KVB in the folder just saved to.
    QCOMPARE(chooser.saveRequests.at(0).suggestedName, std::string("Untitled Kavren Data.KVB"));
    QVERIFY(fs::exists(target));
    QCOMPARE(w->windowTitle(), QStringLiteral("jones"));
    QCOMPARE(w->accessibleName(), QStringLiteral("jones"));
    QCOMPARE(panel.filefld, std::string("File: jones"));
    // An empty answer cancels the second request, so only what it suggested is checked.
    chooser.answers.push_back({});
    w->SaveAs();
    QCOMPARE(chooser.saveRequests.at(1).suggestedName, std::string("jones.KVB"));
    QCOMPARE(chooser.saveRequests.at(1).folder, dir.path());
}

void TrialCommandsTest::failedSaveKeepsTheTitleAndThePanel()
{
    QPointer<cWin> w = window();
    panel.filefld = "File: Unsaved AB12-3";
    // A folder under the target name makes the write fail; the title, panel and record's file stay
    // as they were, and one alert gives the reason.
    fs::create_directory(dir / "taken.KVB");
    chooser.answers.push_back(dir / "taken.KVB");
    w->SaveAs();
    QCOMPARE(w->windowTitle(), QStringLiteral("Unsaved AB12-3"));
    QCOMPARE(panel.filefld, std::string("File: Unsaved AB12-3"));
    QCOMPARE(f->host.messages, (std::vector<FakeHost::Message>{
                                   {"alert", 1,
                                    "Error saving data to file. " + (dir / "taken.KVB").string() +
                                        ": a folder of that name is in the way."}}));
    QVERIFY(w->trialData.myFile.empty());
    // Removed so the folder does not block a later test's writes.
    fs::remove(dir / "taken.KVB");
}

void TrialCommandsTest::cancelledSaveChangesNothing()
{
    QPointer<cWin> w = window();
    panel.filefld = "File: Unsaved AB12-3";
    // No answers are queued, so both requests come back with no file; both are still recorded, and
    // the trial ID stays at 3.
    w->SaveAs();
    w->Export();
    QCOMPARE(chooser.saveRequests.size(), std::size_t(2));
    QCOMPARE(w->windowTitle(), QStringLiteral("Unsaved AB12-3"));
    QCOMPARE(panel.filefld, std::string("File: Unsaved AB12-3"));
    QCOMPARE(trialID, int64_t(3));
    QVERIFY(f->host.messages.empty());
}

void TrialCommandsTest::exportKeepsTitlePanelAndTheRecordsFile()
{
    QPointer<cWin> w = window();
    panel.filefld = "File: Unsaved AB12-3";
    chooser.answers.push_back(dir / "export.XLS");
    // An export writes the XLS file and moves the trial ID from 3 to 4, but does not become the
    // record's file: title, panel and myFile stay as before.
    QVERIFY(w->_fileExport_Action());
    QCOMPARE(chooser.saveRequests.at(0).suggestedName, std::string("Untitled Kavren Data.XLS"));
    QVERIFY(fs::exists(dir / "export.XLS"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Unsaved AB12-3"));
    QCOMPARE(panel.filefld, std::string("File: Unsaved AB12-3"));
    QVERIFY(w->trialData.myFile.empty());
    QCOMPARE(trialID, int64_t(4));
    fs::remove(dir / "export.XLS");
}

void TrialCommandsTest::recordsExportTitlesTheWindowOnlyWhenItSaved()
{
    QPointer<cWin> w = window();
    panel.filefld = "File: Unsaved AB12-3";
    TrialServices s = w->services();
    TrialSaving::Status answer = TrialSaving::Status::cancelled;
    // The replaced service reports whatever answer holds and sets the record's file only on saved,
    // as a real save would.
    s.saveToQuil = [&](cData& rec) {
        if (answer == TrialSaving::Status::saved)
            rec.myFile = "/quil/db/AB12 walk.KVB";
        return answer;
    };
    w->setServices(s);
    for (auto status : {TrialSaving::Status::cancelled, TrialSaving::Status::failed}) {
        answer = status;
        QVERIFY(w->_FileSavetoQUIL_Action());
        QCOMPARE(w->windowTitle(), QStringLiteral("Unsaved AB12-3"));
    }
    answer = TrialSaving::Status::saved;
    QVERIFY(w->_FileSavetoQUIL_Action());
    // Unlike a file save, the title is the whole display name with its extension, and the panel
    // text does not change.
    QCOMPARE(w->windowTitle(), QStringLiteral("AB12 walk.KVB")); // the whole display name
    QCOMPARE(panel.filefld, std::string("File: Unsaved AB12-3"));
}

void TrialCommandsTest::eachWindowSavesItsOwnRecord()
{
    QPointer<cWin> first = window(5);
    QPointer<cWin> second = window(6, Globals::amputationlevel::transfemoral);
    chooser.answers.push_back(dir / "second.KVB");
    QVERIFY(second->runMenuCommand(KavrenMenu::Command::FileSaveRecord));
    // Reading the file back into the fixture's record shows it holds the second window's record:
    // six steps and transfemoral, not the first window's five.
    cData& back = f->record();
    QVERIFY(readBinary(back, dir / "second.KVB"));
    QCOMPARE(back.StanceComplete, int64_t(6));
    QCOMPARE(back.amplevel, Globals::amputationlevel::transfemoral);
    QCOMPARE(first->windowTitle(), QStringLiteral("Unsaved AB12-3"));
    QCOMPARE(second->windowTitle(), QStringLiteral("second"));
    fs::remove(dir / "second.KVB");
}

void TrialCommandsTest::closeCommandClosesTheWindow()
{
    QPointer<cWin> w = window();
    // Set to true first, so the close turning it off can be seen.
    panel.saveAsEnabled = true;
    QVERIFY(w->runMenuCommand(KavrenMenu::Command::FileClose));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    QVERIFY(!panel.saveAsEnabled);
}

namespace {

// A step that types `typed` into the file dialog in front and confirms it,
// once the dialog shows its suggested name (it fills it in only when it has
// read its folder; typed before that, the name would be replaced). What the
// dialog showed goes to `seen`, when given.
ModalScript::Step typeInFileDialog(QString suggested, QString typed, QStringList* seen = nullptr)
{
    return [suggested, typed, seen](QWidget* modal) {
        auto* d = qobject_cast<QFileDialog*>(modal);
        // Finds the dialog's own file name field by object name; any other modal, or a name field
        // that does not yet hold the suggestion, makes the step return false.
        auto* edit = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit || edit->text() != suggested)
            return false;
        if (seen)
            *seen << d->directory().absolutePath() << d->selectedNameFilter() << edit->text();
        // The name given as the dialog takes it: the suggested file it
        // selected is let go (or it would be what the dialog answers), and
        // the field holds the name whether or not it has the focus.
        d->selectFile(typed);
        if (edit->text() != typed)
            edit->setText(typed);
        // QFileDialog makes accept protected; calling through QDialog reaches it, and the virtual
        // call still runs the file dialog's own accept.
        static_cast<QDialog*>(d)->accept();
        return true;
    };
}

} // namespace

void TrialCommandsTest::saveDialogOffersTheSuggestedNameAndGivesItsKindsExtension()
{
    FileDialogRequest r;
    // The local chooser below is the real dialog-based one and hides the fake member of the same
    // name.
    r.folder = dir.path();
    r.suggestedName = "smith.KVB";
    r.filter = &KavrenFiles::binarydatafile();
    QtFileChooser chooser;
    {
        QStringList seen;
        // A name typed without an extension gets the extension of the request's kind: plain
        // becomes plain.KVB.
        ModalScript script({typeInFileDialog("smith.KVB", "plain", &seen)}); // typed without an extension
        QCOMPARE(chooser.chooseSaveFile(r), dir / "plain.KVB");
        QVERIFY(script.finished());
        QCOMPARE(seen, (QStringList{QString::fromStdString(dir.path().string()), "Kavren records (*.KVB *.kvb)",
                                    "smith.KVB"}));
    }

    // The other kind's extension gives way to the record's own; a name that
    // has it in any case stays as typed.
    struct Case {
        const FileType* kind;
        const char* typed;
        const char* saved;
    };
    // Binary kind: walk.XLS becomes walk.KVB. Text kind: walk.KVB becomes walk.XLS, while walk.xls
    // stays as typed because the extension matches in either case.
    const Case cases[] = {
        {&KavrenFiles::binarydatafile(), "walk.XLS", "walk.KVB"},
        {&KavrenFiles::textdatafile(), "walk.KVB", "walk.XLS"},
        {&KavrenFiles::textdatafile(), "walk.xls", "walk.xls"},
    };
    for (const Case& c : cases) {
        r.filter = c.kind;
        // Only the filter changes between cases, so the dialog still shows smith.KVB first.
        ModalScript script({typeInFileDialog("smith.KVB", QString::fromLatin1(c.typed))});
        QCOMPARE(chooser.chooseSaveFile(r), dir / c.saved);
        QVERIFY(script.finished());
        QVERIFY(script.unexpected().isEmpty());
    }
}

// The dialog asks about the name as typed; when the saved name differs and a
// file has it, the user is asked before it is replaced, and may choose again.
void TrialCommandsTest::saveDialogAsksBeforeReplacingUnderTheGivenExtension()
{
    // walk.KVB already exists with known content, so the test can show it was not replaced.
    dir.write("walk.KVB", "earlier");
    FileDialogRequest r;
    r.folder = dir.path();
    r.filter = &KavrenFiles::binarydatafile();
    QString asked;
    // Typed as the other kind's name, which gives way to walk.KVB.
    ModalScript script({typeInFileDialog("", "walk.XLS"),
                        [&](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            if (!box)
                                return false;
                            asked = box->text();
                            box->button(QMessageBox::No)->click();
                            return true;
                        },
                        // Chosen again, from the name it would have had.
                        typeInFileDialog("walk.KVB", "other")});
    QtFileChooser chooser;
    QCOMPARE(chooser.chooseSaveFile(r), dir / "other.KVB");
    QVERIFY(script.finished());
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
    QVERIFY2(asked.contains("walk.KVB"), qPrintable(asked));
    QCOMPARE(dir.read("walk.KVB"), std::string("earlier"));
}

// A name typed that will not be the file written (a record's name for a
// table, which is saved under the table's extension) is never asked about:
// only a file that will be replaced is. The kind of file is shown under the
// name the caller gives it.
void TrialCommandsTest::saveDialogAsksOnlyAboutTheFileItWrites()
{
    dir.write("walk.KVB", "a record");
    FileDialogRequest r;
    r.folder = dir.path();
    // walk.KVB exists but walk.XLS does not; typing walk.KVB under the table kind writes walk.XLS,
    // so nothing is asked.
    r.suggestedName = "Kavren Gait Analysis.XLS";
    r.filter = &KavrenFiles::textdatafile();
    r.filterName = "Tab-separated tables";
    QtFileChooser chooser;
    {
        QStringList seen;
        ModalScript script({typeInFileDialog("Kavren Gait Analysis.XLS", "walk.KVB", &seen)});
        QCOMPARE(chooser.chooseSaveFile(r), dir / "walk.XLS");
        QVERIFY(script.finished());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        // The filter shows the caller's name for the kind, with the kind's extensions.
        QCOMPARE(seen.value(1), QString("Tab-separated tables (*.XLS *.xls)"));
    }
    // The file written exists: asked once, about it.
    dir.write("walk.XLS", "last week's table");
    QStringList asked;
    ModalScript script({typeInFileDialog("Kavren Gait Analysis.XLS", "walk.XLS"), [&](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            if (!box)
                                return false;
                            asked << box->text();
                            box->button(QMessageBox::Yes)->click();
                            return true;
                        }});
    QCOMPARE(chooser.chooseSaveFile(r), dir / "walk.XLS");
    QVERIFY(script.finished());
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].contains("walk.XLS"), qPrintable(asked[0]));
    QCOMPARE(dir.read("walk.KVB"), std::string("a record"));
}

void TrialCommandsTest::cancelledDialogAnswersNoFile()
{
    QString seenFolder;
    ModalScript script({[&](QWidget* modal) {
        auto* d = qobject_cast<QFileDialog*>(modal);
        if (!d)
            return false;
        seenFolder = d->directory().absolutePath();
        d->reject();
        return true;
    }});
    QtFileChooser chooser;
    // With no folder in the request, the dialog opens on the home folder; rejecting it gives an
    // empty path.
    FileDialogRequest r; // no folder of records yet
    QVERIFY(chooser.chooseOpenFile(r).empty());
    QCOMPARE(seenFolder, QDir(QDir::homePath()).absolutePath());
}

QTEST_MAIN(TrialCommandsTest)
#include "TrialCommandsTest.moc"
