#pragma once
// Printing the one-page trial report (graphs/PrintedReport.h), and the
// printer set-up kept between prints for as long as the application runs.
//
//   PrintModule printing(host);
//   printing.PageSetup();                                    // File > Page Setup...
//   printing.Print(window, [&]() -> std::optional<TrialReport> { ... });   // File > Print..., the panel's Print
//
// The printer set-up is made by the first page set-up or print and then kept.
// The set-up the user last confirmed in the page set-up dialog is kept as a
// text (PrintSettings) and loaded again at the next page set-up, so a change
// made only in a print dialog holds for the prints after it until then. A
// print never loads it: its dialog starts from where the last dialog of
// either kind left the printer.
//
// The page is drawn in points from the top-left of the printable area: the
// painter is scaled from the printer's dots to points, so every pen, text and
// picture of the report scales with it and pictures are drawn at the
// printer's resolution.

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "drawing/qt/Painter.h"
#include "graphs/GraphSettings.h"
#include "graphs/PrintedReport.h"

class Host;
class PrintDialogs;
class QPainter;
class QPrinter;
class QWidget;
class cData;

namespace Graphs {

// What the report shows of one trial: its record (which lives at least as
// long as the printing), the settings its graphs are drawn with, and when it
// was recorded as the desktop writes a date and a time.
struct TrialReport {
    const cData* record = nullptr;
    GraphSettings settings;
    std::string date;
    std::string time;
};

// Draws the report of `report` onto a painter whose units are points, for a
// printable area of `page` points, with the logo and the graphs' pictures
// from `pictures`. Draws nothing and answers false when the page is too small
// for the report (or there is no record).
bool imageKavrenReport(QPainter& g, QSize page, const TrialReport& report, const Drawing::PictureLookup& pictures);

// The whole page set-up of a printer as one text (printer, output, paper,
// orientation, margins), and the printer set from such a text. A text that
// is not one of ours changes nothing.
QString pageSetupString(const QPrinter& printer);
void setPageSetupString(QPrinter& printer, const QString& setup);

} // namespace Graphs

class PrintModule {
public:
    // How a print ended: a page went to the printer; no trial to print (nothing
    // was asked); the user cancelled; the page is too small for the report, or
    // the printer or file could not take it (both said to the user).
    enum class Outcome { printed, noTrial, cancelled, pageTooSmall, failed };

    // Where the trial comes from: asked before any dialog shows, and again
    // once the print dialog has closed (a window may have gone meanwhile).
    using ReportSource = std::function<std::optional<Graphs::TrialReport>()>;

    explicit PrintModule(Host& host);
    ~PrintModule();

    // The dialogs (the platform's unless a test gives its own; null: the platform's).
    void setDialogs(PrintDialogs* dialogs);
    // The pictures of the page (the application's by default).
    void setPictures(Drawing::PictureLookup pictures);

    // File > Page Setup...: the page set-up dialog; what the user confirms is kept.
    void PageSetup();
    // The print dialog over `parent` (none: on its own), then the report of
    // the trial `report` gives, on one page. The first print of a run shows the
    // page set-up first, and goes on to print whatever the user chose there;
    // should `parent` or the trial go while the page set-up is up (it ends
    // then), nothing more is shown and nothing is printed (noTrial).
    Outcome Print(QWidget* parent, const ReportSource& report);

    // The set-up last confirmed in the page set-up dialog; empty until then.
    const QString& PrintSettings() const { return printSettings_; }
    // The printer set-up both dialogs use; null until the first page set-up or print.
    QPrinter* thePrinter() const { return printer_.get(); }

private:
    PrintDialogs& dialogs() const;
    Outcome printReport(const Graphs::TrialReport& report);

    Host& host_;
    std::unique_ptr<PrintDialogs> platform_;
    PrintDialogs* dialogs_ = nullptr;
    Drawing::PictureLookup pictures_;
    std::unique_ptr<QPrinter> printer_;
    QString printSettings_;
};
