// File > Batch Analysis... in the whole application: each use on a folder
// opens a new batch window beside the control panel, with its own list; the
// review's trial windows are the application's, with their menus.
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include "app/qt/AppFixture.h"
#include "app/qt/TrialWindows.h"
#include "batch/BatchChecks.h"
#include "batch/qt/BatchWin.h"
#include "prefs/qt/prefWin.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/WindowTracker.h"
#include "support/TempDir.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/qt/cWin.h"

class BatchCommandTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;

private slots:
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    }
    void cleanup() { config_.reset(); }

    void eachUseOpensAWindowBesideThePanel()
    {
        AppFixture f;
        App& app = *f.app;
        app.Event_Open();
        QVERIFY(app.startApp(false));
        FakeFileChooser chooser;
        app.trialWindows()->setFileChooser(&chooser);
        RecordFixture records;
        TempDir one, two;
        one.write("a.KVB", BatchChecks::sixStepBytes(records, "A", 3'600'000'000.0));
        two.write("b.KVB", BatchChecks::sixStepBytes(records, "B", 3'600'000'000.0));
        two.write("c.KVB", BatchChecks::sixStepBytes(records, "C", 3'600'000'000.0));

        const int boxesAtStart = f.watcher.boxes.size(); // a fresh account's first start says one
        app.menus().refresh();
        QVERIFY(app.menus().item("FileStrBatchAnalysis")->isEnabled());
        chooser.answers.push_back(one.path());
        QVERIFY(!app.menus().run(KavrenMenu::Command::FileStrBatchAnalysis));
        chooser.answers.push_back(two.path());
        QPointer<BatchWin> second = app.FileStrBatchAnalysis();
        QVERIFY(second);
        QCOMPARE(second->x(), app.ControlWin()->width() + 10);
        QCOMPARE(second->fileCount(), size_t(2));
        QCOMPARE(second->statusfld->text(), QString("2 Kavren files ready to review, export or analyze."));
        int windows = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<BatchWin*>(w) && w->isVisible())
                ++windows;
        QCOMPARE(windows, 2);

        // The review's trial window is one of the application's trial windows, in front.
        second->reviewbtn->click();
        cWin* shown = second->reviewWindow();
        QVERIFY(shown && shown->menuBar());
        QCOMPARE(app.trialWindows()->openTrialWindows().front(), shown);
        QCOMPARE(app.ControlWin()->filefld->text(), QString("File: b.KVB"));
        second->reviewbtn->click();
        QVERIFY2(f.watcher.boxes.size() == boxesAtStart, qPrintable(f.watcher.boxes.join(" | ")));
        app.trialWindows()->setFileChooser(nullptr);
    }

    // The application's shortcuts work while the batch window is the active
    // window, as in every window with the menus; Ctrl+W closes it. Real key
    // presses, through the window system.
    void theApplicationsShortcutsWorkInTheBatchWindow()
    {
        AppFixture f;
        App& app = *f.app;
        app.Event_Open();
        QVERIFY(app.startApp(false));
        FakeFileChooser chooser;
        app.trialWindows()->setFileChooser(&chooser);
        RecordFixture records;
        TempDir dir;
        dir.write("a.KVB", BatchChecks::sixStepBytes(records, "A", 3'600'000'000.0));
        chooser.answers.push_back(dir.path());
        QPointer<BatchWin> w = app.FileStrBatchAnalysis();
        QVERIFY(w);
        const auto activate = [&] {
            w->activateWindow();
            return QTest::qWaitForWindowActive(w);
        };
        if (!activate())
            QSKIP("this platform does not activate windows");

        // Ctrl+O: the Open dialog (answered with nothing).
        QTest::keyClick(w->windowHandle(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(chooser.openRequests.size(), size_t(1));
        QVERIFY(app.trialWindows()->openTrialWindows().empty());

        // Ctrl+`: Preferences.
        QVERIFY(activate());
        QTest::keyClick(w->windowHandle(), Qt::Key_QuoteLeft, Qt::ControlModifier);
        QPointer<prefWin> prefs;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<prefWin*>(t); p && p->isVisible())
                prefs = p;
        QVERIFY(prefs);
        prefs->close();

        // Ctrl+W: the batch window closes.
        QVERIFY(activate());
        QTest::keyClick(w->windowHandle(), Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!w);
        app.trialWindows()->setFileChooser(nullptr);
    }
};

QTEST_MAIN(BatchCommandTest)
#include "BatchCommandTest.moc"
