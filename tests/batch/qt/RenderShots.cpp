// Renders the batch window and what it says to PNG files, for a person to
// look at: the window as it opens over a folder (with the list of items that
// could not be examined), in the middle of a run and after Cancel, the end
// of a run (the completion message and the list of records skipped), while
// it reviews a record (with the trial window under review), the warning
// about a record that cannot be read, the message of one read-only record
// in a folder that can be written, and the messages of a read-only folder
// and of a read-only disk, one after the other as the review of a changed
// trial shows them (the message, then the trial window's question), and the
// question over a changed record whose file changed or went since it was
// opened for review.
// batch_render_shots <folder>. Run offscreen.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "batch/BatchChecks.h"
#include "batch/BatchRun.h"
#include "batch/qt/BatchListWin.h"
#include "batch/qt/BatchWin.h"
#include "files/RecordCodec.h"
#include "shell/MessageLevels.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/alertWin.h"
#include "support/ReadOnlyDisk.h"
#include "support/RecordBuilder.h"
#include "support/qt/ShotFolder.h"
#include "trialview/qt/StepListBox.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/qt/cWin.h"

namespace {

struct Silent final : Beeper {
    void beep() override {}
};

// The list windows and message windows open now, saved and closed.
void saveAndCloseOpen(const ShotFolder& shots, const QString& list, const QString& message)
{
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (qobject_cast<BatchListWin*>(w) && !list.isEmpty()) {
            shots.save(w, list);
            w->close();
        } else if (qobject_cast<alertWin*>(w) && !message.isEmpty()) {
            shots.save(w, message);
            w->close();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("KAVREN_RESOURCES"))
        qputenv("KAVREN_RESOURCES", KAVREN_RESOURCES_DIR);
    QApplication qtApp(argc, argv);
    const ShotFolder shots(argc, argv);

    Silent silent;
    QtHost desktop(silent);
    // Each modal window is saved as it shows, under the next name, then
    // answered (a question with Discard).
    QStringList modalNames;
    QTimer modalWatch;
    QObject::connect(&modalWatch, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || modalNames.isEmpty())
            return;
        shots.save(m, modalNames.takeFirst());
        if (auto* question = qobject_cast<QMessageBox*>(m); question && question->button(QMessageBox::Discard))
            question->button(QMessageBox::Discard)->click();
        else
            m->close();
    });
    modalWatch.start(50);

    RecordFixture f;
    FakeFileChooser chooser;
    int64_t trialID = 0;
    std::filesystem::path lastDir;
    TempDir dir;
    for (int i = 1; i <= 12; ++i)
        dir.write("Walk " + std::to_string(i) + ".KVB", BatchChecks::sixStepBytes(f, "AB12", 3'600'000'000.0 + i));
    std::filesystem::create_symlink("Walk 0.KVB", dir / "Walk 0.KVB"); // cannot be examined
    std::filesystem::create_symlink(dir / "Moved away.KVB", dir / "Walk 00.KVB"); // leads to nothing
    std::vector<QPointer<cWin>> windows;
    const auto parts = [&] {
        return BatchWin::Parts{desktop, chooser, f.context(desktop), FileShared{trialID, lastDir},
                               [&] {
                                   auto* w = new cWin(f.context(desktop));
                                   TrialServices services;
                                   services.chooser = &chooser;
                                   services.trialID = &trialID;
                                   services.lastDir = &lastDir;
                                   services.askToSave = &cWin::askOnDesktop;
                                   w->setServices(std::move(services));
                                   windows.emplace_back(w);
                                   return w;
                               },
                               {}, [] { return Globals::DateTime{2024, 3, 5, 10, 30, 0}; }};
    };

    chooser.answers.push_back(dir.path());
    BatchWin* w = openBatchFolder(parts(), 211);
    QApplication::processEvents();
    shots.save(w, "batch-listed");
    saveAndCloseOpen(shots, "batch-unexamined-list", {});

    w->sliceMilliseconds = 0;
    chooser.answers.push_back(dir / "table.XLS");
    w->runbtn->click();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    shots.save(w, "batch-running");
    w->cancelbtn->click();
    QApplication::processEvents();
    shots.save(w, "batch-cancelled");

    w->reviewbtn->click();
    w->nextbtn->click();
    w->nextbtn->click();
    QApplication::processEvents();
    shots.save(w, "batch-reviewing");
    if (cWin* t = w->reviewWindow())
        shots.save(t, "batch-review-trial");
    w->reviewbtn->click();
    QApplication::processEvents();
    shots.save(w, "batch-review-ended");

    // The warning about a record that cannot be read, as the review shows it.
    std::string newer = BatchChecks::sixStepBytes(f, "AB12", 3'600'000'000.0);
    newer[0] = 7;
    const std::filesystem::path bad = dir.write("Walk 13.KVB", newer);
    cData unread(f.context());
    std::filesystem::path ignored;
    alertWin warning;
    warning.setPicture(messagePicture(Batch::kUnreadableLevel, false));
    warning.setMessage(QString::fromStdString(Batch::loadForReview(unread, bad, ignored).message));
    warning.show();
    QApplication::processEvents();
    shots.save(&warning, "batch-unreadable-warning");
    warning.hide();
    delete w;

    // A whole run over a folder with a newer and a damaged record.
    TempDir mixed;
    const std::string good = BatchChecks::sixStepBytes(f, "AB12", 3'600'000'000.0);
    for (int i = 1; i <= 6; ++i)
        mixed.write("Walk " + std::to_string(i) + ".KVB", good);
    mixed.write("From the new clinic.KVB", newer);
    mixed.write("Cut short.KVB", good.substr(0, good.size() / 2));
    chooser.answers.push_back(mixed.path());
    QPointer<BatchWin> run = openBatchFolder(parts(), 211);
    chooser.answers.push_back(mixed / "Kavren Gait Analysis.XLS");
    run->runbtn->click();
    while (run && run->running())
        QApplication::processEvents();
    saveAndCloseOpen(shots, "batch-skipped-list", "batch-complete");
    delete run.data();

    // An older record, which the review brings up to version 5 as it leaves
    // it: only a record that needs writing can fail to be written.
    std::string older;
    {
        cData& rec = f.record();
        RecordBuilder::fillSixSteps(rec);
        rec.id = "AB12";
        int64_t rows = 0;
        older = RecordCodec::encodeBinary4(rec, rows).value_or("");
    }

    // One older record marked read-only in a folder that can be written: the
    // review's message names that record.
    TempDir oneLocked;
    for (int i = 1; i <= 3; ++i)
        oneLocked.write("Walk " + std::to_string(i) + ".KVB", i == 1 ? older : good);
    std::filesystem::permissions(oneLocked / "Walk 1.KVB", std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::group_read |
                                                                std::filesystem::perms::others_read);
    chooser.answers.push_back(oneLocked.path());
    QPointer<BatchWin> locked = openBatchFolder(parts(), 211);
    modalNames = {"batch-readonly-record-review"};
    locked->reviewbtn->click();
    locked->nextbtn->click();
    locked->reviewbtn->click();
    delete locked.data();

    // A read-only folder: the table's message, and the review's one message.
    TempDir readOnly;
    for (int i = 1; i <= 3; ++i)
        readOnly.write("Walk " + std::to_string(i) + ".KVB", i == 1 ? older : good);
    chooser.answers.push_back(readOnly.path());
    QPointer<BatchWin> ro = openBatchFolder(parts(), 211);
    {
        BatchChecks::ReadOnlyFolder folder(readOnly.path());
        if (folder.holds()) {
            chooser.answers.push_back(readOnly / "Kavren Gait Analysis.XLS");
            modalNames = {"batch-readonly-export"};
            ro->runbtn->click();
            modalNames = {"batch-readonly-review"};
            ro->reviewbtn->click();
            ro->nextbtn->click();
            ro->nextbtn->click();
            // The last one changed, then left: the message, then the question.
            if (cWin* t = ro->reviewWindow()) {
                t->steplist->setCellCheck(3, false);
                t->steplist_CellAction(3, 1);
            }
            modalNames = {"batch-readonly-changed-message", "batch-readonly-changed-question"};
            ro->reviewbtn->click();
        } else {
            qWarning("%s: the read-only folder's messages are not shown", folder.why().c_str());
        }
    }
    delete ro.data();

    // A read-only disk: the review's messages say so.
    ReadOnlyDisk disk({{"Walk 1.KVB", older}, {"Walk 2.KVB", good}});
    if (disk.holds()) {
        chooser.answers.push_back(disk.path());
        QPointer<BatchWin> onDisk = openBatchFolder(parts(), 211);
        modalNames = {"batch-readonly-disk-review"};
        onDisk->reviewbtn->click();
        onDisk->nextbtn->click();
        if (cWin* t = onDisk->reviewWindow()) {
            t->steplist->setCellCheck(3, false);
            t->steplist_CellAction(3, 1);
        }
        modalNames = {"batch-readonly-disk-changed-message", "batch-readonly-disk-changed-question"};
        onDisk->reviewbtn->click();
        delete onDisk.data();
    } else {
        qWarning("%s: the read-only disk's messages are not shown", disk.why().c_str());
    }

    // A changed record whose file another copy saved over, then one whose
    // file was moved away, while under review: the question, each time.
    TempDir changedMeanwhile;
    for (int i = 1; i <= 3; ++i)
        changedMeanwhile.write("Walk " + std::to_string(i) + ".KVB", good);
    chooser.answers.push_back(changedMeanwhile.path());
    QPointer<BatchWin> meanwhile = openBatchFolder(parts(), 211);
    meanwhile->reviewbtn->click();
    for (const char* name : {"batch-changed-since-opened-question", "batch-moved-since-opened-question"}) {
        if (cWin* t = meanwhile->reviewWindow()) {
            t->steplist->setCellCheck(3, false);
            t->steplist_CellAction(3, 1);
        }
        const std::filesystem::path file = changedMeanwhile / "Walk 1.KVB";
        if (std::string(name).find("moved") != std::string::npos)
            std::filesystem::rename(file, changedMeanwhile / "Walk 1 moved.KVB");
        else
            changedMeanwhile.write("Walk 1.KVB", BatchChecks::sixStepBytes(f, "CD34", 3'700'000'000.0));
        modalNames = {name};
        meanwhile->nextbtn->click(); // the question, answered Cancel
        QApplication::processEvents();
        modalNames.clear();
    }
    delete meanwhile.data();

    for (const QPointer<cWin>& t : windows)
        delete t.data();
    return 0;
}
