// Renders the batch window as it opens over a folder, in the middle of a run
// and while it reviews a record (with the trial window under review), and
// the warning about a record that cannot be read, to PNG files, for a person to look at: batch_render_shots <folder>. Run offscreen.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "batch/BatchChecks.h"
#include "batch/BatchRun.h"
#include "batch/qt/BatchWin.h"
#include "shell/MessageLevels.h"
#include "shell/qt/alertWin.h"
#include "support/qt/ShotFolder.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/qt/cWin.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("KAVREN_RESOURCES"))
        qputenv("KAVREN_RESOURCES", KAVREN_RESOURCES_DIR);
    QApplication qtApp(argc, argv);
    const ShotFolder shots(argc, argv);

    RecordFixture f;
    FakeFileChooser chooser;
    int64_t trialID = 0;
    std::filesystem::path lastDir;
    TempDir dir;
    for (int i = 1; i <= 12; ++i)
        dir.write("Walk " + std::to_string(i) + ".KVB", BatchChecks::sixStepBytes(f, "AB12", 3'600'000'000.0 + i));
    std::vector<QPointer<cWin>> windows;
    const auto parts = [&] {
        return BatchWin::Parts{f.host, chooser, f.context(), FileShared{trialID, lastDir},
                               [&] {
                                   auto* w = new cWin(f.context());
                                   windows.emplace_back(w);
                                   return w;
                               },
                               {}, [] { return Globals::DateTime{2024, 3, 5, 10, 30, 0}; }};
    };

    chooser.answers.push_back(dir.path());
    BatchWin* w = openBatchFolder(parts(), 211);
    QApplication::processEvents();
    shots.save(w, "batch-listed");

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

    // The warning about a record that cannot be read, as the desktop shows it.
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

    delete w;
    for (const QPointer<cWin>& t : windows)
        delete t.data();
    return 0;
}
