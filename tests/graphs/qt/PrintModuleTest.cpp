// Printing the trial report to a PDF file through dialogs that answer as a
// user would, read back with poppler's tools: one page on US Letter and on
// A4 less 36-point margins, its five frames where the layout puts them, the
// header lines, the titles and the notes; a missing logo losing only the
// logo; the order and memory of the page set-up and print dialogs; nothing
// asked without a trial; a page too small or a file that cannot be written
// said plainly; and the page set-up kept as a text and read back.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "files/RecordFiles.h"
#include "graphs/PrintedReport.h"
#include "graphs/qt/PrintDialogs.h"
#include "graphs/qt/PrintModule.h"
#include "shell/qt/Pictures.h"
#include "support/FakeHost.h"
#include "support/RecordFixture.h"
#include "support/qt/ModalScript.h"
#include "support/qt/PdfPages.h"

namespace {

QPageLayout pageOf(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation = QPageLayout::Portrait,
                   double margin = 36)
{
    return QPageLayout(QPageSize(paper), orientation, QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
}

// The dialogs as a user answers them: each call is noted with the paper
// orientation the dialog opened on; a confirmed dialog makes its change to
// the printer (the print dialog also chooses the PDF file).
class AnsweringDialogs final : public PrintDialogs {
public:
    struct Call {
        QString dialog;
        QPageLayout::Orientation openedOn;
        QWidget* parent = nullptr;
    };
    bool pageSetup(QPrinter& printer) override
    {
        calls.push_back({"setup", printer.pageLayout().orientation(), nullptr});
        if (confirmSetup && setupChange)
            setupChange(printer);
        return confirmSetup;
    }
    bool print(QPrinter& printer, QWidget* parent) override
    {
        calls.push_back({"print", printer.pageLayout().orientation(), parent});
        if (!confirmPrint)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        if (printChange)
            printChange(printer);
        return true;
    }
    QStringList dialogs() const
    {
        QStringList out;
        for (const Call& c : calls)
            out << c.dialog;
        return out;
    }

    std::vector<Call> calls;
    bool confirmSetup = true, confirmPrint = true;
    std::function<void(QPrinter&)> setupChange, printChange;
    QString pdf;
};

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Whether a frame line crosses the pixel at (x, y) or a neighbour.
bool frameAt(const QImage& page, int x, int y)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (page.rect().contains(x + dx, y + dy) && qGray(page.pixel(x + dx, y + dy)) <= 0xB0)
                return true;
    return false;
}

void shot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("KAVREN_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The desktop's own dialogs, answered as a person would: keys typed into
// their controls, then their OK or Print button pressed.

// What a page set-up page shows of the paper: the size in its list, and
// the width and height as written.
QString paperShown(const QWidget* page)
{
    const auto* sizes = page->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    const auto* width = page->findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"));
    const auto* height = page->findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"));
    if (!sizes || !width || !height)
        return {};
    return sizes->currentText() + QStringLiteral(" ") + width->text() + QStringLiteral(" x ") + height->text();
}

// In the page set-up dialog, picks the paper size whose name starts with
// `size` by typing it into the list, then (for "Custom") types its width and
// height in the dialog's units, and presses OK. Nothing typed: the dialog is
// confirmed as it opened. What the dialog showed when it opened goes to `shown`.
ModalScript::Step pageSetUp(const QString& size = {}, const QString& width = {}, const QString& height = {},
                            QString* shown = nullptr)
{
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QPageSetupDialog*>(modal);
        if (!dialog || !dialog->isVisible())
            return false;
        if (shown)
            *shown = paperShown(dialog);
        if (!size.isEmpty()) {
            auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            if (!sizes)
                return false;
            QTest::keyClick(sizes, Qt::Key_Home); // the search starts at the top of the list
            QTest::keyClicks(sizes, size);
            for (const auto& [name, value] : {std::pair{"pageWidth", width}, std::pair{"pageHeight", height}}) {
                auto* edit = dialog->findChild<QDoubleSpinBox*>(QLatin1String(name));
                if (value.isEmpty() || !edit)
                    continue;
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, value);
                QTest::keyClick(edit, Qt::Key_Tab);
            }
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!buttons || !buttons->button(QDialogButtonBox::Ok))
            return false;
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return true;
    };
}

// In the print dialog, chooses printing to the PDF file `pdf` and presses
// Print. With `properties`, first opens its Properties, notes there what its
// page set-up page shows of the paper, and confirms them with OK.
ModalScript::Step printTo(const QString& pdf, QString* properties = nullptr)
{
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog || !dialog->isVisible())
            return false;
        if (properties && properties->isEmpty()) {
            auto* button = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
            if (!button)
                return false;
            *properties = QStringLiteral("not shown");
            QTimer::singleShot(0, [properties] {
                QWidget* page = QApplication::activeModalWidget();
                *properties = page ? paperShown(page) : QStringLiteral("no window");
                if (auto* buttons = page ? page->findChild<QDialogButtonBox*>() : nullptr)
                    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            QTest::mouseClick(button, Qt::LeftButton);
        }
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!printers || !file || !buttons)
            return false;
        QTest::keyClick(printers, Qt::Key_End); // "Print to File (PDF)" ends the list
        file->selectAll();
        QTest::keyClicks(file, pdf);
        for (QAbstractButton* b : buttons->buttons())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    };
}

} // namespace

class PrintModuleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordFixture> fixture_;
    cData* rec_ = nullptr;
    std::unique_ptr<QTemporaryDir> dir_;
    FakeHost host_;
    AnsweringDialogs dialogs_;

    Globals::myunits units_ = Globals::myunits::metric;

    Graphs::TrialReport report() const
    {
        Graphs::GraphSettings settings;
        settings.units = units_;
        return Graphs::TrialReport{rec_, settings, "Mar 5, 2024", "2:30 PM"};
    }
    PrintModule::ReportSource source() const
    {
        return [this]() -> std::optional<Graphs::TrialReport> { return report(); };
    }

private slots:
    void init()
    {
        fixture_ = std::make_unique<RecordFixture>();
        rec_ = &fixture_->record();
        rec_->MAXLRmax = 4;
        rec_->MAXAPmax = 10;
        rec_->MAXAXmax = 10;
        QVERIFY(readBinary(*rec_, KAVREN_FIXTURES "/records/binary_v5_six_steps.KVB"));
        rec_->notes = "Toe load late on the left; heel wedge tried.\nReview in six weeks.";
        dir_ = std::make_unique<QTemporaryDir>();
        dialogs_ = AnsweringDialogs{};
        dialogs_.pdf = dir_->filePath("report.pdf");
        host_.messages.clear();
        units_ = Globals::myunits::metric;
    }
    void cleanup()
    {
        rec_ = nullptr;
        fixture_.reset();
        dir_.reset();
    }

    void printsTheTrialOnOnePageWithItsFramesHeaderTitlesAndNotes_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        QTest::addColumn<QSizeF>("points");
        QTest::newRow("Letter") << int(QPageSize::Letter) << 540 << 720 << QSizeF(612, 792);
        QTest::newRow("A4") << int(QPageSize::A4) << 523 << 769 << QSizeF(595.28, 841.89);
    }
    void printsTheTrialOnOnePageWithItsFramesHeaderTitlesAndNotes()
    {
        if (!PdfPages::available())
            QSKIP("poppler-utils is not installed");
        QFETCH(int, paper);
        QFETCH(int, W);
        QFETCH(int, H);
        QFETCH(QSizeF, points);
        dialogs_.setupChange = [&](QPrinter& p) { p.setPageLayout(pageOf(QPageSize::PageSizeId(paper))); };
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
        QVERIFY(host_.messages.empty());

        const QString pdf = dialogs_.pdf;
        QCOMPARE(PdfPages::pageCount(pdf), 1);
        const QSizeF size = PdfPages::pageSize(pdf);
        QVERIFY(std::abs(size.width() - points.width()) < 1 && std::abs(size.height() - points.height()) < 1);
        const QImage page = PdfPages::page(pdf, 72);
        QVERIFY(!page.isNull());
        shot(PdfPages::page(pdf, 150), QStringLiteral("report-%1").arg(QTest::currentDataTag()));
        if (!qEnvironmentVariableIsEmpty("KAVREN_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("KAVREN_SHOTS") + QStringLiteral("/report-%1.pdf").arg(QTest::currentDataTag()));

        // The five frames, 36 points in from the paper's edge.
        const Graphs::ReportLayout l = Graphs::reportLayout(W, H, 300, 105);
        for (const Drawing::Rect& f : l.frames) {
            const int x = 36 + f.x, y = 36 + f.y, r = x + f.w - 1, b = y + f.h - 1;
            for (const QPoint probe : {QPoint(x + f.w / 2, y), QPoint(x + f.w / 2, b), QPoint(x, y + f.h / 2),
                                       QPoint(r, y + f.h / 2)})
                QVERIFY2(frameAt(page, probe.x(), probe.y()),
                         qPrintable(QStringLiteral("frame (%1, %2, %3, %4) at %5, %6")
                                        .arg(f.x).arg(f.y).arg(f.w).arg(f.h).arg(probe.x()).arg(probe.y())));
        }
        // White just inside the header box's corner, under the logo's edge.
        QCOMPARE(rgb(page, 36 + 27, 36 + 27), 0xFFFFFFu);

        // The header: the text column after the logo (300 x 105 pixels: 200 points wide).
        const auto patient = PdfPages::wordsSaying(pdf, "Patient:");
        QCOMPARE(patient.size(), size_t(1));
        QVERIFY(std::abs(patient[0].box.left() - (36 + 250)) < 1.5);
        QVERIFY(patient[0].box.bottom() > 36 + 46 && patient[0].box.top() < 36 + 50);
        const QString text = PdfPages::text(pdf);
        QVERIFY2(QRegularExpression("Prosthetist Signature:").match(text).hasMatch(), qPrintable(text));
        QVERIFY2(QRegularExpression("Date:\\s+Mar 5, 2024\\s+2:30 PM").match(text).hasMatch(), qPrintable(text));
        for (const char* title : {"Coronal Moment (Nm)", "Time (%)", "Setup", "Notes"})
            QVERIFY2(text.contains(QLatin1String(title)), title);

        // The sagittal title reads upward beside its graph, centred on its point.
        const auto sagittal = PdfPages::wordsSaying(pdf, "Sagittal");
        QCOMPARE(sagittal.size(), size_t(1));
        QVERIFY(sagittal[0].box.height() > sagittal[0].box.width());
        QVERIFY(sagittal[0].box.right() < 36 + 42 && sagittal[0].box.left() > 36 + 25); // the g reaches past the baseline

        // The notes wrap inside the bottom box, right of its middle.
        const Drawing::Rect& bottom = l.frames[4];
        for (const char* word : {"load", "wedge", "Review", "weeks."}) {
            const auto found = PdfPages::wordsSaying(pdf, word);
            QVERIFY2(found.size() == 1, word);
            const QRectF box = found[0].box;
            QVERIFY2(box.left() >= 36 + W / 2 - 1 && box.right() <= 36 + bottom.x + bottom.w, word);
            QVERIFY2(box.top() >= 36 + bottom.y && box.bottom() <= 36 + bottom.y + bottom.h, word);
        }
        // The line typed in the notes starts a new line on the page.
        QVERIFY(PdfPages::wordsSaying(pdf, "Review")[0].box.top() >=
                PdfPages::wordsSaying(pdf, "load")[0].box.bottom());
        const auto toes = PdfPages::wordsSaying(pdf, "Toe"); // the notes' is the lowest on the page
        const auto notesStart = std::max_element(toes.begin(), toes.end(), [](const auto& a, const auto& b) {
            return a.box.top() < b.box.top();
        });
        QVERIFY(std::abs(PdfPages::wordsSaying(pdf, "Review")[0].box.left() - notesStart->box.left()) < 0.5);
        // No temporary file is left beside the PDF.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
    }

    // Paper narrower or shorter than the report was drawn for: every text of
    // the page itself stands on the paper, inside the printable area and in
    // its own box, the date line whole in the header and clear of the logo,
    // the axis titles inside their graphs' boxes, in either unit.
    void narrowPaperKeepsEveryTextOfTheReportInItsBox_data()
    {
        QTest::addColumn<QSizeF>("millimetres");
        QTest::addColumn<int>("units");
        QTest::newRow("120 x 250 mm") << QSizeF(120, 250) << int(Globals::myunits::us);
        QTest::newRow("150 x 200 mm") << QSizeF(150, 200) << int(Globals::myunits::us);
        QTest::newRow("150 x 200 mm, metric") << QSizeF(150, 200) << int(Globals::myunits::metric);
        QTest::newRow("A6") << QSizeF(105, 148) << int(Globals::myunits::us);
        // Next to the smallest paper the report prints on: 180 x 294 points inside the margins.
        QTest::newRow("the smallest") << QSizeF(252 / 72.0 * 25.4, 366 / 72.0 * 25.4) << int(Globals::myunits::us);
    }
    void narrowPaperKeepsEveryTextOfTheReportInItsBox()
    {
        if (!PdfPages::available())
            QSKIP("poppler-utils is not installed");
        QFETCH(QSizeF, millimetres);
        QFETCH(int, units);
        units_ = static_cast<Globals::myunits>(units);
        const QPageSize paper(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        dialogs_.setupChange = [&](QPrinter& p) {
            p.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point));
        };
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
        QVERIFY(host_.messages.empty());
        const QString pdf = dialogs_.pdf;
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        shot(PdfPages::page(pdf, 150), QStringLiteral("report-narrow-%1").arg(tag));
        if (!qEnvironmentVariableIsEmpty("KAVREN_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("KAVREN_SHOTS") + QStringLiteral("/report-narrow-%1.pdf").arg(tag));

        const QSizeF size = PdfPages::pageSize(pdf);
        const int W = Drawing::pixel(size.width() - 72), H = Drawing::pixel(size.height() - 72);
        const Graphs::ReportLayout l = Graphs::reportLayout(W, H, 300, 105);
        const auto on = [](const Drawing::Rect& r) { return QRectF(36 + r.x, 36 + r.y, r.w, r.h); };
        const QRectF printable(36, 36, W, H);
        // pdftotext's boxes run a little past the glyphs: half a point of slack.
        const auto within = [](const QRectF& inner, const QRectF& outer) {
            return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5 &&
                   inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5;
        };
        const auto say = [](const PdfPages::Word& w, const QRectF& box) {
            return QStringLiteral("\"%1\" at (%2, %3)-(%4, %5), not inside (%6, %7)-(%8, %9)")
                .arg(w.text)
                .arg(w.box.left()).arg(w.box.top()).arg(w.box.right()).arg(w.box.bottom())
                .arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom());
        };

        // Every word printed stands inside the printable area.
        const std::vector<PdfPages::Word> all = PdfPages::words(pdf);
        QVERIFY(!all.empty());
        for (const PdfPages::Word& w : all)
            QVERIFY2(within(w.box, printable), qPrintable(say(w, printable)));

        // The header's words, whole, inside the header box and right of the logo.
        const QRectF header = on(l.frames[0]);
        const QString unit = units_ == Globals::myunits::metric ? QStringLiteral("(Nm)") : QStringLiteral("(ft.lb.)");
        struct Own {
            QStringList words;
            QRectF box;
        };
        const Own own[] = {
            {{"Patient:", "Prosthetist", "Signature:", "Date:", "Mar", "5,", "2024", "2:30", "PM"}, header},
            {{"Sagittal"}, on(l.frames[1])},
            {{"Coronal", "Moment", unit}, on(l.frames[2])},
            {{"Time", "(%)"}, on(l.frames[3])},
            {{"Setup", "Notes"}, on(l.frames[4])},
        };
        for (const Own& o : own) {
            for (const QString& text : o.words) {
                const auto found = PdfPages::wordsSaying(pdf, text);
                QVERIFY2(!found.empty(), qPrintable(text + QStringLiteral(" is not printed")));
                // The one inside its box (the graphs print words of their own).
                const bool inBox = std::any_of(found.begin(), found.end(), [&](const auto& w) { return within(w.box, o.box); });
                QVERIFY2(inBox, qPrintable(say(found.front(), o.box)));
            }
        }
        // The date line on one line, level with "Date:", clear of the logo's column.
        const double dateBottom = PdfPages::wordsSaying(pdf, "Date:")[0].box.bottom();
        for (const char* word : {"Mar", "2024", "PM"}) {
            const auto w = PdfPages::wordsSaying(pdf, word);
            QVERIFY2(std::any_of(w.begin(), w.end(), [&](const auto& x) { return std::abs(x.box.bottom() - dateBottom) < 1; }), word);
        }
        QVERIFY(PdfPages::wordsSaying(pdf, "Patient:")[0].box.left() >= 36 + 50 - 1);
        // The sagittal title reads upward within its box, under the header.
        const auto sagittal = PdfPages::wordsSaying(pdf, "Sagittal");
        QCOMPARE(sagittal.size(), size_t(1));
        QVERIFY(sagittal[0].box.height() > sagittal[0].box.width());
    }

    // Narrow and wide paper, small margins: the moment graphs' phase names
    // print clear of their axis labels and of each other, as words a reader
    // (and pdftotext) finds whole. Rasterised to look at with KAVREN_SHOTS.
    void thePhaseNamesPrintClearOfTheAxisLabelsOnNarrowAndWidePaper_data()
    {
        QTest::addColumn<QSizeF>("millimetres");
        QTest::addColumn<int>("units");
        QTest::addColumn<bool>("transfemoral");
        QTest::newRow("90 x 250 mm") << QSizeF(90, 250) << int(Globals::myunits::us) << true;
        QTest::newRow("90 x 250 mm, metric") << QSizeF(90, 250) << int(Globals::myunits::metric) << false;
        QTest::newRow("100 x 250 mm") << QSizeF(100, 250) << int(Globals::myunits::us) << false;
        QTest::newRow("500 x 160 mm") << QSizeF(500, 160) << int(Globals::myunits::us) << true;
        QTest::newRow("500 x 300 mm, metric") << QSizeF(500, 300) << int(Globals::myunits::metric) << false;
    }
    void thePhaseNamesPrintClearOfTheAxisLabelsOnNarrowAndWidePaper()
    {
        if (!PdfPages::available())
            QSKIP("poppler-utils is not installed");
        QFETCH(QSizeF, millimetres);
        QFETCH(int, units);
        QFETCH(bool, transfemoral);
        units_ = static_cast<Globals::myunits>(units);
        // A transfemoral trial's coronal scale reads +18 and -18 in ft-lb.
        if (transfemoral)
            rec_->amplevel = Globals::amputationlevel::transfemoral;
        const QPageSize paper(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        dialogs_.setupChange = [&](QPrinter& p) {
            p.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(14, 14, 14, 14), QPageLayout::Point));
        };
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
        const QString pdf = dialogs_.pdf;
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        shot(PdfPages::page(pdf, 300), QStringLiteral("report-phase-names-%1").arg(tag));

        const QStringList nameWords{"Initial", "Contact", "Midstance", "Toe", "Off"};
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
        std::vector<PdfPages::Word> names, labels;
        for (const PdfPages::Word& w : PdfPages::words(pdf)) {
            const bool name =
                std::any_of(nameWords.begin(), nameWords.end(), [&](const QString& n) { return w.text.contains(n); });
            // A name written over a label runs into one word with it.
            QVERIFY2(!(name && w.text.contains(QRegularExpression(QStringLiteral("[0-9]")))), qPrintable(w.text));
            if (name)
                names.push_back(w);
            else if (number.match(w.text).hasMatch())
                labels.push_back(w);
        }
        // Both graphs name their three phases, and label their scales.
        for (const QString& n : nameWords) {
            const auto count = std::count_if(names.begin(), names.end(), [&](const auto& w) { return w.text == n; });
            QVERIFY2(count >= 2, qPrintable(n));
        }
        QVERIFY(labels.size() >= 6);
        // pdftotext's boxes run a little past the glyphs: half a point of slack.
        const auto apart = [](const QRectF& a, const QRectF& b) {
            return !a.adjusted(0.5, 0.5, -0.5, -0.5).intersects(b.adjusted(0.5, 0.5, -0.5, -0.5));
        };
        const auto say = [](const PdfPages::Word& a, const PdfPages::Word& b) {
            return QStringLiteral("\"%1\" (%2, %3, %4 x %5) over \"%6\" (%7, %8, %9 x %10)")
                .arg(a.text).arg(a.box.x()).arg(a.box.y()).arg(a.box.width()).arg(a.box.height())
                .arg(b.text).arg(b.box.x()).arg(b.box.y()).arg(b.box.width()).arg(b.box.height());
        };
        for (std::size_t i = 0; i < names.size(); ++i) {
            for (const PdfPages::Word& label : labels)
                QVERIFY2(apart(names[i].box, label.box), qPrintable(say(names[i], label)));
            for (std::size_t j = i + 1; j < names.size(); ++j)
                QVERIFY2(apart(names[i].box, names[j].box), qPrintable(say(names[i], names[j])));
        }
    }

    // Notes longer than the bottom box holds: whole lines only, none cut by
    // the frame, the last shown ending in an ellipsis.
    void longNotesArePrintedInWholeLinesEndingInAnEllipsis()
    {
        if (!PdfPages::available())
            QSKIP("poppler-utils is not installed");
        dialogs_.setupChange = [](QPrinter& p) { p.setPageLayout(pageOf(QPageSize::Letter)); };
        rec_->notes.clear();
        for (int k = 1; k <= 12; ++k)
            rec_->notes += "Toe load late on the left; heel wedge tried, visit " + std::to_string(k) + ". ";
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
        shot(PdfPages::page(dialogs_.pdf, 150), QStringLiteral("report-long-notes"));
        if (!qEnvironmentVariableIsEmpty("KAVREN_SHOTS"))
            QFile::copy(dialogs_.pdf, qEnvironmentVariable("KAVREN_SHOTS") + QStringLiteral("/report-long-notes.pdf"));

        // The notes' words: right of the page's middle, below the "Notes" heading.
        const Drawing::Rect bottom = Graphs::reportLayout(540, 720, 300, 105).frames[4];
        const double frameLine = 36 + bottom.y + bottom.h - 1;
        std::vector<PdfPages::Word> notes;
        for (const PdfPages::Word& w : PdfPages::words(dialogs_.pdf))
            if (w.box.left() >= 36 + 270 - 1 && w.box.top() >= 36 + 660)
                notes.push_back(w);
        QVERIFY(notes.size() > 10);
        std::vector<double> lines;
        for (const PdfPages::Word& w : notes) {
            QVERIFY2(w.box.bottom() <= frameLine,
                     qPrintable(QStringLiteral("\"%1\" reaches %2, the frame is at %3").arg(w.text).arg(w.box.bottom()).arg(frameLine)));
            if (std::none_of(lines.begin(), lines.end(), [&](double y) { return std::abs(y - w.box.bottom()) < 1; }))
                lines.push_back(w.box.bottom());
        }
        QCOMPARE(lines.size(), size_t(4));
        const auto last = std::max_element(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
            return std::make_pair(a.box.bottom(), a.box.left()) < std::make_pair(b.box.bottom(), b.box.left());
        });
        QVERIFY2(last->text.endsWith(QChar(0x2026)), qPrintable(last->text));
        QVERIFY(!PdfPages::text(dialogs_.pdf).contains(QLatin1String("visit 12")));
    }

    void withoutTheLogoTheRestOfTheReportIsPrinted()
    {
        if (!PdfPages::available())
            QSKIP("poppler-utils is not installed");
        dialogs_.setupChange = [](QPrinter& p) { p.setPageLayout(pageOf(QPageSize::Letter)); };
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        const Drawing::PictureLookup application = Pictures::lookup();
        printing.setPictures([application](const std::string& name) -> const QPixmap* {
            return name == Graphs::kReportLogo ? nullptr : application(name);
        });
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
        QVERIFY(host_.messages.empty());
        const QImage page = PdfPages::page(dialogs_.pdf, 72);
        const Graphs::ReportLayout l = Graphs::reportLayout(540, 720, 0, 0);
        for (const Drawing::Rect& f : l.frames)
            QVERIFY(frameAt(page, 36 + f.x + f.w / 2, 36 + f.y));
        const auto patient = PdfPages::wordsSaying(dialogs_.pdf, "Patient:");
        QCOMPARE(patient.size(), size_t(1));
        QVERIFY(std::abs(patient[0].box.left() - (36 + 50)) < 1.5);
        QVERIFY(PdfPages::text(dialogs_.pdf).contains("Sagittal Moment (Nm)") ||
                !PdfPages::wordsSaying(dialogs_.pdf, "Sagittal").empty());
    }

    // The first print of a run shows the page set-up, then the print dialog,
    // over the window given; a cancelled page set-up still leads to printing.
    void theFirstPrintShowsThePageSetUpFirstWhateverItsAnswer()
    {
        for (bool confirm : {true, false}) {
            dialogs_ = AnsweringDialogs{};
            dialogs_.pdf = dir_->filePath(confirm ? "confirmed.pdf" : "cancelled.pdf");
            dialogs_.confirmSetup = confirm;
            PrintModule printing(host_);
            printing.setDialogs(&dialogs_);
            QWidget window;
            QCOMPARE(printing.Print(&window, source()), PrintModule::Outcome::printed);
            QCOMPARE(dialogs_.dialogs(), (QStringList{"setup", "print"}));
            QCOMPARE(dialogs_.calls[1].parent, &window);
            QCOMPARE(printing.PrintSettings().isEmpty(), !confirm);
            QVERIFY(QFile::exists(dialogs_.pdf));
            // The next print asks only the print dialog.
            QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
            QCOMPARE(dialogs_.dialogs(), (QStringList{"setup", "print", "print"}));
            QCOMPARE(dialogs_.calls[2].parent, nullptr);
        }
    }

    // A change made only in a print dialog holds for the next print, and is
    // undone by the next page set-up, which starts from the set-up the user
    // last confirmed there.
    void aPageSetUpStartsFromTheLastConfirmedSetUpAndAPrintFromTheLastDialog()
    {
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        dialogs_.setupChange = [](QPrinter& p) { p.setPageLayout(pageOf(QPageSize::Letter, QPageLayout::Landscape)); };
        printing.PageSetup();
        QVERIFY(!printing.PrintSettings().isEmpty());
        dialogs_.setupChange = nullptr;
        dialogs_.printChange = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Portrait); };
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
        QCOMPARE(dialogs_.calls.back().openedOn, QPageLayout::Landscape);
        dialogs_.printChange = nullptr;
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
        QCOMPARE(dialogs_.calls.back().openedOn, QPageLayout::Portrait); // a print never loads the kept set-up
        printing.PageSetup();
        QCOMPARE(dialogs_.calls.back().dialog, QStringLiteral("setup"));
        QCOMPARE(dialogs_.calls.back().openedOn, QPageLayout::Landscape);
        QCOMPARE(printing.thePrinter()->pageLayout().orientation(), QPageLayout::Landscape);

        // A cancelled page set-up keeps the set-up kept before it.
        const QString kept = printing.PrintSettings();
        dialogs_.confirmSetup = false;
        printing.PageSetup();
        QCOMPARE(printing.PrintSettings(), kept);
    }

    // When the first page set-up was cancelled, the next one shows the
    // printer as the last dialog left it: nothing was kept to load.
    void afterACancelledFirstPageSetUpTheNextLoadsNothing()
    {
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        dialogs_.confirmSetup = false;
        printing.PageSetup();
        QVERIFY(printing.thePrinter());
        QVERIFY(printing.PrintSettings().isEmpty());
        const QPageLayout::Orientation first = dialogs_.calls.back().openedOn;
        const QPageLayout::Orientation other =
            first == QPageLayout::Landscape ? QPageLayout::Portrait : QPageLayout::Landscape;
        dialogs_.printChange = [other](QPrinter& p) { p.setPageOrientation(other); };
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
        printing.PageSetup();
        QCOMPARE(dialogs_.calls.back().openedOn, other);
    }

    void withoutATrialNothingIsAskedAndNothingPrinted()
    {
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        QCOMPARE(printing.Print(nullptr, [] { return std::optional<Graphs::TrialReport>(); }),
                 PrintModule::Outcome::noTrial);
        QCOMPARE(printing.Print(nullptr, {}), PrintModule::Outcome::noTrial);
        QVERIFY(dialogs_.calls.empty());
        QVERIFY(!printing.thePrinter());

        // A trial that goes while the print dialog is up is not printed.
        bool there = true;
        const PrintModule::ReportSource going = [&]() -> std::optional<Graphs::TrialReport> {
            if (!there)
                return std::nullopt;
            return report();
        };
        dialogs_.printChange = [&](QPrinter&) { there = false; };
        QCOMPARE(printing.Print(nullptr, going), PrintModule::Outcome::noTrial);
        QVERIFY(!QFile::exists(dialogs_.pdf));
        QVERIFY(host_.messages.empty());
    }

    // The first print of a run: the window printed from, or its trial, goes
    // while the page set-up is up (a batch review moving on closes it), and
    // the page set-up is confirmed: no print dialog is built on the window
    // gone, nothing is printed, and the page set-up confirmed holds for the
    // next print.
    void aWindowGoneUnderTheFirstPageSetupIsNotPrintedFrom()
    {
        const struct {
            const char* what;
            bool parentGoes;
            bool trialGoes;
        } cases[] = {
            {"the window printed from deleted with its trial", true, true},
            {"the trial gone, the window printed from still there", false, true},
            {"the parent deleted, the trial still there", true, false},
        };
        for (const auto& c : cases) {
            AnsweringDialogs dialogs;
            dialogs.pdf = dialogs_.pdf;
            QFile::remove(dialogs.pdf);
            PrintModule printing(host_);
            printing.setDialogs(&dialogs);
            auto* window = new QWidget;
            QPointer<QWidget> parent(window);
            bool there = true;
            dialogs.setupChange = [&](QPrinter& p) {
                p.setPageOrientation(QPageLayout::Landscape);
                if (c.parentGoes)
                    delete window;
                if (c.trialGoes)
                    there = false;
            };
            const PrintModule::ReportSource going = [&]() -> std::optional<Graphs::TrialReport> {
                if (!there)
                    return std::nullopt;
                return report();
            };
            QCOMPARE(printing.Print(window, going), PrintModule::Outcome::noTrial);
            QCOMPARE(dialogs.dialogs(), QStringList{"setup"});
            QVERIFY2(!QFile::exists(dialogs.pdf), c.what);
            QVERIFY(host_.messages.empty());
            delete parent.data();

            // The next print asks no page set-up, and prints on what was confirmed.
            there = true;
            QCOMPARE(printing.Print(nullptr, going), PrintModule::Outcome::printed);
            QCOMPARE(dialogs.dialogs(), (QStringList{"setup", "print"}));
            QCOMPARE(dialogs.calls.back().openedOn, QPageLayout::Landscape);
        }
    }

    void aCancelledPrintDialogPrintsNothing()
    {
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        dialogs_.confirmPrint = false;
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::cancelled);
        QVERIFY(!QFile::exists(dialogs_.pdf));
        QVERIFY(host_.messages.empty());
    }

    // A page with no room for every graph, and a file that cannot be
    // written: the user is told, no file is left, an earlier print stays.
    void aPageTooSmallOrAFileThatCannotBeWrittenIsSaidPlainly()
    {
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        dialogs_.setupChange = [](QPrinter& p) {
            p.setPageLayout(QPageLayout(QPageSize(QSizeF(250, 364), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                        QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point));
        };
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::pageTooSmall); // 178 x 292 points inside
        QCOMPARE(host_.messages.size(), size_t(1));
        QCOMPARE(host_.messages[0].kind, std::string("box"));
        QVERIFY(QString::fromStdString(host_.messages[0].text).contains("too small"));
        QVERIFY(!QFile::exists(dialogs_.pdf));

        // One point more each way is enough.
        dialogs_.setupChange = [](QPrinter& p) {
            p.setPageLayout(QPageLayout(QPageSize(QSizeF(251, 365), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                        QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point));
        };
        printing.PageSetup();
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
        QVERIFY(QFile::exists(dialogs_.pdf));
        const QByteArray earlier = [&] {
            QFile f(dialogs_.pdf);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(earlier.startsWith("%PDF"));

        host_.messages.clear();
        dialogs_.pdf = dir_->filePath("no such folder/report.pdf");
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::failed);
        QCOMPARE(host_.messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(host_.messages[0].text).contains("could not be printed"));
        QVERIFY(!QDir(dir_->filePath("no such folder")).exists());
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
    }

    // Printing again to the same file puts the new report in its place.
    void aNewPrintReplacesTheFileItIsPrintedTo()
    {
        QFile old(dialogs_.pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file");
        old.close();
        PrintModule printing(host_);
        printing.setDialogs(&dialogs_);
        QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
        QFile now(dialogs_.pdf);
        QVERIFY(now.open(QIODevice::ReadOnly));
        QVERIFY(now.readAll().startsWith("%PDF"));
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
    }

    // Through the desktop's own dialogs: a paper of the user's own size
    // confirmed in the page set-up is the paper of the printed PDF, at the
    // first print and after the page set-up and the print dialog's properties
    // are confirmed again unchanged, both showing that paper; a size the user
    // then picks there is the paper of the next print.
    void thePaperConfirmedInThePageSetUpIsThePaperPrinted()
    {
        if (!PdfPages::available())
            QSKIP("poppler-utils is not installed");
        PrintModule printing(host_);
        const QSizeF own = QPageSize(QSizeF(150, 200), QPageSize::Millimeter).size(QPageSize::Point); // 425 x 567
        const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);                            // 420 x 595
        // What the page set-up and the print dialog's properties show of the paper.
        QString setupShows, propertiesShow;
        const QString ownShown = QStringLiteral("Custom 150.00mm x 200.00mm");
        struct Print {
            const char* name;
            bool pageSetUpFirst; // else the first print's own
            ModalScript::Step pageSetUp;
            bool properties; // opened and confirmed in the print dialog
            QSizeF paper;
        };
        const Print prints[] = {
            {"first print", false, pageSetUp("Custom", "150", "200"), false, own},
            {"page set-up confirmed unchanged", true, pageSetUp({}, {}, {}, &setupShows), true, own},
            {"A5 picked in the page set-up", true, pageSetUp("A5"), false, a5},
        };
        for (const Print& p : prints) {
            const QString pdf = dir_->filePath(QString::fromLatin1(p.name) + ".pdf");
            propertiesShow.clear();
            ModalScript script({p.pageSetUp, printTo(pdf, p.properties ? &propertiesShow : nullptr)});
            if (p.pageSetUpFirst)
                printing.PageSetup();
            QCOMPARE(printing.Print(nullptr, source()), PrintModule::Outcome::printed);
            QVERIFY2(script.finished() && script.unexpected().isEmpty(), p.name);
            const QSizeF size = PdfPages::pageSize(pdf);
            QVERIFY2(std::abs(size.width() - p.paper.width()) < 1 && std::abs(size.height() - p.paper.height()) < 1,
                     qPrintable(QStringLiteral("%1: %2 x %3 points").arg(p.name).arg(size.width()).arg(size.height())));
            if (p.properties) {
                QCOMPARE(propertiesShow, ownShown);
            }
        }
        // The dialogs showed the paper they kept.
        QCOMPARE(setupShows, ownShown);
        QVERIFY(host_.messages.empty());
    }

    void thePageSetUpIsKeptAsATextAndReadBack()
    {
        struct Case {
            const char* name;
            QPageSize size;
            QPageLayout::Orientation orientation;
            QMarginsF margins;
            QString file;
        };
        const Case cases[] = {
            {"Letter", QPageSize(QPageSize::Letter), QPageLayout::Portrait, {36, 36, 36, 36}, "/tmp/a report.pdf"},
            {"A4 landscape", QPageSize(QPageSize::A4), QPageLayout::Landscape, {20, 30, 40, 50}, "/tmp/b.pdf"},
            {"own size", QPageSize(QSizeF(400, 500), QPageSize::Point, QString(), QPageSize::ExactMatch),
             QPageLayout::Portrait, {10, 10, 10, 10}, QString::fromUtf8("/tmp/Bericht \"ü\".pdf")},
        };
        for (const Case& c : cases) {
            QPrinter a(QPrinter::HighResolution);
            a.setOutputFormat(QPrinter::PdfFormat);
            a.setOutputFileName(c.file);
            a.setPageLayout(QPageLayout(c.size, c.orientation, c.margins, QPageLayout::Point));
            const QString text = Graphs::pageSetupString(a);
            QPrinter b(QPrinter::HighResolution);
            Graphs::setPageSetupString(b, text);
            QCOMPARE(b.outputFormat(), QPrinter::PdfFormat);
            QCOMPARE(b.outputFileName(), c.file);
            QVERIFY2(b.pageLayout().pageSize().isEquivalentTo(c.size), c.name);
            QCOMPARE(b.pageLayout().orientation(), c.orientation);
            QCOMPARE(b.pageLayout().margins(QPageLayout::Point), c.margins);
            QCOMPARE(Graphs::pageSetupString(b), text);
        }
        // A paper and margins given in millimetres come back as the same
        // millimetres, not as the whole points nearest to them.
        {
            QPrinter a(QPrinter::HighResolution);
            const QPageSize own(QSizeF(150, 200), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
            a.setPageLayout(QPageLayout(own, QPageLayout::Portrait, QMarginsF(2, 1, 1, 2), QPageLayout::Millimeter));
            QPrinter b(QPrinter::HighResolution);
            Graphs::setPageSetupString(b, Graphs::pageSetupString(a));
            QCOMPARE(b.pageLayout().pageSize().definitionSize(), QSizeF(150, 200));
            QCOMPARE(b.pageLayout().pageSize().definitionUnits(), QPageSize::Millimeter);
            QCOMPARE(b.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(2, 1, 1, 2));
        }
        // A text that is not a page set-up changes nothing.
        QPrinter p(QPrinter::HighResolution);
        p.setPageLayout(pageOf(QPageSize::A5, QPageLayout::Landscape, 12));
        const QString before = Graphs::pageSetupString(p);
        for (const char* junk : {"", "garbage", "{\"paper\": 3}", "[1, 2]", "{\"kavrenPageSetup\": 2}"})
            Graphs::setPageSetupString(p, QString::fromLatin1(junk));
        QCOMPARE(Graphs::pageSetupString(p), before);
    }
};

QTEST_MAIN(PrintModuleTest)
#include "PrintModuleTest.moc"
