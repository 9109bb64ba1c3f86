// The axial, symmetry, balance and angle graphs of the six-step record: each
// canvas painted at its size on the trial window (the Standing tab's graphs at
// the design size), and the records export's weight and balance pictures
// rendered at their fixed sizes. Pictures and fonts are loaded before the
// clock runs.
//
//   bench_trial_graphs --benchmark_repetitions=20 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <memory>

#include "files/RecordFiles.h"
#include "graphs/qt/TrialGraphPictures.h"
#include "graphs/qt/cAXGraph.h"
#include "graphs/qt/cAngleGraph.h"
#include "graphs/qt/cCOPGraph.h"
#include "graphs/qt/cStanceGraph.h"
#include "support/RecordFixture.h"

namespace {

// The six-step record as a trial window reads it, in metric units.
struct SixSteps {
    SixSteps()
    {
        rec.MAXLRmax = 4;
        rec.MAXAPmax = 10;
        rec.MAXAXmax = 10;
        read = readBinary(rec, KAVREN_FIXTURES "/records/binary_v5_six_steps.KVB");
        settings.units = Globals::myunits::metric;
    }
    RecordFixture f;
    cData& rec = f.record();
    Graphs::GraphSettings settings;
    bool read = false;
};

template <typename Canvas>
void paintCanvas(benchmark::State& state, QSize size)
{
    SixSteps t;
    if (!t.read)
        state.SkipWithError("the six-step record could not be read");
    Canvas canvas;
    canvas.setRecord(&t.rec);
    canvas.setSettingsSource([&] { return t.settings; });
    canvas.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    canvas.render(&image); // warm: pictures and glyphs
    for (auto _ : state) {
        canvas.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_AxialGraphPaint(benchmark::State& state) { paintCanvas<cAXGraph>(state, QSize(143, 333)); }
void BM_SymmetryGraphPaint(benchmark::State& state) { paintCanvas<cStanceGraph>(state, QSize(131, 168)); }
void BM_BalanceGraphPaint(benchmark::State& state) { paintCanvas<cCOPGraph>(state, QSize(429, 333)); }
void BM_AngleGraphPaint(benchmark::State& state) { paintCanvas<cAngleGraph>(state, QSize(82, 82)); }
BENCHMARK(BM_AxialGraphPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SymmetryGraphPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BalanceGraphPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AngleGraphPaint)->Unit(benchmark::kMicrosecond);

void BM_AxialExportPicture(benchmark::State& state)
{
    SixSteps t;
    const Graphs::GraphView view{Graphs::TrialGraph::axialForce};
    const QSize size(Graphs::kAxialExportWidth, Graphs::kAxialExportHeight);
    (void)Graphs::graphPicture(t.rec, view, t.settings, size);
    for (auto _ : state) {
        QImage image = Graphs::graphPicture(t.rec, view, t.settings, size);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_AxialExportPicture)->Unit(benchmark::kMillisecond);

void BM_BalanceExportPicture(benchmark::State& state)
{
    SixSteps t;
    const Graphs::GraphView view{Graphs::TrialGraph::balance};
    const QSize size(Graphs::kBalanceExportSize, Graphs::kBalanceExportSize);
    (void)Graphs::graphPicture(t.rec, view, t.settings, size);
    for (auto _ : state) {
        QImage image = Graphs::graphPicture(t.rec, view, t.settings, size);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BalanceExportPicture)->Unit(benchmark::kMillisecond);

} // namespace
