// The medial-lateral moment graph of the six-step record: its drawing list
// computed without Qt, the canvas painted at its size in the trial window
// (476 x 202), and the records export's stance and swing pictures
// (1000 x 400). Run the release build with --benchmark_repetitions=20 and
// read the medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "files/RecordFiles.h"
#include "graphs/cLRGraph.h"
#include "graphs/qt/TrialGraphPictures.h"
#include "graphs/qt/cLRGraphCanvas.h"
#include "support/RecordFixture.h"
#include "trialview/AverageStep.h"
#include "trialview/TrialOpening.h"

namespace {

// The six-step record as a trial window holds it, the average included.
struct SixSteps {
    SixSteps()
    {
        rec.MAXLRmax = 4;
        rec.MAXAPmax = 10;
        read = readBinary(rec, KAVREN_FIXTURES "/records/binary_v5_six_steps.KVB");
        TrialOpening::takeStepCounts(rec);
        rec.includestep[0] = true;
        calcAvgStep(rec);
    }
    RecordFixture f;
    cData& rec = f.record();
    bool read = false;
};

Graphs::GraphSettings windowSettings()
{
    Graphs::GraphSettings s; // as the control panel starts: magnified, band and offsets on
    s.units = Globals::myunits::metric;
    return s;
}

void BM_MLGraphDrawList(benchmark::State& state)
{
    SixSteps t;
    if (!t.read)
        state.SkipWithError("the six-step record could not be read");
    cLRGraph g;
    const bool swing = state.range(0) != 0;
    for (auto _ : state) {
        Drawing::DrawList list;
        if (swing)
            g.swingMe(list, 476, 202, t.rec, windowSettings());
        else
            g.stanceMe(list, 476, 202, t.rec, windowSettings());
        benchmark::DoNotOptimize(list.ops().data());
    }
}
BENCHMARK(BM_MLGraphDrawList)->ArgName("swing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The canvas's own paint, as the trial window shows it.
void BM_MLGraphPaintAtWindowSize(benchmark::State& state)
{
    SixSteps t;
    if (!t.read)
        state.SkipWithError("the six-step record could not be read");
    cLRGraphCanvas canvas;
    canvas.setRecord(&t.rec);
    canvas.setSettingsSource(windowSettings);
    canvas.setDisplayphase(static_cast<int>(state.range(0)));
    canvas.resize(476, 202);
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&image); // the foot picture and the fonts loaded before the clock runs
    for (auto _ : state)
        canvas.render(&image);
}
BENCHMARK(BM_MLGraphPaintAtWindowSize)->ArgName("swing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The records export's pictures, each a new image of its fixed size.
void BM_MLExportPicture(benchmark::State& state)
{
    SixSteps t;
    if (!t.read)
        state.SkipWithError("the six-step record could not be read");
    const bool swing = state.range(0) != 0;
    const Drawing::PictureLookup pictures = Pictures::lookup();
    if (!pictures(cLRGraph::kLeftFoot))
        state.SkipWithError("the foot pictures could not be read");
    const Graphs::GraphView view{Graphs::TrialGraph::medialLateral, swing};
    benchmark::DoNotOptimize(Graphs::graphPicture(t.rec, view, windowSettings(), QSize(1000, 400), pictures).bits());
    for (auto _ : state) {
        const QImage image = Graphs::graphPicture(t.rec, view, windowSettings(), QSize(1000, 400), pictures);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MLExportPicture)->ArgName("swing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
