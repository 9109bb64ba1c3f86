#include "graphs/qt/PrintModule.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QPrinter>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include "graphs/qt/PrintDialogs.h"
#include "shell/AtomicFile.h"
#include "shell/Host.h"
#include "shell/qt/Paths.h"
#include "shell/qt/Pictures.h"
#include "texts/LocalizationStrings.h"

namespace Graphs {

namespace {

// The size of a named picture; empty while it cannot be had.
QSize pictureSize(const Drawing::PictureLookup& pictures, const char* name)
{
    if (!pictures)
        return {};
    const QPixmap* picture = pictures(name);
    return picture && !picture->isNull() ? picture->size() : QSize();
}

// The layout of a printable area of `page` points; nothing when the report
// has no room on it.
std::optional<ReportLayout> layoutFor(QSize page, const Drawing::PictureLookup& pictures)
{
    const QSize logo = pictureSize(pictures, kReportLogo);
    const ReportLayout l = reportLayout(page.width(), page.height(), logo.width(), logo.height());
    if (!l.fits)
        return std::nullopt;
    return l;
}

void paintReport(QPainter& g, const ReportLayout& l, const TrialReport& report, const Drawing::PictureLookup& pictures)
{
    const ReportDrawing d =
        reportDrawing(l, *report.record, report.settings, report.date, report.time, Drawing::textMeasure());
    // Each graph drawn for its own surface, scaled into its place and kept to it.
    for (const PlacedGraph& graph : d.graphs) {
        if (graph.width <= 0 || graph.height <= 0)
            continue;
        g.save();
        g.translate(graph.into.x, graph.into.y);
        g.scale(static_cast<double>(graph.into.w) / graph.width, static_cast<double>(graph.into.h) / graph.height);
        g.setClipRect(QRect(0, 0, graph.width, graph.height), Qt::IntersectClip);
        Drawing::paint(g, graph.drawing, pictures);
        g.restore();
    }
    Drawing::paint(g, d.page, pictures);
}

// The printable area in whole points.
QSize printableArea(const QPrinter& printer)
{
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    return QSize(Drawing::pixel(area.width()), Drawing::pixel(area.height()));
}

constexpr const char* kSetupMark = "kavrenPageSetup";

} // namespace

bool imageKavrenReport(QPainter& g, QSize page, const TrialReport& report, const Drawing::PictureLookup& pictures)
{
    if (!report.record)
        return false;
    const std::optional<ReportLayout> l = layoutFor(page, pictures);
    if (!l)
        return false;
    paintReport(g, *l, report, pictures);
    return true;
}

QString pageSetupString(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QPageSize size = layout.pageSize();
    // A paper in the units it was given in, so a paper of 150 x 200 mm comes
    // back as that, not as the whole points nearest to it.
    const QSizeF defined = size.definitionSize();
    const QMarginsF margins = layout.margins(); // in the layout's own units, as the dialog showed them
    QJsonObject o;
    o[kSetupMark] = 1;
    o["printer"] = printer.printerName();
    o["output"] = printer.outputFormat() == QPrinter::PdfFormat ? "pdf" : "printer";
    o["file"] = printer.outputFileName();
    o["paper"] = static_cast<int>(size.id());
    o["width"] = defined.width();
    o["height"] = defined.height();
    o["unit"] = static_cast<int>(size.definitionUnits());
    o["orientation"] = layout.orientation() == QPageLayout::Landscape ? "landscape" : "portrait";
    o["margins"] = QJsonArray{margins.left(), margins.top(), margins.right(), margins.bottom()};
    o["marginUnit"] = static_cast<int>(layout.units());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void setPageSetupString(QPrinter& printer, const QString& setup)
{
    const QJsonObject o = QJsonDocument::fromJson(setup.toUtf8()).object();
    if (o.value(kSetupMark).toInt() != 1)
        return;
    if (o.value("output").toString() == "pdf") {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(o.value("file").toString());
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(o.value("printer").toString());
    }
    const int paper = o.value("paper").toInt(-1);
    const double width = o.value("width").toDouble(), height = o.value("height").toDouble();
    QPageSize size;
    const bool named = paper >= 0 && paper <= static_cast<int>(QPageSize::LastPageSize) &&
                       paper != static_cast<int>(QPageSize::Custom);
    if (named)
        size = QPageSize(static_cast<QPageSize::PageSizeId>(paper));
    else if (width > 0 && height > 0) {
        const int unit = o.value("unit").toInt(static_cast<int>(QPageSize::Point));
        const bool known = unit >= static_cast<int>(QPageSize::Millimeter) && unit <= static_cast<int>(QPageSize::Cicero);
        size = QPageSize(QSizeF(width, height), known ? static_cast<QPageSize::Unit>(unit) : QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    }
    const QJsonArray m = o.value("margins").toArray();
    const int marginUnit = o.value("marginUnit").toInt(static_cast<int>(QPageLayout::Point));
    const QPageLayout::Unit units =
        marginUnit >= static_cast<int>(QPageLayout::Millimeter) && marginUnit <= static_cast<int>(QPageLayout::Cicero)
            ? static_cast<QPageLayout::Unit>(marginUnit)
            : QPageLayout::Point;
    const QMarginsF margins = m.size() == 4
                                  ? QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble())
                                  : printer.pageLayout().margins(units);
    const QPageLayout::Orientation orientation =
        o.value("orientation").toString() == "landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!size.isValid())
        size = printer.pageLayout().pageSize();
    printer.setPageLayout(QPageLayout(size, orientation, margins, units));
}

} // namespace Graphs

PrintModule::PrintModule(Host& host)
    : host_(host), platform_(std::make_unique<PlatformPrintDialogs>()), dialogs_(platform_.get()),
      pictures_(Pictures::lookup())
{
}

PrintModule::~PrintModule() = default;

void PrintModule::setDialogs(PrintDialogs* dialogs) { dialogs_ = dialogs ? dialogs : platform_.get(); }

void PrintModule::setPictures(Drawing::PictureLookup pictures) { pictures_ = std::move(pictures); }

PrintDialogs& PrintModule::dialogs() const { return *dialogs_; }

void PrintModule::PageSetup()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    else if (!printSettings_.isEmpty())
        Graphs::setPageSetupString(*printer_, printSettings_);
    if (dialogs().pageSetup(*printer_))
        printSettings_ = Graphs::pageSetupString(*printer_);
}

PrintModule::Outcome PrintModule::Print(QWidget* parent, const ReportSource& report)
{
    // Without a trial to print nothing is asked.
    if (!report || !report())
        return Outcome::noTrial;
    if (!printer_) {
        // The page set-up is a dialog of the window printed from, and ends
        // with it: the window and its trial are asked for again after it,
        // and nothing more is shown or printed for a window that went.
        const QPointer<QWidget> window(parent);
        PageSetup();
        if ((parent && !window) || !report())
            return Outcome::noTrial;
    }
    if (!dialogs().print(*printer_, parent))
        return Outcome::cancelled;
    const std::optional<Graphs::TrialReport> trial = report();
    if (!trial || !trial->record)
        return Outcome::noTrial;
    return printReport(*trial);
}

PrintModule::Outcome PrintModule::printReport(const Graphs::TrialReport& report)
{
    QPrinter& printer = *printer_;
    const std::optional<Graphs::ReportLayout> layout = Graphs::layoutFor(Graphs::printableArea(printer), pictures_);
    if (!layout) {
        host_.messageBox(LocalizationStrings::ReportPageTooSmallStr());
        return Outcome::pageTooSmall;
    }

    // A PDF file is written under a temporary name beside it and renamed into
    // place once whole: a failed print leaves an earlier file as it was.
    const QString target = printer.outputFileName();
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !target.isEmpty();
    std::unique_ptr<QTemporaryFile> partial;
    if (toFile) {
        const QFileInfo info(target);
        partial = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath("." + info.fileName() + ".XXXXXX"));
        if (!partial->open()) {
            host_.messageBox(LocalizationStrings::ReportNotPrintedStr());
            return Outcome::failed;
        }
        partial->close();
        printer.setOutputFileName(partial->fileName());
    }

    QPainter g;
    bool ok = g.begin(&printer);
    if (ok) {
        // One unit a point.
        const double dots = printer.resolution() / 72.0;
        g.scale(dots, dots);
        Graphs::paintReport(g, *layout, report, pictures_);
        ok = g.end();
    }
    if (toFile) {
        printer.setOutputFileName(target);
        if (ok) {
            // The permissions every file written gets: a replaced report keeps
            // its own, a new one what the umask allows.
            const std::filesystem::path written = Paths::toPath(partial->fileName());
            std::error_code error;
            std::filesystem::permissions(written, permissionsForWriting(Paths::toPath(target)), error);
            if (!error)
                std::filesystem::rename(written, Paths::toPath(target), error);
            ok = !error;
            if (ok)
                partial->setAutoRemove(false);
        }
    }
    if (!ok) {
        host_.messageBox(LocalizationStrings::ReportNotPrintedStr());
        return Outcome::failed;
    }
    return Outcome::printed;
}
