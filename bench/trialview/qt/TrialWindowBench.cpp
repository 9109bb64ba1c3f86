// Painting a trial window with a six-step trial: the anterior-posterior graph
// computed without Qt, the graph painted, the whole Walking tab rendered
// offscreen at the design size with the average step included, and a six-step
// record file opened into a new window whose three tabs are each painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include "files/RecordFiles.h"
#include "graphs/cAPGraph.h"
#include "graphs/qt/TrialGraphPictures.h"
#include "shell/qt/TabPanel.h"
#include "support/RecordFixture.h"
#include "trialview/SyntheticTrial.h"
#include "trialview/TrialPanel.h"
#include "trialview/qt/cWin.h"

namespace {

// A six-step walk with steps 2 to 5 and the average included.
struct SixSteps {
    SixSteps()
    {
        fillSyntheticWalk(rec, 6);
        rec.includestep[0] = true;
    }
    RecordFixture f;
    cData& rec = f.record();
};

void BM_SagittalGraphDrawList(benchmark::State& state)
{
    SixSteps t;
    cAPGraph g;
    for (auto _ : state) {
        Drawing::DrawList list;
        g.stanceMe(list, 619, 234, t.rec, Graphs::GraphSettings{});
        benchmark::DoNotOptimize(list.ops().data());
    }
}
BENCHMARK(BM_SagittalGraphDrawList);

void BM_SagittalGraphPaint(benchmark::State& state)
{
    SixSteps t;
    const Drawing::PictureLookup pictures = Pictures::lookup();
    QImage image(619, 234, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        Drawing::paint(p, Graphs::offScreenDrawing(t.rec, {Graphs::TrialGraph::anteriorPosterior}, {}, image.size(), pictures),
                       pictures);
    }
}
BENCHMARK(BM_SagittalGraphPaint)->Unit(benchmark::kMicrosecond);

void BM_TrialWindowWalkingTab(benchmark::State& state)
{
    RecordFixture f;
    auto* win = new cWin(f.context());
    fillSyntheticWalk(win->trialData, 6);
    win->trialData.includestep[0] = true;
    win->present(TrialOpening::Opener::processed, QStringLiteral("Unsaved 1234-7"));
    win->resize(cWin::kContentWidth, cWin::kContentHeight);
    QApplication::processEvents();
    QImage image(win->content()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        win->updateGraphs();
        win->content()->render(&image);
    }
    win->close();
    QApplication::processEvents();
}
BENCHMARK(BM_TrialWindowWalkingTab)->Unit(benchmark::kMicrosecond);

// Reads the six-step binary record into a new window at its created size,
// presents it and paints the Setup, Standing and Walking tabs; the window is
// closed outside the timing. Warm: one window is opened and painted first, so
// the pictures and fonts are loaded before the clock runs.
cWin* openAndPaint(RecordFixture& f, QImage& image, bool& read)
{
    auto* win = new cWin(f.context());
    read = readBinary(win->trialData, KAVREN_FIXTURES "/records/binary_v5_six_steps.KVB");
    if (!read)
        return win;
    win->present(TrialOpening::Opener::openBinary, QStringLiteral("binary_v5_six_steps.KVB"));
    win->resize(cWin::kContentWidth, cWin::kContentHeight);
    for (int tab : {0, 1, 2}) {
        win->modePanel->setValue(tab);
        win->content()->render(&image);
    }
    return win;
}

void BM_OpenSixStepRecordAndPaintThreeTabs(benchmark::State& state)
{
    RecordFixture f;
    QImage image(cWin::kContentWidth, cWin::kContentHeight, QImage::Format_ARGB32_Premultiplied);
    bool read = false;
    openAndPaint(f, image, read)->close();
    QApplication::processEvents();
    if (!read)
        state.SkipWithError("the six-step record could not be read");
    for (auto _ : state) {
        cWin* win = openAndPaint(f, image, read);
        state.PauseTiming();
        win->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSixStepRecordAndPaintThreeTabs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

} // namespace
