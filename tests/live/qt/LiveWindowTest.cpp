// The live window: its controls where the layout puts them, a new window's
// state, placement, resizing, the refresh from streamed frames (standing and
// walking, metric and imperial), the view controls, the snapshot, closing,
// menu enabling and continuous recording to disk.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <initializer_list>

#include "files/RecordFiles.h"
#include "files/TextLines.h"
#include "live/AngleIndicator.h"
#include "live/AxialBars.h"
#include "live/LiveWindowRules.h"
#include "live/MomentStrip.h"
#include "live/qt/LivePainting.h"
#include "live/qt/ScrollArea.h"
#include "live/qt/StripPlot.h"
#include "live/qt/cAXGraphLIVE.h"
#include "live/qt/cAngleGraphLIVE.h"
#include "live/qt/cCOPGraphLIVE.h"
#include "live/qt/cStanceGraphLIVE.h"
#include "shell/Numbers.h"
#include "texts/LocalizationStrings.h"
#include "support/TempDir.h"
#include "support/qt/Accessibility.h"
#include "LiveWindowFixture.h"

namespace {

// Where a control stands in the window's content.
QRect inContent(cLiveWin* w, QWidget* control)
{
    return QRect(control->mapTo(w->content(), QPoint(0, 0)), control->size());
}

double leadingNumber(const QString& s) { return Globals::Val(s.toStdString()); }

std::vector<std::string> calls(const LiveWindowFixture& f) { return f.services.calls; }

} // namespace

class LiveWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void aNewWindowShowsTheWalkingPageWithItsMenusOnTheirFirstRows();
    void startingTheStreamAgainBuildsNoSecondWindow();
    void placedRightOfTheControlPanelAndBackThereAfterMaximising();
    void resizingKeepsEdgesAndTheLabelsFollowTheirGraphs();
    void standingClientShowsWeightInBothUnitSystemsAndAsShare();
    void walkingClientShowsMomentsAndTheShareOfBodyWeight();
    void theFirstTwoFramesOfAStreamRefreshNothing();
    void theStandingPageLeavesTheShareAndTheAngleAlone();
    void timeSpanMenuSetsBothStrips();
    void aReadoutIsWrittenOnlyWhenItsTextChanges();
    void angleBoxTracksTheGyroscope();
    void snapshotStoresTheStandingValuesAndSoundsTheShutter();
    void biasesShowOnTheStandingPage();
    void aScreenReaderHearsTheValuesShown();
    void numbersOnScreenTakeTheDesktopsDecimalSeparator();
    void liveRestartOfStepsClearsTheShare();
    void closingWhileStreamingPausesAndLetsTheApplicationForgetTheWindow();
    void closingWithoutAStreamOnlyRestartsSteps();
    void aStoppedStreamsFiguresAreShownAsNotCurrent();
    void figuresWithoutAZeroAreShownAsNotZeroedUntilOneIsTaken();
    void menuItemsFollowTheStancesAndTheLinks();
    void continuousRecordingFromTheMenuSpoolsEverySample();
};

void LiveWindowTest::controlsStandWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    const struct {
        const char* name;
        int page;
        QRect r;
        const char* text;
    } rows[] = {
        {"axfld", 0, {67, 93, 143, 20}, nullptr},
        {"axgraph", 0, {57, 125, 162, 411}, nullptr},
        {"StaticText10", 0, {370, 551, 90, 20}, "Anterior Bias"},
        {"StaticText11", 0, {544, 550, 90, 20}, "Lateral Bias"},
        {"StaticText12", 0, {370, 43, 397, 45}, "Torque Balance"},
        {"StaticText13", 0, {24, 43, 228, 45}, "Weight Balance"},
        {"wtpop", 0, {67, 549, 143, 20}, nullptr},
        {"antbiasdisplay", 0, {464, 551, 58, 20}, nullptr},
        {"latbiasdisplay", 0, {631, 550, 57, 20}, nullptr},
        {"snapshotbtn", 0, {253, 125, 79, 102}, "Snapshot"},
        {"momentfld", 0, {344, 93, 435, 20}, "Moment"},
        {"COPGraph", 0, {370, 125, 397, 411}, nullptr},
        // Created at 380; the first sizing of the window puts it at the middle of its strip.
        {"lrfld", 1, {174 + 220, 361, 39, 20}, "LRM"},
        {"StaticText3", 1, {183, 361, 39, 20}, "Left"},
        {"StaticText4", 1, {562, 360, 44, 20}, "Right"},
        {"anglefld", 1, {89, 365, 48, 16}, nullptr},
        {"APfld1", 1, {15, 42, 32, 20}, "Toe"},
        {"APfld11", 1, {15, 332, 32, 17}, "Heel"},
        {"angleGraph", 1, {46, 386, 82, 82}, nullptr},
        {"anglebox", 1, {9, 474, 161, 42}, "Track Angle Live"},
        {"lrgraph", 1, {174, 386, 440, 201}, nullptr},
        {"lrfld121", 1, {46, 363, 43, 20}, "Angle"},
        {"APfld", 1, {8, 178, 42, 33}, "APM  "},
        {"displayscalePop", 1, {14, 565, 157, 22}, nullptr},
        {"stanceGraph", 1, {626, 386, 153, 201}, nullptr},
        {"lrfld12", 1, {661, 361, 78, 20}, "Weight"},
        {"ProFld", 1, {741, 364, 38, 16}, "0%"},
        {"apgraph", 1, {53, 36, 734, 316}, nullptr},
    };
    for (const auto& r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.page << r.r
                              << (r.text ? QString::fromUtf8(r.text) : QString());
}

void LiveWindowTest::controlsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    LiveWindowFixture f;
    f.designSize();
    QCOMPARE(f.window->content()->size(), QSize(800, 600));
    QCOMPARE(QRect(f.window->modePanel->pos(), f.window->modePanel->size()), QRect(6, 0, 786, 594));
    f.window->modePanel->setCurrentIndex(page);
    QTest::qWait(10);
    auto* control = f.window->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(inContent(f.window, control), geometry);
    QVERIFY(readable(control));
    if (!text.isNull()) {
        if (auto* label = qobject_cast<QLabel*>(control))
            QCOMPARE(label->text(), text);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            QCOMPARE(button->text(), text);
    }
}

void LiveWindowTest::aNewWindowShowsTheWalkingPageWithItsMenusOnTheirFirstRows()
{
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Live Kavren\u2122 Data"));
    QCOMPARE(w->modePanel->currentIndex(), 1);
    QCOMPARE(w->modePanel->tabText(0), QStringLiteral("Standing"));
    QCOMPARE(w->modePanel->tabText(1), QStringLiteral("Walking"));
    QCOMPARE(w->wtpop->currentIndex(), 0);
    QCOMPARE(w->wtpop->itemText(1), QStringLiteral("Percent Body Weight"));
    QCOMPARE(w->displayscalePop->currentIndex(), 1);
    QCOMPARE(w->displayscalePop->itemText(0), QStringLiteral("1 Second Graph"));
    QVERIFY(!w->anglebox->isChecked());
    QVERIFY(w->maxsizetimer->isSingleShot());
    QCOMPARE(w->maxsizetimer->interval(), 100);
    // The strips: AP across, ML down, both spanning what the menu says.
    QCOMPARE(w->apgraph->PlotArea()->Direction, 1);
    QCOMPARE(w->lrgraph->PlotArea()->Direction, 2);
    QCOMPARE(w->apgraph->PlotArea()->displayscale, 0);
    QCOMPARE(w->apgraph->PlotArea()->timescale, 4);
    QCOMPARE(w->lrgraph->PlotArea()->timescale, 4);
    QCOMPARE(f.live->MAXLRmax, 4.0);
    QCOMPARE(f.live->MAXAPmax, 10.0);
    QCOMPARE(f.live->MAXAXmax, 10.0);
    // Building it ran no handler of a box or menu: no angle zeroing, no beep,
    // no snapshot.
    QVERIFY(f.services.calls.empty());
    QCOMPARE(f.f.host.beeps, 0);
    QVERIFY(!f.live->trackgyro);
    // The turn to the walking page redrew it: the stored angle shows.
    QCOMPARE(w->anglefld->text(), QString::fromUtf8("+0\u00B0"));
    QCOMPARE(f.services.debugText, std::string("400"));

    // A strip container no owner touched holds a one-second strip scrolling down.
    StripPlot bare(*f.live, f.f.master, f.f.prefs);
    QCOMPARE(bare.PlotArea()->Direction, 2);
    QCOMPARE(bare.PlotArea()->timescale, 1);
    QCOMPARE(bare.PlotArea()->displayscale, 1);
}

void LiveWindowTest::startingTheStreamAgainBuildsNoSecondWindow()
{
    LiveWindowFixture f;
    cLiveWin* first = f.window;
    QCOMPARE(f.open(), first);
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        windows += qobject_cast<cLiveWin*>(top) != nullptr;
    QCOMPARE(windows, 1);
}

void LiveWindowTest::placedRightOfTheControlPanelAndBackThereAfterMaximising()
{
    LiveWindowFixture f;
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    QTRY_COMPARE(f.window->frameGeometry().topLeft(), a.topLeft() + QPoint(208, 22));
    const int decoration = f.window->frameGeometry().height() - f.window->height();
    QTRY_COMPARE(f.window->width(), std::clamp(a.width() - 209, 500, 1200));
    QTRY_COMPARE(f.window->content()->height(), std::clamp(a.height() - 22 - decoration, 300, 800));

    f.window->showMaximized();
    QTRY_VERIFY(!f.window->isMaximized());
    QTRY_COMPARE(f.window->frameGeometry().topLeft(), a.topLeft() + QPoint(208, 22));
}

void LiveWindowTest::resizingKeepsEdgesAndTheLabelsFollowTheirGraphs()
{
    LiveWindowFixture f;
    f.designSize();
    cLiveWin* w = f.window;
    w->resize(1001, 700); // 201 wider, 100 taller
    QTest::qWait(20);
    QCOMPARE(inContent(w, w->apgraph), QRect(53, 36, 935, 416));
    QCOMPARE(inContent(w, w->lrgraph), QRect(174, 486, 641, 201));
    QCOMPARE(inContent(w, w->stanceGraph), QRect(827, 486, 153, 201));
    QCOMPARE(inContent(w, w->APfld), QRect(8, 178, 42, 33));
    // The medial-lateral label stands at the middle of its strip: 174 + 320.5.
    QCOMPARE(inContent(w, w->lrfld).left(), 494);
    // The strip's frames follow its size, white and empty.
    QCOMPARE(w->apgraph->PlotArea()->frame().size(), QSize(935, 416));

    w->modePanel->setCurrentIndex(0);
    QTest::qWait(20);
    QCOMPARE(inContent(w, w->COPGraph), QRect(370, 125, 598, 511));
    QCOMPARE(inContent(w, w->StaticText12).left(), 370);
    QCOMPARE(w->StaticText12->width(), 598);
    QCOMPARE(inContent(w, w->axgraph), QRect(57, 125, 162, 511));
    QCOMPARE(inContent(w, w->wtpop), QRect(67, 649, 143, 20));
    QCOMPARE(inContent(w, w->snapshotbtn), QRect(253, 125, 79, 102));
}

void LiveWindowTest::standingClientShowsWeightInBothUnitSystemsAndAsShare()
{
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    w->modePanel->setCurrentIndex(0);
    f.client().stand();
    f.feed(10);
    // Half of 70 kg stands on the prosthesis, with a slight sway.
    const double kg = f.live->AXval[0];
    QVERIFY2(kg > 33 && kg < 37, qPrintable(QString::number(kg)));
    QCOMPARE(w->axfld->text(), QString::fromStdString(*Live::axialReadout(kg, 70, Live::WeightRow::weight,
                                                                         Globals::myunits::metric)));
    QVERIFY(w->axfld->text().endsWith(QStringLiteral(" kg")));
    QCOMPARE(leadingNumber(w->axfld->text()), std::round(kg * 10) / 10);

    f.f.prefs.pUnits = Globals::myunits::us;
    f.feed(1);
    QVERIFY(w->axfld->text().endsWith(QStringLiteral(" lb")));
    QCOMPARE(leadingNumber(w->axfld->text()), std::round(f.live->AXval[0] * 2.2));

    w->wtpop->setCurrentIndex(1);
    QCOMPARE(w->axgraph->row(), Live::WeightRow::percentBodyWeight);
    QCOMPARE(w->axfld->text(), QString::fromStdString(*Live::axialReadout(f.live->AXval[0], 70,
                                                                         Live::WeightRow::percentBodyWeight,
                                                                         Globals::myunits::us)));
    QVERIFY(w->axfld->text().endsWith(QLatin1Char('%')));
    QVERIFY(leadingNumber(w->axfld->text()) >= 47 && leadingNumber(w->axfld->text()) <= 53);
}

void LiveWindowTest::walkingClientShowsMomentsAndTheShareOfBodyWeight()
{
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    // The window keeps the size it has: its sizing timer would otherwise move
    // the value labels between a frame and the checks of their places.
    w->maxsizetimer->stop();
    f.client().walk();
    f.feed(2); // the first two frames of a stream refresh nothing
    for (int frame = 0; frame < 60; ++frame) {
        f.feed(1);
        const auto metric = Globals::myunits::metric;
        QCOMPARE(w->APfld->text(), QString::fromStdString(*Live::apValueText(f.live->APval[0], metric)));
        QCOMPARE(w->lrfld->text(), QString::fromStdString(*Live::lrValueText(f.live->LRval[0], metric)));
        QCOMPARE(w->ProFld->text(), QString::fromStdString(Live::proFldText(f.live->AXval[5], 70)));
    }
    QVERIFY(f.live->StanceComplete >= 2);
    // The value labels stand level with, and across, the middle of their strips.
    QCOMPARE(inContent(w, w->APfld).top(), Live::apValueTop(inContent(w, w->apgraph).top(), w->apgraph->height()));
    QCOMPARE(inContent(w, w->lrfld).left(), Live::lrValueLeft(inContent(w, w->lrgraph).left(), w->lrgraph->width()));
    QVERIFY(w->APfld->text().endsWith(QStringLiteral("\n Nm")));

    f.f.prefs.pUnits = Globals::myunits::us;
    f.feed(1);
    QCOMPARE(w->APfld->text(), QString::fromStdString(*Live::apValueText(f.live->APval[0], Globals::myunits::us)));
    QVERIFY(w->lrfld->text().endsWith(QStringLiteral(" ft-lb")));
    // The whole value shows: the label grew to its text, and keeps that width
    // when the window is made narrower or wider between frames.
    QVERIFY(w->lrfld->width() >= w->lrfld->sizeHint().width());
    for (int dw : {-60, 120}) {
        w->resize(w->width() + dw, w->height());
        QCoreApplication::processEvents();
        QVERIFY(w->lrfld->width() >= w->lrfld->sizeHint().width());
        QVERIFY(w->APfld->width() >= w->APfld->sizeHint().width());
        QCOMPARE(inContent(w, w->APfld).top(), Live::apValueTop(inContent(w, w->apgraph).top(), w->apgraph->height()));
    }
}

void LiveWindowTest::theFirstTwoFramesOfAStreamRefreshNothing()
{
    LiveWindowFixture f;
    f.client().stand();
    f.feed(2);
    QCOMPARE(f.refresh.refreshes, 0);
    QCOMPARE(f.window->ProFld->text(), QStringLiteral("0%"));
    QCOMPARE(f.window->APfld->text(), QStringLiteral("APM  "));
    f.feed(1);
    QCOMPARE(f.refresh.refreshes, 1);
    QCOMPARE(f.window->ProFld->text(), QString::fromStdString(Live::proFldText(f.live->AXval[5], 70)));
}

void LiveWindowTest::theStandingPageLeavesTheShareAndTheAngleAlone()
{
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    w->anglebox->setChecked(true);
    w->modePanel->setCurrentIndex(0);
    const QString angle = w->anglefld->text();
    f.client().walk();
    f.feed(40);
    QCOMPARE(w->ProFld->text(), QStringLiteral("0%"));
    QCOMPARE(w->anglefld->text(), angle);
    QCOMPARE(w->APfld->text(), QStringLiteral("APM  "));
    // The strips took no frame while hidden.
    QCOMPARE(w->apgraph->PlotArea()->trace().lastY, 0);
}

void LiveWindowTest::timeSpanMenuSetsBothStrips()
{
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    w->displayscalePop->setCurrentIndex(0);
    QCOMPARE(w->apgraph->PlotArea()->timescale, 1);
    QCOMPARE(w->lrgraph->PlotArea()->timescale, 1);
    QCOMPARE(f.services.debugText, std::string("100"));
    w->displayscalePop->setCurrentIndex(1);
    QCOMPARE(w->apgraph->PlotArea()->timescale, 4);
    QCOMPARE(w->lrgraph->PlotArea()->timescale, 4);
    QCOMPARE(f.services.debugText, std::string("400"));
}

void LiveWindowTest::aReadoutIsWrittenOnlyWhenItsTextChanges()
{
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    w->anglebox->setChecked(true); // the angle label too follows every frame
    f.client().walk();
    f.feed(20);
    const QString ap = w->APfld->text(), lr = w->lrfld->text(), share = w->ProFld->text(), angle = w->anglefld->text();
    const long written = LivePainting::textsWritten();
    const int told = f.services.debugTextsTold;
    // Refreshes of the same frame: every readout shows what it showed, and
    // none is written again, nor the samples across told again.
    for (int i = 0; i < 5; ++i)
        w->RTUpdate();
    QCOMPARE(LivePainting::textsWritten(), written);
    QCOMPARE(f.services.debugTextsTold, told);
    QCOMPARE(w->APfld->text(), ap);
    QCOMPARE(w->lrfld->text(), lr);
    QCOMPARE(w->ProFld->text(), share);
    QCOMPARE(w->anglefld->text(), angle);

    // New frames of a walk change the moments: those readouts are written.
    f.feed(10);
    QVERIFY(LivePainting::textsWritten() > written);
    QCOMPARE(f.services.debugTextsTold, told);
    QCOMPARE(w->APfld->text(), QString::fromStdString(*Live::apValueText(f.live->APval[0], Globals::myunits::metric)));

    // A new span is told once, and again by a redraw that asks for it.
    w->displayscalePop->setCurrentIndex(0);
    QCOMPARE(f.services.debugTextsTold, told + 1);
    QCOMPARE(f.services.debugText, std::string("100"));
    f.feed(10);
    QCOMPARE(f.services.debugTextsTold, told + 1);
    w->updateGraphs();
    QCOMPARE(f.services.debugTextsTold, told + 2);
    // A new sample time is told with the next frame.
    f.f.master.sampleTime = 0.02;
    f.feed(1);
    QCOMPARE(f.services.debugTextsTold, told + 3);
    QCOMPARE(f.services.debugText, std::string("50"));
}

void LiveWindowTest::angleBoxTracksTheGyroscope()
{
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    f.live->gAngleCorrection = -2.6;
    w->updateGraphs();
    QCOMPARE(w->anglefld->text(), QString::fromUtf8("-3\u00B0"));

    w->anglebox->setChecked(true);
    QVERIFY(f.live->trackgyro);
    QCOMPARE(calls(f), std::vector<std::string>{"nullGyro"});
    QCOMPARE(f.f.host.beeps, 1);
    f.client().walk();
    f.feed(30);
    QCOMPARE(w->angleGraph->displayangle, f.live->GYROval[0]);
    QCOMPARE(w->anglefld->text(), QString::fromStdString(Live::angleLabel(f.live->GYROval[0])));

    w->anglebox->setChecked(false);
    QVERIFY(!f.live->trackgyro);
    QCOMPARE(calls(f), std::vector<std::string>{"nullGyro"});
    QCOMPARE(f.f.host.beeps, 2);
    // The next full redraw shows the stored correction again.
    w->updateGraphs();
    QCOMPARE(w->anglefld->text(), QString::fromUtf8("-3\u00B0"));
}

void LiveWindowTest::snapshotStoresTheStandingValuesAndSoundsTheShutter()
{
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    w->modePanel->setCurrentIndex(0);
    f.client().stand();
    f.feed(5);
    QTest::mouseClick(w->snapshotbtn, Qt::LeftButton);
    QCOMPARE(f.live->AXstanding, f.live->AXval[5]);
    QCOMPARE(f.live->APstanding, f.live->APval[5]);
    QCOMPARE(f.live->LRstanding, f.live->LRval[5]);
    QCOMPARE(calls(f), std::vector<std::string>{"CameraShutter"});
}

void LiveWindowTest::biasesShowOnTheStandingPage()
{
    LiveWindowFixture f;
    f.f.prefs.pAntBias = 1.5;
    f.f.prefs.pLatBias = -0.5;
    f.window->modePanel->setCurrentIndex(0);
    QCOMPARE(f.window->antbiasdisplay->text(), QStringLiteral("+1.5"));
    QCOMPARE(f.window->latbiasdisplay->text(), QStringLiteral("-0.5"));
    // A frame does not rewrite them: a change shows at the next redraw.
    f.f.prefs.pAntBias = 0;
    f.feed(4);
    QCOMPARE(f.window->antbiasdisplay->text(), QStringLiteral("+1.5"));
    f.window->updateGraphs();
    QCOMPARE(f.window->antbiasdisplay->text(), QStringLiteral("+0.0"));
}

void LiveWindowTest::aScreenReaderHearsTheValuesShown()
{
    // Each value label reads as the value it shows, frame after frame, and
    // says what it is the value of.
    struct Heard {
        QLabel* label;
        const char* about;
    };
    const auto check = [](std::initializer_list<Heard> labels) {
        for (const Heard& v : labels) {
            QCOMPARE(accessibleName(v.label), v.label->text());
            QCOMPARE(accessibleDescription(v.label), QString(v.about));
        }
    };
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    w->maxsizetimer->stop();
    f.f.prefs.pAntBias = 1.5;
    f.client().walk();
    f.feed(20);
    check({{w->APfld, "Anterior-Posterior Moment"},
           {w->lrfld, "Medial-Lateral Moment"},
           {w->ProFld, "Prosthesis Share of Body Weight"},
           {w->anglefld, "Vizudad Angle"}});
    QVERIFY(accessibleName(w->ProFld).endsWith(QLatin1Char('%')));
    QVERIFY(accessibleName(w->APfld).contains(QStringLiteral("Nm")));

    w->modePanel->setCurrentIndex(0);
    f.client().stand();
    f.feed(4);
    check({{w->axfld, "Weight"}, {w->antbiasdisplay, "Anterior Bias"}, {w->latbiasdisplay, "Lateral Bias"}});
    QVERIFY(accessibleName(w->axfld).endsWith(QStringLiteral(" kg")));
    QCOMPARE(accessibleName(w->antbiasdisplay), QStringLiteral("+1.5"));
}

void LiveWindowTest::numbersOnScreenTakeTheDesktopsDecimalSeparator()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        LiveWindowFixture f;
        f.f.prefs.pAntBias = 1.5;
        f.window->modePanel->setCurrentIndex(0);
        QCOMPARE(f.window->antbiasdisplay->text(), QStringLiteral("+1,5"));
        f.client().stand();
        f.feed(4);
        QVERIFY2(f.window->axfld->text().contains(QLatin1Char(',')), qPrintable(f.window->axfld->text()));
        f.window->modePanel->setCurrentIndex(1);
        f.feed(1);
        QVERIFY2(f.window->APfld->text().contains(QLatin1Char(',')), qPrintable(f.window->APfld->text()));
    }
    QLocale::setDefault(before);
}

void LiveWindowTest::liveRestartOfStepsClearsTheShare()
{
    LiveWindowFixture f;
    f.client().walk();
    f.feed(40);
    f.window->initSteps();
    QCOMPARE(f.window->ProFld->text(), QStringLiteral("0%"));
    QCOMPARE(f.live->StanceComplete, 0);
    QCOMPARE(calls(f), (std::vector<std::string>{"analyze off", "menu FileSaveRecord off", "process off"}));
}

void LiveWindowTest::closingWhileStreamingPausesAndLetsTheApplicationForgetTheWindow()
{
    LiveWindowFixture f;
    QPointer<cLiveWin> w = f.window;
    QVERIFY(w->menuCommand(KavrenMenu::Command::FileClose));
    QCOMPARE(calls(f), (std::vector<std::string>{"UIPause", "setDataLink 1 Data Paused", "stopData 00", "stopspooling",
                                                 "ResetSteps", "liveWindowClosed"}));
    QTRY_VERIFY(!w);
    // A frame after the close reaches no window.
    f.feed(4);
    // The next start of the stream builds a new window on the walking page.
    cLiveWin* next = f.open();
    QVERIFY(next);
    QCOMPARE(next->modePanel->currentIndex(), 1);
    QCOMPARE(next->wtpop->currentIndex(), 0);
    QCOMPARE(next->displayscalePop->currentIndex(), 1);
    QVERIFY(!next->anglebox->isChecked());
}

void LiveWindowTest::closingWithoutAStreamOnlyRestartsSteps()
{
    LiveWindowFixture f;
    f.f.master.streaming = false;
    f.window->close();
    QCOMPARE(calls(f), (std::vector<std::string>{"ResetSteps", "liveWindowClosed"}));
}

// Once the stream stops, the figures left in the window are the last ones
// read, not the load on the limb now: the title says the data is stopped,
// and each readout is grey and described so (for a screen reader), whatever
// page shows. The first frame of a new stream makes them current again; a
// window opened over no stream shows so from the start.
void LiveWindowTest::aStoppedStreamsFiguresAreShownAsNotCurrent()
{
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    f.client().stand();
    f.feed(10);
    const std::vector<QLabel*> readouts{w->lrfld, w->APfld, w->axfld, w->ProFld, w->anglefld};
    const QColor black = w->lrfld->palette().color(QPalette::WindowText);
    const QString title = w->windowTitle();
    const auto shown = [&](bool current) {
        QCOMPARE(w->showsCurrent(), current);
        QCOMPARE(w->windowTitle(), current ? title : title + " - Data Stopped");
        QCOMPARE(w->stoppedNotice->isVisible(), !current);
        if (!current)
            QCOMPARE(w->stoppedNotice->text(), QString("Data Stopped: the figures are not current"));
        for (QLabel* l : readouts) {
            QCOMPARE(l->palette().color(QPalette::WindowText) == black, current);
            QCOMPARE(l->accessibleDescription().contains(". Data Stopped: the last reading"), !current);
        }
    };
    shown(true);
    const QString share = w->ProFld->text();

    f.f.master.streaming = false;
    w->followStream(false);
    shown(false);
    QCOMPARE(w->ProFld->text(), share); // the last figures stay, marked
    for (int page : {Live::kStandingPage, Live::kWalkingPage}) {
        w->modePanel->setCurrentIndex(page);
        QCoreApplication::processEvents();
        QVERIFY(!w->showsCurrent());
        // The notice stands whole in the tab row, clear of the tabs.
        const QRect notice = w->stoppedNotice->geometry();
        const QRect tabs(w->modePanel->mapTo(w->content(), w->modePanel->tabBar()->geometry().topLeft()),
                         w->modePanel->tabBar()->size());
        QVERIFY(!notice.intersects(tabs));
        QVERIFY(w->content()->rect().contains(notice));
        QVERIFY(notice.width() >= w->stoppedNotice->sizeHint().width());
        const QImage picture = w->grab().toImage();
        if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty())
            picture.save(folder + QStringLiteral("/live-stopped-page-%1.png").arg(page));
    }

    f.f.master.streaming = true;
    w->followStream(true);
    shown(true);
    w->followStream(false);
    f.feed(3);
    shown(true);

    delete w;
    f.f.master.streaming = false;
    cLiveWin* over = f.open();
    QVERIFY(!over->showsCurrent());
}

// Connected while the limb was loaded, no zero was taken: the window says
// the figures are not zeroed and what to do (title, notice, each readout's
// description), stream or no stream, until a zero is taken; the first frame
// after the zero shows them zeroed.
void LiveWindowTest::figuresWithoutAZeroAreShownAsNotZeroedUntilOneIsTaken()
{
    LiveWindowFixture f;
    f.f.sensor.zeroed = false;
    cLiveWin* w = f.window;
    // While the connection's zero is still to come on the first frames,
    // nothing is said yet.
    f.live->doFirstCorrection = true;
    w->followZero();
    QVERIFY(w->showsZeroed());
    QCOMPARE(w->windowTitle(), QString::fromStdString(LocalizationStrings::LiveDataWinStr()));
    f.live->doFirstCorrection = false;
    f.client().stand();
    f.feed(10);
    const QString name = QString::fromStdString(LocalizationStrings::LiveDataWinStr());
    QVERIFY(w->showsCurrent());
    QVERIFY(!w->showsZeroed());
    QCOMPARE(w->windowTitle(), name + " - Not Zeroed");
    QVERIFY(w->stoppedNotice->isVisible());
    QCOMPARE(w->stoppedNotice->text(), QString("Not Zeroed: unload the limb, press Reset Zero"));
    QVERIFY(w->content()->rect().contains(w->stoppedNotice->geometry()));
    QVERIFY(w->stoppedNotice->geometry().width() >= w->stoppedNotice->sizeHint().width());
    const QColor black = w->lrfld->palette().color(QPalette::WindowText);
    for (QLabel* l : {w->lrfld, w->APfld, w->axfld, w->ProFld, w->anglefld}) {
        QVERIFY(l->accessibleDescription().contains("Not Zeroed: no zero was taken with the limb unloaded."));
        QCOMPARE(l->palette().color(QPalette::WindowText), black); // current, only not zeroed
    }
    for (int page : {Live::kStandingPage, Live::kWalkingPage}) {
        w->modePanel->setCurrentIndex(page);
        QCoreApplication::processEvents();
        if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty())
            w->grab().toImage().save(folder + QStringLiteral("/live-not-zeroed-page-%1.png").arg(page));
    }

    // Stopped as well: both are said.
    f.f.master.streaming = false;
    w->followStream(false);
    QCOMPARE(w->windowTitle(), name + " - Data Stopped - Not Zeroed");
    QCOMPARE(w->stoppedNotice->text(), QString("Data Stopped: not current, nor zeroed"));
    QVERIFY(w->lrfld->accessibleDescription().contains(". Data Stopped: the last reading, not the load on the limb "
                                                       "now. Not Zeroed: no zero was taken with the limb unloaded. "
                                                       "Take the load off the limb, then press Reset Zero."));
    QVERIFY(w->stoppedNotice->geometry().width() >= w->stoppedNotice->sizeHint().width());
    if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty())
        w->grab().toImage().save(folder + QStringLiteral("/live-stopped-not-zeroed.png"));

    // A zero taken while no stream runs (Reset Zero polls the unit) is shown
    // at once; the next frame finds it as well.
    f.f.sensor.zeroed = true;
    w->followZero();
    QVERIFY(w->showsZeroed());
    QCOMPARE(w->windowTitle(), name + " - Data Stopped");
    f.f.sensor.zeroed = false;
    f.f.master.streaming = true;
    f.feed(2);
    QCOMPARE(w->windowTitle(), name + " - Not Zeroed");
    f.f.sensor.zeroed = true;
    f.feed(2);
    QVERIFY(w->showsZeroed());
    QCOMPARE(w->windowTitle(), name);
    QVERIFY(!w->stoppedNotice->isVisible());
    QVERIFY(!w->lrfld->accessibleDescription().contains("Not Zeroed"));
}

void LiveWindowTest::menuItemsFollowTheStancesAndTheLinks()
{
    LiveWindowFixture f;
    cLiveWin* w = f.window;
    std::vector<Live::MenuItemState> items;
    const auto enabled = [&](const char* name) {
        const auto it = std::find_if(items.begin(), items.end(), [&](const Live::MenuItemState& item) {
            return KavrenMenu::nameOf(item.item) == name;
        });
        if (it == items.end())
            QTest::qFail(qPrintable(QStringLiteral("no item %1").arg(QLatin1String(name))), __FILE__, __LINE__);
        return it != items.end() && it->enabled;
    };

    f.services.sensorLink = Globals::linkstatus::busy;
    items = w->menuEnabling();
    QVERIFY(enabled("prosthesisMenu"));
    QVERIFY(enabled("FileClose"));
    QVERIFY(!enabled("FileSaveRecord"));
    for (const char* device : {"ControlZeroValues", "ControlToggleLaser", "KavrenReset", "KavrenShutDown",
                               "FileContinuousData"})
        QVERIFY2(!enabled(device), device);

    f.services.sensorLink = Globals::linkstatus::ready;
    f.live->StanceComplete = 1;
    items = w->menuEnabling();
    QVERIFY(enabled("FileSaveRecord"));
    for (const char* device : {"ControlZeroValues", "ControlToggleLaser", "KavrenReset", "KavrenShutDown",
                               "FileContinuousData"})
        QVERIFY2(enabled(device), device);

    using KavrenMenu::Command;
    const auto commands = cLiveWin::menuCommands();
    QCOMPARE(std::vector<Command>(commands.begin(), commands.end()),
             (std::vector<Command>{Command::FileClose, Command::FileContinuousData}));
    QVERIFY(!w->menuCommand(Command::FileSaveRecord));
}

void LiveWindowTest::continuousRecordingFromTheMenuSpoolsEverySample()
{
    TempDir dir;
    LiveWindowFixture f;
    f.live->id = "A17";
    f.services.trialID = 2;
    f.services.spoolAnswer = dir / "A17-3.xls";
    QVERIFY(f.window->menuCommand(KavrenMenu::Command::FileContinuousData));
    QCOMPARE(f.services.offeredName, std::string("A17-3.xls"));
    QCOMPARE(f.f.datamode, Globals::DAQmode::spooling);

    f.client().walk();
    std::vector<std::array<double, 4>> expected;
    for (int frame = 0; frame < 12; ++frame) {
        f.feed(1);
        for (std::size_t k = 0; k < 10; ++k)
            expected.push_back({f.live->LRval[k], f.live->APval[k], f.live->AXval[k], f.live->GYROval[k]});
    }
    f.live->spoolTOS.reset();

    const std::string text = dir.read("A17-3.xls");
    LineCursor lines(text);
    std::string_view line;
    for (int header = 0; header < 13; ++header)
        QVERIFY(lines.next(line));
    QCOMPARE(std::string(line), std::string("LRM\tAPM\tAxial\tRadians"));
    std::size_t row = 0;
    while (lines.next(line)) {
        QVERIFY(row < expected.size());
        for (std::size_t field = 0; field < 4; ++field)
            QVERIFY(std::abs(Globals::Val(fieldOf(line, field + 1)) - expected[row][field]) <= 0.005);
        ++row;
    }
    QCOMPARE(row, expected.size());

    // The header is the record files' own: the text reader takes the set-up
    // from it, and refuses the file as a trial, as it must (the date stands
    // where a trial's step count would).
    cData& reader = f.f.record();
    QVERIFY(!readtext(reader, dir / "A17-3.xls"));
    QCOMPARE(reader.id, std::string("A17"));
    QCOMPARE(reader.bodywt, 70.0);
    QCOMPARE(reader.sampleTime, 0.01);
    QCOMPARE(f.f.host.messages.back().text, std::string("Object out of bounds in read data."));

    // A cancelled dialog changes nothing.
    f.f.datamode = Globals::DAQmode::collecting;
    f.services.spoolAnswer.clear();
    QVERIFY(f.window->_filecontinuousdata_Action());
    QCOMPARE(f.f.datamode, Globals::DAQmode::collecting);
}

QTEST_MAIN(LiveWindowTest)
#include "LiveWindowTest.moc"
