// The trial window's controls: made from the window's control table, given
// the state the table does not hold, and only then connected (by the
// window), so making the window runs none of its handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "graphs/qt/TrialGraphs.h"
#include "graphs/qt/cAPGraphCanvas.h"
#include "graphs/qt/cLRGraphCanvas.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/TabPanel.h"
#include "shell/qt/WindowBuilder.h"
#include "trialview/TrialLayout.h"
#include "trialview/qt/StepListBox.h"
#include "trialview/qt/cWin.h"

// Makes the controls in two phases. The rows that need a widget type of the window's own get a
// maker first, then build() makes every row of TrialLayout::controls(), and only then are the
// controls fetched by name into the member pointers. Until this runs, every control pointer is
// null, so the handlers and tab orders that use them must come after it.
void cWin::CreateControls()
{
    // The tab panel follows the window; the controls follow their pages.
    WindowBuilder b(content_, panelAnchors_, [this](std::string_view name) { return pictures_(std::string(name)); });
    // The tab panel is made by hand rather than plain. The row's items give the tab texts, and the
    // panel is given the design content size of 800 x 525 along with the row's corner negated.
    b.make("modePanel", [&](const ControlTable::Row& row, QWidget* parent) {
        modePanel = new TabPanel(WindowBuilder::texts(row.items), QPoint(-row.bounds.left, -row.bounds.top),
                                 QSize(kContentWidth, kContentHeight), parent);
        // The tab bar gets a name of its own, so a screen reader announces the tabs as a group.
        modePanel->tabBar()->setAccessibleName(QStringLiteral("Trial Tabs"));
        return modePanel;
    });
    // Each tab's controls go onto that tab's page at its origin, and they follow controlAnchors_
    // rather than panelAnchors_. On a resize the panel moves with the window, and the controls
    // move with their page.
    b.pages("modePanel",
            [&](QWidget*, int tab) { return WindowBuilder::Page{modePanel->page(tab), QPoint(0, 0), &controlAnchors_}; });
    // The graph canvases and the step list are the window's own widget types, so their rows need a
    // maker of the exact type before build() runs the table.
    b.make("axgraph", WindowBuilder::plain<cAXGraph>());
    b.make("COPGraph", WindowBuilder::plain<cCOPGraph>());
    b.make("lrgraph", WindowBuilder::plain<cLRGraphCanvas>());
    b.make("stanceGraph", WindowBuilder::plain<cStanceGraph>());
    b.make("apgraph", WindowBuilder::plain<cAPGraphCanvas>());
    b.make("angleGraph", WindowBuilder::plain<cAngleGraph>());
    b.make("cSensorAngleGraph", WindowBuilder::plain<cAngleGraph>());
    b.make("steplist", WindowBuilder::plain<StepListBox>());
    // Every get below reads what this call made. Fetching before it, or asking for a type other
    // than the one its row made, gives the member nothing usable.
    b.build(TrialLayout::controls());

    // Walking and Standing
    lrfld = b.get<QLabel>("lrfld");
    // These are fetched in the header's declaration order, which is also the order the table makes
    // them in.
    StaticText3 = b.get<QLabel>("StaticText3");
    StaticText4 = b.get<QLabel>("StaticText4");
    APfld1 = b.get<QLabel>("APfld1");
    APfld2 = b.get<QLabel>("APfld2");
    displayphasePop = b.get<QComboBox>("displayphasePop");
    axfld = b.get<QLabel>("axfld");
    axgraph = b.get<cAXGraph>("axgraph");
    COPGraph = b.get<cCOPGraph>("COPGraph");
    StaticText10 = b.get<QLabel>("StaticText10");
    StaticText11 = b.get<QLabel>("StaticText11");
    StaticText12 = b.get<QLabel>("StaticText12");
    StaticText13 = b.get<QLabel>("StaticText13");
    lrgraph = b.get<cLRGraphCanvas>("lrgraph");
    stanceGraph = b.get<cStanceGraph>("stanceGraph");
    lrfld12 = b.get<QLabel>("lrfld12");
    wtpop = b.get<QComboBox>("wtpop");
    antbiasdisplay = b.get<QLabel>("antbiasdisplay");
    latbiasdisplay = b.get<QLabel>("latbiasdisplay");
    apgraph = b.get<cAPGraphCanvas>("apgraph");
    angleGraph = b.get<cAngleGraph>("angleGraph");
    lrfld121 = b.get<QLabel>("lrfld121");
    anglefld = b.get<QLabel>("anglefld");
    steplist = b.get<StepListBox>("steplist");
    momentfld = b.get<QLabel>("momentfld");
    // Setup: prosthesis details
    GroupBox2 = b.get<QGroupBox>("GroupBox2");
    StaticText18 = b.get<QLabel>("StaticText18");
    functionpop = b.get<QComboBox>("functionpop");
    StaticText22 = b.get<QLabel>("StaticText22");
    suspensionNote = b.get<QLineEdit>("suspensionNote");
    suspensionpop = b.get<QComboBox>("suspensionpop");
    StaticText21 = b.get<QLabel>("StaticText21");
    kneenote = b.get<QLineEdit>("kneenote");
    boxStanceFlexion = b.get<QCheckBox>("boxStanceFlexion");
    boxElectronicControlKnee = b.get<QCheckBox>("boxElectronicControlKnee");
    boxManualLock = b.get<QCheckBox>("boxManualLock");
    boxSwingAndStance = b.get<QCheckBox>("boxSwingAndStance");
    kneepop = b.get<QComboBox>("kneepop");
    StaticText17 = b.get<QLabel>("StaticText17");
    StaticText20 = b.get<QLabel>("StaticText20");
    boxVerticalShock = b.get<QCheckBox>("boxVerticalShock");
    boxTorsionAdapter = b.get<QCheckBox>("boxTorsionAdapter");
    boxDynamicPylon = b.get<QCheckBox>("boxDynamicPylon");
    boxElectronicControlFoot = b.get<QCheckBox>("boxElectronicControlFoot");
    footpop = b.get<QComboBox>("footpop");
    footnote = b.get<QLineEdit>("footnote");
    StaticText19 = b.get<QLabel>("StaticText19");
    StaticText16 = b.get<QLabel>("StaticText16");
    includebox = b.get<QCheckBox>("includebox");
    // Setup: required information
    GroupBox1 = b.get<QGroupBox>("GroupBox1");
    StaticText9 = b.get<QLabel>("StaticText9");
    idfld = b.get<QLineEdit>("idfld");
    ClientWtFld = b.get<QLineEdit>("ClientWtFld");
    // This is a second cAngleGraph, with a row of its own, apart from the Walking tab's
    // angleGraph. updateGraphs redraws it only while the Setup tab is showing.
    cSensorAngleGraph = b.get<cAngleGraph>("cSensorAngleGraph");
    canglefld = b.get<QLineEdit>("canglefld");
    pyramidupdn = b.get<BackdropCanvas>("pyramidupdn");
    cDirBtnUp = b.get<QRadioButton>("cDirBtnUp");
    cDirBtnDn = b.get<QRadioButton>("cDirBtnDn");
    StaticText1 = b.get<QLabel>("StaticText1");
    cHtFld = b.get<QLineEdit>("cHtFld");
    StaticText14 = b.get<QLabel>("StaticText14");
    levelpop = b.get<QComboBox>("levelpop");
    sidepop = b.get<QComboBox>("sidepop");
    StaticText15 = b.get<QLabel>("StaticText15");
    StaticText7 = b.get<QLabel>("StaticText7");
    DateFld = b.get<QLabel>("DateFld");
    PushButton1 = b.get<QPushButton>("PushButton1");
    StaticText5 = b.get<QLabel>("StaticText5");
    htdiagram = b.get<BackdropCanvas>("htdiagram");
    capfld = b.get<QLineEdit>("capfld");
    StaticText51 = b.get<QLabel>("StaticText51");
    StaticText511 = b.get<QLabel>("StaticText511");
    cLRFld = b.get<QLineEdit>("cLRFld");
    apunits = b.get<QLabel>("apunits");
    lrunits = b.get<QLabel>("lrunits");
    htunits = b.get<QLabel>("htunits");
    wtunits = b.get<QLabel>("wtunits");
    // Walking, made last
    prosthCanvas = b.get<BackdropCanvas>("prosthCanvas");
    APfld = b.get<QLabel>("APfld");
    APMinFld = b.get<QLabel>("APMinFld");
    lrMinfld = b.get<QLabel>("lrMinfld");

    // Siblings made later stack above earlier ones. Raising Include puts it above every sibling,
    // so a later control overlapping it cannot cover it or take its clicks.
    includebox->raise();
}

// setTabOrder(a, b) makes b take focus right after a. Chaining each neighbouring pair therefore
// turns a list into one focus sequence. The Walking tab has only the single pair: the phase
// pop-up, then the step list.
void cWin::setTabOrders()
{
    // Walking: the graph choice, then the step list.
    setTabOrder(displayphasePop, steplist);
    // Setup: the required information, the prosthesis details, then Include.
    const QWidget* order[] = {idfld,         ClientWtFld,      canglefld,        cDirBtnUp,
                              cDirBtnDn,     cHtFld,           levelpop,         sidepop,
                              PushButton1,   capfld,           cLRFld,           functionpop,
                              suspensionNote, suspensionpop,   kneenote,         boxStanceFlexion,
                              boxElectronicControlKnee, boxManualLock, boxSwingAndStance, kneepop,
                              boxVerticalShock, boxTorsionAdapter, boxDynamicPylon, boxElectronicControlFoot,
                              footpop,       footnote,         includebox};
    // Starting at 1 pairs each control with the one before it, so the 27 Setup controls take 26
    // calls. The const_cast is needed because the array holds const pointers, while setTabOrder
    // takes non-const widgets.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
}
