/*
 * Builds and drives a trial window. The constructor lays out the content, points every graph at
 * the window's own record, places the frame on screen and sets the AP and LR labels against the
 * graphs. present() takes the step counts, sets the title and date, refreshes through Update() and
 * tells the shared trial panel what the window offers. Update() rebuilds the step list, the setup
 * and the graphs in that order, and box changes write back into the record through
 * readIncludeList. Activation, close and resize events keep the panel's buttons, the
 * unsaved-changes question and the dependent widgets' positions in step with this window.
 */
#include "trialview/qt/cWin.h"

#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "analysis/qt/alignWin.h"
#include "graphs/qt/TrialGraphs.h"
#include "graphs/qt/cAPGraphCanvas.h"
#include "graphs/qt/cLRGraphCanvas.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/Pictures.h"
#include "shell/qt/TabPanel.h"
#include "shell/qt/WindowTracker.h"
#include "shell/qt/WindowFrame.h"
#include "texts/LocalizationStrings.h"
#include "trialview/AverageStep.h"
#include "trialview/StepList.h"
#include "trialview/TrialPanel.h"
#include "trialview/TrialPlacement.h"
#include "trialview/qt/StepListBox.h"
#include "trialview/qt/TrialDate.h"

namespace {

// Converts a std::string, read as UTF-8, to a QString.
QString q(const std::string& s) { return QString::fromStdString(s); }

// Geometry in parent coordinates, the form TrialPlacement works in.
TrialPlacement::Rect rectOf(const QWidget* w) { return {w->x(), w->y(), w->width(), w->height()}; }

} // namespace

cWin::cWin(RecordContext context, TrialPanel* panel, QWidget* parent)
    : QMainWindow(parent), trialData(context), panel_(panel), prefs_(context.prefs), master_(context.master), pictures_(Pictures::lookup())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Stays untitled until present() names the trial.
    setTitle(q(LocalizationStrings::untitledStr()));

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setAutoFillBackground(true);
    QPalette white = content_->palette();
    white.setColor(QPalette::Window, Qt::white);
    content_->setPalette(white);
    content_->resize(kContentWidth, kContentHeight);
    content_->setMinimumSize(TrialPlacement::kMinimumWidth, TrialPlacement::kMinimumHeight);
    content_->setMaximumSize(32000, 32000);
    setCentralWidget(content_);
    // Resized again after setCentralWidget, since the main window takes over the central widget's
    // geometry.
    content_->resize(kContentWidth, kContentHeight);

    // Controls come first, because tab order and handlers need them. The event filter goes in
    // last, so the resizes above never run contentResized on a half-built window.
    CreateControls();
    setTabOrders();
    connectHandlers();
    content_->installEventFilter(this);

    // The graphs draw this window's record.
    apgraph->setRecord(&trialData);
    lrgraph->setRecord(&trialData);
    angleGraph->setRecord(&trialData);
    cSensorAngleGraph->setRecord(&trialData);
    axgraph->setRecord(&trialData);
    COPGraph->setRecord(&trialData);
    stanceGraph->setRecord(&trialData);
    // Graphs get a callable rather than the settings themselves, so they read graphSettings()
    // through this window.
    apgraph->setSettingsSource([this] { return graphSettings(); });
    apgraph->setPictures(pictures_);
    lrgraph->setSettingsSource([this] { return graphSettings(); });
    lrgraph->setPictures(pictures_);
    for (RecordGraphCanvas* graph : recordGraphs()) {
        graph->setSettingsSource([this] { return graphSettings(); });
        graph->setPictures(pictures_);
    }
    prosthCanvas->setPainter([this](QPainter& g) { prosthCanvas_Paint(g); });

    setReadableSize(*this, QSize(TrialPlacement::kReadableWidth, TrialPlacement::kReadableHeight));
    placeOnScreen();

    // Default scales until a reader brings the trial's own maxima.
    trialData.MAXLRmax = 4.0;
    trialData.MAXAPmax = 10.0;
    trialData.MAXAXmax = 10.0;

    // The AP max and min labels are set against the prosthesis canvas, the word label against the
    // max label, and the LR labels kLrLabelOffset either side of the LR graph's centre.
    const TrialPlacement::Rect prosth = rectOf(prosthCanvas);
    APfld->move(APfld->x(), TrialPlacement::apMaxTopFor(prosth, APfld->height()));
    APfld1->move(APfld1->x(), TrialPlacement::apWordTopFor(APfld->y()));
    APMinFld->move(APMinFld->x(), TrialPlacement::apMinTopFor(prosth, APMinFld->height()));
    const int centre = TrialPlacement::lrCentre(rectOf(lrgraph));
    lrfld->move(centre - TrialPlacement::kLrLabelOffset, lrfld->y());
    lrMinfld->move(centre + TrialPlacement::kLrLabelOffset, lrMinfld->y());

    // Set last, after every handler is connected.
    modePanel->setValue(kWalkingTab);
}

cWin::~cWin() = default;

void cWin::setTitle(const QString& title)
{
    // A trial recorded while no zero was taken says so whatever it is named.
    const QString shown = QString::fromStdString(TrialOpening::windowTitle(title.toStdString(), trialData));
    setWindowTitle(shown);
    // The accessible name follows the title as shown, marker included.
    setAccessibleName(shown);
}

void cWin::placeOnScreen()
{
    const Globals::Rect area = availableArea();
    // With no usable area, the window stays where Qt put it.
    if (area.width <= 0)
        return;
    // The placement is the frame's, title bar and menu bar included, and all of it on the screen.
    placeFrameOnScreen(*this, TrialPlacement::trialWindow(area));
}

void cWin::connectHandlers()
{
    connect(modePanel, &TabPanel::changed, this, [this](int) { modePanel_Change(); });
    connect(displayphasePop, &QComboBox::currentIndexChanged, this, [this](int) { displayphasePop_Change(); });
    connect(wtpop, &QComboBox::currentIndexChanged, this, [this](int) { wtpop_Change(); });
    // Code's setCellCheck is silent, so only a user's change of a box reaches steplist_CellAction.
    connect(steplist, &StepListBox::boxChanged, this, &cWin::steplist_CellAction);
    // A click on the name column flips the row's box in steplist_CellClick.
    connect(steplist, &QTableWidget::cellClicked, this, [this](int row, int column) { steplist_CellClick(row, column); });
    connectSetupHandlers();
}

void cWin::setPictures(Drawing::PictureLookup pictures)
{
    // Stored, then pushed to every graph and backdrop, with each record graph and the prosthesis
    // canvas repainted.
    pictures_ = std::move(pictures);
    apgraph->setPictures(pictures_);
    lrgraph->setPictures(pictures_);
    for (RecordGraphCanvas* graph : recordGraphs()) {
        graph->setPictures(pictures_);
        graph->update();
    }
    pyramidupdn->setBackdrop(pictures_("frontDnsmall2"));
    htdiagram->setBackdrop(pictures_("ttlimbhtsmall"));
    prosthCanvas->update();
}

// The current locale's decimal separator, as UTF-8.
std::string cWin::decimalPoint() const { return QLocale().decimalPoint().toStdString(); }

// --- Opening and refreshing ---

void cWin::present(TrialOpening::Opener opener, const QString& title, bool showDate)
{
    // Step counts are taken before anything is drawn from the record.
    TrialOpening::takeStepCounts(trialData);
    showsTrial_ = true;
    setTitle(title);
    if (showDate)
        DateFld->setText(TrialDate::label(trialData.trialident));
    displayphasePop->setCurrentIndex(0);
    // A trial presented shows its own set-up, whatever the tab held.
    setupFilled_ = false;
    // Refreshed before show(), so the window first appears filled.
    Update();
    show();
    // Decided from the opener, whether the stance data is complete and the preference. The menus
    // and activation later read it back.
    analysisOffered_ =
        TrialOpening::analysisOffered(opener, trialData.StanceComplete, prefs_.pEnableAnalyze);
    if (panel_) {
        // The label comes from the title as shown, so it carries any marker setTitle added.
        panel_->setFileLabel(TrialOpening::fileLabel(windowTitle().toStdString()));
        panel_->EnableAnalysis(analysisOffered_);
        panel_->setSaveAsEnabled(true);
        panel_->setControlTab(1);
    }
    // What the window now shows is what a file holds, or was never saved.
    changes_.presented(trialData, opener);
}

void cWin::Update()
{
    updatesteplist();
    updatesetup();
    updateGraphs();
}

void cWin::calcAvgStep() { ::calcAvgStep(trialData); }

// --- The menus (the File menu's commands: cWinFiles.cpp; Analyze Gait: cWinAnalysis.cpp) ---

bool cWin::runMenuCommand(KavrenMenu::Command command)
{
    using KavrenMenu::Command;
    switch (command) {
    // Each handler's result is passed back; any other command gives false.
    case Command::ControlAnalyzeGait: return _controlanalyzegait_Action();
    case Command::FileClose: return _fileclose_Action();
    case Command::FileExport: return _fileExport_Action();
    case Command::FilePrint: return _FilePrint_Action();
    case Command::FileSaveRecord: return _filesaverecord_Action();
    case Command::FileSavetoQUIL: return _FileSavetoQUIL_Action();
    case Command::fileStoreData: return _FileStoreData_Action();
    default: return false;
    }
}

KavrenMenu::Bindings cWin::menuBindings(std::function<void(TrialMenus::Facts&)> applicationFacts)
{
    using KavrenMenu::Command;
    KavrenMenu::Bindings b;
    for (Command c : TrialMenus::commands()) {
        // A command is bound only when its service exists. The bound set is captured for the
        // enabling function.
        const bool available = (c != Command::FilePrint || services_.print) &&
                               (c != Command::FileSavetoQUIL || services_.saveToQuil) &&
                               (c != Command::fileStoreData || services_.storeOnDV);
        if (available)
            b.on(c, [this, c] { return runMenuCommand(c); });
    }
    // Runs when menu state is asked for, reading analysisOffered_ and the prescription at that
    // time, not when bound.
    b.enabling = [this, bound = b.bound(), applicationFacts = std::move(applicationFacts)](KavrenMenu::MenuState& s) {
        TrialMenus::Facts f;
        if (applicationFacts)
            applicationFacts(f);
        // Analysis follows the trial in front: the models need its own steps.
        f.analysisenabled = analysisOffered_;
        f.prescriptionID = trialData.prescriptionID;
        f.bound = bound;
        TrialMenus::enabling(f, s);
    };
    return b;
}

// --- The step list ---

void cWin::updatesteplist()
{
    const std::vector<StepList::Row> rows = StepList::rows(trialData);
    // The list is rebuilt whole and silently: rows, then boxes (all unchecked), then each row's
    // checked state, so no boxChanged or readIncludeList runs meanwhile.
    steplist->deleteAllRows();
    // 0xFF000000 gives the RGB value full alpha.
    const QColor text = QColor::fromRgb(0xFF000000u | StepList::kTextColour);
    for (const StepList::Row& r : rows)
        steplist->addRow(q(r.text), QColor::fromRgb(0xFF000000u | r.background), text);
    steplist->makeCheckColumn();
    for (std::size_t j = 0; j < rows.size(); ++j)
        steplist->setCellCheck(static_cast<int>(j), rows[j].checked);
}

void cWin::readIncludeList()
{
    std::array<bool, cData::kSteps> checks{};
    // Capped at kSteps, so the array is never overrun; only the first `rows` entries are passed
    // on.
    const int rows = std::min(steplist->rowCount(), cData::kSteps);
    for (int r = 0; r < rows; ++r)
        checks[static_cast<std::size_t>(r)] = steplist->cellCheck(r);
    trialData.updateincludelist(std::span<const bool>(checks.data(), static_cast<std::size_t>(rows)));
}

// Whichever box changed, the whole list is read again.
void cWin::steplist_CellAction(int, int)
{
    readIncludeList();
    updateGraphs();
}

bool cWin::steplist_CellClick(int row, int column)
{
    // A click on the name flips the box silently. The list is then read here for a click in either
    // column, so a click on a box, which itemChanged also handles, reads it twice.
    if (column == 1)
        steplist->setCellCheck(row, !steplist->cellCheck(row));
    readIncludeList();
    updateGraphs();
    return false;
}

// --- The tabs (the Standing and Walking tabs' graphs: cWinGraphs.cpp; the Setup tab: cWinSetup.cpp) ---

void cWin::modePanel_Change() { Update(); }

// --- Window events ---

void cWin::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Acts only when the window becomes the active one.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        updateGraphs();
        if (master_.isStreaming() && panel_)
            panel_->setControlTab(1);
        if (panel_) {
            panel_->setSaveAsEnabled(true);
            // Print only where the application can print.
            panel_->setPrintEnabled(static_cast<bool>(services_.print));
            panel_->setFileLabel(windowTitle().toStdString());
            panel_->setNotes(trialData.notes);
            // Analysis follows the trial in front: the models need its own steps.
            panel_->EnableAnalysis(analysisOffered_);
        }
    }
}

TrialChanges::Answer cWin::askOnDesktop(QWidget& window)
{
    auto* box = new QMessageBox(QMessageBox::Warning, window.windowTitle(), q(LocalizationStrings::unsavedTrialStr()),
                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &window);
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    // A window that went meanwhile is neither saved nor closed again.
    ModalRun run(box, &window);
    if (!run.exec())
        return TrialChanges::Answer::cancel;
    switch (box->standardButton(box->clickedButton())) {
    case QMessageBox::Save: return TrialChanges::Answer::save;
    case QMessageBox::Discard: return TrialChanges::Answer::discard;
    default: return TrialChanges::Answer::cancel;
    }
}

bool cWin::mayClose()
{
    if (!services_.askToSave || !changes_.unsaved(trialData))
        return true;
    // The question is about this trial: it is shown in front while asked
    // (Quit asks about trials behind others too).
    WindowTracker::bringForward(this);
    switch (services_.askToSave(*this)) {
    case TrialChanges::Answer::save: return SaveAs(); // a cancelled or failed save keeps the window
    case TrialChanges::Answer::discard: return true;
    case TrialChanges::Answer::cancel: return false;
    }
    // Reached only if askToSave returns none of the three answers.
    return false;
}

void cWin::closeEvent(QCloseEvent* e)
{
    // A hidden window, or one already settled for Quit, closes without asking.
    if (isVisible() && !settledForQuit_ && !mayClose()) {
        e->ignore();
        return;
    }
    // The panel's trial buttons serve the trial window in front: a window
    // never shown, or one closed while another trial window is in front,
    // leaves them to that window.
    const auto anotherInFront = [this] {
        const auto* front = qobject_cast<const cWin*>(QApplication::activeWindow());
        return front && front != this && front->panel_ == panel_;
    };
    if (panel_ && panel_->isOpen() && isVisible() && !anotherInFront()) {
        panel_->EnableAnalysis(false);
        panel_->setSaveAsEnabled(false);
        panel_->setPrintEnabled(false);
    }
    // The base accepts the close, and WA_DeleteOnClose then deletes the window.
    QMainWindow::closeEvent(e);
}

bool cWin::eventFilter(QObject* watched, QEvent* e)
{
    // Only the content widget's resizes move controls; every event is still passed on.
    if (watched == content_ && e->type() == QEvent::Resize)
        contentResized();
    return QMainWindow::eventFilter(watched, e);
}

void cWin::contentResized()
{
    // Anchors and tab pages are fitted first; placeDependents comes last because it reads the
    // moved graphs' geometry.
    panelAnchors_.apply();
    modePanel->fitPages();
    controlAnchors_.apply();
    placeDependents();
}

void cWin::placeDependents()
{
    // Every dependent position is worked out from the graphs' and canvas's current rects before
    // any widget moves.
    const TrialPlacement::Dependents d = TrialPlacement::dependents(
        rectOf(apgraph), rectOf(prosthCanvas), APfld->height(), APMinFld->height(), rectOf(COPGraph), rectOf(lrgraph));
    prosthCanvas->move(prosthCanvas->x(), d.prosthCanvasTop);
    StaticText12->setGeometry(d.balanceTitleLeft, StaticText12->y(), d.balanceTitleWidth, StaticText12->height());
    momentfld->setGeometry(d.momentLeft, momentfld->y(), d.momentWidth, momentfld->height());
    APfld->move(APfld->x(), d.apMaxTop);
    APfld1->move(APfld1->x(), d.apWordTop);
    APMinFld->move(APMinFld->x(), d.apMinTop);
    lrfld->move(d.lrMaxLeft, lrfld->y());
    lrMinfld->move(d.lrMinLeft, lrMinfld->y());
}
