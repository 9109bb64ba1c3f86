// The trial report of the six-step record printed to a PDF file on US
// Letter less 36-point margins, as File > Print does once the print dialog
// has closed: the page laid out, the three graphs drawn for the page, the
// file written under a temporary name and renamed into place. The logo, the
// graphs' pictures and the fonts are loaded before the clock runs. And the
// notes set in the lines the report shows of them, short and long.
//
//   bench_report --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include "drawing/qt/Painter.h"
#include "files/RecordFiles.h"
#include "graphs/qt/PrintDialogs.h"
#include "graphs/PrintedReport.h"
#include "graphs/qt/PrintModule.h"
#include "shell/Host.h"
#include "support/RecordFixture.h"

namespace {

// Letter less 36-point margins, printed to `pdf` without a window.
class ToPdf final : public PrintDialogs {
public:
    explicit ToPdf(QString pdf) : pdf_(std::move(pdf)) {}
    bool pageSetup(QPrinter& printer) override
    {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(36, 36, 36, 36), QPageLayout::Point));
        return true;
    }
    bool print(QPrinter& printer, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_);
        return true;
    }

private:
    QString pdf_;
};

void BM_PrintReportToPdf(benchmark::State& state)
{
    RecordFixture f;
    cData& rec = f.record();
    rec.MAXLRmax = 4;
    rec.MAXAPmax = 10;
    rec.MAXAXmax = 10;
    if (!readBinary(rec, KAVREN_FIXTURES "/records/binary_v5_six_steps.KVB"))
        state.SkipWithError("the six-step record could not be read");
    rec.notes = "Heel wedge tried; review in six weeks.";
    Graphs::GraphSettings settings;
    settings.units = Globals::myunits::metric;
    const Graphs::TrialReport report{&rec, settings, "Mar 5, 2024", "2:30 PM"};

    QTemporaryDir dir;
    ToPdf dialogs(dir.filePath("report.pdf"));
    SilentHost host;
    PrintModule printing(host);
    printing.setDialogs(&dialogs);
    const PrintModule::ReportSource source = [&] { return std::optional<Graphs::TrialReport>(report); };
    if (printing.Print(nullptr, source) != PrintModule::Outcome::printed) // warm: pictures and glyphs
        state.SkipWithError("the report could not be printed");
    for (auto _ : state)
        benchmark::DoNotOptimize(printing.Print(nullptr, source));
}
BENCHMARK(BM_PrintReportToPdf)->Unit(benchmark::kMillisecond);

// The notes set in the lines their box shows, measured by the painter's
// fonts: the length of notes a clinician types, and far longer notes of
// sentences, or of one word, of which the box shows the same few lines.
void BM_ReportNotes(benchmark::State& state)
{
    const Graphs::ReportLayout layout = Graphs::reportLayout(540, 720, 300, 105);
    const std::string sentence = "Toe load late on the left; heel wedge tried. ";
    std::string notes;
    if (state.range(1) != 0)
        notes.assign(static_cast<std::size_t>(state.range(0)), 'x');
    while (notes.size() < static_cast<std::size_t>(state.range(0)))
        notes += sentence;
    const Drawing::TextMeasure& measure = Drawing::textMeasure();
    (void)Graphs::reportNotes(layout, notes, measure); // warm: the font
    for (auto _ : state)
        benchmark::DoNotOptimize(Graphs::reportNotes(layout, notes, measure));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReportNotes)->Args({200, 0})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMicrosecond);

} // namespace
