// The application's trial windows, offscreen and without a device: the
// hand-over of a recording by Process, File > Open and Import and a record
// file given at launch, damaged files, each window's menu commands, the
// control panel's trial page acting on the front trial window only, and the
// live view's continuous recording, which asks the same file dialogs.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <filesystem>

#include "AppFixture.h"
#include "SyntheticRecording.h"
#include "analysis/AlignmentAnalysis.h"
#include "analysis/qt/alignWin.h"
#include "app/qt/TrialWindows.h"
#include "control/qt/cControlWin.h"
#include "files/RecordFiles.h"
#include "protocol/DeviceLink.h"
#include "live/qt/cLiveWin.h"
#include "record/cData.h"
#include "shell/KavrenFiles.h"
#include "shell/cPrefs.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Paths.h"
#include "shell/qt/TabPanel.h"
#include "shell/qt/WindowTracker.h"
#include "shell/qt/alertWin.h"
#include "setup/qt/setupWin.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/HandOver.h"
#include "trialview/SyntheticTrial.h"
#include "trialview/qt/StepListBox.h"
#include "trialview/qt/cWin.h"

namespace fs = std::filesystem;
using Globals::DAQmode;

namespace {

fs::path fixture(const char* name) { return fs::path(KAVREN_FIXTURES) / "records" / name; }

QList<QWidget*> visible(const QMetaObject& kind)
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && kind.cast(w))
            out << w;
    return out;
}

QStringList alerts()
{
    QStringList out;
    for (QWidget* w : visible(alertWin::staticMetaObject))
        out << static_cast<alertWin*>(w)->alertfld->text();
    return out;
}

// A record file in `dir` holding `bytes`, which its reader refuses.
fs::path damaged(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const fs::path file = fs::path(dir.path().toStdString()) / name;
    QFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", name);
    return file;
}

struct FixedTime final : Globals::LocalTimeSource {
    Globals::DateTime localNow() override { return {2024, 3, 5, 14, 30, 0}; }
};

} // namespace

class TrialWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<LaunchedApp> launched_;
    AppFixture* f_ = nullptr;
    FakeFileChooser chooser_;
    FixedTime time_;

    App& app() { return *f_->app; }
    cControlWin& panel() { return *app().ControlWin(); }
    TrialWindows& trials() { return *app().trialWindows(); }
    fs::path prefsFolder() const { return fs::path(launched_->config.path().toStdString()) / "Kavren"; }

    // A recording of `steps` steps in the live record, with Process on.
    void record(int steps) { recordSyntheticSteps(app(), steps); }

private slots:
    void init()
    {
        launched_ = std::make_unique<LaunchedApp>();
        f_ = launched_->fixture.get();
        QVERIFY(launched_->launched);
        chooser_ = FakeFileChooser{};
        trials().setFileChooser(&chooser_);
        trials().setLocalTime(&time_);
        app().trialID = 7;
    }
    void cleanup()
    {
        f_ = nullptr;
        launched_.reset();
    }

    void processHandsTheRecordingToANewTrialWindow()
    {
        record(6);
        const cData& live = *app().LiveData();
        const auto stance = live.STANCEindex;
        QTest::mouseClick(panel().processbtn, Qt::LeftButton);

        QCOMPARE(trials().openTrialWindows().size(), std::size_t(1));
        cWin* w = trials().openTrialWindows().front();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString("Unsaved AB12-7"));
        QCOMPARE(app().trialID, int64_t(7)); // the hand-over does not count trials
        QCOMPARE(w->trialData.StanceComplete, int64_t(6));
        QCOMPARE(w->trialData.STANCEindex, stance);
        for (int s = 0; s <= 6; ++s)
            QCOMPARE(w->trialData.includestep[std::size_t(s)], s >= 2 && s <= 5);
        QVERIFY(w->DateFld->text().startsWith("Mar 5, 2024   "));
        QVERIFY(w->trialData.myFile.empty()); // saved as untitled
        QVERIFY(fs::is_regular_file(prefsFolder() / "kavrenxfer.tmp"));
        // The control panel points at it, and step collection starts again.
        QCOMPARE(panel().filefld->text(), QString("File: Unsaved AB12-7"));
        QVERIFY(panel().Saveasbtn->isEnabled());
        QVERIFY(panel().analysisenabled);
        QCOMPARE(panel().controltabs->value(), 1);
        QCOMPARE(live.StanceComplete, int64_t(0));
        QCOMPARE(app().datamode, DAQmode::collecting);
        QVERIFY(!panel().processbtn->isEnabled());
        // A document window with its own menu bar and commands.
        QCOMPARE(WindowTracker::kindOf(w), Globals::WindowKind::trialWindow);
        QVERIFY(w->menuBar() && w->menuBar()->actions().size() == 4);
    }

    // A recording not zeroed (connected while the limb was loaded) is not
    // processed without a word: Process asks first; Cancel keeps the
    // recording where it is, and the answer that processes it gives a window
    // whose title (and the panel's file label) says the trial is not zeroed,
    // whatever it is named later, and whose advice says so first.
    void processAsksBeforeHandingOverARecordingNotZeroed()
    {
        record(6);
        cData& live = *app().LiveData();
        live.notZeroed = true;
        int asked = 0;
        bool answer = false;
        trials().setNotZeroedQuestion([&] {
            ++asked;
            return answer;
        });
        QTest::mouseClick(panel().processbtn, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QVERIFY(trials().openTrialWindows().empty());
        QCOMPARE(live.StanceComplete, int64_t(6)); // the recording stays
        QVERIFY(live.notZeroed);
        QVERIFY(panel().processbtn->isEnabled());

        answer = true;
        QTest::mouseClick(panel().processbtn, Qt::LeftButton);
        QCOMPARE(asked, 2);
        QCOMPARE(trials().openTrialWindows().size(), std::size_t(1));
        cWin* w = trials().openTrialWindows().front();
        QVERIFY(w->trialData.notZeroed);
        QCOMPARE(w->windowTitle(), QString("Unsaved AB12-7 - Not Zeroed"));
        QCOMPARE(w->accessibleName(), w->windowTitle());
        QCOMPARE(panel().filefld->text(), QString("File: Unsaved AB12-7 - Not Zeroed"));
        QCOMPARE(live.StanceComplete, int64_t(0));
        alignWin* advice = w->analyzedata();
        QVERIFY(advice);
        QVERIFY2(advice->statusfld->text().startsWith("Not Zeroed: "), qPrintable(advice->statusfld->text()));
        if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty()) {
            w->grab().save(folder + "/trial-not-zeroed.png");
            advice->grab().save(folder + "/advice-not-zeroed.png");
        }
        advice->close();

        // Saved under a name of its own, it still says so.
        const QTemporaryDir dir;
        chooser_.answers.push_back(fs::path(dir.path().toStdString()) / "Walk");
        QVERIFY(w->SaveAs());
        QCOMPARE(w->windowTitle(), QString("Walk - Not Zeroed"));

        // A zeroed recording asks nothing.
        record(6);
        QTest::mouseClick(panel().processbtn, Qt::LeftButton);
        QCOMPARE(asked, 2);
        QCOMPARE(trials().openTrialWindows().size(), std::size_t(2));
        QCOMPARE(trials().openTrialWindows().front()->windowTitle(), QString("Unsaved AB12-7"));
    }

    // The desktop's question before a recording not zeroed is processed:
    // Cancel is the default, and the other answer names what it does.
    void theNotZeroedQuestionDefaultsToCancel()
    {
        record(6);
        app().LiveData()->notZeroed = true;
        trials().setNotZeroedQuestion(nullptr); // the desktop's own
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->text(), QString::fromUtf8(HandOver::kNotZeroedQuestion));
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
            QStringList captions;
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            QVERIFY2(captions.contains(QString::fromUtf8(HandOver::kProcessAnyway)), qPrintable(captions.join("|")));
            if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty())
                box->grab().save(folder + "/process-not-zeroed-question.png");
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(panel().processbtn, Qt::LeftButton);
        QVERIFY(trials().openTrialWindows().empty());
        QCOMPARE(app().LiveData()->StanceComplete, int64_t(6));
    }

    // A prescription number handed over by the records product that is not
    // digits only ("12x4" was taken as 12), 0, negative, or one the record
    // cannot keep exactly is refused by name at launch; recording and Process
    // then work as without one, again and again, and the trial cannot be
    // saved to QUIL under a number it does not hold: no client's folder is
    // made for it. A record on disk holding such a number opens as a trial
    // without one.
    void aPrescriptionNumberRefusedAtLaunchFilesNothingAndLeavesProcessWorking()
    {
        f_ = nullptr;
        launched_.reset();
        for (const char* number :
             {"12x4", "0", "-12", "99999999999999999999", "9223372036854775807", "9007199254740993"}) {
            const QString line = QString("%1/JD-0427/TT/L/154/D/15.5").arg(number);
            QTemporaryDir config;
            qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
            AppFixture fixture(false, {"/usr/bin/kavren", line});
            App& a = *fixture.app;
            a.Event_Open();
            QFile settings(Paths::preferences() + "/Kavren QUIL Prefs");
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write(QByteArray("QUILEnabled#1\nQUILPATH#") + config.path().toUtf8() + "\n");
            settings.close();
            a.Event_OpenDocument(line);
            QVERIFY(a.quil.QUILEnabled);
            QCOMPARE(a.LiveData()->prescriptionID, int64_t(0));
            QCOMPARE(a.LiveData()->id, std::string("JD-0427"));
            const QString refused = QString("field 1, the QUIL prescription number \"%1\"").arg(number);
            QVERIFY2(fixture.watcher.boxes.filter(refused).size() == 1, qPrintable(fixture.watcher.boxes.join(" | ")));

            for (int take = 1; take <= 2; ++take) {
                recordSyntheticSteps(a, 6);
                a.LiveData()->id = "JD-0427";
                a.trialWindows()->processdata();
                QVERIFY(visible(alertWin::staticMetaObject).isEmpty());
                const std::vector<cWin*> open = a.trialWindows()->openTrialWindows();
                QCOMPARE(open.size(), std::size_t(take));
                cWin* w = open.front();
                QCOMPARE(w->trialData.StanceComplete, int64_t(6));
                QCOMPARE(w->trialData.prescriptionID, int64_t(0));
                w->activateWindow();
                QTRY_COMPARE(a.menus().frontWindow(), static_cast<QWidget*>(w));
                a.menus().refresh();
                QVERIFY(!a.menus().item("FileSavetoQUIL")->isEnabled());
            }
            // Nothing is filed in the database folder under any number.
            QVERIFY(QDir(config.path()).entryList({"12", "0"}, QDir::AllEntries).isEmpty());

            // A trial saved elsewhere with such a number still opens.
            std::string bytes;
            {
                QFile golden(KAVREN_FIXTURES "/records/binary_v5.KVB");
                QVERIFY(golden.open(QIODevice::ReadOnly));
                bytes = golden.readAll().toStdString();
            }
            const double stored = 9223372036854775808.0;
            std::memcpy(bytes.data() + bytes.size() - 8, &stored, 8);
            const fs::path file = damaged(config, "beyond.KVB", QByteArray::fromStdString(bytes));
            const TrialWindows::Opening o = a.trialWindows()->OpenBinary(file);
            QCOMPARE(o.outcome, TrialWindows::Outcome::opened);
            QCOMPARE(o.window->trialData.prescriptionID, int64_t(0));
            QVERIFY(visible(alertWin::staticMetaObject).isEmpty());
            for (QWidget* w : QApplication::topLevelWidgets())
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Launched by the records product for client AAA-1 under prescription
    // 1234, then New Prosthesis Setup... for client BBB-2, a recording and
    // Process: Save to QUIL names both clients and asks before it files
    // BBB-2's trial under 1234 (it did so without a word). Cancel files
    // nothing and makes no folder; Save to QUIL files it. A trial of AAA-1
    // is filed without a question.
    void anotherClientsTrialIsFiledUnderThePrescriptionOnlyWhenConfirmed()
    {
        f_ = nullptr;
        launched_.reset();
        const QString line = "1234/AAA-1/TT/L/154/D/15.5";
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const fs::path db = fs::path(config.path().toStdString()) / "quildb";
        fs::create_directory(db);
        AppFixture fixture(false, {"/usr/bin/kavren", line});
        App& a = *fixture.app;
        a.Event_Open();
        QFile settings(Paths::preferences() + "/Kavren QUIL Prefs");
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QByteArray("QUILEnabled#1\nQUILPATH#") + QByteArray::fromStdString(db.string()) + "\n");
        settings.close();
        a.Event_OpenDocument(line);
        QCOMPARE(a.LiveData()->prescriptionID, int64_t(1234));
        FakeFileChooser chooser;
        a.trialWindows()->setFileChooser(&chooser);

        // New Prosthesis Setup..., Identifier BBB-2, Save; then six steps and Process.
        const auto trialOf = [&](const QString& client) {
            a.showsetup();
            setupWin* s = a.mySetup();
            s->idfld->setText(client);
            s->acceptbtn->click();
            cData& live = *a.LiveData();
            fillSyntheticWalk(live, 6);
            a.setdatamode(DAQmode::complete);
            a.ControlWin()->EnableProcess(true);
            const std::vector<cWin*> before = a.trialWindows()->openTrialWindows();
            a.trialWindows()->processdata();
            for (cWin* w : a.trialWindows()->openTrialWindows())
                if (std::find(before.begin(), before.end(), w) == before.end())
                    return w;
            return static_cast<cWin*>(nullptr);
        };
        cWin* second = trialOf("BBB-2");
        QVERIFY(second);
        QCOMPARE(second->trialData.id, std::string("BBB-2"));
        QCOMPARE(second->trialData.prescriptionID, int64_t(1234));
        const QString question = "This trial is of client \"BBB-2\", but QUIL handed prescription 1234 over for "
                                 "client \"AAA-1\". Save it to QUIL under prescription 1234 all the same?";

        // Cancel (the watcher answers the question as Escape does).
        chooser.answers.push_back(db / "1234" / "Walk.KVB");
        qsizetype before = fixture.watcher.boxes.size();
        second->_FileSavetoQUIL_Action();
        QCOMPARE(fixture.watcher.boxes.mid(before), QStringList{question});
        QVERIFY(chooser.saveRequests.empty());
        QVERIFY(fs::is_empty(db));

        // Save to QUIL pressed.
        fixture.watcher.answering = false;
        QStringList asked;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || asked.contains(box->text()))
                return;
            asked << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "Save to QUIL")
                    QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
        });
        press.start(15);
        second->_FileSavetoQUIL_Action();
        press.stop();
        QCOMPARE(asked, QStringList{question});
        QCOMPARE(chooser.saveRequests.size(), std::size_t(1));
        QVERIFY(fs::is_regular_file(db / "1234" / "Walk_DATA.KVB"));
        QCOMPARE(second->trialData.myFile, db / "1234" / "Walk_DATA.KVB");

        // The first client's trial: no question.
        fixture.watcher.answering = true;
        cWin* first = trialOf("AAA-1");
        QVERIFY(first && first != second);
        chooser.answers.push_back(db / "1234" / "First.KVB");
        before = fixture.watcher.boxes.size();
        first->_FileSavetoQUIL_Action();
        QVERIFY2(fixture.watcher.boxes.mid(before).filter("QUIL handed").isEmpty(),
                 qPrintable(fixture.watcher.boxes.join(" | ")));
        QVERIFY(fs::is_regular_file(db / "1234" / "First_DATA.KVB"));
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The same road across a restart: launched for CLX-1 under 4321, the
    // set-up changed to CLY-2, the trial processed and saved to a file,
    // Kavren quit; started again without a launch line, the file opened,
    // Save to QUIL: the question names both clients (it filed the trial
    // under 4321 without a word), and Cancel files nothing. A trial of a
    // prescription never handed over here asks too, saying that Kavren does
    // not know its client.
    void aTrialFromAFileIsAskedAboutAfterARestart()
    {
        f_ = nullptr;
        launched_.reset();
        const QString line = "4321/CLX-1/TT/L/154/D/15.5";
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const fs::path db = fs::path(config.path().toStdString()) / "quildb";
        const fs::path saved = fs::path(config.path().toStdString()) / "Walk.KVB";
        const fs::path stranger = fs::path(config.path().toStdString()) / "Stranger.KVB";
        fs::create_directory(db);
        {
            AppFixture fixture(false, {"/usr/bin/kavren", line});
            App& a = *fixture.app;
            a.Event_Open();
            QFile settings(Paths::preferences() + "/Kavren QUIL Prefs");
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write(QByteArray("QUILEnabled#1\nQUILPATH#") + QByteArray::fromStdString(db.string()) + "\n");
            settings.close();
            a.Event_OpenDocument(line);
            a.showsetup();
            a.mySetup()->idfld->setText("CLY-2");
            a.mySetup()->acceptbtn->click();
            cData& live = *a.LiveData();
            fillSyntheticWalk(live, 6);
            a.setdatamode(DAQmode::complete);
            a.ControlWin()->EnableProcess(true);
            a.trialWindows()->processdata();
            QCOMPARE(a.trialWindows()->openTrialWindows().size(), std::size_t(1));
            cWin* w = a.trialWindows()->openTrialWindows().front();
            QCOMPARE(w->trialData.id, std::string("CLY-2"));
            QCOMPARE(w->trialData.prescriptionID, int64_t(4321));
            int64_t id = 0;
            fs::path last;
            FileShared shared{id, last};
            QVERIFY(SaveBinary5(w->trialData, saved, shared));
            w->trialData.prescriptionID = 999;
            QVERIFY(SaveBinary5(w->trialData, stranger, shared));
            for (QWidget* t : QApplication::topLevelWidgets())
                t->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QFile noted(Paths::preferences() + "/Kavren QUIL Clients");
        QVERIFY(noted.open(QIODevice::ReadOnly));
        QVERIFY(noted.readAll().startsWith("4321#"));

        AppFixture fixture(false, {"/usr/bin/kavren"}); // started again, no launch line
        App& a = *fixture.app;
        a.Event_Open();
        QVERIFY(a.startApp(false));
        QVERIFY(a.quil.QUILEnabled);
        FakeFileChooser chooser;
        a.trialWindows()->setFileChooser(&chooser);
        const std::pair<fs::path, QString> cases[] = {
            {saved, "This trial is of client \"CLY-2\", but QUIL handed prescription 4321 over for client "
                    "\"CLX-1\". Save it to QUIL under prescription 4321 all the same?"},
            {stranger, "This trial is of client \"CLY-2\", but Kavren does not know which client prescription 999 "
                       "belongs to: it has no note of QUIL handing that prescription over on this computer. Save it "
                       "to QUIL under prescription 999 all the same?"},
        };
        for (const auto& [file, question] : cases) {
            const TrialWindows::Opening o = a.trialWindows()->OpenBinary(file);
            QVERIFY(o.window);
            chooser.answers.push_back(db / "4321" / "Walk.KVB");
            const qsizetype before = fixture.watcher.boxes.size();
            o.window->_FileSavetoQUIL_Action(); // the watcher answers as Escape does: Cancel
            QCOMPARE(fixture.watcher.boxes.mid(before), QStringList{question});
            QVERIFY(chooser.saveRequests.empty());
            QVERIFY(fs::is_empty(db));
            chooser.answers.clear();
        }
        for (QWidget* t : QApplication::topLevelWidgets())
            t->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void fewerThanFourStepsAreNotOfferedForAnalysis()
    {
        record(3);
        panel().EnableAnalysis(false);
        trials().processdata();
        QCOMPARE(trials().openTrialWindows().size(), std::size_t(1));
        QVERIFY(!panel().analysisenabled);
        QVERIFY(!panel().analyzebtn->isEnabled());
        // Nor from the menu, whatever another window left the panel's switch at.
        cWin* w = trials().openTrialWindows().front();
        w->activateWindow();
        QTRY_COMPARE(app().menus().frontWindow(), static_cast<QWidget*>(w));
        panel().EnableAnalysis(true);
        app().menus().refresh();
        QVERIFY(!app().menus().item("ControlAnalyzeGait")->isEnabled());
        QVERIFY(app().menus().item("FileSaveRecord")->isEnabled());
    }

    void twoHandOversGiveTwoWindowsWithTheirOwnRecords()
    {
        record(6);
        cWin* first = trials().handOver().window;
        record(5);
        cWin* second = trials().handOver().window;
        QVERIFY(first && second && first != second);
        QCOMPARE(first->windowTitle(), second->windowTitle());
        QCOMPARE(first->trialData.StanceComplete, int64_t(6));
        QCOMPARE(second->trialData.StanceComplete, int64_t(5));
    }

    void aTransferThatCannotBeWrittenKeepsNoWindow()
    {
        record(6);
        fs::create_directories(prefsFolder() / "kavrenxfer.tmp"); // a folder where the file should be
        QVERIFY(!trials().handOver().window);
        QVERIFY(trials().openTrialWindows().empty());
        QCOMPARE(alerts(), QStringList{"Error trying to create a walking Trial from Live Kavren data."});
        QCOMPARE(panel().controltabs->value(), 0);
    }

    void openReadsABinaryRecordIntoANewWindow()
    {
        chooser_.answers.push_back(fixture("binary_v5_six_steps.KVB"));
        app().lastDir.clear();
        QVERIFY(app().menus().run(KavrenMenu::Command::FileOpenRecord));
        QCOMPARE(chooser_.openRequests.size(), std::size_t(1));
        QCOMPARE(chooser_.openRequests[0].title, std::string("Select a Kavren file"));
        QVERIFY(chooser_.openRequests[0].folder.empty()); // the desktop's own folder the first time
        QVERIFY(!chooser_.openRequests[0].filter);        // any file may be chosen
        cWin* w = trials().frontTrialWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("binary_v5_six_steps.KVB"));
        QCOMPARE(w->trialData.myFile, fixture("binary_v5_six_steps.KVB"));
        QCOMPARE(w->trialData.trialname, std::string("binary_v5_six_steps.KVB"));
        QCOMPARE(app().lastDir, fixture("x").parent_path());
        QCOMPARE(panel().filefld->text(), QString("File: binary_v5_six_steps.KVB"));
        QVERIFY(panel().Saveasbtn->isEnabled());
        QCOMPARE(panel().controltabs->value(), 1);
        for (int s = 1; s <= 6; ++s)
            QCOMPARE(w->trialData.dataIndex[std::size_t(s)][0], w->trialData.STANCEindex[std::size_t(s)]);
        // The next Save suggests the file's own name beside it.
        chooser_.answers.push_back({});
        QVERIFY(app().menus().run(KavrenMenu::Command::FileSaveRecord));
        QCOMPARE(chooser_.saveRequests.at(0).suggestedName, std::string("binary_v5_six_steps.KVB"));
    }

    // Save and Export offer the trial's file in its folder, its name up to
    // its first period with the extension as it is on disk, wherever the trial
    // came from; a trial that has none is offered as untitled in the
    // last-used folder.
    void saveAndExportOfferTheTrialsOwnFile()
    {
        QTemporaryDir tmp;
        const fs::path folder(tmp.path().toStdString());
        fs::copy_file(fixture("binary_v5_six_steps.KVB"), folder / "walk.kvb");
        fs::copy_file(fixture("text_v4.XLS"), folder / "import.xls");
        app().lastDir = "/last/used";
        KavrenMenus& m = app().menus();
        // Chooses Save, then Export, with `w` in front, cancelling both; answers what they offered.
        const auto offered = [&](cWin* w) {
            w->activateWindow();
            [&] { QTRY_COMPARE(m.frontWindow(), static_cast<QWidget*>(w)); }();
            chooser_.saveRequests.clear();
            m.run(KavrenMenu::Command::FileSaveRecord);
            m.run(KavrenMenu::Command::FileExport);
            QStringList out;
            for (const FileDialogRequest& r : chooser_.saveRequests)
                out << QString::fromStdString((r.folder / r.suggestedName).string());
            return out;
        };
        const QString in = tmp.path() + "/";

        record(6);
        cWin* processed = trials().handOver().window;
        QVERIFY(processed);
        QCOMPARE(offered(processed),
                 (QStringList{"/last/used/Untitled Kavren Data.KVB", "/last/used/Untitled Kavren Data.XLS"}));

        cWin* opened = trials().OpenBinary(folder / "walk.kvb").window;
        QVERIFY(opened);
        QCOMPARE(offered(opened), (QStringList{in + "walk.kvb", in + "walk.XLS"}));
        // Saved where it was offered, it replaces its own file: no second file beside it.
        chooser_.answers.push_back(folder / "walk.kvb");
        QVERIFY(m.run(KavrenMenu::Command::FileSaveRecord));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), (QStringList{"import.xls", "walk.kvb"}));

        cWin* imported = trials().OpenText(folder / "import.xls").window;
        QVERIFY(imported);
        QCOMPARE(offered(imported), (QStringList{in + "import.KVB", in + "import.xls"}));

        // Saved once, the processed trial is offered its new file's name.
        chooser_.answers.push_back(folder / "later.trial.kvb");
        processed->SaveAs();
        QCOMPARE(offered(processed), (QStringList{in + "later.kvb", in + "later.XLS"}));
    }

    void cancelledOpenAnswersFalseAndOpensNothing()
    {
        app().lastDir.clear();
        QVERIFY(!app().menus().run(KavrenMenu::Command::FileOpenRecord));
        QVERIFY(trials().openTrialWindows().empty());
        QCOMPARE(app().lastDir, fs::path(QDir::homePath().toStdString()));
        QVERIFY(app().menus().run(KavrenMenu::Command::fileimport)); // Import answers true whatever happens
        QCOMPARE(chooser_.openRequests.size(), std::size_t(2));
    }

    void importPausesAcquisitionAndReadsATextRecord()
    {
        app().lastDir.clear();
        chooser_.answers.push_back(fixture("text_v4.XLS"));
        QVERIFY(app().menus().run(KavrenMenu::Command::fileimport));
        const FileDialogRequest& r = chooser_.openRequests.at(0);
        QCOMPARE(r.title, std::string("Select a Kavren File..."));
        QCOMPARE(r.folder, fs::path(QDir::homePath().toStdString())); // never a dialog without a folder
        QVERIFY(r.position && r.position->left == 250 && r.position->top == 100);
        QVERIFY(panel().pausebtn->isChecked());
        cWin* w = trials().frontTrialWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("text_v4.XLS"));
        QCOMPARE(w->trialData.trialname, std::string("text_v4.XLS"));
        QCOMPARE(app().lastDir, fixture("x").parent_path());
    }

    // Whichever opener refuses a record, the window made for it is gone, not
    // merely hidden: what is left is the message saying what was wrong.
    void aRefusedRecordLeavesNoWindowAlive()
    {
        QTemporaryDir dir;
        const fs::path bad = damaged(dir, "bad.KVB", QByteArray("\x09") + QByteArray(300, '\0'));
        const fs::path badText = damaged(dir, "bad.XLS", "7\nwalk\n");

        using Outcome = TrialWindows::Outcome;
        struct Case {
            const char* what;
            std::function<Outcome()> open;
        };
        const Case cases[] = {
            {"Open", [&] { return trials().OpenBinary(bad).outcome; }},
            {"Import", [&] { return trials().OpenText(badText).outcome; }},
            {"a file given at launch",
             [&] {
                 app().Event_OpenDocument(QString::fromStdString(bad.string()));
                 return Outcome::refused;
             }},
            {"Process, its transfer file unwritable",
             [&] {
                 record(6);
                 fs::create_directories(prefsFolder() / "kavrenxfer.tmp");
                 return trials().handOver().outcome;
             }},
        };
        for (const Case& c : cases) {
            for (QWidget* w : visible(alertWin::staticMetaObject))
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<QWidget*> before = QApplication::topLevelWidgets();
            QCOMPARE(c.open(), Outcome::refused);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            int messages = 0;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (before.contains(w))
                    continue;
                QVERIFY2(qobject_cast<alertWin*>(w), qPrintable(QString("%1 left a %2 behind")
                                                                    .arg(c.what, w->metaObject()->className())));
                ++messages;
            }
            QVERIFY2(messages <= 1, c.what);
            QVERIFY2(trials().openTrialWindows().empty(), c.what);
        }
    }

    // A damaged record says which file and what is wrong, and opens nothing; Open has
    // already moved to the file's folder, Import has not.
    void damagedRecordsOpenNothing()
    {
        QTemporaryDir dir;
        const fs::path bad = damaged(dir, "bad.KVB", QByteArray("\x09") + QByteArray(300, '\0'));
        const fs::path badText = damaged(dir, "bad.XLS", "7\nwalk\n");

        app().lastDir = "/earlier";
        const int boxes = f_->watcher.boxes.size();
        QCOMPARE(trials().OpenBinary(bad).outcome, TrialWindows::Outcome::refused);
        QTRY_COMPARE(f_->watcher.boxes.mid(boxes),
                     QStringList{"\u201C" "bad.KVB\u201D could not be opened: it was saved by a newer version of "
                                 "Kavren. (File type not recognized.)"});
        QCOMPARE(app().lastDir, bad.parent_path());
        app().lastDir = "/earlier";
        QCOMPARE(trials().OpenText(badText).outcome, TrialWindows::Outcome::refused);
        QCOMPARE(alerts(), QStringList{"\u201C" "bad.XLS\u201D could not be opened: it was saved by a newer version "
                                       "of Kavren. (The file could not be opened. ,1)"});
        QCOMPARE(app().lastDir, fs::path("/earlier"));
        QVERIFY(trials().openTrialWindows().empty());
        QCOMPARE(panel().controltabs->value(), 0);
    }

    void recordFilesGivenAtLaunchOpenByTheirKind()
    {
        app().Event_OpenDocument(QString::fromStdString(fixture("binary_v4.KVB").string()));
        app().Event_OpenDocument(QString::fromStdString(fixture("text_v3_file.XLS").string()));
        app().Event_OpenDocument(QString::fromStdString(fixture("make_fixtures.py").string()));
        QVERIFY(chooser_.openRequests.empty());
        QStringList titles;
        for (cWin* w : trials().openTrialWindows())
            titles << w->windowTitle();
        titles.sort();
        QCOMPARE(titles, (QStringList{"binary_v4.KVB", "text_v3_file.XLS"}));
        QVERIFY(panel().isVisible());
    }

    // What the desktop hands over at launch and no record file can be read
    // from is refused in a message naming it and why, and opens nothing: a
    // folder, a pipe (never opened: the launch would wait on it for good), a
    // link that leads nowhere or round in a loop, a file that holds no record.
    void itemsGivenAtLaunchThatHoldNoRecordAreRefusedNamingWhy()
    {
        QTemporaryDir dir;
        const fs::path folder(dir.path().toStdString());
        fs::create_directory(folder / "Trials");
        QCOMPARE(::mkfifo((folder / "pipe.KVB").c_str(), 0644), 0);
        fs::create_symlink(folder / "gone.KVB", folder / "dangling.KVB");
        fs::create_symlink(folder / "loop b.KVB", folder / "loop a.KVB");
        fs::create_symlink(folder / "loop a.KVB", folder / "loop b.KVB");
        damaged(dir, "notes.txt", "Dear client,\n");
        const QString cannotOpen = " (The file could not be opened.)";
        const struct {
            const char* name;
            QString said;
            bool box;
        } cases[] = {
            {"Trials", "\u201CTrials\u201D could not be opened: it is a folder." + cannotOpen, false},
            {"pipe.KVB", "\u201Cpipe.KVB\u201D could not be opened: it is not a regular file (a pipe)." + cannotOpen,
             false},
            {"dangling.KVB",
             "\u201C" "dangling.KVB\u201D could not be opened: it is a link that leads nowhere." + cannotOpen, false},
            {"loop a.KVB", "\u201Cloop a.KVB\u201D could not be opened: it is a loop of links." + cannotOpen, false},
            {"notes.txt",
             "\u201Cnotes.txt\u201D could not be opened: it is not a Kavren trial record. (File type not recognized.)",
             true},
        };
        for (const auto& c : cases) {
            for (QWidget* w : visible(alertWin::staticMetaObject))
                w->close();
            const int boxes = f_->watcher.boxes.size();
            app().Event_OpenDocument(QString::fromStdString((folder / c.name).string()));
            if (c.box) {
                QTRY_COMPARE(f_->watcher.boxes.mid(boxes), QStringList{c.said});
                QVERIFY2(alerts().isEmpty(), c.name);
            } else {
                QCOMPARE(alerts(), QStringList{c.said});
                QCOMPARE(f_->watcher.boxes.size(), boxes);
            }
            QVERIFY2(trials().openTrialWindows().empty(), c.name);
        }
    }

    // Each window's commands act on that window: Save from the second
    // window writes the second record.
    void menuCommandsActOnTheWindowInFront()
    {
        record(6);
        cWin* first = trials().handOver().window;
        record(5);
        cWin* second = trials().handOver().window;
        second->activateWindow();
        QTRY_COMPARE(app().menus().frontWindow(), static_cast<QWidget*>(second));
        QTemporaryDir dir;
        const fs::path target = fs::path(dir.path().toStdString()) / "second.KVB";
        chooser_.answers.push_back(target);
        QVERIFY(app().menus().run(KavrenMenu::Command::FileSaveRecord));
        QCOMPARE(second->windowTitle(), QString("second"));
        QCOMPARE(first->windowTitle(), QString("Unsaved AB12-7"));
        cData& back = *new cData(second->trialData.context());
        std::unique_ptr<cData> keep(&back);
        QVERIFY(readBinary(back, target));
        QCOMPARE(back.StanceComplete, int64_t(5));

        // Analyze Gait is offered for the trial in front and shows its advice.
        app().menus().refresh();
        QVERIFY(app().menus().item("ControlAnalyzeGait")->isEnabled());
        QVERIFY(app().menus().item("FileExport")->isEnabled());
        QVERIFY(app().menus().item("FilePrint")->isEnabled());
        panel().setControlTab(0);
        QVERIFY(app().menus().run(KavrenMenu::Command::ControlAnalyzeGait));
        QCOMPARE(panel().controltabs->value(), 1);
        QCOMPARE(visible(alignWin::staticMetaObject).size(), 1);
        // The advice window is modal: once it is closed, Close closes the trial window.
        for (QWidget* w : visible(alignWin::staticMetaObject))
            w->close();
        second->activateWindow();
        QTRY_COMPARE(app().menus().frontWindow(), static_cast<QWidget*>(second));
        QVERIFY(app().menus().run(KavrenMenu::Command::FileClose));
        QTRY_VERIFY(!second->isVisible());
    }

    void thePanelsTrialPageActsOnTheFrontTrialWindowOnly()
    {
        record(6);
        cWin* a = trials().handOver().window;
        record(6);
        cWin* b = trials().handOver().window;
        b->activateWindow();
        QTRY_COMPARE(trials().frontTrialWindow(), b);
        panel().EnableAnalysis(true);
        panel().notefld->setPlainText("heel strike hard");
        QCOMPARE(b->trialData.notes, std::string("heel strike hard"));
        QVERIFY(a->trialData.notes.empty());
        QTest::mouseClick(panel().analyzebtn, Qt::LeftButton);
        QCOMPARE(visible(alignWin::staticMetaObject).size(), 1);
        for (QWidget* w : visible(alignWin::staticMetaObject))
            w->close();

        // With the live view in front nothing acts on the trials behind it.
        app().initKavrenLiveWin();
        cLiveWin* live = app().KavrenLiveWin();
        QVERIFY(live);
        live->activateWindow();
        QTRY_VERIFY(!trials().frontTrialWindow());
        panel().notefld->setPlainText("not for a trial");
        QTest::mouseClick(panel().analyzebtn, Qt::LeftButton);
        panel().Saveasbtn->setEnabled(true);
        QTest::mouseClick(panel().Saveasbtn, Qt::LeftButton);
        QCOMPARE(b->trialData.notes, std::string("heel strike hard"));
        QVERIFY(visible(alignWin::staticMetaObject).isEmpty());
        QVERIFY(chooser_.saveRequests.empty());

        // The trial page brings the front trial window forward, the live page the live view.
        panel().setControlTab(1);
        QCOMPARE(app().tracker().getdocumentWindow(), static_cast<QWidget*>(b));
        live->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        panel().setControlTab(0); // the live view is gone: nothing happens
        QVERIFY(!app().KavrenLiveWin());
    }

    // The panel's Trials and Live tabs bring a window forward as the window
    // manager activates it, and the panel's trial page then acts on the window
    // shown in front: a trial brought in front of the live view is analysed,
    // and with the live view brought in front of the trials nothing is (the
    // panel says nothing then).
    void thePanelsTabsBringAWindowForwardAndItsTrialPageActsOnIt()
    {
        app().initKavrenLiveWin();
        cLiveWin* live = app().KavrenLiveWin();
        QVERIFY(live);
        record(6);
        trials().handOver();
        record(6);
        cWin* front = trials().handOver().window;
        record(6);
        trials().handOver();
        front->activateWindow();
        QTRY_COMPARE(trials().frontTrialWindow(), front);

        // The user clicks the live view, then the panel's Trials tab.
        live->activateWindow();
        QTRY_VERIFY(live->isActiveWindow());
        QCOMPARE(panel().controltabs->value(), 0);
        panel().activateWindow();
        QTRY_VERIFY(panel().isActiveWindow());
        panel().controltabs->setValue(1);
        QTRY_VERIFY(front->isActiveWindow());
        QCOMPARE(app().tracker().getfrontwindow(), static_cast<QWidget*>(front));
        QTest::mouseClick(panel().analyzebtn, Qt::LeftButton);
        QCOMPARE(visible(alignWin::staticMetaObject).size(), 1);
        for (QWidget* w : visible(alignWin::staticMetaObject))
            w->close();

        // The panel's Live tab brings the live view in front of the trials.
        panel().activateWindow();
        QTRY_VERIFY(panel().isActiveWindow());
        panel().controltabs->setValue(0);
        QTRY_VERIFY(live->isActiveWindow());
        QCOMPARE(app().tracker().getfrontwindow(), static_cast<QWidget*>(live));
        QVERIFY(!trials().frontTrialWindow());
        QTest::mouseClick(panel().analyzebtn, Qt::LeftButton);
        QVERIFY(visible(alignWin::staticMetaObject).isEmpty());
    }

    // The notes field shows the notes of the trial brought to the front and
    // writes them into no other trial.
    void activatingATrialShowsItsNotesWithoutWritingThem()
    {
        record(6);
        cWin* a = trials().handOver().window;
        a->trialData.notes = "left knee sore";
        record(6);
        cWin* b = trials().handOver().window;
        b->trialData.notes = "socket loose";
        for (int round = 0; round < 2; ++round) {
            a->activateWindow();
            QTRY_COMPARE(panel().notefld->toPlainText(), QString("left knee sore"));
            b->activateWindow();
            QTRY_COMPARE(panel().notefld->toPlainText(), QString("socket loose"));
        }
        QCOMPARE(a->trialData.notes, std::string("left knee sore"));
        QCOMPARE(b->trialData.notes, std::string("socket loose"));
        // Showing a trial's notes while another trial is still in front (a
        // window told the panel before the list of windows caught up) writes
        // nothing into the one in front.
        QTRY_COMPARE(trials().frontTrialWindow(), b);
        static_cast<TrialPanel&>(panel()).setNotes("left knee sore");
        QCOMPARE(b->trialData.notes, std::string("socket loose"));
    }

    void checkBoxesRefreshEveryTrialWindow()
    {
        record(6);
        app().LiveData()->pyrAPOffset = 2; // a moment the offset correction changes
        cWin* a = trials().handOver().window;
        record(6);
        app().LiveData()->pyrAPOffset = 2;
        cWin* b = trials().handOver().window;
        const QString correctedA = a->APMinFld->text(), correctedB = b->APMinFld->text();
        panel().correctoffsetsbox->setChecked(false);
        QVERIFY(!panel().correctOffsets());
        QVERIFY(a->APMinFld->text() != correctedA);
        QVERIFY(b->APMinFld->text() != correctedB);
        panel().correctoffsetsbox->setChecked(true);
        QCOMPARE(a->APMinFld->text(), correctedA);
    }

    // Analysis follows the preferences' switch for the button's visibility only.
    void analyzeButtonShowsOnlyWhenThePreferencesOfferIt()
    {
        app().prefs()->pEnableAnalyze = false;
        panel().EnableAnalysis(true);
        QVERIFY(panel().analysisenabled);
        QVERIFY(panel().analyzebtn->isEnabled());
        QVERIFY(panel().analyzebtn->isHidden());
        app().prefs()->pEnableAnalyze = true;
        panel().EnableAnalysis(false);
        QVERIFY(!panel().analyzebtn->isHidden());
        QVERIFY(!panel().analyzebtn->isEnabled());
    }

    // The panel's Analyze, Save and Print serve the trial window in front:
    // closing a window never shown, or one behind it, leaves them as they are.
    void closingAWindowNotInFrontLeavesThePanelsTrialButtons()
    {
        record(6);
        cWin* back = trials().handOver().window;
        record(6);
        cWin* front = trials().handOver().window;
        front->activateWindow();
        QTRY_VERIFY(front->isActiveWindow());
        QTRY_COMPARE(trials().frontTrialWindow(), front);
        QVERIFY(panel().Saveasbtn->isEnabled() && panel().analysisenabled);

        cWin* neverShown = trials().newTrialWindow();
        QVERIFY(neverShown);
        neverShown->close();
        QVERIFY(panel().Saveasbtn->isEnabled());
        QVERIFY(panel().analysisenabled);

        back->close();
        QVERIFY(panel().Saveasbtn->isEnabled());
        QVERIFY(panel().analysisenabled);

        // Closing the window in front clears them.
        front->close();
        QVERIFY(!panel().Saveasbtn->isEnabled());
        QVERIFY(!panel().analysisenabled);
    }

    // A trial never saved asks before its window closes, from the close box
    // and from File > Close alike: Cancel keeps the window, Save writes the
    // trial first (a save dialog cancelled keeps the window too), Discard closes.
    void closingANeverSavedTrialAsksSaveDiscardOrCancel()
    {
        using A = TrialChanges::Answer;
        record(6);
        cWin* w = trials().handOver().window;
        QPointer<cWin> alive(w);
        const QString title = w->windowTitle();

        f_->unsavedAnswers = {A::cancel};
        QVERIFY(!w->close());
        QVERIFY(alive && w->isVisible());
        QCOMPARE(f_->unsavedAsked, QStringList{title});
        // The panel still serves the window that stayed.
        QVERIFY(panel().Saveasbtn->isEnabled());

        f_->unsavedAnswers = {A::save}; // the save dialog is cancelled
        QVERIFY(!w->close());
        QVERIFY(alive && w->isVisible());
        QCOMPARE(chooser_.saveRequests.size(), size_t(1));

        QTemporaryDir dir;
        const fs::path target = fs::path(dir.path().toStdString()) / "kept.KVB";
        chooser_.answers.push_back(target);
        f_->unsavedAnswers = {A::save};
        w->activateWindow();
        QTRY_COMPARE(app().menus().frontWindow(), static_cast<QWidget*>(w));
        QVERIFY(app().menus().run(KavrenMenu::Command::FileClose));
        QTRY_VERIFY(!alive);
        QVERIFY(fs::exists(target));
        QCOMPARE(f_->unsavedAsked.size(), 3);

        record(6);
        cWin* other = trials().handOver().window;
        QPointer<cWin> otherAlive(other);
        f_->unsavedAnswers = {A::discard};
        QVERIFY(other->close());
        QTRY_VERIFY(!otherAlive);
        QCOMPARE(f_->unsavedAsked.size(), 4);
    }

    // A trial opened from a file, or saved, closes without a question until its
    // notes, its step inclusion or its set-up are edited.
    void aSavedTrialAsksOnlyOnceEdited()
    {
        using A = TrialChanges::Answer;
        cWin* plain = trials().OpenBinary(fixture("binary_v5_six_steps.KVB")).window;
        QVERIFY(plain);
        QPointer<cWin> plainAlive(plain);
        QVERIFY(plain->close());
        QTRY_VERIFY(!plainAlive);
        QVERIFY(f_->unsavedAsked.isEmpty());

        // Notes typed into the panel for the trial in front.
        cWin* noted = trials().OpenBinary(fixture("binary_v5_six_steps.KVB")).window;
        noted->activateWindow();
        QTRY_COMPARE(trials().frontTrialWindow(), noted);
        panel().notefld->setPlainText("socket loose");
        f_->unsavedAnswers = {A::cancel};
        QVERIFY(!noted->close());
        QCOMPARE(f_->unsavedAsked.size(), 1);
        // Saved, it closes without a question.
        QTemporaryDir dir;
        chooser_.answers.push_back(fs::path(dir.path().toStdString()) / "noted.KVB");
        noted->SaveAs();
        QVERIFY(noted->close());
        QCOMPARE(f_->unsavedAsked.size(), 1);

        // A step taken out of the average in the step list.
        cWin* stepped = trials().OpenBinary(fixture("binary_v5_six_steps.KVB")).window;
        const QRect cell = stepped->steplist->visualItemRect(stepped->steplist->item(2, 1));
        QTest::mouseClick(stepped->steplist->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(stepped->close());
        QCOMPARE(f_->unsavedAsked.size(), 2);
    }

    // Quit and the panel's close box ask about every unsaved trial before
    // anything is discarded; Cancel stops the quit.
    void quittingAsksForUnsavedTrialsAndCancelStopsIt()
    {
        using A = TrialChanges::Answer;
        cWin* saved = trials().OpenBinary(fixture("binary_v5_six_steps.KVB")).window;
        record(6);
        cWin* unsaved = trials().handOver().window;
        QPointer<cWin> savedAlive(saved), unsavedAlive(unsaved);

        f_->unsavedAnswers = {A::cancel};
        app().menus().run(KavrenMenu::Command::FileQuit);
        QCOMPARE(f_->quits, 0);
        QVERIFY(unsavedAlive && unsaved->isVisible());
        QCOMPARE(f_->unsavedAsked, QStringList{unsaved->windowTitle()});

        f_->unsavedAnswers = {A::cancel};
        QVERIFY(!panel().close());
        QCOMPARE(f_->quits, 0);
        QVERIFY(unsavedAlive && unsaved->isVisible());
        QVERIFY(panel().isVisible());
        QCOMPARE(f_->unsavedAsked.size(), 2);

        f_->unsavedAnswers = {A::discard};
        app().menus().run(KavrenMenu::Command::FileQuit);
        QCOMPARE(f_->quits, 1);
        QCOMPARE(f_->unsavedAsked.size(), 3);
        QTRY_VERIFY(!unsavedAlive && !savedAlive);
    }

    // With two unsaved trials, Quit asks about both before it closes
    // anything: a Cancel, or a save whose dialog is cancelled, keeps every
    // window open, the one answered Discard included, which asks again when
    // it is closed later.
    void quittingAsksAboutEveryUnsavedTrialBeforeClosingAny()
    {
        using A = TrialChanges::Answer;
        struct Case {
            const char* what;
            std::vector<A> answers;
            // The files the save dialogs are answered with, in turn (empty: cancelled).
            std::vector<const char*> saveAs;
            int asked;
            bool quits;
            std::vector<const char*> written;
        };
        const std::vector<Case> cases{
            {"cancel at the first", {A::cancel}, {}, 1, false, {}},
            {"discard, then cancel", {A::discard, A::cancel}, {}, 2, false, {}},
            {"save, then cancel", {A::save, A::cancel}, {"first.KVB"}, 2, false, {"first.KVB"}},
            {"a save cancelled in its dialog", {A::save}, {""}, 1, false, {}},
            {"discard both", {A::discard, A::discard}, {}, 2, true, {}},
            {"save, then discard", {A::save, A::discard}, {"first.KVB"}, 2, true, {"first.KVB"}},
            {"discard, then save", {A::discard, A::save}, {"second.KVB"}, 2, true, {"second.KVB"}},
        };
        for (const Case& c : cases) {
            QTemporaryDir dir;
            const fs::path folder(dir.path().toStdString());
            record(6);
            app().LiveData()->id = "FIRST";
            QPointer<cWin> first = trials().handOver().window;
            record(6);
            app().LiveData()->id = "SECOND";
            QPointer<cWin> second = trials().handOver().window;
            QVERIFY2(first && second, c.what);
            const QStringList titles{first->windowTitle(), second->windowTitle()};

            f_->quits = 0;
            f_->unsavedAsked.clear();
            f_->unsavedAnswers = c.answers;
            chooser_.answers.clear();
            for (const char* name : c.saveAs)
                chooser_.answers.push_back(*name ? folder / name : fs::path());
            app().menus().run(KavrenMenu::Command::FileQuit);

            QVERIFY2(f_->quits == (c.quits ? 1 : 0), c.what);
            QVERIFY2(f_->unsavedAsked == titles.mid(0, c.asked), c.what);
            QStringList written;
            for (const char* name : c.written)
                written << name;
            QVERIFY2(QDir(dir.path()).entryList(QDir::Files) == written, c.what);
            if (c.quits) {
                QTRY_VERIFY2(!first && !second, c.what);
                continue;
            }
            // Nothing closed: both trials are still on screen.
            QVERIFY2(first && first->isVisible() && second && second->isVisible(), c.what);
            QVERIFY2(panel().isVisible(), c.what);
            // A trial answered Discard by a quit that was then cancelled is
            // still unsaved: closing it asks again.
            for (cWin* w : {first.data(), second.data()}) {
                const qsizetype before = f_->unsavedAsked.size();
                f_->unsavedAnswers = {A::discard};
                QVERIFY2(w->close(), c.what);
                const bool wasSaved = std::find(c.written.begin(), c.written.end(),
                                                std::string(w == first ? "first.KVB" : "second.KVB")) != c.written.end();
                QVERIFY2(f_->unsavedAsked.size() == before + (wasSaved ? 0 : 1), c.what);
            }
            QTRY_VERIFY2(!first && !second, c.what);
        }
    }

    void continuousRecordingAsksForItsFileThroughTheSharedSaveDialog()
    {
        app().LiveData()->id = "A17";
        const fs::path folder(launched_->config.path().toStdString());
        app().lastDir = folder;
        app().initKavrenLiveWin();
        cLiveWin* live = app().KavrenLiveWin();
        QVERIFY(live);
        const DAQmode before = app().datamode;

        // Cancelled: nothing starts, though the trial number has risen.
        QVERIFY(live->menuCommand(KavrenMenu::Command::FileContinuousData));
        QCOMPARE(chooser_.saveRequests.size(), std::size_t(1));
        const FileDialogRequest asked = chooser_.saveRequests.front();
        QCOMPARE(asked.title, std::string("Record Continuously to Disk..."));
        QCOMPARE(asked.suggestedName, std::string("A17-8.xls"));
        QVERIFY(asked.filter == &KavrenFiles::textdatafile());
        QVERIFY(asked.folder == folder);
        QCOMPARE(app().datamode, before);

        // A name typed without an extension is used as it stands, and the
        // recording starts.
        const fs::path file = folder / "walk";
        chooser_.answers.push_back(file);
        QVERIFY(live->menuCommand(KavrenMenu::Command::FileContinuousData));
        QCOMPARE(chooser_.saveRequests.back().suggestedName, std::string("A17-9.xls"));
        QCOMPARE(app().datamode, DAQmode::spooling);
        QVERIFY(fs::is_regular_file(file));
        QVERIFY(!fs::exists(folder / "walk.xls"));
        app().link()->master.stopspooling();
        // Dated by the clock that stamps a hand-over.
        QFile written(QString::fromStdString(file.string()));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        QVERIFY(lines.size() > 12);
        QCOMPARE(lines[11].trimmed(), QByteArray("2024-03-05 14:30:00"));
        QCOMPARE(app().datamode, DAQmode::collecting);
    }
};

QTEST_MAIN(TrialWindowsTest)
#include "TrialWindowsTest.moc"
