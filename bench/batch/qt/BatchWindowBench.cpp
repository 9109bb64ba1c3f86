// The batch table of the folder of 10,000 synthetic trials (TrialFolder.h)
// through the batch window, offscreen: the window opened over the folder as
// File > Batch Analysis... opens it, Export Analysis pressed, and the run
// driven by the window's own timer with its progress bar and status line
// shown, until the table is in place and the window closes. Set beside
// bench_batch's figure of the core alone, it tells what the window adds.
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>

#include "../TrialFolder.h"
#include "batch/qt/BatchWin.h"
#include "support/RecordFixture.h"
#include "trialview/FileChooser.h"

namespace fs = std::filesystem;

namespace {

// The folder dialog answers the folder, the save dialog the table.
class Answers final : public FileChooser {
public:
    Answers(fs::path folder, fs::path table) : folder_(std::move(folder)), table_(std::move(table)) {}
    fs::path chooseSaveFile(const FileDialogRequest&) override { return table_; }
    fs::path chooseOpenFile(const FileDialogRequest&) override { return {}; }
    fs::path chooseFolder(const FileDialogRequest&) override { return folder_; }

private:
    fs::path folder_, table_;
};

void BM_BatchWindow(benchmark::State& state)
{
    static BatchBench::TrialFolder folder;
    RecordFixture shared; // the application's shared objects, as fakes
    SilentHost host;
    Answers answers(folder.path(), folder.path() / "Kavren Gait Analysis.XLS");
    int64_t trialID = 0;
    fs::path lastDir;
    std::size_t records = 0;
    for (auto _ : state) {
        BatchWin::Parts parts{host,
                              answers,
                              shared.context(host),
                              FileShared{trialID, lastDir},
                              {},
                              {},
                              [] { return Globals::DateTime{2024, 1, 1, 0, 0, 0}; }};
        QPointer<BatchWin> w = openBatchFolder(std::move(parts), 211);
        if (!w || w->fileCount() != static_cast<std::size_t>(BatchBench::kRecords)) {
            state.SkipWithError("the batch window did not list every record");
            break;
        }
        QEventLoop loop;
        QObject::connect(w.data(), &BatchWin::runEnded, &loop, &QEventLoop::quit);
        w->runbtn->click();
        if (w && w->running())
            loop.exec();
        const bool finished = w && w->run() && w->run()->state() == Batch::Run::State::finished &&
                              w->run()->recordsRead() == static_cast<std::size_t>(BatchBench::kRecords);
        if (w && w->run())
            records += w->run()->recordsRead();
        // The window closes itself once the table is in place.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        if (!finished) {
            state.SkipWithError("the batch window did not read every record");
            delete w.data();
            break;
        }
        delete w.data();
    }
    state.counters["records_per_second"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
