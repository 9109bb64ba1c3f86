// The trial window offscreen: its controls where the layout puts them, how it
// follows a change of size, its step list, its refresh of labels and graphs,
// the average step, and what it does to the control panel when it is opened,
// activated and closed. Trials come from the record files of every version
// and from a synthetic walk.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

#include "files/RecordFiles.h"
#include "drawing/qt/Picture.h"
#include "graphs/AxialGraph.h"
#include "graphs/qt/TrialGraphPictures.h"
#include "graphs/qt/TrialGraphs.h"
#include "graphs/qt/cAPGraphCanvas.h"
#include "graphs/qt/cLRGraphCanvas.h"
#include "shell/MacDate.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/TabPanel.h"
#include "texts/LocalizationStrings.h"
#include "support/RecordFixture.h"
#include "support/qt/Accessibility.h"
#include "support/qt/WindowGoes.h"
#include "trialview/FakeTrialPanel.h"
#include "trialview/SyntheticTrial.h"
#include "trialview/TrialLabels.h"
#include "trialview/qt/StepListBox.h"
#include "trialview/qt/cWin.h"

namespace {

// A window on the fixture's objects, closed (and so deleted) at the end.
class Window {
public:
    // Creates the window on the fixture's context and the given panel, which may be null. A
    // QPointer holds it, so a window deleted elsewhere, by its own close or by a test, leaves the
    // pointer null instead of dangling.
    Window(RecordFixture& f, FakeTrialPanel* panel) : win(new cWin(f.context(), panel)) {}
    ~Window()
    {
        // The QPointer is checked first. A test that has already closed the window, as
        // closingDisablesThePanelsTrialButtons does, has left it null, and calling close again
        // would reach a deleted object.
        if (win)
            win->close();
    }
    // Arrow and get both hand out the raw window. Tests write w->field as on the window itself and
    // pass w.get() where a cWin* is wanted.
    cWin* operator->() const { return win; }
    cWin* get() const { return win; }
    QPointer<cWin> win;
};

// Gives a control's rectangle in the coordinates of the window's content widget: its origin mapped
// through its parents up to content(), with its own size. The layout table is written in these
// coordinates, so a control inside a tab page or group box is compared by where it stands in the
// window, not in its parent.
QRect inContent(const cWin* w, const QWidget* control)
{
    return QRect(control->mapTo(w->content(), QPoint(0, 0)), control->size());
}

// Builds a record file's path under the records folder of the KAVREN_FIXTURES directory given at
// build time. For example, "binary_v5.KVB" becomes that directory plus "/records/binary_v5.KVB".
std::string fixture(const char* name) { return std::string(KAVREN_FIXTURES) + "/records/" + name; }

// What a window needs to offer printing.
TrialServices printing()
{
    // A print service that does nothing is enough here. activationSetsThePanelForTheTrialInFront
    // expects the panel's print button enabled for a window given this service, and disabled for
    // one without it.
    TrialServices s;
    s.print = [](cWin&) {};
    return s;
}

// One included step whose stance moments run 12.34 and -5.67 Nm.
void oneStep(cData& rec)
{
    // Step 1 gets three stance samples (stance index 3). The second and third are its extremes:
    // 12.34 Nm, shown as "+12.3 Nm", and -5.67 Nm, shown as "-5.7 Nm". The third, 1, lies between
    // them. Index 0 of these arrays belongs to the average step, so step data starts at 1.
    rec.StanceComplete = 1;
    rec.STANCEindex[1] = 3;
    rec.APstepdata[1][1] = 12.34;
    rec.APstepdata[1][2] = -5.67;
    rec.APstepdata[1][3] = 1;
    rec.includestep[1] = true;
}

void showAt(cWin* w, int width, int height)
{
    // The window is shown and exposed before it is resized, so the resize acts on a mapped window
    // whose layout runs. QTRY_COMPARE then waits until the content widget reaches the requested
    // size, since the platform may apply the new geometry later.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->resize(width, height);
    QTRY_COMPARE(w->content()->size(), QSize(width, height));
}

} // namespace

// Qt runs these private slots in declaration order, after initTestCase, on one instance of this
// object.
class TrialWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The United States English locale makes numbers use a point as decimal mark and dates use
        // English month names, as the date field expects below. Metric units make moments read in
        // Nm and weights in kg, unless a test switches them.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        f.prefs.pUnits = Globals::myunits::metric;
    }

    // Each _data function feeds the test of the same name, row by row, through QFETCH.
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void everyControlHasAnAccessibleName();
    void textsAndStatesAtCreation();
    void newWindowShowsTheWalkingTabOfAnEmptyTrial();
    void windowStandsRightOfTheControlPanel();
    void resizingFollowsTheLocksAndPlacesTheDependents_data();
    void resizingFollowsTheLocksAndPlacesTheDependents();
    void resizingWhileSetupIsShownPlacesTheWalkingControls();
    void cannotBeMadeSmallerThanItsMinimum();
    void trialFromEveryFileVersion_data();
    void trialFromEveryFileVersion();
    void stepListRowsInStepColours();
    void rebuildingTheStepListKeepsTheFlags();
    void clickingAStepsNameIncludesOrExcludesIt();
    void clickingACheckBoxChangesTheFlagOnce();
    void checkingAverageDrawsTheAverageStep();
    void aScreenReaderWalksTheStepsAndTogglesOne();
    void extremeLabelsFollowAnInclusionAtOnce();
    void extremeLabelsInBothUnits();
    void medialLateralLabelsShowThePhaseOnScreen();
    void medialLateralGraphDrawsTheWindowsTrial();
    void choosingSwingGreysTheGreenBandBox();
    void wordsFollowTheAmputationLevel();
    void theProsthesisPictureFollowsTheAmputationLevel();
    void theAngleFieldShowsTheTrialsAngle();
    void aScreenReaderHearsTheValuesShown();
    void standingTabShowsWeightAndBiases();
    void standingTabKeepsTheLargestAxialForceWithoutASnapshot();
    void setupTabRefreshChangesNoLabel();
    void angleLabelFollowsTheRecordOnTheWalkingRefresh();
    void paintingTheGraphsChangesNoLabel();
    void choosingPercentRepaintsTheAxialGraph();
    void graphsDrawTheRecordWithTheWindowsSettings();
    void presentingPointsThePanelAtTheTrial();
    void processedTrialIsOfferedForAnalysis();
    void activationSetsThePanelForTheTrialInFront();
    void closingDisablesThePanelsTrialButtons();
    void theDesktopAsksSaveDiscardOrCancel_data();
    void theDesktopAsksSaveDiscardOrCancel();
    void theQuestionEndsWithItsWindow_data();
    void theQuestionEndsWithItsWindow();

private:
    // One fixture serves every test function, so its preferences carry over from one test to the
    // next. Tests that change units, biases or the analysis setting set them back before they end.
    RecordFixture f;
};

// --- Layout ---

struct Bounds {
    // The control's object name, by which findChild locates it.
    const char* name;
    // Expected position and size in content coordinates at the design size.
    int x, y, w, h;
};

// The layout's bounds in window coordinates at the design content size of
// 800 x 525, once the window has placed the controls that follow the graphs
// (the prosthesis picture centred on the graph, its two values above and
// below it).
const Bounds kLayout[] = {
    {"modePanel", 8, -4, 780, 516},
    // Walking
    {"lrfld", 335, 275, 100, 20},          {"StaticText3", 156, 274, 39, 20},   {"StaticText4", 588, 274, 44, 20},
    {"APfld1", 28, 12, 100, 22},           {"APfld2", 32, 256, 100, 17},        {"displayphasePop", 644, 480, 131, 22},
    {"lrgraph", 156, 300, 476, 202},       {"stanceGraph", 644, 300, 131, 168}, {"lrfld12", 674, 275, 61, 20},
    {"apgraph", 156, 31, 619, 234},        {"angleGraph", 40, 300, 82, 82},     {"lrfld121", 40, 281, 45, 20},
    {"anglefld", 80, 283, 48, 16},         {"steplist", 20, 387, 124, 115},     {"prosthCanvas", 20, 42, 124, 212},
    {"APfld", 28, 24, 109, 18},            {"APMinFld", 27, 272, 109, 18},      {"lrMinfld", 453, 275, 100, 20},
    // Standing
    {"axfld", 87, 89, 143, 20},            {"axgraph", 87, 121, 143, 333},      {"COPGraph", 302, 121, 429, 333},
    {"StaticText10", 364, 469, 90, 20},    {"StaticText11", 527, 469, 90, 20},  {"StaticText12", 302, 37, 429, 40},
    {"StaticText13", 18, 37, 272, 47},     {"wtpop", 87, 469, 143, 20},         {"antbiasdisplay", 455, 469, 58, 20},
    {"latbiasdisplay", 611, 469, 57, 20},  {"momentfld", 302, 89, 429, 20},
    // Setup
    {"GroupBox2", 408, 35, 358, 410},      {"includebox", 602, 27, 143, 20},    {"GroupBox1", 35, 33, 351, 412},
    {"StaticText9", 43, 64, 119, 15},      {"idfld", 151, 63, 221, 22},         {"ClientWtFld", 151, 92, 46, 22},
    {"cSensorAngleGraph", 296, 322, 80, 80}, {"canglefld", 296, 298, 79, 22},   {"pyramidupdn", 80, 188, 79, 44},
    {"cDirBtnUp", 173, 182, 188, 27},      {"cDirBtnDn", 173, 219, 188, 27},    {"StaticText1", 291, 258, 91, 35},
    {"cHtFld", 128, 265, 34, 22},          {"StaticText14", 43, 123, 105, 20},  {"levelpop", 151, 122, 170, 20},
    {"sidepop", 151, 151, 113, 21},        {"StaticText15", 43, 152, 105, 20},  {"StaticText7", 43, 91, 105, 22},
    {"DateFld", 201, 29, 185, 20},         {"PushButton1", 240, 415, 136, 20},  {"StaticText5", 184, 257, 104, 39},
    {"htdiagram", 43, 258, 80, 174},       {"capfld", 128, 306, 34, 22},        {"StaticText51", 184, 298, 104, 39},
    {"StaticText511", 184, 345, 104, 39},  {"cLRFld", 128, 353, 34, 22},        {"apunits", 164, 306, 19, 20},
    {"lrunits", 164, 354, 19, 20},         {"htunits", 164, 266, 19, 20},       {"wtunits", 202, 92, 19, 20},
    {"StaticText18", 417, 330, 90, 20},    {"functionpop", 445, 407, 285, 20},  {"StaticText22", 417, 353, 78, 20},
    {"suspensionNote", 507, 353, 238, 22}, {"suspensionpop", 507, 329, 238, 20}, {"StaticText21", 417, 298, 78, 20},
    {"kneenote", 507, 299, 238, 22},       {"boxStanceFlexion", 494, 258, 251, 20},
    {"boxElectronicControlKnee", 494, 277, 251, 20}, {"boxManualLock", 494, 220, 251, 20},
    {"boxSwingAndStance", 494, 239, 251, 20}, {"kneepop", 471, 196, 274, 20},   {"StaticText17", 417, 197, 50, 20},
    {"StaticText20", 417, 163, 78, 20},    {"boxVerticalShock", 494, 80, 251, 20},
    {"boxTorsionAdapter", 494, 101, 251, 20}, {"boxDynamicPylon", 494, 122, 251, 20},
    {"boxElectronicControlFoot", 494, 143, 251, 20}, {"footpop", 471, 56, 274, 20},
    {"footnote", 507, 163, 238, 22},       {"StaticText19", 417, 382, 313, 21}, {"StaticText16", 417, 57, 50, 20},
};

void TrialWindowTest::controlsStandWhereTheLayoutPutsThem_data()
{
    // One row per kLayout entry, named by the control, so a failing row names the control that is
    // out of place.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    for (const Bounds& b : kLayout)
        QTest::newRow(b.name) << QString::fromLatin1(b.name) << QRect(b.x, b.y, b.w, b.h);
}

void TrialWindowTest::controlsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    // The window is shown at the design size 800 x 525 before the lookup, since the controls that
    // follow the graphs are placed once the window has its size.
    Window w(f, nullptr);
    showAt(w.get(), 800, 525);
    auto* control = w->findChild<QWidget*>(name);
    // QVERIFY2 stops the row with the control's name when no child has that object name, before
    // inContent would dereference a null pointer.
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(inContent(w.get(), control), bounds);
}

void TrialWindowTest::everyControlHasAnAccessibleName()
{
    Window w(f, nullptr);
    // Walks the same control list without showing the window. readable must accept each control,
    // and the window's own accessible name is its untitled title.
    for (const Bounds& b : kLayout) {
        auto* control = w->findChild<QWidget*>(QString::fromLatin1(b.name));
        QVERIFY2(control, b.name);
        QVERIFY2(readable(control), b.name);
    }
    QCOMPARE(w->accessibleName(), QStringLiteral("Untitled Kavren Data"));
}

void TrialWindowTest::textsAndStatesAtCreation()
{
    Window w(f, nullptr);
    struct Expect {
        QWidget* control;
        QString text;
        // A pixelSize of 0 skips the size check, leaving the desktop default untested. Boldness is
        // compared for every entry.
        int pixelSize; // 0: the desktop's size
        bool bold;
    };
    // label casts each control to QLabel to read its text, so every entry of the table must be a
    // QLabel.
    const auto label = [](QWidget* c) { return static_cast<QLabel*>(c)->text(); };
    const Expect expect[] = {
        {w->StaticText3, "Left", 0, false},     {w->StaticText4, "Right", 0, false},
        {w->APfld1, "Toe", 0, false},       {w->APfld2, "Heel", 0, false},          {w->lrfld12, "Time", 12, false},
        {w->lrfld121, "Angle", 12, false},  {w->anglefld, "", 12, true},       {w->axfld, "Weight", 12, true},         {w->StaticText12, "Torque Balance", 16, true},
        {w->StaticText13, "Weight Balance", 16, true}, {w->antbiasdisplay, "0.0", 0, false},
        {w->StaticText10, "Anterior Bias", 0, false},  {w->StaticText11, "Lateral Bias", 0, false},
        {w->momentfld, "Moment", 12, true}, {w->StaticText9, "Identifier", 0, true}, {w->DateFld, "Date", 0, false},
        {w->StaticText20, "Notes", 0, false}, {w->StaticText21, "Notes", 0, false}, {w->StaticText22, "Notes", 0, false},
        {w->apunits, "cm", 9, false},       {w->wtunits, "kg", 9, false},           {w->StaticText5, "Floor to Vizudad Height", 10, false},
    };
    // The value labels of the Walking tab show their values at once: making the
    // window shows that tab, which refreshes it.
    QCOMPARE(w->APfld->font().pixelSize(), 12);
    QVERIFY(w->APfld->font().bold());
    QCOMPARE(w->lrMinfld->font().pixelSize(), 12);
    QVERIFY(w->lrMinfld->font().bold());
    QCOMPARE(w->anglefld->text(), QString()); // no trial shown yet
    QCOMPARE(w->anglefld->font().pixelSize(), 12);
    QVERIFY(w->anglefld->font().bold());
    for (const Expect& e : expect) {
        QCOMPARE(label(e.control), e.text);
        if (e.pixelSize)
            QCOMPARE(e.control->font().pixelSize(), e.pixelSize);
        QCOMPARE(e.control->font().bold(), e.bold);
    }
    // The left caption's WindowText colour is set in the label's palette and checked exactly.
    QCOMPARE(w->StaticText3->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // At creation the identifier field holds "Client ID" as its text. The weight field shows 80
    // and is read-only, so the user cannot type a weight in the Setup tab.
    QCOMPARE(w->idfld->text(), QStringLiteral("Client ID"));
    QCOMPARE(w->ClientWtFld->text(), QStringLiteral("80"));
    QVERIFY(w->ClientWtFld->isReadOnly());
    // Before any trial is presented, the set-up shows height 30, zero offsets and an angle written
    // without a decimal, "+0°".
    QCOMPARE(w->cHtFld->text(), QStringLiteral("30"));
    QCOMPARE(w->capfld->text(), QStringLiteral("0"));
    QCOMPARE(w->cLRFld->text(), QStringLiteral("0"));
    QCOMPARE(w->canglefld->text(), QStringLiteral("+0°"));
    QVERIFY(w->canglefld->isReadOnly());
    // The pyramid direction starts as down: of its two radio buttons only cDirBtnDn is checked.
    QVERIFY(w->cDirBtnDn->isChecked());
    QVERIFY(!w->cDirBtnUp->isChecked());
    QVERIFY(!w->includebox->isChecked());
    // The right group box stays disabled while includebox is unchecked, whereas the left group box
    // is enabled from the start.
    QVERIFY(!w->GroupBox2->isEnabled());
    QVERIFY(!w->footnote->isEnabled()); // gated by its box
    QVERIFY(w->GroupBox1->isEnabled());
    QCOMPARE(w->boxElectronicControlFoot->text(), QStringLiteral("Electronic Control"));
    QCOMPARE(w->boxElectronicControlKnee->text(), QStringLiteral("Electronic Control"));
    // Each pop-up is checked for its exact items in order and for starting on its first item. The
    // Setup tab stores indexes (footpop's index 2 opens the foot string in the set-up test), so
    // reordering items changes what a stored trial reads as.
    const std::pair<QComboBox*, QStringList> popups[] = {
        {w->displayphasePop, {"Stance Graph", "Swing Graph"}},
        {w->wtpop, {"Weight", "Percent Body Weight"}},
        {w->levelpop, {"Transtibial", "Transfemoral"}},
        {w->sidepop, {"Left", "Right"}},
        {w->footpop, {"SACH", "Single Axis", "Multi Axis", "Dynamic Response"}},
        {w->kneepop,
         {"Single Axis Friction", "Single Axis Pneumatic", "Single Axis Hydraulic", "Polycentric Friction",
          "Polycentric Pneumatic", "Polycentric Hydraulic"}},
        {w->suspensionpop,
         {"Anatomical", "Strap", "Sleeve (Non-Suction)", "Pin or Lanyard", "Suction Valve", "Elevated Vacuum"}},
        {w->functionpop,
         {"1- Potential to transfer", "2- Can ambulate at single cadence", "3- Can ambulate at varied cadence",
          "4- Exceeds typical abilities"}},
    };
    for (const auto& [pop, items] : popups) {
        QStringList got;
        for (int i = 0; i < pop->count(); ++i)
            got << pop->itemText(i);
        QCOMPARE(got, items);
        QCOMPARE(pop->currentIndex(), 0);
    }
    // The tabs are Setup, Standing and Walking at indexes 0, 1 and 2. modePanel->setValue takes
    // these indexes throughout the tests.
    QCOMPARE(w->modePanel->tabBar()->tabText(0), QStringLiteral("Setup"));
    QCOMPARE(w->modePanel->tabBar()->tabText(1), QStringLiteral("Standing"));
    QCOMPARE(w->modePanel->tabBar()->tabText(2), QStringLiteral("Walking"));
    QVERIFY(w->modePanel->tabBar()->font().bold());
    // Making the window showed the Walking tab, whose refresh set the graphs'
    // phase from the pop-up's first item.
    QCOMPARE(w->apgraph->displayphase(), 0);
    // PushButton1 is the Setup tab's Save, and it is the default button at creation.
    QVERIFY(w->PushButton1->isDefault());
}

void TrialWindowTest::newWindowShowsTheWalkingTabOfAnEmptyTrial()
{
    FakeTrialPanel panel;
    Window w(f, &panel);
    // A new window opens on the Walking tab, index 2, with an empty trial. Its graph maxima start
    // at 4 for medial-lateral and 10 for the anterior-posterior and axial graphs.
    QCOMPARE(w->modePanel->value(), 2);
    QCOMPARE(w->windowTitle(), QStringLiteral("Untitled Kavren Data"));
    QCOMPARE(w->trialData.StanceComplete, 0);
    QCOMPARE(w->trialData.MAXLRmax, 4.0);
    QCOMPARE(w->trialData.MAXAPmax, 10.0);
    QCOMPARE(w->trialData.MAXAXmax, 10.0);
    // Placed about the prosthesis picture at its design bounds (top 51, height 212).
    QCOMPARE(inContent(w.get(), w->APfld).top(), 33);
    // Worked offsets from a picture top of 51: the largest-moment value stands 18 above it (51 -
    // 18 = 33), its word 12 higher still (33 - 12 = 21), and the smallest-moment value 230 below
    // (51 + 230 = 281). The resizing rows keep these offsets.
    QCOMPARE(inContent(w.get(), w->APfld1).top(), 21); // its line ends where the value begins
    QCOMPARE(inContent(w.get(), w->APMinFld).top(), 281);
    // Construction alone sends the panel no analysis call. present does send one, as
    // presentingPointsThePanelAtTheTrial reads.
    QVERIFY(panel.analysisCalls.empty()); // making a window tells the panel nothing
}

void TrialWindowTest::windowStandsRightOfTheControlPanel()
{
    Window w(f, nullptr);
    // The window is placed from the primary screen's available area: 208 pixels in from its left
    // edge and 22 down from its top. Its width is the area's width less 209.
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(w->pos(), QPoint(avail.left() + 208, avail.top() + 22));
    QCOMPARE(w->width(), avail.width() - 209);
}

void TrialWindowTest::resizingFollowsTheLocksAndPlacesTheDependents_data()
{
    // Each row gives a content size W x H and where the size-following controls end up. prosthTop
    // moves by half the change in height: 525 to 800 is +275, so 42 + 137 = 179; 525 to 300 is
    // -225, so 42 - 113 = -71. apMaxTop is prosthTop - 18, apMinTop is prosthTop + 230, and
    // apgraphHeight is H - 291.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("prosthTop");
    QTest::addColumn<int>("apMaxTop");
    QTest::addColumn<int>("apMinTop");
    QTest::addColumn<int>("balanceWidth");
    // lrMax and lrMin move by half the change in width: +200 at 1200 (335 to 535, 453 to 653) and
    // -150 at 500 (185 and 303). balanceWidth is W - 371.
    QTest::addColumn<int>("lrMax");
    QTest::addColumn<int>("lrMin");
    QTest::addColumn<int>("apgraphHeight");
    QTest::addColumn<int>("apWordTop");
    QTest::newRow("design") << QSize(800, 525) << 42 << 24 << 272 << 429 << 335 << 453 << 234 << 12;
    QTest::newRow("larger") << QSize(1200, 800) << 179 << 161 << 409 << 829 << 535 << 653 << 509 << 32;
    // At the smallest size the picture and the largest value start above the content's top, and
    // the moment graph is only 9 pixels high. The word above them stays at 12.
    QTest::newRow("smallest") << QSize(500, 300) << -71 << -89 << 159 << 129 << 185 << 303 << 9 << 12;
}

void TrialWindowTest::resizingFollowsTheLocksAndPlacesTheDependents()
{
    QFETCH(QSize, size);
    QFETCH(int, prosthTop);
    QFETCH(int, apMaxTop);
    QFETCH(int, apMinTop);
    QFETCH(int, balanceWidth);
    QFETCH(int, lrMax);
    QFETCH(int, lrMin);
    QFETCH(int, apgraphHeight);
    QFETCH(int, apWordTop);
    Window w(f, nullptr);
    showAt(w.get(), size.width(), size.height());
    // Worked at 800 x 525: apgraph is 800 - 181 = 619 wide, COPGraph is 429 x 333, and lrgraph
    // starts at 525 - 225 = 300 and is 476 wide. The tab panel is 780 x 516 at (8, -4), all
    // matching kLayout.
    const int W = size.width(), H = size.height();
    QCOMPARE(inContent(w.get(), w->apgraph), QRect(156, 31, W - 181, apgraphHeight));
    QCOMPARE(inContent(w.get(), w->COPGraph), QRect(302, 121, W - 371, H - 192));
    QCOMPARE(inContent(w.get(), w->lrgraph), QRect(156, H - 225, W - 324, 202));
    QCOMPARE(inContent(w.get(), w->modePanel), QRect(8, -4, W - 20, H - 9));
    QCOMPARE(inContent(w.get(), w->displayphasePop).topLeft(), QPoint(W - 156, H - 45));
    QCOMPARE(inContent(w.get(), w->prosthCanvas), QRect(20, prosthTop, 124, 212));
    QCOMPARE(inContent(w.get(), w->APfld).top(), apMaxTop);
    QCOMPARE(inContent(w.get(), w->APMinFld).top(), apMinTop);
    // The word above the graph's positive half stands clear of the largest
    // moment (its line ends where the value begins) and of the picture.
    QCOMPARE(inContent(w.get(), w->APfld1), QRect(28, apWordTop, 100, 22));
    // The clearance checks apply only where the largest value lies inside the content. At the
    // smallest size it stands at -89, above the content.
    if (apMaxTop > 0) {
        QVERIFY(apWordTop + 12 <= apMaxTop);
        QVERIFY(apWordTop + 12 < prosthTop);
    }
    QCOMPARE(inContent(w.get(), w->StaticText12), QRect(302, 37, balanceWidth, 40));
    QCOMPARE(inContent(w.get(), w->momentfld), QRect(302, 89, balanceWidth, 20));
    QCOMPARE(inContent(w.get(), w->lrfld), QRect(lrMax, H - 250, 100, 20));
    QCOMPARE(inContent(w.get(), w->lrMinfld), QRect(lrMin, H - 250, 100, 20));
    // In each row lrMin is lrMax + 118, and each label is 100 wide, so 18 pixels separate them.
    QVERIFY(!inContent(w.get(), w->lrfld).intersects(inContent(w.get(), w->lrMinfld)));
    // The group boxes keep their place and size.
    QCOMPARE(inContent(w.get(), w->GroupBox1), QRect(35, 33, 351, 412));
    QCOMPARE(inContent(w.get(), w->GroupBox2), QRect(408, 35, 358, 410));
}

void TrialWindowTest::resizingWhileSetupIsShownPlacesTheWalkingControls()
{
    Window w(f, nullptr);
    showAt(w.get(), 800, 525);
    // The resize happens while the Setup tab is in front. Back on Walking, the picture and moment
    // graph must already be placed for 1200 x 800, matching the "larger" row's 179 and 509.
    w->modePanel->setValue(0);
    w->resize(1200, 800);
    QTRY_COMPARE(w->content()->size(), QSize(1200, 800));
    w->modePanel->setValue(2);
    QCOMPARE(inContent(w.get(), w->prosthCanvas).top(), 179);
    QCOMPARE(inContent(w.get(), w->apgraph).height(), 509);
}

void TrialWindowTest::cannotBeMadeSmallerThanItsMinimum()
{
    Window w(f, nullptr);
    showAt(w.get(), 800, 525);
    // Asking for 100 x 100 leaves the content at its 500 x 300 minimum. The tab panel then
    // measures 500 - 20 by 300 - 9, as in the resizing formulas.
    w->resize(100, 100);
    QTRY_COMPARE(w->content()->size(), QSize(500, 300));
    QCOMPARE(w->modePanel->size(), QSize(480, 291));
}

// --- Trials from files ---

void TrialWindowTest::trialFromEveryFileVersion_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<bool>>("checks");
    QTest::addColumn<QString>("apMax");
    QTest::addColumn<QString>("apMin");
    QTest::addColumn<QString>("top");
    // Each row names a record file and gives the step list's rows (Average, then one per step),
    // their check marks, the two moment labels, and the word over the positive half. That word
    // reads Toe or Extension according to the trial's level, as wordsFollowTheAmputationLevel
    // shows. In every row the Average row starts unchecked.
    const QStringList two{"Average", "Step 1", "Step 2"};
    const QStringList six{"Average", "Step 1", "Step 2", "Step 3", "Step 4", "Step 5", "Step 6"};
    QTest::newRow("binary v5") << "binary_v5.KVB" << two << QList<bool>{false, true, false} << "+.0 Nm"
                               << "-2.9 Nm" << "Toe"; // corrected by 0.5 cm x 10 k kg
    QTest::newRow("binary v5, six steps") << "binary_v5_six_steps.KVB" << six
                                          << QList<bool>{false, false, true, true, true, true, false} << "+.0 Nm"
                                          << "-56.0 Nm" << "Extension";
    QTest::newRow("binary v4") << "binary_v4.KVB" << six << QList<bool>{false, false, true, true, true, true, false}
                               << "+.0 Nm" << "-7.1 Nm" << "Extension"; // corrected by -1 cm x (100 s + k) kg
    QTest::newRow("binary v3") << "binary_v3.KVB" << two << QList<bool>{false, false, false} << "+.0 Nm" << "+.0 Nm"
                               << "Extension";
    QTest::newRow("binary v2") << "binary_v2.KVB" << two << QList<bool>{false, false, false} << "+.0 Nm" << "+.0 Nm"
                               << "Toe";
    QTest::newRow("text v4") << "text_v4.XLS" << two << QList<bool>{false, true, false} << "+.0 Nm" << "-2.9 Nm"
                             << "Toe";
    QTest::newRow("text v3, device") << "text_v3_device.XLS" << QStringList{"Average", "Step 1", "Step 2", "Step 3"}
                                     << QList<bool>{false, false, true, false} << "+.0 Nm" << "-6.0 Nm" << "Extension";
    QTest::newRow("text v3, file") << "text_v3_file.XLS" << QStringList{"Average", "Step 1"}
                                   << QList<bool>{false, false} << "+.0 Nm" << "+.0 Nm" << "Toe";
    QTest::newRow("text v2") << "text_v2.XLS"
                             << QStringList{"Average", "Step 1", "Step 2", "Step 3", "Step 4", "Step 5"}
                             << QList<bool>{false, false, true, true, true, false} << "+.0 Nm" << "-8.0 Nm" << "Toe";
    QTest::newRow("text v1") << "text_v1.XLS" << two << QList<bool>{false, false, false} << "+.0 Nm" << "+.0 Nm"
                             << "Toe";
}

void TrialWindowTest::trialFromEveryFileVersion()
{
    QFETCH(QString, file);
    QFETCH(QStringList, rows);
    QFETCH(QList<bool>, checks);
    QFETCH(QString, apMax);
    QFETCH(QString, apMin);
    QFETCH(QString, top);
    FakeTrialPanel panel;
    Window w(f, &panel);
    const std::string path = fixture(file.toLatin1().constData());
    // The reader is chosen by the extension, binary for .KVB and text otherwise. present gets the
    // matching opener, and the window's title becomes the name passed to it.
    const bool ok = file.endsWith(".KVB") ? readBinary(w->trialData, path) : readtext(w->trialData, path);
    QVERIFY(ok);
    w->present(file.endsWith(".KVB") ? TrialOpening::Opener::openBinary : TrialOpening::Opener::openText, file);
    QCOMPARE(w->steplist->rowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        QCOMPARE(w->steplist->item(r, 1)->text(), rows[r]);
        QCOMPARE(w->steplist->cellCheck(r), checks[r]);
    }
    QCOMPARE(w->APfld->text(), apMax);
    QCOMPARE(w->APMinFld->text(), apMin);
    QCOMPARE(w->APfld1->text(), top);
    QCOMPARE(w->windowTitle(), file);
}

// --- Step list ---

void TrialWindowTest::stepListRowsInStepColours()
{
    Window w(f, nullptr);
    fillSyntheticWalk(w->trialData);
    w->present(TrialOpening::Opener::processed, "walk");
    // Row 2 is selected before the grab, so a selected row must also show its step colour at the
    // probe. The seven rows are Average and steps 1 to 6.
    w->steplist->selectRow(2);
    const QImage shot = w->steplist->grab().toImage();
    // Colours are compared masked to RGB, since the grabbed pixels carry alpha.
    const QRgb expected[] = {0x000000, 0x996633, 0x7F007F, 0xFF0000, 0x0000FF, 0xFF8000, 0x4D4D4D};
    for (int r = 0; r < 7; ++r) {
        const QRect cell = w->steplist->visualItemRect(w->steplist->item(r, 1));
        // The probe sits three pixels inside the right edge of the name cell, at its vertical
        // middle. visualItemRect is in viewport coordinates while the grab covers the whole list,
        // so the point is mapped from the viewport into the list.
        const QPoint probe = w->steplist->viewport()->mapTo(w->steplist, QPoint(cell.right() - 3, cell.center().y()));
        QCOMPARE(shot.pixel(probe) & 0xFFFFFF, expected[r]);
    }
}

void TrialWindowTest::rebuildingTheStepListKeepsTheFlags()
{
    Window w(f, nullptr);
    fillSyntheticWalk(w->trialData);
    // includestep holds seven flags: index 0 for the Average row and 1 to 6 for the steps. This
    // pattern has Average off and steps 1, 3, 4 and 6 on. After present, Update and a trip through
    // the Setup tab, each rebuild must show these flags and leave the array unchanged.
    w->trialData.includestep = {false, true, false, true, true, false, true};
    w->present(TrialOpening::Opener::processed, "walk");
    w->Update();
    w->modePanel->setValue(0);
    w->modePanel->setValue(2);
    for (int r = 0; r < 7; ++r)
        QCOMPARE(w->steplist->cellCheck(r), w->trialData.StepActive(r));
    QCOMPARE(w->trialData.includestep, (std::array<bool, 7>{false, true, false, true, true, false, true}));

    Window empty(f, nullptr);
    empty->present(TrialOpening::Opener::openBinary, "none");
    // A window presented with no steps still lists the Average row on its own.
    QCOMPARE(empty->steplist->rowCount(), 1);
    QCOMPARE(empty->steplist->item(0, 1)->text(), QStringLiteral("Average"));
}

void TrialWindowTest::clickingAStepsNameIncludesOrExcludesIt()
{
    Window w(f, nullptr);
    fillSyntheticWalk(w->trialData);
    w->present(TrialOpening::Opener::processed, "walk");
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->trialData.StepActive(3));
    // Clicks land in the middle of the name cell in column 1. The first click excludes step 3 from
    // the record and clears its check; the second includes it again.
    const QRect cell = w->steplist->visualItemRect(w->steplist->item(3, 1));
    QTest::mouseClick(w->steplist->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(!w->trialData.StepActive(3));
    QVERIFY(!w->steplist->cellCheck(3));
    QTest::mouseClick(w->steplist->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(w->trialData.StepActive(3));
}

void TrialWindowTest::clickingACheckBoxChangesTheFlagOnce()
{
    Window w(f, nullptr);
    fillSyntheticWalk(w->trialData);
    w->present(TrialOpening::Opener::processed, "walk");
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->trialData.StepActive(2));
    // The check indicator's rectangle in column 0 is worked out from the style as the list draws
    // it, so the click lands on the box itself. Had one click turned the flag twice, step 2 would
    // read as included again.
    QStyleOptionViewItem opt;
    opt.initFrom(w->steplist->viewport());
    opt.rect = w->steplist->visualItemRect(w->steplist->item(2, 0));
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = w->steplist->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w->steplist);
    QTest::mouseClick(w->steplist->viewport(), Qt::LeftButton, {}, box.center());
    QVERIFY(!w->trialData.StepActive(2));
    QVERIFY(!w->steplist->cellCheck(2));
}

void TrialWindowTest::checkingAverageDrawsTheAverageStep()
{
    Window w(f, nullptr);
    fillSyntheticWalk(w->trialData); // steps 2 to 5 included: stance 90 to 99, swing 56
    w->present(TrialOpening::Opener::processed, "walk");
    // Before Average is clicked, its stance index is 0. Including it makes the window compute the
    // average step: its stance and swing counts become 99 and 56, the largest of included steps 2
    // to 5. Its sample 40 is the plain mean of those four steps at sample 40.
    QCOMPARE(w->trialData.dataIndex[0][0], 0);
    const QRect cell = w->steplist->visualItemRect(w->steplist->item(0, 1));
    QTest::mouseClick(w->steplist->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(w->trialData.StepActive(0));
    QCOMPARE(w->trialData.dataIndex[0], (std::array<int64_t, 2>{99, 56}));
    const double mean = (w->trialData.APstepdata[2][40] + w->trialData.APstepdata[3][40] +
                         w->trialData.APstepdata[4][40] + w->trialData.APstepdata[5][40]) / 4;
    QCOMPARE(w->trialData.APstepdata[0][40], mean);
}

// A screen reader finds the steps as the list's children, each a check box
// named by its step, however often the list is rebuilt and whatever number
// of steps it then holds (a table's cells and hidden headings were read as
// children past the rows, "QAccessibleTable::child: Invalid index"). Its
// Toggle on a step's box changes the step's inclusion as a click on the box
// does: the same record, labels and unsaved state.
void TrialWindowTest::aScreenReaderWalksTheStepsAndTogglesOne()
{
    // Any warning of the accessibility (the offscreen platform's own say nothing of it).
    QTest::failOnWarning(QRegularExpression("ccessib|nvalid"));
    // Both windows hold the same synthetic walk. clicked is changed by a mouse click on a box and
    // toggled through the accessibility interface, and the two are compared afterwards.
    Window clicked(f, nullptr);
    Window toggled(f, nullptr);
    for (const Window* w : {&clicked, &toggled}) {
        fillSyntheticWalk((*w)->trialData);
        (*w)->present(TrialOpening::Opener::processed, "walk");
        QVERIFY(QTest::qWaitForWindowExposed(w->get()));
    }
    StepListBox* list = toggled->steplist;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    QVERIFY(a);
    // walk checks each accessible child in turn. Each must be valid, parented by the list, found
    // again by its index and by the point at its centre, named by its row's text, and be a
    // checkable check box checked as its row is. There must be no child past the last row.
    const auto walk = [&](const char* when) {
        QCOMPARE(a->childCount(), list->rowCount());
        for (int i = 0; i < a->childCount(); ++i) {
            const QString at = QString("%1, child %2").arg(when).arg(i);
            QAccessibleInterface* step = a->child(i);
            QVERIFY2(step && step->isValid(), qPrintable(at));
            QVERIFY2(step->parent() == a, qPrintable(at));
            QCOMPARE(a->indexOfChild(step), i);
            QCOMPARE(step->text(QAccessible::Name), list->item(i, 1)->text());
            QCOMPARE(step->role(), QAccessible::CheckBox);
            QCOMPARE(bool(step->state().checkable), true);
            QCOMPARE(bool(step->state().checked), list->cellCheck(i));
            const QRect row = step->rect();
            QVERIFY2(row.isValid(), qPrintable(at));
            QCOMPARE(a->childAt(row.center().x(), row.center().y()), step);
        }
        QVERIFY(!a->child(a->childCount()));
    };
    walk("shown");
    // QCOMPARE and QVERIFY inside the lambda return only from the lambda. The test therefore
    // checks currentTestFailed itself and stops instead of going on with a list already found
    // wrong.
    if (QTest::currentTestFailed())
        return;
    // Rebuilt with fewer steps, then with all of them again.
    toggled->trialData.StanceComplete = 2;
    // StanceComplete 2 with updatesteplist gives three rows, Average and two steps, and the
    // accessible children must shrink with them.
    toggled->updatesteplist();
    QCOMPARE(list->rowCount(), 3);
    walk("rebuilt with two steps");
    if (QTest::currentTestFailed())
        return;
    // Filling the walk again restores six steps, so the list grows back to seven rows.
    fillSyntheticWalk(toggled->trialData);
    toggled->updatesteplist();
    walk("rebuilt with six");
    if (QTest::currentTestFailed())
        return;

    // Step 2 excluded: by a click on its box in one window, by Toggle in the other.
    QVERIFY(toggled->trialData.StepActive(2));
    // Child 2 is the "Step 2" row. Its action interface must offer Toggle, which runs here before
    // the other window's box is clicked, so the two routes can be compared.
    QAccessibleInterface* step2 = a->child(2);
    QAccessibleActionInterface* actions = step2->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QStyleOptionViewItem opt;
    opt.initFrom(clicked->steplist->viewport());
    opt.rect = clicked->steplist->visualItemRect(clicked->steplist->item(2, 0));
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        clicked->steplist->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, clicked->steplist);
    QTest::mouseClick(clicked->steplist->viewport(), Qt::LeftButton, {}, box.center());
    QVERIFY(!clicked->trialData.StepActive(2));
    // Both routes must leave the same flags, check state, unsaved state and moment labels.
    QCOMPARE(toggled->trialData.includestep, clicked->trialData.includestep);
    QCOMPARE(list->cellCheck(2), false);
    QCOMPARE(bool(step2->state().checked), false);
    QCOMPARE(toggled->unsaved(), clicked->unsaved());
    QCOMPARE(toggled->APfld->text(), clicked->APfld->text());
    QCOMPARE(toggled->APMinFld->text(), clicked->APMinFld->text());
    // And back.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    // A second Toggle includes step 2 again, and the checked state of the same accessible child
    // follows before walk runs once more.
    QVERIFY(toggled->trialData.StepActive(2));
    QCOMPARE(bool(step2->state().checked), true);
    walk("toggled");
}

// --- Refresh ---

void TrialWindowTest::extremeLabelsFollowAnInclusionAtOnce()
{
    Window w(f, nullptr);
    cData& rec = w->trialData;
    // Three steps, each with three stance samples and two swing samples. Sample 2 is 12 Nm in
    // steps 1 and 2 and 20 Nm in step 3. Only steps 1 and 2 start included, so the largest moment
    // shown is +12.0 Nm.
    rec.StanceComplete = 3;
    for (std::size_t s = 1; s <= 3; ++s) {
        rec.STANCEindex[s] = 3;
        rec.SWINGindex[s] = 2;
        rec.APstepdata[s][2] = s == 3 ? 20 : 12;
    }
    rec.includestep = {false, true, true, false, false, false, false};
    rec.pyrAPOffset = 0;
    w->present(TrialOpening::Opener::processed, "peaks");
    QCOMPARE(w->APfld->text(), QStringLiteral("+12.0 Nm"));
    // Clicking row 3's name includes step 3, and the label follows at once to +20.0 Nm with no
    // other refresh.
    const QRect cell = w->steplist->visualItemRect(w->steplist->item(3, 1));
    QTest::mouseClick(w->steplist->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(w->APfld->text(), QStringLiteral("+20.0 Nm"));
    // A drawing onto paper while the window shows the swing graph leaves the labels alone.
    w->displayphasePop->setCurrentIndex(1);
    // The swing maximum is read after the phase switch. An anterior-posterior drawing is then
    // painted onto an image with the window's settings, and a refresh follows; the label must
    // still read what the window itself shows.
    const QString swingMax = w->APfld->text();
    QImage page(1000, 400, QImage::Format_ARGB32);
    QPainter p(&page);
    Drawing::paint(p, Graphs::offScreenDrawing(w->trialData, {Graphs::TrialGraph::anteriorPosterior}, w->graphSettings(),
                                               page.size()));
    p.end();
    w->updateGraphs();
    QCOMPARE(w->APfld->text(), swingMax);
}

void TrialWindowTest::extremeLabelsInBothUnits()
{
    Window w(f, nullptr);
    oneStep(w->trialData);
    w->present(TrialOpening::Opener::processed, "units");
    QCOMPARE(w->APfld->text(), QStringLiteral("+12.3 Nm"));
    QCOMPARE(w->APMinFld->text(), QStringLiteral("-5.7 Nm"));
    // In US units the moments read in foot-pounds. 12.34 / 1.3558 is about 9.10, shown "+9.1
    // ft-lb"; -5.67 / 1.3558 is about -4.18, shown "-4.2 ft-lb".
    f.prefs.pUnits = Globals::myunits::us;
    w->updateGraphs();
    QCOMPARE(w->APfld->text(), QStringLiteral("+9.1 ft-lb"));
    QCOMPARE(w->APMinFld->text(), QStringLiteral("-4.2 ft-lb"));
    f.prefs.pUnits = static_cast<Globals::myunits>(4); // unusable: the labels stay
    w->updateGraphs();
    QCOMPARE(w->APfld->text(), QStringLiteral("+9.1 ft-lb"));
    // The shared fixture goes back to metric for the tests that follow.
    f.prefs.pUnits = Globals::myunits::metric;
}

void TrialWindowTest::medialLateralLabelsShowThePhaseOnScreen()
{
    FakeTrialPanel panel;
    panel.correct = false;
    Window w(f, &panel);
    cData& rec = w->trialData;
    // Two steps, each with four stance and three swing samples; step 2 holds step 1's values
    // halved. With step 1 alone included, stance runs from -12.34 to 6.78, shown "-12.3 Nm" and
    // "+6.8 Nm", and swing runs from -1.5 to 3.5.
    rec.StanceComplete = 2;
    const double stance[] = {2, -12.34, 6.78, 1};
    const double swing[] = {-1.5, 0.25, 3.5};
    for (std::size_t s = 1; s <= 2; ++s) {
        rec.STANCEindex[s] = 4;
        rec.SWINGindex[s] = 3;
        for (std::size_t k = 1; k <= 4; ++k)
            rec.LRstepdata[s][k] = stance[k - 1] / static_cast<double>(s);
        for (std::size_t k = 5; k <= 7; ++k)
            rec.LRstepdata[s][k] = swing[k - 5] / static_cast<double>(s);
    }
    rec.includestep = {false, true, false, false, false, false, false};
    w->present(TrialOpening::Opener::processed, "coronal");
    QCOMPARE(w->lrfld->text(), QStringLiteral("+6.8 Nm"));
    QCOMPARE(w->lrMinfld->text(), QStringLiteral("-12.3 Nm"));
    // The other phase, at once, before the graph has painted it.
    w->displayphasePop->setCurrentIndex(1);
    // The graph's phase and the labels both change with the pop-up, before any paint.
    QCOMPARE(w->lrgraph->displayphase(), 1);
    QCOMPARE(w->lrfld->text(), QStringLiteral("+3.5 Nm"));
    QCOMPARE(w->lrMinfld->text(), QStringLiteral("-1.5 Nm"));
    // Drawings onto paper in the stance phase change neither the labels nor the graph.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    (void)w->lrgraph->grab();
    // The graph has been grabbed once, so it has painted and set its scale. Its plotted maximum
    // and full range are kept to show that drawings made elsewhere leave the on-screen scale
    // alone.
    const double shownMax = w->lrgraph->plotLRMax();
    const double shownRange = w->lrgraph->graph().fullrange;
    QImage page(1000, 400, QImage::Format_ARGB32);
    QPainter p(&page);
    Drawing::paint(p, Graphs::offScreenDrawing(w->trialData, {Graphs::TrialGraph::medialLateral}, w->graphSettings(),
                                               page.size()));
    p.end();
    (void)Graphs::graphPicture(w->trialData, {Graphs::TrialGraph::medialLateral}, w->graphSettings(), QSize(1000, 400));
    w->updateGraphs();
    QCOMPARE(w->lrfld->text(), QStringLiteral("+3.5 Nm"));
    QCOMPARE(w->lrgraph->plotLRMax(), shownMax);
    QCOMPARE(w->lrgraph->graph().fullrange, shownRange);
    // Imperial, and a units setting neither: the labels keep their texts.
    w->displayphasePop->setCurrentIndex(0);
    f.prefs.pUnits = Globals::myunits::us;
    w->updateGraphs();
    // US units: 6.78 / 1.3558 is 5.0, shown "+5.0 ft-lb", and -12.34 / 1.3558 is about -9.10,
    // shown "-9.1 ft-lb".
    QCOMPARE(w->lrfld->text(), QStringLiteral("+5.0 ft-lb"));
    QCOMPARE(w->lrMinfld->text(), QStringLiteral("-9.1 ft-lb"));
    // The widest text a limb gives fits its label.
    for (QLabel* label : {w->lrfld, w->lrMinfld}) {
        // "-88.8 ft-lb" is the widest text each label must hold in its own font, so a larger font
        // or narrower label fails here.
        const QString widest = QStringLiteral("-88.8 ft-lb");
        QVERIFY2(label->fontMetrics().horizontalAdvance(widest) <= label->width(), qPrintable(label->objectName()));
    }
    f.prefs.pUnits = static_cast<Globals::myunits>(4);
    w->updateGraphs();
    QCOMPARE(w->lrMinfld->text(), QStringLiteral("-9.1 ft-lb"));
    f.prefs.pUnits = Globals::myunits::metric;
    // Step 2 alone: half the moments.
    rec.includestep = {false, false, true, false, false, false, false};
    // Step 2 alone halves each moment: 6.78 / 2 = 3.39 shows "+3.4 Nm", and -12.34 / 2 = -6.17
    // shows "-6.2 Nm". updatesteplist runs first so the list shows the new flags before the graphs
    // refresh.
    w->updatesteplist();
    w->updateGraphs();
    QCOMPARE(w->lrfld->text(), QStringLiteral("+3.4 Nm"));
    QCOMPARE(w->lrMinfld->text(), QStringLiteral("-6.2 Nm"));
}

void TrialWindowTest::medialLateralGraphDrawsTheWindowsTrial()
{
    FakeTrialPanel panel;
    Window w(f, &panel);
    fillSyntheticWalk(w->trialData); // left side, one-signed moments left of the zero line
    w->present(TrialOpening::Opener::processed, "walk");
    // The window is shown at its design content size, so lrgraph takes the layout's 476 x 202.
    showAt(w.get(), cWin::kContentWidth, cWin::kContentHeight);
    QCOMPARE(w->lrgraph->size(), QSize(476, 202));
    // anyOf scans every pixel of the rectangle, masked to RGB, and stops at the first match.
    const auto anyOf = [](const QImage& image, QRgb colour, const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == colour)
                    return true;
        return false;
    };
    // The rectangles cover the graph's left and right parts inside its edges. Step 2's colour must
    // appear in the left part only.
    const QRect left(1, 20, 236, 180), right(243, 20, 232, 180);
    const QImage shot = w->lrgraph->grab().toImage();
    QVERIFY(anyOf(shot, 0x7F007F, left)); // step 2
    QVERIFY(!anyOf(shot, 0x7F007F, right));
    QVERIFY(anyOf(shot, 0x99CC99, left)); // the band of a left-side trial
    // The pixel at column 0, mid-height, must have exactly this colour.
    QCOMPARE(shot.pixel(0, 100) & 0xFFFFFF, 0x9F9F9Fu);
    // The green band follows the panel's box.
    panel.showGreen = false;
    // Once the panel's box is cleared and the graphs refreshed, no pixel of the band colour
    // remains anywhere in the graph.
    w->updateGraphs();
    QVERIFY(!anyOf(w->lrgraph->grab().toImage(), 0x99CC99, QRect(0, 0, 476, 202)));
}

void TrialWindowTest::choosingSwingGreysTheGreenBandBox()
{
    FakeTrialPanel panel;
    // The panel's green-band box is enabled for the stance graph and disabled for swing. Switching
    // phase only enables or disables it: showGreen, set false here, stays false after the round
    // trip.
    panel.showGreen = false;
    Window w(f, &panel);
    w->present(TrialOpening::Opener::processed, "green");
    QVERIFY(panel.greenBoxEnabled);
    w->displayphasePop->setCurrentIndex(1);
    QVERIFY(!panel.greenBoxEnabled);
    QCOMPARE(w->apgraph->displayphase(), 1);
    QCOMPARE(w->lrgraph->displayphase(), 1);
    w->displayphasePop->setCurrentIndex(0);
    QVERIFY(panel.greenBoxEnabled);
    QVERIFY(!panel.showGreen); // its value is the user's
}

void TrialWindowTest::wordsFollowTheAmputationLevel()
{
    Window w(f, nullptr);
    // Transfemoral trials call the positive and negative halves Extension and Flexion. A level
    // other than the two named leaves the words as they are, and transtibial sets them back to Toe
    // and Heel.
    w->trialData.amplevel = Globals::amputationlevel::transfemoral;
    w->present(TrialOpening::Opener::processed, "tf");
    QCOMPARE(w->APfld1->text(), QStringLiteral("Extension"));
    QCOMPARE(w->APfld2->text(), QStringLiteral("Flexion"));
    w->trialData.amplevel = static_cast<Globals::amputationlevel>(2);
    w->updateGraphs();
    QCOMPARE(w->APfld1->text(), QStringLiteral("Extension"));
    w->trialData.amplevel = Globals::amputationlevel::transtibial;
    w->updateGraphs();
    QCOMPARE(w->APfld1->text(), QStringLiteral("Toe"));
    QCOMPARE(w->APfld2->text(), QStringLiteral("Heel"));
}

void TrialWindowTest::theProsthesisPictureFollowsTheAmputationLevel()
{
    // The walking tab's prosthesis shows the transtibial or transfemoral
    // picture of the trial's level, and none for a level of a damaged record.
    QPixmap tt(124, 212), tf(124, 212);
    // Each picture is filled with one colour the canvas can be probed for, at the canvas's own
    // size of 124 x 212.
    tt.fill(QColor(0xC0, 0x00, 0x00));
    tf.fill(QColor(0x00, 0x00, 0xC0));
    Window w(f, nullptr);
    // setPictures gives the window a lookup by name. It answers TTMoment and TFMoment, and null
    // for any other name.
    w->setPictures([&](const std::string& name) -> const QPixmap* {
        return name == "TTMoment" ? &tt : name == "TFMoment" ? &tf : nullptr;
    });
    w->present(TrialOpening::Opener::processed, "level");
    struct Case {
        Globals::amputationlevel level;
        QColor colour;
    };
    for (const Case& c : {Case{Globals::amputationlevel::transtibial, QColor(0xC0, 0x00, 0x00)},
                          Case{Globals::amputationlevel::transfemoral, QColor(0x00, 0x00, 0xC0)}}) {
        // No refresh follows the change of level: the canvas takes its picture from the record
        // when grabbed, and is probed at (60, 100).
        w->trialData.amplevel = c.level;
        QCOMPARE(w->prosthCanvas->grab().toImage().pixelColor(60, 100), c.colour);
    }
    // With a level other than the two named, the probe must show neither picture's colour.
    w->trialData.amplevel = static_cast<Globals::amputationlevel>(2);
    const QColor none = w->prosthCanvas->grab().toImage().pixelColor(60, 100);
    QVERIFY(none != QColor(0xC0, 0x00, 0x00) && none != QColor(0x00, 0x00, 0xC0));
}

void TrialWindowTest::theAngleFieldShowsTheTrialsAngle()
{
    // Beside its caption "Angle" the field shows the trial's angle, and
    // nothing while the window has no trial to show.
    Window w(f, nullptr);
    QCOMPARE(w->lrfld121->text(), QStringLiteral("Angle"));
    QCOMPARE(w->anglefld->text(), QString());
    w->trialData.gAngleCorrection = 2.5;
    w->updateGraphs();
    // Before present, the window has no trial to show, so a refresh leaves the field empty even
    // with an angle in the record.
    QCOMPARE(w->anglefld->text(), QString());
    w->present(TrialOpening::Opener::processed, "angle");
    QCOMPARE(w->anglefld->text(), QString::fromUtf8("+2.5\u00B0"));
    // The angle shows one decimal: -12.04 becomes "-12.0°".
    w->trialData.gAngleCorrection = -12.04;
    w->updateGraphs();
    QCOMPARE(w->anglefld->text(), QString::fromUtf8("-12.0\u00B0"));

    // A trial read from a file brings its own angle.
    Window read(f, nullptr);
    QVERIFY(readBinary(read->trialData, fixture("binary_v5_six_steps.KVB")));
    read->present(TrialOpening::Opener::openBinary, "six");
    // The expected text comes from TrialLabels::angle with "." as decimal mark, and the file's
    // angle must give a non-empty text.
    QCOMPARE(read->anglefld->text(),
             QString::fromStdString(TrialLabels::angle(read->trialData.gAngleCorrection, ".")));
    QVERIFY(!read->anglefld->text().isEmpty());
}

void TrialWindowTest::aScreenReaderHearsTheValuesShown()
{
    Window w(f, nullptr);
    cData& rec = w->trialData;
    // oneStep's moments, a transfemoral level and a 2.5 degree angle fill the Walking labels. Each
    // label's accessible name must be the text it shows, and its description a fixed phrase.
    oneStep(rec);
    rec.amplevel = Globals::amputationlevel::transfemoral;
    rec.gAngleCorrection = 2.5;
    w->present(TrialOpening::Opener::processed, "heard");
    const struct {
        QLabel* label;
        const char* heard;
        const char* about;
    } walking[] = {
        {w->APfld, "+12.3 Nm", "Largest Anterior-Posterior Moment"},
        {w->APMinFld, "-5.7 Nm", "Smallest Anterior-Posterior Moment"},
        {w->APfld1, "Extension", "Direction of Positive Moments"},
        {w->APfld2, "Flexion", "Direction of Negative Moments"},
        {w->anglefld, "+2.5\u00B0", "Vizudad Angle"},
    };
    for (const auto& v : walking) {
        QCOMPARE(accessibleName(v.label), QString::fromUtf8(v.heard));
        QCOMPARE(accessibleDescription(v.label), QString(v.about));
    }
    // Values set after present are read by the Standing tab's refresh on setValue(1), so 71.24 kg
    // is heard as "71.2 kg".
    rec.MAXAXmax = 71.24;
    rec.bodywt = 80;
    rec.AXstanding = 35;
    w->modePanel->setValue(1);
    QCOMPARE(accessibleName(w->axfld), QStringLiteral("71.2 kg"));
    QCOMPARE(accessibleDescription(w->axfld), QStringLiteral("Largest Axial Force"));
    QCOMPARE(accessibleDescription(w->antbiasdisplay), QStringLiteral("Anterior Bias"));
    QCOMPARE(accessibleName(w->antbiasdisplay), w->antbiasdisplay->text());
}

void TrialWindowTest::standingTabShowsWeightAndBiases()
{
    Window w(f, nullptr);
    w->trialData.MAXAXmax = 71.24;
    w->trialData.bodywt = 80;
    w->trialData.AXstanding = 35;
    // Biases come from the preferences, not the trial, and show with a sign and one decimal: 1.23
    // as "+1.2", -0.87 as "-0.9".
    f.prefs.pAntBias = 1.23;
    f.prefs.pLatBias = -0.87;
    w->modePanel->setValue(1);
    QCOMPARE(w->axfld->text(), QStringLiteral("71.2 kg"));
    QCOMPARE(w->antbiasdisplay->text(), QStringLiteral("+1.2"));
    QCOMPARE(w->latbiasdisplay->text(), QStringLiteral("-0.9"));
    f.prefs.pUnits = Globals::myunits::us;
    w->updateGraphs();
    // 71.24 kg is about 157.06 lb, shown "157 lb" with no decimal.
    QCOMPARE(w->axfld->text(), QStringLiteral("157 lb"));
    w->wtpop->setCurrentIndex(1);
    // As a share of body weight, 71.24 / 80 is 89.05 %, shown "89%". The axial graph's display
    // mode follows the pop-up's index.
    QCOMPARE(w->axfld->text(), QStringLiteral("89%"));
    QCOMPARE(w->axgraph->displaymode, 1);
    w->trialData.bodywt = 0; // no finite share
    w->updateGraphs();
    QCOMPARE(w->axfld->text(), QStringLiteral("--%"));
    w->wtpop->setCurrentIndex(0);
    QCOMPARE(w->axgraph->displaymode, 0);
    f.prefs.pUnits = Globals::myunits::metric;
    f.prefs.pAntBias = 0;
    f.prefs.pLatBias = 0;
}

// The weight label reads the trial's largest axial force, a walking figure:
// a trial without a standing snapshot (its standing axial force exactly 0)
// keeps it, though its axial graph shows no bars.
void TrialWindowTest::standingTabKeepsTheLargestAxialForceWithoutASnapshot()
{
    Window w(f, nullptr);
    w->trialData.MAXAXmax = 71.24;
    w->trialData.bodywt = 80;
    // An AXstanding of exactly 0 means no standing snapshot. The label still reads MAXAXmax in
    // each case: 71.2 kg metric, 157 lb in US units, and 89% of 80 kg.
    w->trialData.AXstanding = 0;
    w->modePanel->setValue(1);
    const struct {
        Globals::myunits units;
        int choice;
        QString want;
    } cases[] = {{Globals::myunits::metric, 0, "71.2 kg"}, {Globals::myunits::us, 0, "157 lb"}, {Globals::myunits::metric, 1, "89%"}};
    for (const auto& c : cases) {
        f.prefs.pUnits = c.units;
        w->wtpop->setCurrentIndex(c.choice);
        w->updateGraphs();
        QCOMPARE(w->axfld->text(), c.want);
    }
    f.prefs.pUnits = Globals::myunits::metric;
}

void TrialWindowTest::setupTabRefreshChangesNoLabel()
{
    Window w(f, nullptr);
    fillSyntheticWalk(w->trialData);
    w->present(TrialOpening::Opener::processed, "walk");
    // With the Setup tab in front, a refresh after changing level, largest axial force and angle
    // must leave the Walking and Standing labels as they were.
    w->modePanel->setValue(0);
    const QString before = w->APfld->text() + w->axfld->text() + w->APfld1->text() + w->anglefld->text();
    w->trialData.amplevel = Globals::amputationlevel::transfemoral;
    w->trialData.MAXAXmax = 99;
    w->trialData.gAngleCorrection = 7;
    w->updateGraphs();
    QCOMPARE(w->APfld->text() + w->axfld->text() + w->APfld1->text() + w->anglefld->text(), before);
}

void TrialWindowTest::angleLabelFollowsTheRecordOnTheWalkingRefresh()
{
    Window w(f, nullptr);
    w->present(TrialOpening::Opener::processed, "angle");
    struct Case {
        double degrees;
        QString label;
    };
    // The label rounds to one signed decimal, and -0.04 rounds to "+0.0°", not "-0.0°". The
    // indicators turn by the unrounded angle times pi / 180, so -0.04 degrees gives about
    // -0.000698 radians.
    for (const Case& c : {Case{2.5, "+2.5°"}, Case{-4, "-4.0°"}, Case{0, "+0.0°"}, Case{-0.04, "+0.0°"}}) {
        w->trialData.gAngleCorrection = c.degrees;
        w->updateGraphs();
        QCOMPARE(w->anglefld->text(), c.label);
        // Both indicators turn their picture by the same angle.
        QCOMPARE(w->angleGraph->displayangle(), c.degrees * 0.017453292519943295);
        QCOMPARE(w->cSensorAngleGraph->displayangle(), w->angleGraph->displayangle());
    }
}

void TrialWindowTest::paintingTheGraphsChangesNoLabel()
{
    Window w(f, nullptr);
    fillSyntheticWalk(w->trialData);
    w->trialData.gAngleCorrection = 3;
    w->present(TrialOpening::Opener::processed, "walk");
    w->trialData.MAXAXmax = 40;
    w->trialData.AXstanding = 30;
    w->modePanel->setValue(1);
    showAt(w.get(), 1000, 600);
    // labels gathers Standing and Walking texts, and geometry gathers the two balance labels'
    // placement. Both are taken after showing at 1000 x 600 and compared again after each tab's
    // graphs are painted.
    const auto labels = [&] {
        return QStringList{w->axfld->text(), w->anglefld->text(), w->momentfld->text(), w->StaticText12->text()};
    };
    const auto geometry = [&] { return QList<QRect>{w->StaticText12->geometry(), w->momentfld->geometry()}; };
    const QStringList before = labels();
    const QList<QRect> placed = geometry();
    // MAXAXmax 40 shows "40.0 kg", one decimal in metric, and the angle 3 shows "+3.0°".
    QCOMPARE(before[0], QStringLiteral("40.0 kg"));
    QCOMPARE(before[1], QStringLiteral("+3.0°"));
    // The label over the balance graph is as wide as the graph.
    QCOMPARE(w->momentfld->width(), w->COPGraph->width());
    // The tabs are visited in the order Standing, Walking, Setup, each painted by grabbing the
    // content and each graph. Back on Standing, texts and placement must be unchanged.
    for (int tab : {1, 2, 0}) {
        w->modePanel->setValue(tab);
        w->content()->grab(); // paints every graph of the tab
        w->axgraph->grab();
        w->COPGraph->grab();
        w->angleGraph->grab();
        w->cSensorAngleGraph->grab();
        w->stanceGraph->grab();
    }
    w->modePanel->setValue(1);
    QCOMPARE(labels(), before);
    QCOMPARE(geometry(), placed);
}

void TrialWindowTest::choosingPercentRepaintsTheAxialGraph()
{
    Window w(f, nullptr);
    w->trialData.bodywt = 80;
    w->trialData.AXstanding = 40;
    w->modePanel->setValue(1);
    struct PaintCounter : QObject {
        int paints = 0;
        // The filter counts paint events reaching the axial graph and returns false, so each event
        // still reaches the graph.
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    w->axgraph->installEventFilter(&counter);
    showAt(w.get(), 800, 525);
    QTRY_VERIFY(counter.paints > 0);
    // The test waits for the paints caused by showing and flushes pending events, so the count
    // taken next excludes them.
    QApplication::processEvents();
    const int before = counter.paints;
    w->wtpop->setCurrentIndex(1);
    // Choosing percent must by itself cause a repaint. QTRY_VERIFY waits because the paint arrives
    // through the event loop.
    QTRY_VERIFY(counter.paints > before);
    QCOMPARE(w->axgraph->displaymode, 1);
    // The on-screen graph, converted to RGB32, must equal pixel for pixel the mode 1 axial drawing
    // made for the same record, settings and size.
    const QImage shown = w->axgraph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage percent = Drawing::picture(
        Graphs::axialGraphDrawing(w->trialData, 1, w->graphSettings(), w->axgraph->width(), w->axgraph->height()),
        w->axgraph->size());
    QCOMPARE(shown, percent);
    w->axgraph->removeEventFilter(&counter);
}

void TrialWindowTest::graphsDrawTheRecordWithTheWindowsSettings()
{
    Window w(f, nullptr);
    f.prefs.pAntBias = 1.5;
    f.prefs.pLatBias = -0.5;
    // Each record canvas must point at the window's own record and take biases and units from the
    // preferences as they stand. Here that is 1.5 and -0.5, set after the window was made.
    for (RecordGraphCanvas* graph : std::initializer_list<RecordGraphCanvas*>{
             w->axgraph, w->COPGraph, w->stanceGraph, w->angleGraph, w->cSensorAngleGraph}) {
        QCOMPARE(graph->record(), &w->trialData);
        QCOMPARE(graph->settings().antBias, 1.5);
        QCOMPARE(graph->settings().latBias, -0.5);
        QCOMPARE(graph->settings().units, Globals::myunits::metric);
    }
    f.prefs.pAntBias = 0;
    f.prefs.pLatBias = 0;
}

// --- Opening, activation, closing ---

void TrialWindowTest::presentingPointsThePanelAtTheTrial()
{
    FakeTrialPanel panel;
    // With analysis turned off in the preferences, present still sends the panel one analysis
    // call: false, though the trial has six steps.
    f.prefs.pEnableAnalyze = false;
    Window w(f, &panel);
    QVERIFY(readBinary(w->trialData, fixture("binary_v5_six_steps.KVB")));
    // The trial's identity, a time in Mac seconds, is shown in the date field in the English
    // locale set at the start, on a 12-hour clock.
    w->trialData.trialident = *Globals::toMacSeconds(Globals::DateTime{2024, 3, 5, 14, 30, 0});
    w->present(TrialOpening::Opener::openBinary, "smith.KVB");
    QCOMPARE(w->windowTitle(), QStringLiteral("smith.KVB"));
    QCOMPARE(w->DateFld->text(), QStringLiteral("Mar 5, 2024   2:30 PM"));
    QCOMPARE(w->displayphasePop->currentIndex(), 0);
    QVERIFY(w->isVisible());
    // The panel's file field reads "File: " plus the name, its control tabs go to index 1, and
    // Save As is enabled.
    QCOMPARE(panel.filefld, std::string("File: smith.KVB"));
    QCOMPARE(panel.controltabs, 1);
    QVERIFY(panel.saveAsEnabled);
    QCOMPARE(panel.analysisCalls.front(), false); // six steps, but the preferences offer no analysis
    f.prefs.pEnableAnalyze = true;

    // A retrieved trial keeps the date label's design text.
    Window retrieved(f, &panel);
    // A retrieved trial, presented with the third argument false, leaves the date field's design
    // text "Date".
    retrieved->present(TrialOpening::Opener::retrieved, "stored", false);
    QCOMPARE(retrieved->DateFld->text(), QStringLiteral("Date"));
}

void TrialWindowTest::processedTrialIsOfferedForAnalysis()
{
    FakeTrialPanel panel;
    Window six(f, &panel);
    // Six processed steps enable analysis on the panel and in the window; three steps do not.
    fillSyntheticWalk(six->trialData, 6);
    six->present(TrialOpening::Opener::processed, "Unsaved 1234-7");
    QVERIFY(panel.analysisenabled);
    QVERIFY(six->analysisOffered());

    Window three(f, &panel);
    fillSyntheticWalk(three->trialData, 3);
    three->present(TrialOpening::Opener::processed, "Unsaved 1234-8");
    QVERIFY(!panel.analysisenabled); // three steps are too few for the models
    QVERIFY(!three->analysisOffered());
}

void TrialWindowTest::activationSetsThePanelForTheTrialInFront()
{
    FakeTrialPanel panel;
    Window a(f, &panel);
    fillSyntheticWalk(a->trialData, 6);
    // Window a has six steps, notes and a print service; window b has two steps and neither.
    // Activating either one puts its name, notes, analysis and print state on the shared panel.
    a->trialData.notes = "left knee sore";
    a->setServices(printing());
    a->present(TrialOpening::Opener::processed, "Unsaved 1234-7");
    Window b(f, &panel);
    fillSyntheticWalk(b->trialData, 2);
    b->present(TrialOpening::Opener::processed, "Unsaved 1234-8");

    // controltabs is cleared and streaming turned off first, so activating a leaves the panel on
    // tab 0. With streaming on, activating b sets it to 1.
    panel.controltabs = 0;
    f.master.streaming = false;
    a->activateWindow();
    QTRY_VERIFY(a->isActiveWindow());
    // QTRY_COMPARE is used because activation reaches the window through the event loop.
    QTRY_COMPARE(panel.filefld, std::string("Unsaved 1234-7"));
    QCOMPARE(panel.notefld, std::string("left knee sore"));
    QVERIFY(panel.analysisenabled);
    QVERIFY(panel.printEnabled);
    QCOMPARE(panel.controltabs, 0); // not streaming: the panel keeps its tab

    f.master.streaming = true;
    b->activateWindow();
    QTRY_VERIFY(b->isActiveWindow());
    QTRY_COMPARE(panel.filefld, std::string("Unsaved 1234-8"));
    QVERIFY(!panel.analysisenabled); // the two-step trial in front cannot be analysed
    QVERIFY(!panel.printEnabled);    // nor printed, where the application cannot print
    QCOMPARE(panel.controltabs, 1);
    f.master.streaming = false;
}

void TrialWindowTest::closingDisablesThePanelsTrialButtons()
{
    FakeTrialPanel panel;
    Window a(f, &panel);
    fillSyntheticWalk(a->trialData, 6);
    a->setServices(printing());
    a->present(TrialOpening::Opener::processed, "a");
    Window b(f, &panel);
    fillSyntheticWalk(b->trialData, 6);
    b->present(TrialOpening::Opener::processed, "b");
    // printEnabled is set true by hand before b closes, so the test sees closing clear it. Closing
    // b turns off analysis, Save As and print; activating a turns all three on again.
    panel.printEnabled = true;
    b->close();
    QVERIFY(!panel.analysisenabled);
    QVERIFY(!panel.saveAsEnabled);
    QVERIFY(!panel.printEnabled);
    a->activateWindow();
    QTRY_VERIFY(panel.saveAsEnabled);
    QVERIFY(panel.printEnabled);
    QVERIFY(panel.analysisenabled); // the six-step trial in front can be analysed again

    panel.open = false; // a panel that is gone is left alone
    panel.saveAsEnabled = true;
    a->close();
    QVERIFY(panel.saveAsEnabled);
}

void TrialWindowTest::theDesktopAsksSaveDiscardOrCancel_data()
{
    // button holds a QMessageBox standard button as an int, or 0 to answer with Escape. answer is
    // the TrialChanges answer askOnDesktop must return.
    QTest::addColumn<int>("button"); // 0: Escape
    QTest::addColumn<int>("answer");
    QTest::newRow("Save") << int(QMessageBox::Save) << int(TrialChanges::Answer::save);
    QTest::newRow("Discard") << int(QMessageBox::Discard) << int(TrialChanges::Answer::discard);
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << int(TrialChanges::Answer::cancel);
    QTest::newRow("Escape") << 0 << int(TrialChanges::Answer::cancel);
}

void TrialWindowTest::theDesktopAsksSaveDiscardOrCancel()
{
    QFETCH(int, button);
    QFETCH(int, answer);
    Window w(f, nullptr);
    w->setWindowTitle("Unsaved AB12-3");
    QString asked, title;
    QMessageBox::StandardButton preferred = QMessageBox::NoButton;
    QTimer answering;
    // askOnDesktop does not return until its box is answered, so a timer answers it. Every 10 ms
    // it looks for a visible modal QMessageBox, stops itself, records the box's text, title and
    // default button, then presses the row's button or Escape.
    answering.setInterval(10);
    connect(&answering, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        answering.stop();
        asked = box->text();
        title = box->windowTitle();
        preferred = box->standardButton(box->defaultButton());
        if (button == 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(button))->click();
    });
    answering.start();
    // The question must be the unsaved-trial string, titled with the window's title, with Save as
    // the default button. Escape gives the same answer as Cancel.
    QCOMPARE(int(cWin::askOnDesktop(*w.get())), answer);
    QCOMPARE(asked, QString::fromStdString(LocalizationStrings::unsavedTrialStr()));
    QCOMPARE(title, QString("Unsaved AB12-3"));
    QCOMPARE(preferred, QMessageBox::Save);
}

void TrialWindowTest::theQuestionEndsWithItsWindow_data()
{
    QTest::addColumn<bool>("closing"); // asked as the window closes, else asked on its own
    QTest::addColumn<bool>("deleted"); // the window deleted, else hidden (as a review moving on does)
    // Four rows: asked directly or on closing, crossed with the window deleted or hidden.
    for (bool closing : {false, true})
        for (bool deleted : {false, true})
            QTest::addRow("%s, the window %s", closing ? "asked on closing" : "asked", deleted ? "deleted" : "hidden")
                << closing << deleted;
}

// The question about an unsaved trial, its window hidden or deleted while it
// is up: Cancel is the answer, the window is neither saved nor touched, and
// nothing is deleted twice.
void TrialWindowTest::theQuestionEndsWithItsWindow()
{
    QFETCH(bool, closing);
    QFETCH(bool, deleted);
    // The window is made with new and held by a QPointer, since the action may delete it while the
    // question is up. A deleted window leaves the pointer null.
    QPointer<cWin> w = new cWin(f.context(), nullptr);
    fillSyntheticWalk(w->trialData, 6);
    TrialServices services;
    // askToSave routes the window's question on closing through askOnDesktop, so closing raises
    // the same message box as asking directly.
    services.askToSave = [](cWin& window) { return cWin::askOnDesktop(window); };
    w->setServices(services);
    w->present(TrialOpening::Opener::processed, "Walk");
    w->show();
    // The first argument picks out a QMessageBox, and the second deletes or hides the window while
    // it is up. The test then requires acted() true, lingered() false and no modal widget left.
    WindowGoes goes([](QWidget* m) { return qobject_cast<QMessageBox*>(m) != nullptr; },
                    [&] {
                        if (deleted)
                            delete w.data();
                        else
                            w->hide();
                    });
    // Closing triggers the question through askToSave; otherwise it is asked directly and must
    // answer Cancel.
    if (closing)
        w->close();
    else
        QCOMPARE(int(cWin::askOnDesktop(*w.get())), int(TrialChanges::Answer::cancel));
    QVERIFY(goes.acted());
    QVERIFY(!goes.lingered());
    QVERIFY(!QApplication::activeModalWidget());
    // The pointer is null exactly in the rows where the window was deleted.
    QCOMPARE(w.isNull(), deleted);
    // Deleting a null pointer does nothing in C++, so this frees only a hidden window and never
    // deletes one twice.
    delete w.data();
}

// QTEST_MAIN creates the application object and runs the slots. The .moc include supplies
// Q_OBJECT's generated code for a class declared in this source file.
QTEST_MAIN(TrialWindowTest)
#include "TrialWindowTest.moc"
