// The trial report of the six-step record printed to a PDF file on US
// Letter less 36-point margins, as File > Print does once the print dialog
// has closed: the page laid out, the three graphs drawn for the page, the
// file written under a temporary name and renamed into place. The logo, the
// graphs' pictures and the fonts are loaded before the clock runs.
//
//   bench_report --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include "files/RecordFiles.h"
#include "graphs/qt/PrintDialogs.h"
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

} // namespace
