// The main road of the application in this process, against the device
// emulator over a real pseudo-terminal, in real time: connect, the client
// walks, six steps, Process, a trial window holding the steps the detection
// found, Analyse, and the alignment window's rows are the model's advice for
// that record; then the trial saved, opened again, exported to text and
// imported back, each giving the same advice.
#include "MainRoad.h"

#include "analysis/AlignmentAnalysis.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/TabPanel.h"
#include "trialview/qt/StepListBox.h"

namespace fs = std::filesystem;
using Globals::DAQmode;
using Globals::linkstatus;

class MainRoadTest : public QObject {
    Q_OBJECT
private slots:
    void aTranstibialTrialFromTheEmulatorToAdviceAndBackFromItsFiles()
    {
        // A foot set a little anterior, so that the advice asks for a change.
        Road road({"--stand-seconds", "1", "--cadence", "110", "--weight", "75", "--align", "3,-3"});
        QVERIFY(!road.emulator.path().isEmpty());
        road.app().LiveData()->id = "AB12";
        std::array<int64_t, 7> found{};
        cWin* w = recordAndProcess(road, found);
        QVERIFY(w);

        // The trial window holds the steps the detection found.
        QCOMPARE(w->windowTitle(), QString("Unsaved AB12-0"));
        QCOMPARE(w->trialData.StanceComplete, int64_t(6));
        for (std::size_t s = 1; s <= 6; ++s)
            QCOMPARE(w->trialData.STANCEindex[s], found[s]);
        QCOMPARE(w->steplist->rowCount(), 7);
        QCOMPARE(road.panel().controltabs->value(), 1);
        QVERIFY(road.panel().analyzebtn->isEnabled());
        // The stream goes on collecting the next trial.
        QVERIFY(road.app().link()->master.isStreaming());
        QCOMPARE(road.app().datamode, DAQmode::collecting);

        // Analyse: the window's rows are the model's advice for this record.
        const Analysis::AlignmentAnalysis model = Analysis::analyzeAlignment(w->trialData, road.app().host());
        QVERIFY(model.completed);
        QCOMPARE(model.model, Analysis::Model::transtibial);
        const QStringList advice = analyseInFront(road, w);
        qInfo("advice: %s", model.advice.c_str());
        QCOMPARE(advice, rowsOf(model.advice));
        QVERIFY2(advice.join("").contains("turns"), qPrintable(advice.join(" | ")));

        // Saved, then opened again: the same advice.
        road.files.answers.push_back(road.file("AB12 walk.KVB"));
        QVERIFY(road.app().menus().run(KavrenMenu::Command::FileSaveRecord));
        QCOMPARE(w->windowTitle(), QString("AB12 walk"));
        QCOMPARE(road.panel().filefld->text(), QString("File: AB12 walk"));
        QCOMPARE(road.app().trialWindows()->OpenBinary(road.file("AB12 walk.KVB")).outcome,
                 TrialWindows::Outcome::opened);
        cWin* reopened = road.app().trialWindows()->frontTrialWindow();
        QVERIFY(reopened && reopened != w);
        QCOMPARE(reopened->windowTitle(), QString("AB12 walk.KVB"));
        QCOMPARE(Analysis::analyzeAlignment(reopened->trialData, road.app().host()).advice, model.advice);
        QCOMPARE(analyseInFront(road, reopened), advice);

        // Exported to text and imported back: the same advice.
        road.files.answers.push_back(road.file("AB12 walk.XLS"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(road.app().menus().run(KavrenMenu::Command::FileExport));
        QCOMPARE(w->windowTitle(), QString("AB12 walk"));
        QCOMPARE(road.app().trialWindows()->OpenText(road.file("AB12 walk.XLS")).outcome,
                 TrialWindows::Outcome::opened);
        cWin* imported = road.app().trialWindows()->frontTrialWindow();
        QVERIFY(imported && imported != w && imported != reopened);
        QCOMPARE(imported->trialData.StanceComplete, int64_t(6));
        QCOMPARE(Analysis::analyzeAlignment(imported->trialData, road.app().host()).advice, model.advice);
        QCOMPARE(analyseInFront(road, imported), advice);
        QCOMPARE(road.f->quits, 0);
    }

    void aTransfemoralTrialGivesTheKneeAdvice()
    {
        Road road({"--stand-seconds", "1", "--cadence", "110", "--level", "tf", "--weight", "80"});
        QVERIFY(!road.emulator.path().isEmpty());
        road.app().LiveData()->amplevel = Globals::amputationlevel::transfemoral;
        std::array<int64_t, 7> found{};
        cWin* w = recordAndProcess(road, found);
        QVERIFY(w);
        QCOMPARE(w->trialData.amplevel, Globals::amputationlevel::transfemoral);
        for (std::size_t s = 1; s <= 6; ++s)
            QCOMPARE(w->trialData.STANCEindex[s], found[s]);
        const Analysis::AlignmentAnalysis model = Analysis::analyzeAlignment(w->trialData, road.app().host());
        QVERIFY(model.completed);
        QCOMPARE(model.model, Analysis::Model::transfemoral);
        qInfo("advice: %s", model.advice.c_str());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(road.app().menus().run(KavrenMenu::Command::ControlAnalyzeGait));
        const QList<alignWin*> shown = adviceWindows();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front()->statusfld->text(), QString("Transfemoral Gait Analysis"));
        QCOMPARE(rowsOf(*shown.front()), rowsOf(model.advice));
        QVERIFY2(rowsOf(model.advice).join("").contains("Knee"), qPrintable(rowsOf(model.advice).join(" | ")));
        shown.front()->close();
    }
};

QTEST_MAIN(MainRoadTest)
#include "MainRoadTest.moc"
