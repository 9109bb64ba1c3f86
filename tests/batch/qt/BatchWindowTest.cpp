// The batch window offscreen: which folders open one and what it lists, the
// analysis run (its progress between records, what it says about records it
// skips, cancelling it, a table that cannot be put in place) and the review
// of the records one by one in trial windows, with the write-back that only
// ever writes a record into the file it was read from.
#include <QAccessible>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchChecks.h"
#include "batch/BatchReview.h"
#include "batch/qt/BatchListWin.h"
#include "batch/qt/BatchWin.h"
#include "files/RecordCodec.h"
#include "files/RecordFiles.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/alertWin.h"
#include "support/RecordFixture.h"
#include "support/ReadOnlyDisk.h"
#include "support/TempDir.h"
#include "support/qt/ModalScript.h"
#include "support/qt/Accessibility.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/FakeTrialPanel.h"
#include "trialview/TrialChanges.h"
#include "support/qt/WindowGoes.h"
#include "trialview/qt/QtFileChooser.h"
#include "trialview/qt/StepListBox.h"
#include "trialview/qt/cWin.h"

namespace fs = std::filesystem;

namespace {

std::string fixture(const char* name) { return std::string(KAVREN_FIXTURES) + "/records/" + name; }

std::string fileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The message windows shown now.
std::vector<alertWin*> visibleMessages()
{
    std::vector<alertWin*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<alertWin*>(w); m && m->isVisible())
            out.push_back(m);
    return out;
}

// A record file read back on shared objects of its own.
struct ReadBack {
    explicit ReadBack(const fs::path& file) : rec(f.record()), read(readBinary(rec, file)) {}
    RecordFixture f;
    cData& rec;
    bool read;
};

// What a batch window works with: fake dialogs and messages, records on fake
// shared objects, and trial windows made as the application makes them.
struct Batches {
    RecordFixture f;
    FakeHost& host = f.host;
    FakeFileChooser chooser;
    FakeTrialPanel panel;
    int64_t trialID = 0;
    fs::path lastDir;
    std::vector<QPointer<cWin>> windows;
    std::vector<QPointer<BatchWin>> batches;
    // The unsaved-changes question of the trial windows: the answers queued,
    // and the titles of the windows that asked.
    std::deque<TrialChanges::Answer> answers;
    QStringList askedBy;
    bool ask = true; // false: the trial windows close without asking
    // The question before a trial is written over a file changed since it
    // was opened: the answers queued (Cancel once they run out) and the
    // questions asked; `desktopOverRead` leaves it to the desktop's box.
    std::deque<OverReadAnswer> overAnswers;
    std::vector<std::string> overAsked;
    bool desktopOverRead = false;
    // Where the batch window and its trial windows say things: the fake
    // host, unless a test puts the desktop's messages here.
    Host* messages = nullptr;
    Host& saying() { return messages ? *messages : host; }
    // What the user met, in order: each question with how many messages
    // were on the screen beside it.
    QStringList happened;

    ~Batches()
    {
        for (const auto& b : batches)
            delete b.data();
        for (const auto& w : windows)
            delete w.data();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<BatchListWin*>(w))
                delete w;
    }

    BatchWin::Parts parts()
    {
        return BatchWin::Parts{saying(),
                               chooser,
                               f.context(saying()),
                               FileShared{trialID, lastDir},
                               [this] { return newTrialWindow(); },
                               {},
                               [] { return Globals::DateTime{2024, 3, 5, 10, 30, 0}; }};
    }

    // A trial window as the application makes one: with the save dialog and
    // the unsaved-changes question (unless `ask` is false).
    cWin* newTrialWindow()
    {
        auto* w = new cWin(f.context(saying()), &panel);
        TrialServices services;
        services.chooser = &chooser;
        services.trialID = &trialID;
        services.lastDir = &lastDir;
        if (ask)
            services.askToSave = [this](cWin& asking) {
                askedBy << asking.windowTitle();
                happened << QStringLiteral("question, %1 message(s) shown").arg(visibleMessages().size());
                if (answers.empty())
                    return TrialChanges::Answer::cancel;
                const TrialChanges::Answer a = answers.front();
                answers.pop_front();
                return a;
            };
        if (!desktopOverRead)
            services.askOverRead = [this](cWin&, const std::string& question) {
                overAsked.push_back(question);
                if (overAnswers.empty())
                    return OverReadAnswer::cancel;
                const OverReadAnswer a = overAnswers.front();
                overAnswers.pop_front();
                return a;
            };
        w->setServices(std::move(services));
        windows.emplace_back(w);
        return w;
    }

    // Opens a batch window over `folder`, as File > Batch Analysis... does.
    BatchWin* open(const fs::path& folder)
    {
        chooser.answers.push_back(folder);
        BatchWin* w = openBatchFolder(parts(), 211);
        if (w)
            batches.emplace_back(w);
        return w;
    }

    std::string record(const std::string& id, double when) { return BatchChecks::sixStepBytes(f, id, when); }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& m : host.messages)
            out.push_back(m.text);
        return out;
    }
    bool said(const std::string& text) const
    {
        for (const auto& m : host.messages)
            if (m.text == text)
                return true;
        return false;
    }
};

// The list windows of files passed over that are open, as "heading | lines".
QStringList visibleLists()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<BatchListWin*>(w); l && l->isVisible())
            out << l->headingfld->text() + " | " + l->listfld->toPlainText();
    return out;
}

// The titles of the list windows open: each says what it lists and for
// which folder, and so the window list and a screen reader tell it apart
// from the batch window.
QStringList visibleListTitles()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<BatchListWin*>(w); l && l->isVisible())
            out << l->windowTitle() + " | " + QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name);
    return out;
}

// Every modal message the host was asked for.
std::vector<FakeHost::Message> modalOnes(const FakeHost& host)
{
    std::vector<FakeHost::Message> out;
    for (const auto& m : host.messages)
        if (m.kind == "modalalert" || m.kind == "box")
            out.push_back(m);
    return out;
}

} // namespace

class BatchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensOverAFolderThatHoldsItemsAndListsItsRecords_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("box");

        QTest::newRow("records among other items")
            << QStringList{"b.KVB", "a.KVB", "c.kvb", "notes.XLS", ".hidden.KVB"} << QStringList{"sub", "x.KVB"}
            << false << QStringList{"a.KVB", "b.KVB", "c.kvb"} << QString();
        QTest::newRow("only other items") << QStringList{"notes.XLS"} << QStringList{"sub"} << false << QStringList{}
                                          << QString();
        QTest::newRow("an empty folder") << QStringList{} << QStringList{} << false << QStringList{}
                                         << QString("No files in folder.");
        QTest::newRow("the dialog cancelled") << QStringList{"a.KVB"} << QStringList{} << true << QStringList{}
                                              << QString();
    }

    void opensOverAFolderThatHoldsItemsAndListsItsRecords()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(bool, cancel);
        QFETCH(QStringList, listed);
        QFETCH(QString, box);
        Batches b;
        TempDir dir;
        for (const QString& name : files)
            dir.write(name.toStdString(), b.record("A1", 3'600'000'000.0));
        for (const QString& name : folders)
            fs::create_directory(dir / name.toStdString());

        b.chooser.answers.push_back(cancel ? fs::path() : dir.path());
        BatchWin* w = openBatchFolder(b.parts(), 211);
        b.batches.emplace_back(w);
        QCOMPARE(b.chooser.folderRequests.size(), size_t(1));
        QCOMPARE(b.chooser.folderRequests[0].title, std::string("Select directory of files for batch"));
        if (cancel || !box.isEmpty()) {
            QVERIFY(!w);
            QCOMPARE(b.host.messages.size(), size_t(box.isEmpty() ? 0 : 1));
            if (!box.isEmpty())
                QCOMPARE(b.host.messages[0], (FakeHost::Message{"box", kNoMessageLevel, box.toStdString()}));
            return;
        }
        QVERIFY(w);
        QVERIFY(b.host.messages.empty());
        QStringList names;
        for (const fs::path& p : w->fileList())
            names << QString::fromStdString(p.filename().string());
        QCOMPARE(names, listed);
        QCOMPARE(w->currFile(), size_t(0));
        QCOMPARE(w->windowTitle(), QString("Batch Processing of Step Data"));
        QCOMPARE(w->size(), QSize(415, 264));
        QCOMPARE(w->x(), 211);
        QCOMPARE(w->folderpathfld->toPlainText(), QString::fromStdString(dir.path().string()));
        QCOMPARE(w->statusfld->text(),
                 QString::number(listed.size()) + " Kavren files ready to review, export or analyze.");
        // Both ways of working are offered, also over a folder with no record.
        QVERIFY(w->reviewbtn->isEnabled());
        QVERIFY(w->runbtn->isEnabled());
        QVERIFY(!w->prevbtn->isEnabled());
        QVERIFY(!w->nextbtn->isEnabled());
        QVERIFY(w->cancelbtn->isEnabled());
        QCOMPARE(w->ProgressBar1->value(), -1);
        QCOMPARE(w->ProgressBar1->maximum(), 100);
    }

    void twoWindowsOverTwoFoldersKeepTheirOwnLists()
    {
        Batches b;
        TempDir one, two;
        one.write("a.KVB", b.record("A", 3'600'000'000.0));
        two.write("b.KVB", b.record("B", 3'600'000'000.0));
        two.write("c.KVB", b.record("C", 3'600'000'000.0));
        BatchWin* first = b.open(one.path());
        BatchWin* second = b.open(two.path());
        QVERIFY(first && second && first != second);
        QCOMPARE(first->fileCount(), size_t(1));
        QCOMPARE(second->fileCount(), size_t(2));
    }

    // --- The analysis table ---

    void theRunGoesRecordByRecordAndNamesWhatItSkips()
    {
        Batches b;
        TempDir dir;
        const std::string good = b.record("A17", 3'600'000'000.0);
        std::string newer = good;
        newer[0] = 7; // a version no reader knows
        dir.write("a.KVB", good);
        dir.write("b.KVB", newer);
        dir.write("c.KVB", b.record("C2", 3'700'000'000.0));
        QPointer<BatchWin> w = b.open(dir.path());
        QVERIFY(w);
        w->sliceMilliseconds = 0; // one record at a time
        QSignalSpy ended(w.data(), &BatchWin::runEnded);
        b.chooser.answers.push_back(dir / "out.XLS");
        w->runbtn->click();

        // The first record is read only once the window takes its events again.
        QVERIFY(w->running());
        QCOMPARE(w->ProgressBar1->maximum(), 4);
        QCOMPARE(w->ProgressBar1->value(), 1);
        QVERIFY(!w->reviewbtn->isEnabled());
        QVERIFY(!w->runbtn->isEnabled());
        QCOMPARE(w->statusfld->text(), QString("0 of 3 records done."));
        QCOMPARE(b.chooser.saveRequests.back().suggestedName, std::string("Kavren Gait Analysis.XLS"));
        // The dialog calls the table a table, not a record.
        QCOMPARE(b.chooser.saveRequests.back().filterName, std::string("Tab-separated tables"));
        QCoreApplication::processEvents();
        QVERIFY(w && w->running());
        QCOMPARE(w->ProgressBar1->value(), 2);
        QCOMPARE(w->statusfld->text(), QString("1 of 3 records done."));

        QTRY_COMPARE(ended.count(), 1);
        // Nothing while the run went; at its end the counts and where the
        // table is, and b named with why in the list of what was skipped.
        QCOMPARE(b.host.messages,
                 (std::vector<FakeHost::Message>{
                     {"alert", 4,
                      "Batch processing is complete.\nFiles read: 2. Files skipped: 1.\nThe table is saved as "
                      "out.XLS in the folder " +
                          dir.path().string() + "."}}));
        QCOMPARE(visibleLists(), QStringList{"1 record is not in the table, because it could not be read: | "
                                             "b.KVB: it was saved by a newer version of Kavren."});
        const QString folderName = QString::fromStdString(dir.path().filename().string());
        QCOMPARE(visibleListTitles(), QStringList{"Records Not in the Table: " + folderName + " | " +
                                                  "Records Not in the Table: " + folderName});
        // The window closes once the table is in place.
        QTRY_VERIFY(!w);
        const std::vector<std::string> lines = BatchChecks::lines(dir.read("out.XLS"));
        QCOMPARE(lines.size(), size_t(3 + 4 + 4)); // steps 2 to 5 of each are included
        QCOMPARE(lines[0], std::string("Kavren Gait Analysis 1.5 Batch Processed FIles"));
        QCOMPARE(BatchChecks::fields(lines[3]).front(), std::string("a.KVB"));
        QCOMPARE(BatchChecks::fields(lines.back()).front(), std::string("c.KVB"));
    }

    // On the desktop's own message windows: nothing comes up while the run
    // goes, so nothing stands between the user and Cancel; at its end the
    // completion message, and the skipped record named in the list window.
    void onTheDesktopTheRunSaysNothingUntilItsEnd()
    {
        struct Beeps final : Beeper {
            void beep() override {}
        } beeps;
        QtHost desktop(beeps);
        Batches b;
        TempDir dir;
        std::string newer = b.record("B", 3'600'000'000.0);
        newer[0] = 7;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        dir.write("b.KVB", newer);
        dir.write("c.KVB", b.record("C", 3'600'000'000.0));
        BatchWin::Parts parts = b.parts();
        BatchWin::Parts onDesktop{desktop,      parts.chooser,        parts.record, parts.shared,
                                  parts.newTrialWindow, parts.shown, parts.today};
        b.chooser.answers.push_back(dir.path());
        QPointer<BatchWin> w = openBatchFolder(std::move(onDesktop), 211);
        b.batches.emplace_back(w);
        w->sliceMilliseconds = 0;
        QSignalSpy ended(w.data(), &BatchWin::runEnded);

        // Whatever comes up modally while the run goes.
        QStringList modal;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible() && !ended.count()) {
                modal << QString::fromLatin1(m->metaObject()->className());
                m->close();
            }
        });
        watch.start(1);
        b.chooser.answers.push_back(dir / "out.XLS");
        w->runbtn->click();
        QTRY_COMPARE(ended.count(), 1);
        watch.stop();

        QVERIFY2(modal.isEmpty(), qPrintable(modal.join(", ")));
        const std::vector<alertWin*> after = visibleMessages();
        QCOMPARE(after.size(), size_t(1));
        QCOMPARE(after[0]->alertfld->text(),
                 QString::fromStdString("Batch processing is complete.\nFiles read: 2. Files skipped: 1.\nThe table "
                                        "is saved as out.XLS in the folder " +
                                        dir.path().string() + "."));
        QCOMPARE(after[0]->picture(), Resources::PictureId::waytogo);
        QCOMPARE(visibleLists(), QStringList{"1 record is not in the table, because it could not be read: | "
                                             "b.KVB: it was saved by a newer version of Kavren."});
        for (alertWin* m : after)
            m->close();
        QVERIFY(b.host.messages.empty());
    }

    // Hundreds of records of a newer version: the run can be stopped at any
    // moment, and says nothing record by record.
    void aFolderOfManyUnreadableRecordsCanBeStoppedAtAnyTime()
    {
        Batches b;
        TempDir dir;
        std::string newer = b.record("N", 3'600'000'000.0);
        newer[0] = 7;
        for (int i = 0; i < 300; ++i)
            dir.write("n" + std::to_string(1000 + i) + ".KVB", newer);
        dir.write("out.XLS", "last week's table\n");
        QPointer<BatchWin> w = b.open(dir.path());
        w->sliceMilliseconds = 0;
        b.chooser.answers.push_back(dir / "out.XLS");
        w->runbtn->click();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QVERIFY(w->running());
        QVERIFY(w->run()->done() > 0);
        QCOMPARE(w->statusfld->text(), QString::fromStdString(Batch::runStatus(w->run()->done(), 300)));
        QVERIFY(b.host.messages.empty());

        w->cancelbtn->click();
        QVERIFY(!w->running());
        QCOMPARE(w->run()->state(), Batch::Run::State::cancelled);
        QVERIFY(b.host.messages.empty());
        QVERIFY(visibleLists().isEmpty());
        QCOMPARE(dir.read("out.XLS"), std::string("last week's table\n"));
    }

    // A folder of damaged, newer and unexaminable records: the item that
    // cannot be examined is named with the listing, and the records that
    // cannot be read together at the end, each with why in a clinician's
    // words, never in a program's.
    void aFolderOfDamagedNewerAndUnexaminableRecordsIsNamedOnceEach()
    {
        Batches b;
        TempDir dir;
        const std::string good = b.record("A", 3'600'000'000.0);
        std::string newer = good;
        newer[0] = 7;
        dir.write("a.KVB", good);
        dir.write("b.KVB", newer);
        dir.write("c.KVB", good.substr(0, good.size() / 2));
        dir.write("d.KVB", b.record("D", 3'600'000'000.0));
        fs::create_symlink("loop.KVB", dir / "loop.KVB");
        QPointer<BatchWin> w = b.open(dir.path());
        QVERIFY(w);
        QCOMPARE(w->statusfld->text(), QString("4 Kavren files ready to review, export or analyze."));
        QCOMPARE(visibleLists(),
                 QStringList{QString::fromStdString("1 item of the folder " + dir.path().string() +
                                                    " could not be examined, and is not listed: | "
                                                    "loop.KVB: it is a link that leads round in a circle.")});
        QVERIFY(modalOnes(b.host).empty());
        for (QWidget* l : QApplication::topLevelWidgets())
            if (qobject_cast<BatchListWin*>(l))
                l->close();

        w->sliceMilliseconds = 0;
        QSignalSpy ended(w.data(), &BatchWin::runEnded);
        b.chooser.answers.push_back(dir / "out.XLS");
        w->runbtn->click();
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY(modalOnes(b.host).empty());
        QCOMPARE(b.host.messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(b.host.messages[0].text).contains("Files read: 2. Files skipped: 2."));
        QCOMPARE(visibleLists(), QStringList{"2 records are not in the table, because they could not be read: | "
                                             "b.KVB: it was saved by a newer version of Kavren.\n"
                                             "c.KVB: the trial in it is damaged."});
        QVERIFY(!visibleLists().join("").contains("("));
    }

    // A link named as a record that leads to nothing is named with why, in a
    // list window of its own title, beside the listing of the records.
    void aLinkToNothingIsNamedInAListOfItsOwnTitle()
    {
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        fs::create_symlink(dir / "moved away.KVB", dir / "gone.KVB");
        QPointer<BatchWin> w = b.open(dir.path());
        QVERIFY(w);
        QCOMPARE(w->statusfld->text(), QString("1 Kavren files ready to review, export or analyze."));
        QCOMPARE(visibleLists(),
                 QStringList{QString::fromStdString("1 item of the folder " + dir.path().string() +
                                                    " could not be examined, and is not listed: | "
                                                    "gone.KVB: it is a link to a file that is not there.")});
        const QString title = "Items Not Listed: " + QString::fromStdString(dir.path().filename().string());
        QCOMPARE(visibleListTitles(), QStringList{title + " | " + title});
        QVERIFY(w->windowTitle() != title);
        QVERIFY(modalOnes(b.host).empty());
    }

    // From the keyboard the window works as a dialog does: Tab goes through
    // its buttons and the folder's path (no tab is typed into the path),
    // Return presses the focused button and nothing elsewhere, Escape is
    // Cancel: it closes the window, or stops the run while one goes. Real
    // key presses, through the window system.
    void theKeyboardWorksTheWindowAsADialog_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Return on Export Analysis") << "runbtn" << int(Qt::Key_Return) << false << "table asked";
        QTest::newRow("Enter on Export Analysis") << "runbtn" << int(Qt::Key_Enter) << false << "table asked";
        QTest::newRow("Return on Review Files...") << "reviewbtn" << int(Qt::Key_Return) << false << "reviewing";
        QTest::newRow("Return on Cancel") << "cancelbtn" << int(Qt::Key_Return) << false << "closed";
        QTest::newRow("Return in the folder's path") << "folderpathfld" << int(Qt::Key_Return) << false
                                                     << "nothing";
        QTest::newRow("Escape on Review Files...") << "reviewbtn" << int(Qt::Key_Escape) << false << "closed";
        QTest::newRow("Escape in the folder's path") << "folderpathfld" << int(Qt::Key_Escape) << false
                                                     << "closed";
        QTest::newRow("Escape while the table is written") << "cancelbtn" << int(Qt::Key_Escape) << true
                                                           << "run cancelled";
    }

    void theKeyboardWorksTheWindowAsADialog()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, running);
        QFETCH(QString, outcome);
        Batches b;
        TempDir dir;
        for (const char* name : {"a.KVB", "b.KVB", "c.KVB"})
            dir.write(name, b.record("A", 3'600'000'000.0));
        QPointer<BatchWin> w = b.open(dir.path());
        QVERIFY(w);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            QSKIP("this platform does not activate windows");

        // Tab and Shift+Tab go round the controls that take the keyboard.
        w->runbtn->setFocus();
        const QString path = w->folderpathfld->toPlainText();
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"runbtn", "cancelbtn", "folderpathfld", "reviewbtn"}));
        QTest::keyClick(w->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->reviewbtn));
        QCOMPARE(w->folderpathfld->toPlainText(), path);

        if (running) {
            w->sliceMilliseconds = 0;
            b.chooser.answers.push_back(dir / "out.XLS");
            w->runbtn->click();
            QVERIFY(w->running());
        }
        QWidget* focused = w->findChild<QWidget*>(focus);
        QVERIFY(focused);
        focused->setFocus();
        QTest::keyClick(w->windowHandle(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCoreApplication::processEvents();

        if (outcome == "closed") {
            QTRY_VERIFY(!w);
            return;
        }
        QVERIFY(w && w->isVisible());
        QCOMPARE(b.chooser.saveRequests.size(), size_t(outcome == "table asked" || running ? 1 : 0));
        QCOMPARE(w->reviewbtn->text(), QString(outcome == "reviewing" ? "Proceed" : "Review Files..."));
        if (outcome == "run cancelled") {
            QVERIFY(!w->running());
            QCOMPARE(w->statusfld->text(), QString("Batch processing cancelled: no table was saved."));
        }
        QVERIFY(b.host.messages.empty());
        QCOMPARE(dir.names(), (std::vector<std::string>{"a.KVB", "b.KVB", "c.KVB"}));
        // The path shows the folder chosen; nothing typed changes it.
        QCOMPARE(w->folderpathfld->toPlainText(), path);
    }

    // The run draws its progress once a slice (a frame's time by default),
    // never once a record: a slice that reads the whole folder paints the
    // bar and the status line only after it.
    void theProgressIsDrawnOnceASliceNotOnceARecord()
    {
        Batches b;
        TempDir dir;
        const std::string bytes = b.record("A", 3'600'000'000.0);
        for (int i = 0; i < 40; ++i)
            dir.write("r" + std::to_string(100 + i) + ".KVB", bytes);
        QPointer<BatchWin> w = b.open(dir.path());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->sliceMilliseconds = 600'000; // the whole run in one slice
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    ++count;
                return false;
            }
        } paints;
        w->ProgressBar1->installEventFilter(&paints);
        w->statusfld->installEventFilter(&paints);
        QSignalSpy ended(w.data(), &BatchWin::runEnded);
        b.chooser.answers.push_back(dir / "out.XLS");
        w->runbtn->click();
        paints.count = 0; // what the start drew
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY2(paints.count <= 3, qPrintable(QString::number(paints.count)));
    }

    void cancellingOrClosingStopsTheRunAndPutsNoTableInPlace_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("Cancel") << false;
        QTest::newRow("the close box") << true;
    }

    void cancellingOrClosingStopsTheRunAndPutsNoTableInPlace()
    {
        QFETCH(bool, close);
        Batches b;
        TempDir dir;
        for (const char* name : {"a.KVB", "b.KVB", "c.KVB", "d.KVB"})
            dir.write(name, b.record("A", 3'600'000'000.0));
        dir.write("out.XLS", "the table of last week\n");
        QPointer<BatchWin> w = b.open(dir.path());
        w->sliceMilliseconds = 0;
        b.chooser.answers.push_back(dir / "out.XLS");
        w->runbtn->click();
        QCoreApplication::processEvents();
        QVERIFY(w->running());

        if (close) {
            w->close();
            QTRY_VERIFY(!w);
        } else {
            w->cancelbtn->click();
            QVERIFY(w);
            QVERIFY(!w->running());
            QCOMPARE(w->statusfld->text(), QString("Batch processing cancelled: no table was saved."));
            // The bar says nothing was done, as the status does.
            QCOMPARE(w->progressMaximum(), 0);
            QCOMPARE(w->ProgressBar1->value(), -1);
            QVERIFY(w->ProgressBar1->maximum() > w->ProgressBar1->minimum());
            QVERIFY(w->runbtn->isEnabled());
            QVERIFY(w->reviewbtn->isEnabled());
            QVERIFY(w->isVisible());
        }
        QTest::qWait(20);
        QCOMPARE(dir.read("out.XLS"), std::string("the table of last week\n"));
        QCOMPARE(dir.names(), (std::vector<std::string>{"a.KVB", "b.KVB", "c.KVB", "d.KVB", "out.XLS"}));
        QVERIFY(!b.said("Batch processing is complete.\nFiles read: 4. Files skipped: 0."));
    }

    void aTableThatCannotBePutInPlaceStopsTheRunWithAMessage()
    {
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        dir.write("b.KVB", b.record("B", 3'600'000'000.0));
        fs::create_directory(dir / "out");
        QPointer<BatchWin> w = b.open(dir.path());
        w->sliceMilliseconds = 0;
        QSignalSpy ended(w.data(), &BatchWin::runEnded);
        b.chooser.answers.push_back(dir / "out" / "table.XLS");
        w->runbtn->click();
        // The folder of the table goes while the run reads (a drive taken away).
        fs::remove_all(dir / "out");
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY(w);
        QCOMPARE(b.host.messages.back().kind, std::string("alert"));
        QCOMPARE(b.host.messages.back().level, 1);
        QVERIFY(QString::fromStdString(b.host.messages.back().text).startsWith("Error writing file: table.XLS."));
        for (const auto& m : b.host.messages)
            QVERIFY2(m.text.rfind("Batch processing is complete.", 0) != 0, m.text.c_str());
        QVERIFY(w->runbtn->isEnabled());
        QVERIFY(w->reviewbtn->isEnabled());
    }

    void aCancelledSaveDialogWritesNothingAndLeavesBothWaysOpen()
    {
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        dir.write("b.KVB", b.record("B", 3'600'000'000.0));
        BatchWin* w = b.open(dir.path());
        w->runbtn->click(); // the dialog is answered with nothing
        QCOMPARE(w->ProgressBar1->maximum(), 3);
        QCOMPARE(w->ProgressBar1->value(), 1);
        QVERIFY(w->runbtn->isEnabled());
        QVERIFY(w->reviewbtn->isEnabled());
        QVERIFY(!w->running());
        QVERIFY(b.host.messages.empty());
        QCOMPARE(dir.names(), (std::vector<std::string>{"a.KVB", "b.KVB"}));
    }

    // Export Analysis pressed again by a screen reader while its save dialog
    // is up: no second dialog, and one table is written.
    void exportAnalysisAskedAgainWhileItsDialogIsUpAsksNoMore()
    {
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        QPointer<BatchWin> w = b.open(dir.path());
        int pressed = 0;
        b.chooser.onSaveRequest = [&](const FileDialogRequest&) {
            // The press comes while the dialog's own loop runs.
            if (pressed++ == 0) {
                pressAccessibly(w->runbtn);
                QTest::qWait(300);
            }
        };
        b.chooser.answers.push_back(dir / "table.XLS");
        b.chooser.answers.push_back(dir / "other.XLS");
        w->runbtn->click();
        QCOMPARE(b.chooser.saveRequests.size(), std::size_t(1));
        QTRY_VERIFY(!w); // the run done, the window closes
        QCOMPARE(dir.names(), (std::vector<std::string>{"a.KVB", "table.XLS"}));
    }

    // --- The review ---

    void theReviewWalksTheFilesAndWritesEachBackAsVersion5()
    {
        Batches b;
        TempDir dir;
        const std::string v3 = fileBytes(fixture("binary_v3.KVB"));
        QCOMPARE(int(v3[0]), 3);
        dir.write("a.KVB", v3);
        dir.write("b.KVB", b.record("B", 3'600'000'000.0));
        const fs::path c = dir.write("c.KVB", b.record("C", 3'700'000'000.0));
        BatchWin* w = b.open(dir.path());

        w->reviewbtn->click();
        QCOMPARE(w->statusfld->text(), QString("1 of 3 :a.KVB"));
        QCOMPARE(w->ProgressBar1->maximum(), 3);
        QCOMPARE(w->ProgressBar1->value(), 1);
        QCOMPARE(w->reviewbtn->text(), QString("Proceed"));
        QVERIFY(w->prevbtn->isEnabled() && w->nextbtn->isEnabled());
        QVERIFY(!w->runbtn->isEnabled());
        QPointer<cWin> first = w->reviewWindow();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->windowTitle(), QString("a.KVB"));
        QCOMPARE(b.panel.filefld, std::string("File: a.KVB"));
        QCOMPARE(b.panel.controltabs, 1);
        QCOMPARE(b.lastDir, dir.path());

        w->prevbtn->click(); // on the first file: only a beep
        QCOMPARE(b.host.beeps, 1);
        QCOMPARE(dir.read("a.KVB"), v3);

        w->nextbtn->click();
        QCOMPARE(int(dir.read("a.KVB")[0]), 5);
        QTRY_VERIFY(!first);
        QCOMPARE(w->statusfld->text(), QString("2 of 3 :b.KVB"));
        QCOMPARE(w->reviewWindow()->windowTitle(), QString("b.KVB"));

        const std::string cBefore = fileBytes(c);
        const auto cTime = fs::last_write_time(c);
        w->nextbtn->click();
        w->nextbtn->click(); // on the last file: a beep, and nothing written
        QCOMPARE(b.host.beeps, 2);
        QCOMPARE(fileBytes(c), cBefore);
        QCOMPARE(fs::last_write_time(c), cTime);

        // Proceed writes the last one back, with what the user changed in it.
        cWin* last = w->reviewWindow();
        last->steplist->setCellCheck(3, false);
        last->steplist_CellAction(3, 1);
        w->reviewbtn->click();
        {
            ReadBack again(c);
            QVERIFY(again.read);
            const cData& back = again.rec;
            QVERIFY(!back.StepActive(3));
            QCOMPARE(back.id, std::string("C"));
        }
        QCOMPARE(w->statusfld->text(), QString("Ready to review or analyse..."));
        QCOMPARE(w->reviewbtn->text(), QString("Review Files..."));
        QVERIFY(!w->prevbtn->isEnabled() && !w->nextbtn->isEnabled());
        QVERIFY(w->runbtn->isEnabled());
        QVERIFY(!w->reviewWindow());
        // An empty bar, not the busy indicator a range of 0 to 0 would show.
        QCOMPARE(w->progressMaximum(), 0);
        QVERIFY(w->ProgressBar1->maximum() > w->ProgressBar1->minimum());
        QCOMPARE(w->ProgressBar1->value(), -1);

        // A record written back reads back as it was shown.
        ReadBack again(dir / "a.KVB");
        QVERIFY(again.read);
        const cData& back = again.rec;
        QCOMPARE(back.StanceComplete > 0, true);
        QVERIFY(b.host.messages.empty());
    }

    void aFileThatCannotBeReadIsNamedInOneWarningAndNeverWrittenBack_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("why");
        QTest::newRow("a newer version") << "newer" << "It was saved by a newer version of Kavren.";
        QTest::newRow("cut short") << "truncated" << "The trial in it is damaged.";
        QTest::newRow("empty") << "empty" << "It is not a Kavren trial record.";
    }

    void aFileThatCannotBeReadIsNamedInOneWarningAndNeverWrittenBack()
    {
        QFETCH(QString, damage);
        QFETCH(QString, why);
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        std::string bytes = b.record("B", 3'600'000'000.0);
        if (damage == "newer")
            bytes[0] = 7;
        else if (damage == "truncated")
            bytes.resize(bytes.size() / 2);
        else
            bytes.clear();
        const fs::path bad = dir.write("b.KVB", bytes);
        dir.write("c.KVB", b.record("C", 3'600'000'000.0));
        BatchWin* w = b.open(dir.path());
        w->reviewbtn->click();
        w->nextbtn->click();
        // The file is named once, in a warning that says why, and nothing of it is shown.
        QCOMPARE(w->statusfld->text(), QString("2 of 3 :b.KVB"));
        QCOMPARE(w->ProgressBar1->value(), 2);
        QVERIFY(!w->reviewWindow());
        QCOMPARE(b.host.messages,
                 (std::vector<FakeHost::Message>{{"modalalert", 1,
                                                  "Sorry, I am unable to read data from the file: b.KVB. " +
                                                      why.toStdString() +
                                                      "  I will try to continue with batch...."}}));
        w->prevbtn->click(); // the same one warning coming back to it
        w->nextbtn->click();
        QCOMPARE(b.host.messages.size(), size_t(2));
        QCOMPARE(b.host.messages[1], b.host.messages[0]);
        w->nextbtn->click();
        w->reviewbtn->click();
        QCOMPARE(fileBytes(bad), bytes);
    }

    void twoBatchWindowsNeverWriteEachOthersRecords()
    {
        Batches b;
        TempDir one, two;
        one.write("a1.KVB", b.record("A1", 3'600'000'000.0));
        one.write("a2.KVB", b.record("A2", 3'600'000'000.0));
        const std::string b1 = b.record("B1", 3'700'000'000.0);
        two.write("b1.KVB", b1);
        BatchWin* first = b.open(one.path());
        BatchWin* second = b.open(two.path());
        first->reviewbtn->click();
        second->reviewbtn->click();
        QVERIFY(first->reviewWindow() && second->reviewWindow() && first->reviewWindow() != second->reviewWindow());
        first->nextbtn->click();

        ReadBack again(one / "a1.KVB");
        QVERIFY(again.read);
        const cData& back = again.rec;
        QCOMPARE(back.id, std::string("A1"));
        QCOMPARE(back.trialident, 3'600'000'000.0);
        QCOMPARE(two.read("b1.KVB"), b1);
        QCOMPARE(second->reviewWindow()->trialData.id, std::string("B1"));
    }

    void aWriteBackThatFailsIsSaidAndTheReviewGoesOn()
    {
        Batches b;
        TempDir dir;
        // An older record, which leaving brings up to version 5.
        dir.write("a.KVB", fileBytes(fixture("binary_v3.KVB")));
        dir.write("b.KVB", b.record("B", 3'600'000'000.0));
        BatchWin* w = b.open(dir.path());
        w->reviewbtn->click();
        // Marked read-only while it is shown: the file cannot be replaced
        // (the writer honours the mark itself, so also for root).
        const std::string before = dir.read("a.KVB");
        fs::permissions(dir / "a.KVB", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        w->nextbtn->click();
        // Unchanged, it is left as it is, and the review says so once, of
        // that record: the folder itself can be written.
        QCOMPARE(b.host.messages,
                 (std::vector<FakeHost::Message>{
                     {"modalalert", 1,
                      "The record a.KVB in the folder " + dir.path().string() +
                          " cannot be written. The file is marked read-only. It is left as it is; if you change its "
                          "trial, it can be saved elsewhere."}}));
        QCOMPARE(dir.read("a.KVB"), before);
        QCOMPARE(w->statusfld->text(), QString("2 of 2 :b.KVB"));
        QVERIFY(w->reviewWindow());
    }

    // A folder that can be written, of mixed records, two of them marked
    // read-only: walked through with one step of one record left out. Only
    // the changed record and the older one brought up to version 5 are
    // written; the records only looked at keep their bytes and their times;
    // and the one message names the older read-only record that could not
    // be brought up, never the folder. (The writer honours the read-only
    // mark itself, so this holds for root too.)
    void aReviewOfMixedRecordsWritesWhatChangesAndNamesTheRecordItCannotWrite()
    {
        Batches b;
        TempDir dir;
        const std::string v3 = fileBytes(fixture("binary_v3.KVB"));
        const struct {
            const char* name;
            std::string bytes;
            bool readOnly;
            bool rewritten;
        } files[] = {
            {"a.KVB", v3, true, false},
            {"b.KVB", b.record("B", 3'600'000'000.0), false, false},
            {"c.KVB", b.record("C", 3'700'000'000.0), false, true}, // a step left out
            {"d.KVB", v3, false, true},
            {"e.KVB", b.record("E", 3'800'000'000.0), true, false},
        };
        const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
        for (const auto& f : files) {
            const fs::path p = dir.write(f.name, f.bytes);
            fs::last_write_time(p, past);
            if (f.readOnly)
                fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        BatchWin* w = b.open(dir.path());
        w->reviewbtn->click();
        w->nextbtn->click();
        w->nextbtn->click();
        QCOMPARE(w->statusfld->text(), QString("3 of 5 :c.KVB"));
        cWin* c = w->reviewWindow();
        c->steplist->setCellCheck(3, false);
        c->steplist_CellAction(3, 1);
        w->nextbtn->click();
        w->nextbtn->click();
        w->reviewbtn->click(); // Proceed, from e.KVB looked at
        QCOMPARE(w->reviewbtn->text(), QString("Review Files..."));

        QCOMPARE(b.host.messages,
                 (std::vector<FakeHost::Message>{
                     {"modalalert", 1,
                      "The record a.KVB in the folder " + dir.path().string() +
                          " cannot be written. The file is marked read-only. It is left as it is; if you change its "
                          "trial, it can be saved elsewhere."}}));
        for (const auto& f : files) {
            const fs::path p = dir / f.name;
            QVERIFY2((fileBytes(p) != f.bytes) == f.rewritten, f.name);
            QVERIFY2((fs::last_write_time(p) != past) == f.rewritten, f.name);
        }
        ReadBack changed(dir / "c.KVB");
        QVERIFY(changed.read);
        QVERIFY(!changed.rec.StepActive(3));
        QCOMPARE(int(dir.read("d.KVB")[0]), 5);
    }

    // The batch window closed (Quit, a screen reader) while the message that
    // a changed trial could not be written back waits: nothing of the window
    // is touched after, and the file keeps what it was.
    void theBatchWindowMayGoWhileAFailedWriteBackIsSaid()
    {
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        dir.write("b.KVB", b.record("B", 3'600'000'000.0));
        QPointer<BatchWin> w = b.open(dir.path());
        w->reviewbtn->click();
        QPointer<cWin> first = w->reviewWindow();
        first->steplist->setCellCheck(3, false);
        first->steplist_CellAction(3, 1);
        const std::string before = dir.read("a.KVB");
        fs::permissions(dir / "a.KVB", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        b.host.whileModal = [&] {
            b.host.whileModal = nullptr;
            delete w.data();
        };
        w->nextbtn->click();
        QVERIFY(w.isNull());
        QCOMPARE(b.host.messages.size(), size_t(1));
        QVERIFY(b.host.messages[0].text.starts_with("Sorry, I was unable to save the file: a.KVB"));
        QCOMPARE(dir.read("a.KVB"), before);
        delete first.data();
    }

    void anEmptyListHasNothingToReview()
    {
        Batches b;
        TempDir dir;
        dir.write("notes.XLS", "x");
        BatchWin* w = b.open(dir.path());
        w->reviewbtn->click();
        QCOMPARE(b.host.messages.back(), (FakeHost::Message{"box", kNoMessageLevel, "No Kavren files to review."}));
        QCOMPARE(w->reviewbtn->text(), QString("Review Files..."));
        QVERIFY(!w->prevbtn->isEnabled());
        QVERIFY(w->runbtn->isEnabled());
        QVERIFY(!w->reviewWindow());
    }

    void aTrialWindowClosedByHandIsStillWrittenBackWithItsChanges()
    {
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        dir.write("b.KVB", b.record("B", 3'600'000'000.0));
        b.ask = false; // a window that asks nothing as it closes
        BatchWin* w = b.open(dir.path());
        w->reviewbtn->click();
        cWin* shown = w->reviewWindow();
        QVERIFY(shown->trialData.StepActive(2));
        shown->steplist->setCellCheck(2, false);
        shown->steplist_CellAction(2, 1);
        QVERIFY(!shown->trialData.StepActive(2));
        shown->close();
        QCoreApplication::processEvents();
        QVERIFY(w->reviewWindow() == shown && !shown->isVisible());

        w->nextbtn->click();
        ReadBack again(dir / "a.KVB");
        QVERIFY(again.read);
        const cData& back = again.rec;
        QVERIFY(!back.StepActive(2));
        QVERIFY(back.StepActive(3));
    }

    // An edited trial under review has its own file: Save writes it there
    // once, and no save dialog ever asks for another.
    void anEditedTrialUnderReviewIsSavedIntoItsOwnFileOnce_data()
    {
        QTest::addColumn<bool>("byHand");  // the user closes the trial window, else Next leaves it
        QTest::addColumn<int>("answer");   // to the unsaved-changes question
        QTest::addColumn<bool>("asked");   // the question was put
        QTest::addColumn<bool>("savedAtClose"); // the file holds the edit once the window closed
        QTest::addColumn<bool>("stays");   // the trial window stays open
        QTest::addColumn<bool>("nextWrites"); // Next then writes the edited record
        using A = TrialChanges::Answer;
        QTest::newRow("left with Next") << false << int(A::save) << false << false << false << true;
        QTest::newRow("closed, Save") << true << int(A::save) << true << true << false << false;
        QTest::newRow("closed, Discard") << true << int(A::discard) << true << false << false << false;
        QTest::newRow("closed, Cancel") << true << int(A::cancel) << true << false << true << true;
    }

    void anEditedTrialUnderReviewIsSavedIntoItsOwnFileOnce()
    {
        QFETCH(bool, byHand);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, savedAtClose);
        QFETCH(bool, stays);
        QFETCH(bool, nextWrites);
        Batches b;
        TempDir dir;
        const std::string a = b.record("A", 3'600'000'000.0);
        const fs::path file = dir.write("a.KVB", a);
        dir.write("b.KVB", b.record("B", 3'600'000'000.0));
        BatchWin* w = b.open(dir.path());
        w->reviewbtn->click();
        QPointer<cWin> shown = w->reviewWindow();
        shown->steplist->setCellCheck(2, false);
        shown->steplist_CellAction(2, 1);
        QVERIFY(shown->unsaved());
        const auto holdsTheEdit = [&] {
            ReadBack again(file);
            return again.read && !again.rec.StepActive(2);
        };

        b.answers.push_back(TrialChanges::Answer(answer));
        if (byHand) {
            shown->close();
            QCoreApplication::processEvents();
            QCOMPARE(b.askedBy, QStringList{"a.KVB"});
            QCOMPARE(shown->isVisible(), stays);
            QCOMPARE(holdsTheEdit(), savedAtClose);
            QCOMPARE(fileBytes(file) == a, !savedAtClose);
        }
        const std::string beforeNext = fileBytes(file);
        w->nextbtn->click();
        QCoreApplication::processEvents();
        QCOMPARE(b.askedBy.size(), qsizetype(asked ? 1 : 0));
        QVERIFY(b.chooser.saveRequests.empty());
        QCOMPARE(fileBytes(file) != beforeNext, nextWrites);
        QCOMPARE(holdsTheEdit(), savedAtClose || nextWrites);
        QTRY_VERIFY(!shown);
        QVERIFY(b.host.messages.empty());
        QCOMPARE(w->reviewWindow()->windowTitle(), QString("b.KVB"));
    }

    void closingTheBatchWindowWritesNothingAndLeavesTheTrialWindowOpen()
    {
        Batches b;
        TempDir dir;
        const std::string v3 = fileBytes(fixture("binary_v3.KVB"));
        dir.write("a.KVB", v3);
        QPointer<BatchWin> w = b.open(dir.path());
        w->reviewbtn->click();
        QPointer<cWin> shown = w->reviewWindow();
        w->cancelbtn->click();
        QTRY_VERIFY(!w);
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(dir.read("a.KVB"), v3);
        // Left to itself, it goes when it is closed.
        shown->close();
        QTRY_VERIFY(!shown);
    }

    // --- A read-only folder ---

    // The table cannot go into a read-only folder: one message names it, its
    // folder and why.
    void aTableIntoAReadOnlyFolderIsNamedWithWhyOnce()
    {
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        dir.write("b.KVB", b.record("B", 3'600'000'000.0));
        QPointer<BatchWin> w = b.open(dir.path());
        BatchChecks::ReadOnlyFolder readOnly(dir.path());
        if (!readOnly.holds())
            QSKIP(readOnly.why().c_str());
        b.chooser.answers.push_back(dir / "Kavren Gait Analysis.XLS");
        w->runbtn->click();
        QCOMPARE(b.host.messages,
                 (std::vector<FakeHost::Message>{
                     {"box", kNoMessageLevel,
                      "Error creating file: Kavren Gait Analysis.XLS in the folder " + dir.path().string() +
                          ". This account may not write in that folder."}}));
        QVERIFY(!w->running());
        QVERIFY(w->runbtn->isEnabled());
        QCOMPARE(dir.names(), (std::vector<std::string>{"a.KVB", "b.KVB"}));
    }

    // Reviewing a read-only folder: the records only looked at are left as
    // they are, said once for the review; a changed one is named with why,
    // and its window's Save then asks for another place instead of the same
    // file again.
    void aReviewOfAReadOnlyFolderSaysSoOnceAndSavesAChangedTrialElsewhere()
    {
        Batches b;
        TempDir dir, elsewhere;
        const std::string v3 = fileBytes(fixture("binary_v3.KVB"));
        const std::string bBytes = b.record("B", 3'600'000'000.0);
        const std::string cBytes = b.record("C", 3'700'000'000.0);
        dir.write("a.KVB", v3);
        dir.write("b.KVB", bBytes);
        dir.write("c.KVB", cBytes);
        // Somewhere the user may write, whoever the process acts as.
        fs::permissions(elsewhere.path(), fs::perms::all);
        BatchWin* w = b.open(dir.path());
        {
            BatchChecks::ReadOnlyFolder readOnly(dir.path());
            if (!readOnly.holds())
                QSKIP(readOnly.why().c_str());
            w->reviewbtn->click();
            w->nextbtn->click();
            w->nextbtn->click();
            const std::vector<FakeHost::Message> once{
                {"modalalert", 1,
                 "The records in the folder " + dir.path().string() +
                     " cannot be written. This account may not write in that folder. The records you review there "
                     "are left as they are; a trial you change can be saved elsewhere."}};
            QCOMPARE(b.host.messages, once);
            QCOMPARE(w->statusfld->text(), QString("3 of 3 :c.KVB"));

            // The last one changed, then left with Proceed.
            QPointer<cWin> last = w->reviewWindow();
            last->steplist->setCellCheck(3, false);
            last->steplist_CellAction(3, 1);
            b.answers.push_back(TrialChanges::Answer::save);
            b.chooser.answers.push_back(elsewhere / "c copy.KVB");
            w->reviewbtn->click();
            QCoreApplication::processEvents();
            QCOMPARE(b.host.messages.size(), size_t(2));
            QCOMPARE(b.host.messages[1],
                     (FakeHost::Message{"modalalert", 1,
                                        "Sorry, I was unable to save the file: c.KVB in the folder " +
                                            dir.path().string() +
                                            ". This account may not write in that folder. It keeps what it held "
                                            "before, and your changes are still in the trial's window."}));
            // Asked once, and Save asked where: the same file was not tried again.
            QCOMPARE(b.askedBy, QStringList{"c.KVB"});
            QCOMPARE(b.chooser.saveRequests.size(), size_t(1));
            // Not the folder that cannot be written: the home folder, as
            // the last-used folder is that one too.
            QCOMPARE(b.chooser.saveRequests[0].folder, fs::path());
            QCOMPARE(b.chooser.saveRequests[0].suggestedName, std::string("c.KVB"));
            QTRY_VERIFY(!last || !last->isVisible());
        }
        ReadBack saved(elsewhere / "c copy.KVB");
        QVERIFY(saved.read);
        QVERIFY(!saved.rec.StepActive(3));
        QCOMPARE(dir.read("a.KVB"), v3);
        QCOMPARE(dir.read("b.KVB"), bBytes);
        QCOMPARE(dir.read("c.KVB"), cBytes);
        QCOMPARE(dir.names(), (std::vector<std::string>{"a.KVB", "b.KVB", "c.KVB"}));
    }

    // A changed trial that cannot be written back where it came from (a
    // read-only folder, a read-only disk): one message at a time, on the
    // desktop's own windows, each true when it shows. Left with Proceed, the
    // message that the file could not be written and the changes are still
    // in the trial's window comes first, modal, and only then the window's
    // question; after Discard nothing is left saying that the changes are
    // still anywhere. Closed by the user, the question comes first, and the
    // message only once Save has tried the file. Save then asks for a place
    // that can be written, never the trial's own folder.
    void aChangedTrialThatCannotBeWrittenBackIsSaidOneMessageAtATime_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("byHand"); // closed by the user, else left with Proceed
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("happened");
        using A = TrialChanges::Answer;
        const QString message = "message, in front";
        const QString question = "question, 0 message(s) shown";
        const QString dialog = "save dialog in the home folder, 0 message(s) shown";
        for (const QString where : {"folder", "disk"}) {
            const auto row = [&](const char* what) { return (where + ": " + what).toUtf8(); };
            QTest::newRow(row("Proceed, Save").constData()) << where << false << int(A::save)
                                                << QStringList{message, question, dialog};
            QTest::newRow(row("Proceed, Discard").constData()) << where << false << int(A::discard)
                                                   << QStringList{message, question};
            QTest::newRow(row("closed, Save").constData()) << where << true << int(A::save)
                                               << QStringList{question, message, dialog};
            QTest::newRow(row("closed, Discard").constData()) << where << true << int(A::discard) << QStringList{question};
        }
    }

    void aChangedTrialThatCannotBeWrittenBackIsSaidOneMessageAtATime()
    {
        QFETCH(QString, where);
        QFETCH(bool, byHand);
        QFETCH(int, answer);
        QFETCH(QStringList, happened);
        struct Beeps final : Beeper {
            void beep() override {}
        } beeps;
        QtHost desktop(beeps);
        Batches b;
        b.messages = &desktop;
        TempDir dir, elsewhere;
        fs::permissions(elsewhere.path(), fs::perms::all); // whoever the process acts as
        const std::string aBytes = b.record("A", 3'600'000'000.0);
        const std::string bBytes = b.record("B", 3'700'000'000.0);
        std::optional<ReadOnlyDisk> disk;
        std::optional<BatchChecks::ReadOnlyFolder> readOnly;
        fs::path folder = dir.path();
        std::string why;
        if (where == "disk") {
            disk.emplace(ReadOnlyDisk::Files{{"a.KVB", aBytes}, {"b.KVB", bBytes}});
            if (!disk->holds())
                QSKIP(disk->why().c_str());
            folder = disk->path();
            why = "The folder is on a read-only disk.";
        } else {
            dir.write("a.KVB", aBytes);
            dir.write("b.KVB", bBytes);
            why = "This account may not write in that folder.";
        }
        BatchWin* w = b.open(folder);
        QVERIFY(w);
        if (where == "folder") {
            readOnly.emplace(folder);
            if (!readOnly->holds())
                QSKIP(readOnly->why().c_str());
        }
        w->reviewbtn->click();
        QPointer<cWin> shown = w->reviewWindow();
        QVERIFY(shown);
        shown->steplist->setCellCheck(3, false);
        shown->steplist_CellAction(3, 1);

        b.answers.push_back(TrialChanges::Answer(answer));
        const fs::path copy = elsewhere / "a copy.KVB";
        b.chooser.answers.push_back(copy);
        b.chooser.onSaveRequest = [&](const FileDialogRequest& r) {
            const QString in = r.folder.empty()     ? QString("the home folder")
                               : r.folder == folder ? QString("the trial's folder")
                                                    : QString::fromStdString(r.folder.string());
            b.happened << QStringLiteral("save dialog in %1, %2 message(s) shown").arg(in).arg(visibleMessages().size());
        };
        QStringList said;
        ModalScript script({[&](QWidget* modal) {
            auto* message = qobject_cast<alertWin*>(modal);
            if (!message || !message->isVisible())
                return false;
            b.happened << (QApplication::activeModalWidget() == message ? "message, in front" : "message, behind");
            said << message->alertfld->text();
            message->PushButton1->click();
            return true;
        }});
        if (byHand)
            shown->close();
        else
            w->reviewbtn->click();
        QTRY_VERIFY(!shown || !shown->isVisible());
        QTRY_COMPARE(b.happened, happened);

        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        const QString failed = QString::fromStdString("Sorry, I was unable to save the file: a.KVB in the folder " +
                                                      folder.string() + ". " + why +
                                                      " It keeps what it held before, and your changes are still in "
                                                      "the trial's window.");
        QCOMPARE(said, happened.contains("message, in front") ? QStringList{failed} : QStringList{});
        // Nothing is left on the screen to say the changes are anywhere.
        QVERIFY(visibleMessages().empty());
        QCOMPARE(fileBytes(folder / "a.KVB"), aBytes);
        const bool saved = answer == int(TrialChanges::Answer::save);
        QCOMPARE(fs::exists(copy), saved);
        if (saved) {
            ReadBack back(copy);
            QVERIFY(back.read);
            QVERIFY(!back.rec.StepActive(3));
        }
        QVERIFY(b.host.messages.empty());
    }

    // --- For a screen reader ---

    void theReviewButtonReadsAsItsCaptionAndTheWindowIsAWindow()
    {
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        BatchWin* w = b.open(dir.path());
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QString("Batch Processing of Step Data"));
        QCOMPARE(accessibleName(w->reviewbtn), QString("Review Files..."));
        w->reviewbtn->click();
        QCOMPARE(w->reviewbtn->text(), QString("Proceed"));
        QCOMPARE(accessibleName(w->reviewbtn), QString("Proceed"));
        w->reviewbtn->click();
        QCOMPARE(accessibleName(w->reviewbtn), QString("Review Files..."));
    }

    // The table's save dialog, the batch window closed and, separately,
    // deleted while it is up (a screen reader's press, Quit): the dialog
    // ends with it, nothing runs and no table is written.
    void theTableDialogEndsWithTheWindow_data()
    {
        WindowGoes::closedAndDeletedRows();
    }

    void theTableDialogEndsWithTheWindow()
    {
        QFETCH(bool, deleted);
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        QtFileChooser desktop;
        BatchWin::Parts parts = b.parts();
        BatchWin::Parts onDesktop{parts.host,           desktop,     parts.record, parts.shared,
                                  parts.newTrialWindow, parts.shown, parts.today};
        QPointer<BatchWin> w = new BatchWin(std::move(onDesktop));
        b.batches.emplace_back(w);
        w->show();
        w->setFolder(dir.path(), Batch::scanFolder(dir.path()));
        WindowGoes goes([](QWidget* m) { return qobject_cast<QFileDialog*>(m) != nullptr; },
                        [&] { goAway(w, deleted ? WindowGoes::Way::deleted : WindowGoes::Way::closed); });
        w->runbtn->click();
        QVERIFY(goes.acted());
        QVERIFY(!goes.lingered());
        QVERIFY(!QApplication::activeModalWidget());
        if (deleted)
            QVERIFY(!w);
        QVERIFY(!fs::exists(dir.path() / "Kavren Gait Analysis.XLS"));
        QVERIFY(b.host.messages.empty());
    }

    // A folder with a08 (a version-3 record) between two others; Review
    // Files..., Next to a08; while its window is open another hand changes
    // its file; then Next (or Proceed), the record only looked at or changed
    // in the window, the question (where one comes) answered. What every file
    // holds and where, what was asked, and where the review stands after.
    void aRecordWhoseFileChangedUnderItsReviewIsNotWrittenUnasked_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("answer"); // -1: none asked
        QTest::addColumn<bool>("movesOn");
        QTest::addColumn<QString>("holds"); // what a08.KVB in the folder holds after: theirs, ours, none
        const int none = -1;
        const int elsewhere = int(OverReadAnswer::saveElsewhere), replace = int(OverReadAnswer::replace),
                  cancel = int(OverReadAnswer::cancel);
        QTest::newRow("v3 looked at, another copy saved it") << 3 << false << "saved" << none << true << "theirs";
        QTest::newRow("v3 looked at, another client's trial in its place")
            << 3 << false << "replaced" << none << true << "theirs";
        QTest::newRow("v3 looked at, moved out of the folder") << 3 << false << "moved" << none << true << "none";
        QTest::newRow("v3 looked at, removed") << 3 << false << "removed" << none << true << "none";
        QTest::newRow("v5 changed, another copy saved it, Cancel")
            << 5 << true << "saved" << cancel << false << "theirs";
        QTest::newRow("v5 changed, another copy saved it, Replace")
            << 5 << true << "saved" << replace << true << "ours";
        QTest::newRow("v5 changed, another copy saved it, Save Elsewhere")
            << 5 << true << "saved" << elsewhere << true << "theirs";
        QTest::newRow("v5 changed, Save Elsewhere's dialog cancelled")
            << 5 << true << "saved" << elsewhere << false << "theirs";
        QTest::newRow("v3 changed, moved out of the folder, Cancel")
            << 3 << true << "moved" << cancel << false << "none";
        QTest::newRow("v3 changed, removed, Replace puts it back") << 3 << true << "removed" << replace << true << "ours";
    }

    void aRecordWhoseFileChangedUnderItsReviewIsNotWrittenUnasked()
    {
        QFETCH(int, version);
        QFETCH(bool, changed);
        QFETCH(QString, meanwhile);
        QFETCH(int, answer);
        QFETCH(bool, movesOn);
        QFETCH(QString, holds);
        const bool savesElsewhere = answer == int(OverReadAnswer::saveElsewhere);
        const bool elsewhereCancelled = savesElsewhere && !movesOn;
        Batches b;
        TempDir dir;
        TempDir other;
        std::string mine = b.record("A08", 3'600'000'000.0);
        if (version == 3) {
            // a08_v3_six: six steps, in a record of version 3.
            cData& rec = b.f.record();
            RecordBuilder::fillSixSteps(rec);
            rec.id = "A08";
            int64_t rows = 0;
            mine = *RecordCodec::encodeBinary3(rec, rows);
            QCOMPARE(int(mine[0]), 3);
        }
        const std::string first = b.record("A", 3'500'000'000.0);
        const std::string last = b.record("C", 3'700'000'000.0);
        dir.write("a.KVB", first);
        const fs::path a08 = dir.write("a08_v3_six.KVB", mine);
        dir.write("c.KVB", last);
        QPointer<BatchWin> w = b.open(dir.path());
        w->reviewbtn->click();
        w->nextbtn->click();
        QCOMPARE(w->statusfld->text(), QString("2 of 3 :a08_v3_six.KVB"));
        QPointer<cWin> shown = w->reviewWindow();
        QVERIFY(shown);
        // The first step included, left out in the window.
        int step = 1;
        while (step < 6 && !shown->trialData.StepActive(step))
            ++step;
        if (changed) {
            shown->steplist->setCellCheck(step, false);
            shown->steplist_CellAction(step, 1);
            QVERIFY(shown->unsaved());
        }

        // Another copy opens a08, leaves Step 2 out and saves it; or another
        // client's trial is put in its place; or it goes.
        std::string theirs;
        if (meanwhile == "saved") {
            ReadBack copy(a08);
            QVERIFY(copy.read);
            copy.rec.includestep[2] = false;
            int64_t rows = 0;
            theirs = *RecordCodec::encodeBinary5(copy.rec, rows);
            dir.write("a08_v3_six.KVB", theirs);
        } else if (meanwhile == "replaced") {
            theirs = b.record("OTHER-CLIENT", 3'800'000'000.0);
            dir.write("a08_v3_six.KVB", theirs);
        } else if (meanwhile == "moved") {
            fs::rename(a08, other / "a08_v3_six.KVB");
        } else {
            fs::remove(a08);
        }
        if (answer >= 0)
            b.overAnswers.push_back(OverReadAnswer(answer));
        const fs::path chosen = other / "kept.KVB";
        if (savesElsewhere)
            b.chooser.answers.push_back(elsewhereCancelled ? fs::path() : chosen);

        w->nextbtn->click();

        QCOMPARE(int(b.overAsked.size()), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            const std::string& q = b.overAsked[0];
            QVERIFY2(q.find("a08_v3_six.KVB") != std::string::npos, q.c_str());
            QVERIFY2(q.find(dir.path().string()) != std::string::npos, q.c_str());
            QVERIFY2(q.find("since it was opened for review") != std::string::npos, q.c_str());
        }
        QVERIFY(b.host.messages.empty());
        QCOMPARE(b.chooser.saveRequests.size(), std::size_t(savesElsewhere ? 1 : 0));
        if (movesOn) {
            QCOMPARE(w->statusfld->text(), QString("3 of 3 :c.KVB"));
            QCOMPARE(w->currFile(), std::size_t(3));
            QTRY_VERIFY(!shown);
        } else {
            // The review stays on the record, its window open with the changes.
            QCOMPARE(w->statusfld->text(), QString("2 of 3 :a08_v3_six.KVB"));
            QCOMPARE(w->currFile(), std::size_t(2));
            QVERIFY(shown && shown == w->reviewWindow());
            QVERIFY(shown->unsaved());
            QVERIFY(w->nextbtn->isEnabled() && w->prevbtn->isEnabled());
        }

        // Every file of both folders.
        if (holds == "theirs") {
            QCOMPARE(dir.read("a08_v3_six.KVB"), theirs);
        } else if (holds == "none") {
            QVERIFY(!fs::exists(a08));
        } else {
            ReadBack back(a08);
            QVERIFY(back.read);
            QVERIFY(!back.rec.StepActive(step));
            QCOMPARE(int(dir.read("a08_v3_six.KVB")[0]), 5);
        }
        QCOMPARE(dir.read("a.KVB"), first);
        QCOMPARE(dir.read("c.KVB"), last);
        QCOMPARE(dir.names().size(), std::size_t(holds == "none" ? 2 : 3));
        if (meanwhile == "moved") {
            QCOMPARE(other.read("a08_v3_six.KVB"), mine);
        }
        if (savesElsewhere && !elsewhereCancelled) {
            ReadBack kept(chosen);
            QVERIFY(kept.read);
            QVERIFY(!kept.rec.StepActive(step));
        } else {
            QVERIFY(!fs::exists(chosen));
        }
    }

    // The desktop's question over the trial window under review: it names
    // the record and what became of its file, offers Save Elsewhere...,
    // Replace and Cancel (Cancel the default), and ends as Cancel with the
    // window when the trial window or the batch window goes under it:
    // nothing is written, nothing of a window gone is touched.
    void theQuestionOverAChangedRecordEndsWithItsWindow_data()
    {
        QTest::addColumn<QString>("goes");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("nothing goes, Cancel pressed") << "nothing" << false;
        QTest::newRow("the trial window closed") << "trial" << false;
        QTest::newRow("the trial window deleted") << "trial" << true;
        QTest::newRow("the batch window closed") << "batch" << false;
        QTest::newRow("the batch window deleted") << "batch" << true;
    }

    void theQuestionOverAChangedRecordEndsWithItsWindow()
    {
        QFETCH(QString, goes);
        QFETCH(bool, deleted);
        Batches b;
        b.desktopOverRead = true;
        b.ask = false;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        dir.write("b.KVB", b.record("B", 3'600'000'000.0));
        QPointer<BatchWin> w = b.open(dir.path());
        w->reviewbtn->click();
        QPointer<cWin> shown = w->reviewWindow();
        shown->steplist->setCellCheck(3, false);
        shown->steplist_CellAction(3, 1);
        const std::string theirs = b.record("THEIRS", 3'900'000'000.0);
        dir.write("a.KVB", theirs);

        QString text, defaultButton;
        QStringList buttons;
        WindowGoes gone(
            [](QWidget* m) { return qobject_cast<QMessageBox*>(m) != nullptr; },
            [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                text = box->text();
                for (QAbstractButton* button : box->buttons())
                    buttons << button->text();
                defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                const auto way = deleted ? WindowGoes::Way::deleted : WindowGoes::Way::closed;
                if (goes == "trial")
                    goAway(shown, way);
                else if (goes == "batch")
                    goAway(w, way);
                else
                    QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
            });
        w->nextbtn->click();
        QVERIFY(gone.acted());
        QVERIFY(!gone.lingered());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY2(text.contains("The file a.KVB in the folder " + QString::fromStdString(dir.path().string()) +
                               " has changed since it was opened for review"),
                 qPrintable(text));
        QVERIFY2(text.contains("Save Elsewhere..."), qPrintable(text));
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Replace", "Save Elsewhere..."}));
        QCOMPARE(defaultButton, QString("Cancel"));
        QCOMPARE(dir.read("a.KVB"), theirs);
        QCOMPARE(dir.names(), (std::vector<std::string>{"a.KVB", "b.KVB"}));
        QVERIFY(b.chooser.saveRequests.empty());
        if (goes == "nothing" || (goes == "trial" && !deleted)) {
            // The review stays on a.KVB, its window back in front.
            QVERIFY(w);
            QCOMPARE(w->currFile(), std::size_t(1));
            QCOMPARE(w->statusfld->text(), QString("1 of 2 :a.KVB"));
            QVERIFY(shown && shown == w->reviewWindow());
        } else if (goes == "trial") {
            // Its window gone with the changes, the review goes on.
            QVERIFY(w);
            QCOMPARE(w->currFile(), std::size_t(2));
        } else if (deleted) {
            QVERIFY(!w);
        }
        if (deleted && goes == "trial")
            QVERIFY(!shown);
    }

    // The trial window under review closing with its trial changed, Save in
    // its question, the file saved over meanwhile: the question over the
    // changed file comes too, and Cancel keeps the window open.
    void savingAReviewedTrialAsItsWindowClosesAsksOverAChangedFile()
    {
        Batches b;
        TempDir dir;
        dir.write("a.KVB", b.record("A", 3'600'000'000.0));
        dir.write("b.KVB", b.record("B", 3'600'000'000.0));
        QPointer<BatchWin> w = b.open(dir.path());
        w->reviewbtn->click();
        QPointer<cWin> shown = w->reviewWindow();
        shown->steplist->setCellCheck(3, false);
        shown->steplist_CellAction(3, 1);
        const std::string theirs = b.record("THEIRS", 3'900'000'000.0);
        dir.write("a.KVB", theirs);
        b.answers = {TrialChanges::Answer::save, TrialChanges::Answer::save};
        b.overAnswers = {OverReadAnswer::cancel, OverReadAnswer::replace};
        QVERIFY(!shown->close());
        QVERIFY(shown->isVisible());
        QCOMPARE(b.overAsked.size(), std::size_t(1));
        QCOMPARE(dir.read("a.KVB"), theirs);
        QVERIFY(shown->close());
        QCOMPARE(b.overAsked.size(), std::size_t(2));
        ReadBack back(dir / "a.KVB");
        QVERIFY(back.read);
        QVERIFY(!back.rec.StepActive(3));
        QVERIFY(b.chooser.saveRequests.empty());
    }
};

QTEST_MAIN(BatchWindowTest)
#include "BatchWindowTest.moc"
