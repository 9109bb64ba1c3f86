// The batch window and its review under a real window manager: openbox on a
// virtual X server of the test's own, the application on the xcb platform and
// the user's clicks coming through the X server. While the user works in the
// trial under review the batch window stays in front of it; whenever the
// review's trial window closes, closed by the user or at the end of the
// review, the batch window is in front and active again, also over another
// trial window that the window manager would otherwise put there. A
// message about the review comes alone, in front, before any question.
//
// Needs Xvfb, openbox, xprop and xdotool (test.sh installs them); without
// them the program says so and is counted as skipped. KAVREN_SHOTS=<folder>
// keeps a picture of the screen after each test.
#include <QtTest>

#include <QLabel>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/qt/AppFixture.h"
#include "app/qt/DesktopChecks.h"
#include "app/qt/TrialWindows.h"
#include "app/qt/WindowManagerSession.h"
#include "batch/BatchChecks.h"
#include "batch/qt/BatchWin.h"
#include "shell/qt/WindowTracker.h"
#include "shell/qt/alertWin.h"
#include "support/ReadOnlyDisk.h"
#include "support/TempDir.h"
#include "trialview/FakeFileChooser.h"
#include "support/qt/ModalScript.h"
#include "trialview/qt/StepListBox.h"
#include "trialview/qt/cWin.h"

using namespace DesktopChecks;

namespace {
QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class BatchWindowManagerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<LaunchedApp> launched_;
    FakeFileChooser chooser_;

    App& app() const { return *launched_->fixture->app; }

    // The window of ours on top of every trial window and batch window.
    static QWidget* documentOnTop()
    {
        for (QWidget* w : ourStackTopFirst())
            if (qobject_cast<cWin*>(w) || qobject_cast<BatchWin*>(w))
                return w;
        return nullptr;
    }
    static bool inFrontAndActive(const QWidget* w) { return documentOnTop() == w && activeIs(w); }

    // A trial opened from a file, then a batch window over a folder of two
    // records, in front; answers the batch window.
    BatchWin* openTrialAndBatch(TempDir& folder, TempDir& elsewhere)
    {
        RecordFixture records;
        const auto other = elsewhere.write("other.KVB", BatchChecks::sixStepBytes(records, "O", 3'600'000'000.0));
        folder.write("a.KVB", BatchChecks::sixStepBytes(records, "A", 3'600'000'000.0));
        folder.write("b.KVB", BatchChecks::sixStepBytes(records, "B", 3'700'000'000.0));
        cWin* trial = app().trialWindows()->OpenBinary(other).window;
        if (!trial || !QTest::qWaitForWindowExposed(trial))
            return nullptr;
        return openBatchOver(folder.path());
    }

    // A batch window over `folder`, in front; answers it.
    BatchWin* openBatchOver(const std::filesystem::path& folder)
    {
        chooser_.answers.push_back(folder);
        BatchWin* batch = app().FileStrBatchAnalysis();
        if (!batch || !QTest::qWaitForWindowExposed(batch))
            return nullptr;
        WindowManagerSession::click(centreOf(batch->statusfld));
        return settle([&] { return inFrontAndActive(batch); }) ? batch : nullptr;
    }

    // Review Files..., clicked: answers the trial window under review once
    // the window manager has activated it.
    static cWin* startReview(BatchWin& batch)
    {
        WindowManagerSession::click(centreOf(batch.reviewbtn));
        return settle([&] { return batch.reviewWindow() && activeIs(batch.reviewWindow()); }) ? batch.reviewWindow()
                                                                                              : nullptr;
    }
    // A click into the trial's graph, where the user works.
    static void clickInto(cWin& trial)
    {
        WindowManagerSession::click(trial.mapToGlobal(QPoint(trial.width() - 40, trial.height() / 2)));
    }

private slots:
    void init()
    {
        launched_ = std::make_unique<LaunchedApp>();
        QVERIFY(launched_->launched);
        app().trialWindows()->setFileChooser(&chooser_);
    }
    void cleanup()
    {
        if (launched_ && launched_->fixture)
            app().trialWindows()->setFileChooser(nullptr);
        launched_.reset();
    }

    // The user works in the trial under review: the batch window stays in
    // front of it, where its buttons can be pressed.
    void theBatchWindowFloatsOverTheTrialUnderReview()
    {
        TempDir folder, elsewhere;
        QPointer<BatchWin> batch = openTrialAndBatch(folder, elsewhere);
        QVERIFY(batch);
        cWin* reviewed = startReview(*batch);
        QVERIFY(reviewed);
        clickInto(*reviewed);
        QVERIFY(settle([&] { return activeIs(reviewed); }));
        QVERIFY2(settle([&] { return documentOnTop() == batch; }), "the batch window is behind the trial");
        keepShot("batch-reviewing");
        // Next, pressed there, shows the next record, and the window stays in front of it.
        WindowManagerSession::click(centreOf(batch->nextbtn));
        QVERIFY(settle([&] { return batch->reviewWindow() && activeIs(batch->reviewWindow()); }));
        QCOMPARE(batch->reviewWindow()->windowTitle(), QString("b.KVB"));
        QVERIFY2(settle([&] { return documentOnTop() == batch; }), "the batch window is behind the trial");
    }

    // The trial under review stands beside the batch window, which floats
    // over it: none of the trial (its tabs, its upper scale) is covered.
    void theTrialUnderReviewStandsClearOfTheBatchWindow()
    {
        TempDir folder, elsewhere;
        QPointer<BatchWin> batch = openTrialAndBatch(folder, elsewhere);
        QVERIFY(batch);
        cWin* reviewed = startReview(*batch);
        QVERIFY(reviewed);
        const auto clear = [&] {
            const QWidget* trial = batch->reviewWindow();
            return trial && trial->isVisible() && !trial->frameGeometry().intersects(batch->frameGeometry());
        };
        QVERIFY2(settle(clear), qPrintable(QStringLiteral("the trial %1 lies under the batch window %2")
                                               .arg(rectText(reviewed->frameGeometry()),
                                                    rectText(batch->frameGeometry()))));
        // The trial's first paint at its new place, for the picture.
        QVERIFY(QTest::qWaitForWindowExposed(reviewed));
        QTest::qWait(300);
        keepShot("batch-review-beside");
        // So does the next one.
        WindowManagerSession::click(centreOf(batch->nextbtn));
        QVERIFY(settle([&] { return batch->reviewWindow() && batch->reviewWindow()->windowTitle() == "b.KVB"; }));
        QVERIFY(settle(clear));
    }

    // The user closes the trial under review after looking at another
    // trial: the batch window, where the review goes on, comes in front
    // rather than that other trial.
    void theBatchWindowComesBackInFrontWhenTheUserClosesTheReviewedTrial()
    {
        TempDir folder, elsewhere;
        QPointer<BatchWin> batch = openTrialAndBatch(folder, elsewhere);
        QVERIFY(batch);
        cWin* reviewed = startReview(*batch);
        QVERIFY(reviewed);
        cWin* other = nullptr;
        for (cWin* t : app().trialWindows()->openTrialWindows())
            if (t != reviewed)
                other = t;
        QVERIFY(other);
        // The other trial, then the reviewed one again, chosen as the Window menu does.
        WindowTracker::bringForward(other);
        QVERIFY(settle([&] { return activeIs(other) && other->isActiveWindow(); }));
        WindowTracker::bringForward(reviewed);
        QVERIFY(settle([&] { return activeIs(reviewed) && reviewed->isActiveWindow(); }));

        reviewed->close();
        QVERIFY2(settle([&] { return inFrontAndActive(batch); }), "the batch window is not in front");
        keepShot("batch-review-closed");
        // It goes on from there: Next shows the next record.
        WindowManagerSession::click(centreOf(batch->nextbtn));
        QVERIFY(settle([&] { return batch->reviewWindow() && batch->reviewWindow()->windowTitle() == "b.KVB"; }));
    }

    // Proceed ends the review and closes its trial: the batch window stays
    // in front, over the other trial.
    void theBatchWindowIsInFrontWhenTheReviewEnds()
    {
        TempDir folder, elsewhere;
        QPointer<BatchWin> batch = openTrialAndBatch(folder, elsewhere);
        QVERIFY(batch);
        QPointer<cWin> reviewed = startReview(*batch);
        QVERIFY(reviewed);
        clickInto(*reviewed);
        QVERIFY(settle([&] { return activeIs(reviewed) && documentOnTop() == batch; }));
        WindowManagerSession::click(centreOf(batch->reviewbtn)); // Proceed
        QVERIFY(settle([&] { return !reviewed || !reviewed->isVisible(); }));
        QCOMPARE(batch->reviewbtn->text(), QString("Review Files..."));
        QVERIFY2(settle([&] { return inFrontAndActive(batch); }), "the batch window is not in front");
        keepShot("batch-review-ended");
    }

    // A review on a read-only disk: the user changes the trial and presses
    // Proceed. The message that its file could not be written comes alone,
    // in front of every window of ours and active, where Return answers it;
    // only then the trial window's question, in front, with no message
    // beside it. After Discard nothing is left on the screen.
    void aFailedWriteBackIsSaidInFrontBeforeTheQuestion()
    {
        RecordFixture records;
        ReadOnlyDisk disk({{"a.KVB", BatchChecks::sixStepBytes(records, "A", 3'600'000'000.0)},
                           {"b.KVB", BatchChecks::sixStepBytes(records, "B", 3'700'000'000.0)}});
        if (!disk.holds())
            QSKIP(disk.why().c_str());
        app().trialWindows()->setSaveQuestion({}); // the desktop's own question, answered here
        launched_->fixture->watcher.answering = false;
        QPointer<BatchWin> batch = openBatchOver(disk.path());
        QVERIFY(batch);
        QPointer<cWin> reviewed = startReview(*batch);
        QVERIFY(reviewed);
        reviewed->steplist->setCellCheck(3, false);
        reviewed->steplist_CellAction(3, 1);

        const auto count = [](auto isOne) {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += w->isVisible() && isOne(w);
            return n;
        };
        const auto isMessage = [](QWidget* w) { return qobject_cast<alertWin*>(w) != nullptr; };
        const auto isQuestion = [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; };
        // In front and active, and so for a moment, so that the picture shows it drawn.
        QElapsedTimer inFrontFor;
        const auto inFront = [&](QWidget* w) {
            if (ourStackTopFirst().value(0) != w || !activeIs(w)) {
                inFrontFor.invalidate();
                return false;
            }
            if (!inFrontFor.isValid())
                inFrontFor.start();
            return inFrontFor.elapsed() > 300;
        };
        QStringList seen;
        ModalScript script({[&](QWidget* modal) {
                                if (!isMessage(modal) || !inFront(modal))
                                    return false;
                                inFrontFor.invalidate();
                                seen << QStringLiteral("message in front, %1 question(s) shown").arg(count(isQuestion));
                                keepShot("batch-write-back-failed");
                                return std::system("xdotool key Return") == 0; // answered as a person would
                            },
                            [&](QWidget* modal) {
                                auto* question = qobject_cast<QMessageBox*>(modal);
                                if (!question || !inFront(question))
                                    return false;
                                inFrontFor.invalidate();
                                seen << QStringLiteral("question in front, %1 message(s) shown").arg(count(isMessage));
                                keepShot("batch-question-after-message");
                                // Answered at once: nothing else is to come up.
                                question->button(QMessageBox::Discard)->click();
                                return true;
                            }});
        WindowManagerSession::click(centreOf(batch->reviewbtn)); // Proceed
        QVERIFY2(settle([&] { return script.finished() && (!reviewed || !reviewed->isVisible()); }),
                 qPrintable(seen.join(", ") + " | " + script.unexpected().join(", ")));
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
        QCOMPARE(seen, (QStringList{"message in front, 0 question(s) shown", "question in front, 0 message(s) shown"}));
        QVERIFY(settle([&] { return count(isMessage) == 0; }));
        QCOMPARE(batch->reviewbtn->text(), QString("Review Files..."));
        QTest::qWait(300);
        keepShot("batch-review-discarded");
    }
};

int main(int argc, char** argv) { return runOnDesktop<BatchWindowManagerTest>(argc, argv); }

#include "BatchWindowManagerTest.moc"
