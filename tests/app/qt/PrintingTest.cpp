// Printing in the whole application, offscreen and without a device: the
// six-step record opened from its file, printed to PDF from File > Print and
// from the control panel's Print button through dialogs that answer as a
// user would. Print and Page Setup are enabled while a trial window is in
// front; with another window in front nothing is printed and nothing is
// asked. The page shows the trial's recorded date and its moment graphs in
// their stance frame while the window shows the swing graph, and printing
// changes nothing the window shows.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

#include <sys/stat.h>

#include "AppFixture.h"
#include "app/qt/TrialWindows.h"
#include "graphs/qt/PrintDialogs.h"
#include "graphs/qt/PrintModule.h"
#include "graphs/qt/TrialGraphs.h"
#include "shell/qt/KavrenMenus.h"
#include "support/Umask.h"
#include "support/qt/PdfPages.h"
#include "trialview/qt/TrialDate.h"
#include "trialview/qt/cWin.h"

namespace {

// Confirms both dialogs, printing to the PDF file it is given, and notes
// which dialogs were shown.
class PdfDialogs final : public PrintDialogs {
public:
    bool pageSetup(QPrinter& printer) override
    {
        shown << "setup";
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(36, 36, 36, 36), QPageLayout::Point));
        return true;
    }
    bool print(QPrinter& printer, QWidget*) override
    {
        shown << "print";
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    QStringList shown;
    QString pdf;
};

// What the trial window shows of its moment graphs.
struct Shown {
    int apPhase, lrPhase;
    double apScale, apRange;
    int apBaseline;
    double apMax, apMin;
    double lrScale, lrRange;
    int lrBaseline;
    double lrMax, lrMin;
    QString apText, apMinText, lrText, lrMinText;
    bool operator==(const Shown&) const = default;
};

mode_t modeOf(const QString& file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

Shown shownBy(const cWin& w)
{
    const cAPGraph& ap = w.apgraph->graph();
    const cLRGraph& lr = w.lrgraph->graph();
    return Shown{w.apgraph->displayphase(), w.lrgraph->displayphase(), ap.scale, ap.range, ap.baseline,
                 ap.plotAPMax, ap.plotAPMin, lr.scale, lr.fullrange, lr.baseline, lr.plotLRMax, lr.plotLRMin,
                 w.APfld->text(), w.APMinFld->text(), w.lrfld->text(), w.lrMinfld->text()};
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QTemporaryDir> out_;
    std::unique_ptr<AppFixture> f_;
    PdfDialogs dialogs_;

    cWin* openSixSteps()
    {
        const TrialWindows::Opening o =
            f_->app->trialWindows()->OpenBinary(KAVREN_FIXTURES "/records/binary_v5_six_steps.KVB");
        if (o.outcome != TrialWindows::Outcome::opened || !o.window)
            return nullptr;
        o.window->activateWindow();
        if (!QTest::qWaitForWindowActive(o.window))
            return nullptr;
        f_->app->menus().refresh();
        return o.window;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        out_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        f_ = std::make_unique<AppFixture>();
        f_->app->Event_Open();
        QVERIFY(f_->app->startApp(false));
        dialogs_ = PdfDialogs{};
        dialogs_.pdf = out_->filePath("trial.pdf");
        f_->app->printing().setDialogs(&dialogs_);
    }
    void cleanup()
    {
        f_.reset();
        out_.reset();
        config_.reset();
    }

    void printAndPageSetupAreEnabledWhileATrialWindowIsInFront()
    {
        KavrenMenus& m = f_->app->menus();
        cControlWin* panel = f_->app->ControlWin();
        // No trial window: Page Setup only, and the panel's Print does nothing.
        m.refresh();
        QVERIFY(m.item(KavrenMenu::Command::FilePageSetup)->isEnabled());
        QVERIFY(!m.item(KavrenMenu::Command::FilePrint)->isEnabled());
        panel->Printbtn_Action();
        QVERIFY(dialogs_.shown.isEmpty());

        cWin* w = openSixSteps();
        QVERIFY(w);
        QCOMPARE(m.frontWindow(), static_cast<QWidget*>(w));
        QVERIFY(m.item(KavrenMenu::Command::FilePrint)->isEnabled());
        QVERIFY(m.item(KavrenMenu::Command::FilePageSetup)->isEnabled());
        QVERIFY(panel->Printbtn->isEnabled());

        // The live view in front: Print is disabled, and the panel's Print
        // asks nothing, though a trial window is open behind it.
        f_->app->initKavrenLiveWin();
        cLiveWin* live = f_->app->KavrenLiveWin();
        QVERIFY(live);
        live->show();
        live->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(live));
        m.refresh();
        QCOMPARE(m.frontWindow(), static_cast<QWidget*>(live));
        QVERIFY(!m.item(KavrenMenu::Command::FilePrint)->isEnabled());
        QVERIFY(m.item(KavrenMenu::Command::FilePageSetup)->isEnabled());
        QVERIFY(!m.run(KavrenMenu::Command::FilePrint));
        panel->Printbtn_Action();
        QVERIFY(dialogs_.shown.isEmpty());
        QVERIFY(!QFile::exists(dialogs_.pdf));

        // Page Setup works whatever is in front.
        QVERIFY(m.run(KavrenMenu::Command::FilePageSetup));
        QCOMPARE(dialogs_.shown, QStringList{"setup"});
        QVERIFY(!f_->app->printing().PrintSettings().isEmpty());
        live->close();
        w->close();
    }

    void printsTheFrontTrialInItsStanceFrameAndLeavesTheWindowAsItWas()
    {
        if (!PdfPages::available())
            QSKIP("poppler-utils is not installed");
        cWin* w = openSixSteps();
        QVERIFY(w);
        w->trialData.notes = "Heel wedge tried; review in six weeks.";
        // The window shows the swing graphs, painted at least once.
        w->displayphasePop->setCurrentIndex(1);
        w->updateGraphs();
        w->grab();
        QCOMPARE(w->apgraph->displayphase(), 1);
        const Shown before = shownBy(*w);

        QVERIFY(f_->app->menus().run(KavrenMenu::Command::FilePrint));
        QCOMPARE(dialogs_.shown, (QStringList{"setup", "print"}));
        QCOMPARE(PdfPages::pageCount(dialogs_.pdf), 1);
        w->grab();
        QCOMPARE(shownBy(*w), before);

        const QString text = PdfPages::text(dialogs_.pdf);
        const QString date = TrialDate::date(w->trialData.trialident);
        const QString time = TrialDate::time(w->trialData.trialident);
        QVERIFY(!date.isEmpty() && !time.isEmpty());
        QVERIFY2(text.contains(QRegularExpression("Date:\\s+" + QRegularExpression::escape(date) + "\\s+" +
                                                  QRegularExpression::escape(time))),
                 qPrintable(text));
        QVERIFY(text.contains("review in six weeks."));
        // The stance frame: no swing labels; initial contact at the left of the sagittal graph.
        QVERIFY2(!text.contains("Midswing"), qPrintable(text));
        const auto contact = PdfPages::wordsSaying(dialogs_.pdf, "Initial");
        QVERIFY(!contact.empty());
        QVERIFY(std::any_of(contact.begin(), contact.end(), [](const PdfPages::Word& word) {
            return word.box.left() < 36 + 60 && word.box.top() > 36 + 110 && word.box.bottom() < 36 + 140;
        }));
        if (!qEnvironmentVariableIsEmpty("KAVREN_SHOTS"))
            PdfPages::page(dialogs_.pdf, 100, qEnvironmentVariable("KAVREN_SHOTS") + "/app-printed-report.png");

        // The panel's Print prints the same window again, asking only the print dialog.
        QVERIFY(QFile::remove(dialogs_.pdf));
        cControlWin* panel = f_->app->ControlWin();
        QVERIFY(panel->Printbtn->isEnabled());
        panel->Printbtn->click();
        QCOMPARE(dialogs_.shown, (QStringList{"setup", "print", "print"}));
        QCOMPARE(PdfPages::pageCount(dialogs_.pdf), 1);
        QCOMPARE(shownBy(*w), before);
        w->close();
    }

    // A printed report is a client's record too: a new PDF gets only what
    // the umask allows, and a report printed again over an earlier one keeps
    // that file's permissions.
    void aReportFileTakesTheUmasksPermissionsOrKeepsTheOnesItHad()
    {
        cWin* w = openSixSteps();
        QVERIFY(w);
        const struct {
            mode_t umask;
            mode_t existing; // 0: no file yet
            mode_t expected;
        } cases[] = {{077, 0, 0600}, {022, 0, 0644}, {077, 0644, 0644}, {022, 0600, 0600}};
        int n = 0;
        for (const auto& c : cases) {
            dialogs_.pdf = out_->filePath(QStringLiteral("report%1.pdf").arg(++n));
            if (c.existing != 0) {
                QFile earlier(dialogs_.pdf);
                QVERIFY(earlier.open(QIODevice::WriteOnly));
                earlier.write("an earlier report");
                earlier.close();
                QCOMPARE(::chmod(QFile::encodeName(dialogs_.pdf).constData(), c.existing), 0);
            }
            ScopedUmask mask(c.umask);
            QVERIFY(f_->app->menus().run(KavrenMenu::Command::FilePrint));
            QVERIFY(QFile::exists(dialogs_.pdf));
            QCOMPARE(modeOf(dialogs_.pdf), c.expected);
        }
        QCOMPARE(QDir(out_->path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
        w->close();
    }
};

QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
