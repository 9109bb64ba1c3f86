// The trial window's controls: made in the layout's order, each given its
// texts, then its bounds, locks, font and state; the handlers are connected
// once every control is in place, so making the window runs none of them.
#include <QApplication>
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
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/TabPanel.h"
#include "texts/LocalizationStrings.h"
#include "trialview/qt/StepListBox.h"
#include "trialview/qt/cWin.h"

namespace LS = LocalizationStrings;

namespace {

// The desktop's text size where the layout gives none, in pixels.
constexpr int kSystemTextSize = 13;

constexpr unsigned L = Anchors::left, T = Anchors::top, R = Anchors::right, B = Anchors::bottom, None = 0;

QString q(const std::string& s) { return QString::fromStdString(s); }

QFont fontOf(int size, bool bold)
{
    QFont f = QApplication::font();
    f.setPixelSize(size > 0 ? size : kSystemTextSize);
    f.setBold(bold);
    return f;
}

struct Look {
    int size = 0; // pixels; 0 the desktop's size
    bool bold = false;
    bool navy = false;
    bool centred = false;
    bool wrap = false;
};

// Makes controls at window coordinates inside their parent, and locks them.
class Builder {
public:
    Builder(QWidget* content, Anchors& anchors) : content_(content), anchors_(anchors) {}

    template <typename W>
    W* place(W* w, const char* name, QRect windowRect, unsigned locks)
    {
        w->setObjectName(QString::fromLatin1(name));
        const QPoint origin = w->parentWidget()->mapTo(content_, QPoint(0, 0));
        w->setGeometry(windowRect.translated(-origin));
        if (locks != None)
            anchors_.lock(w, locks);
        return w;
    }

    QLabel* label(const char* name, QWidget* parent, QRect r, unsigned locks, const QString& text, Look look,
                  const QString& accessible = {})
    {
        auto* w = new QLabel(parent);
        w->setTextFormat(Qt::PlainText);
        w->setText(text);
        place(w, name, r, locks);
        w->setFont(fontOf(look.size, look.bold));
        w->setWordWrap(look.wrap);
        w->setAlignment((look.centred ? Qt::AlignHCenter : Qt::AlignLeft) | (look.wrap ? Qt::AlignTop : Qt::AlignVCenter));
        if (look.navy) {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, QColor(0, 0, 128));
            w->setPalette(p);
        }
        w->setAccessibleName(accessible.isEmpty() ? text : accessible);
        return w;
    }

    QLineEdit* field(const char* name, QWidget* parent, QRect r, unsigned locks, const QString& text, int size,
                     bool centred, bool readOnly, const QString& accessible)
    {
        auto* w = new QLineEdit(parent);
        w->setText(text);
        place(w, name, r, locks);
        w->setFont(fontOf(size, false));
        w->setAlignment(centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        w->setReadOnly(readOnly);
        w->setAccessibleName(accessible);
        return w;
    }

    QComboBox* popup(const char* name, QWidget* parent, QRect r, unsigned locks, const QStringList& items,
                     const QString& accessible)
    {
        auto* w = new QComboBox(parent);
        w->addItems(items);
        place(w, name, r, locks);
        w->setFont(fontOf(0, false));
        w->setCurrentIndex(0);
        w->setAccessibleName(accessible);
        return w;
    }

    QCheckBox* check(const char* name, QWidget* parent, QRect r, unsigned locks, const QString& caption)
    {
        auto* w = new QCheckBox(caption, parent);
        place(w, name, r, locks);
        w->setFont(fontOf(0, false));
        w->setChecked(false);
        w->setAccessibleName(caption);
        return w;
    }

    QRadioButton* radio(const char* name, QWidget* parent, QRect r, unsigned locks, const QString& caption,
                        bool selected)
    {
        auto* w = new QRadioButton(caption, parent);
        place(w, name, r, locks);
        w->setFont(fontOf(0, false));
        w->setChecked(selected);
        w->setAccessibleName(caption);
        return w;
    }

    QGroupBox* group(const char* name, QWidget* parent, QRect r, unsigned locks, const QString& title)
    {
        auto* w = new QGroupBox(title, parent);
        place(w, name, r, locks);
        w->setFont(fontOf(0, true));
        w->setAccessibleName(title);
        return w;
    }

    template <typename G>
    G* canvas(const char* name, QWidget* parent, QRect r, unsigned locks, const QString& accessible)
    {
        auto* w = new G(parent);
        place(w, name, r, locks);
        w->setAccessibleName(accessible);
        return w;
    }

private:
    QWidget* content_;
    Anchors& anchors_;
};

} // namespace

void cWin::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
}

// Controls 1 to 30: the tab panel, the Walking and Standing pages, and the
// first controls of the prosthesis details.
void cWin::_CreateControls0()
{
    Builder b(content_, controlAnchors_);
    const Look plain, navy{0, false, true}, value12{12, true}, centredNavy{0, false, true, true};

    modePanel = new TabPanel({q(LS::SetupStr()), q(LS::StandingStr()), q(LS::WalkingStr())}, QPoint(-8, 4),
                             QSize(kContentWidth, kContentHeight), content_);
    modePanel->setObjectName(QStringLiteral("modePanel"));
    modePanel->setGeometry(8, -4, 780, 516);
    modePanel->setAccessibleName(QStringLiteral("Trial Tabs"));
    modePanel->tabBar()->setAccessibleName(QStringLiteral("Trial Tabs"));
    panelAnchors_.lock(modePanel, Anchors::all);
    QWidget* setup = modePanel->page(0);
    QWidget* standing = modePanel->page(1);
    QWidget* walking = modePanel->page(2);

    lrfld = b.label("lrfld", walking, {335, 275, 42, 20}, B, QStringLiteral("LRM"), value12,
                    QStringLiteral("Largest Medial-Lateral Moment"));
    StaticText3 = b.label("StaticText3", walking, {156, 274, 39, 20}, L | B, q(LS::LeftStr()), centredNavy);
    StaticText4 = b.label("StaticText4", walking, {588, 274, 44, 20}, R | B, q(LS::rightstr()), navy);
    APfld1 = b.label("APfld1", walking, {28, 32, 100, 22}, L | T, q(LS::ToeStr()), Look{0, false, true, false, true});
    APfld2 = b.label("APfld2", walking, {32, 256, 100, 17}, L | B, q(LS::heelstr()), navy);
    displayphasePop = b.popup("displayphasePop", walking, {644, 480, 131, 22}, R | B,
                              {q(LS::StanceplotStr()), q(LS::SwingPlotStr())}, QStringLiteral("Stance or Swing Graph"));
    axfld = b.label("axfld", standing, {87, 89, 143, 20}, L | T, q(LS::WeightStr()), value12,
                    QStringLiteral("Largest Axial Force"));
    axgraph = b.canvas<cAXGraph>("axgraph", standing, {87, 121, 143, 333}, L | T | B, q(LS::WtDistStr()));
    COPGraph = b.canvas<cCOPGraph>("COPGraph", standing, {302, 121, 429, 333}, L | T | R | B, q(LS::MomentBalanceStr()));
    StaticText10 = b.label("StaticText10", standing, {364, 469, 90, 20}, L | B, q(LS::AntbalStr()), plain);
    StaticText11 = b.label("StaticText11", standing, {527, 469, 90, 20}, L | B, q(LS::LatBalStr()), plain);
    StaticText12 = b.label("StaticText12", standing, {302, 37, 429, 40}, L | T | R, q(LS::MomentBalanceStr()),
                           Look{16, true, false, false, true});
    StaticText13 = b.label("StaticText13", standing, {18, 37, 272, 47}, L | T, q(LS::WtDistStr()),
                           Look{16, true, false, false, true});
    lrgraph = b.canvas<cLRGraph>("lrgraph", walking, {156, 300, 476, 202}, L | R | B, q(LS::CoronalStr()));
    stanceGraph = b.canvas<cStanceGraph>("stanceGraph", walking, {644, 300, 131, 168}, R | B,
                                         QStringLiteral("Stance and Swing Time"));
    lrfld12 = b.label("lrfld12", walking, {674, 275, 61, 20}, R | B, q(LS::timestr()), Look{12, false, true});
    wtpop = b.popup("wtpop", standing, {87, 469, 143, 20}, L | B, {q(LS::WeightStr()), q(LS::PercentBodyStr())},
                    q(LS::WeightStr()));
    antbiasdisplay = b.label("antbiasdisplay", standing, {455, 469, 58, 20}, L | B, QStringLiteral("0.0"), plain,
                             q(LS::AntbalStr()));
    latbiasdisplay = b.label("latbiasdisplay", standing, {611, 469, 57, 20}, L | B, QStringLiteral("0.0"), plain,
                             q(LS::LatBalStr()));
    apgraph = b.canvas<cAPGraphCanvas>("apgraph", walking, {156, 31, 619, 234}, L | T | R | B, q(LS::sagittalstr()));
    angleGraph = b.canvas<cAngleGraph>("angleGraph", walking, {40, 300, 82, 82}, L | B, q(LS::AngleToLOPStr()));
    lrfld121 = b.label("lrfld121", walking, {40, 281, 45, 20}, L | B, q(LS::AngleStr()), Look{12, false, true});
    anglefld = b.label("anglefld", walking, {80, 283, 48, 16}, L | B, QStringLiteral("Angle"),
                       Look{12, true, false, true, true}, QStringLiteral("Vizudad Angle"));
    steplist = b.canvas<StepListBox>("steplist", walking, {20, 387, 124, 115}, L | B, QStringLiteral("Step List"));
    momentfld = b.label("momentfld", standing, {302, 89, 429, 20}, L | T | R, q(LS::MomentStr()), value12);

    GroupBox2 = b.group("GroupBox2", setup, {408, 35, 358, 410}, L | T, q(LS::proDetailStr()));
    StaticText18 = b.label("StaticText18", GroupBox2, {417, 330, 90, 20}, None, q(LS::SuspensionStr()), plain);
    functionpop = b.popup("functionpop", GroupBox2, {445, 407, 285, 20}, None,
                          {q(LS::k1str()), q(LS::k2Str()), q(LS::k3Str()), q(LS::k4Str())}, q(LS::FunctionLevelStr()));
    StaticText22 = b.label("StaticText22", GroupBox2, {417, 353, 78, 20}, None, q(LS::NotesStr()),
                           Look{0, false, false, true});
}

// Controls 31 to 60: the rest of the prosthesis details and the first of the
// required information.
void cWin::_CreateControls1()
{
    Builder b(content_, controlAnchors_);
    const Look plain, centred{0, false, false, true};
    QWidget* setup = modePanel->page(0);

    suspensionNote = b.field("suspensionNote", GroupBox2, {507, 353, 238, 22}, None, QString(), 0, false, false,
                             q(LS::SuspensionStr() + " " + LS::NotesStr()));
    suspensionpop = b.popup("suspensionpop", GroupBox2, {507, 329, 238, 20}, None,
                            {q(LS::AnatStr()), q(LS::strapStr()), q(LS::SleeveStr()), q(LS::PinStr()),
                             q(LS::SuctionStr()), q(LS::VacStr())},
                            q(LS::SuspensionStr()));
    StaticText21 = b.label("StaticText21", GroupBox2, {417, 298, 78, 20}, None, q(LS::NotesStr()), centred);
    kneenote = b.field("kneenote", GroupBox2, {507, 299, 238, 22}, None, QString(), 0, false, false,
                       q(LS::kneeStr() + " " + LS::NotesStr()));
    boxStanceFlexion = b.check("boxStanceFlexion", GroupBox2, {494, 258, 251, 20}, None, q(LS::StanceFlexStr()));
    boxElectronicControlKnee =
        b.check("boxElectronicControlKnee", GroupBox2, {494, 277, 251, 20}, None, q(LS::ECStr()));
    boxManualLock = b.check("boxManualLock", GroupBox2, {494, 220, 251, 20}, None, q(LS::ManLockStr()));
    boxSwingAndStance = b.check("boxSwingAndStance", GroupBox2, {494, 239, 251, 20}, None, q(LS::SNSStr()));
    kneepop = b.popup("kneepop", GroupBox2, {471, 196, 274, 20}, None,
                      {q(LS::SAFStr()), q(LS::SAPStr()), q(LS::SAHStr()), q(LS::PFStr()), q(LS::PPStr()),
                       q(LS::PHStr())},
                      q(LS::kneeStr()));
    StaticText17 = b.label("StaticText17", GroupBox2, {417, 197, 50, 20}, None, q(LS::kneeStr()), plain);
    StaticText20 = b.label("StaticText20", GroupBox2, {417, 163, 78, 20}, None, q(LS::NotesStr()), centred);
    boxVerticalShock = b.check("boxVerticalShock", GroupBox2, {494, 80, 251, 20}, None, q(LS::VSStr()));
    boxTorsionAdapter = b.check("boxTorsionAdapter", GroupBox2, {494, 101, 251, 20}, None, q(LS::TorStr()));
    boxDynamicPylon = b.check("boxDynamicPylon", GroupBox2, {494, 122, 251, 20}, None, q(LS::DynPylStr()));
    boxElectronicControlFoot =
        b.check("boxElectronicControlFoot", GroupBox2, {494, 143, 251, 20}, None, q(LS::ECStr()));
    footpop = b.popup("footpop", GroupBox2, {471, 56, 274, 20}, None,
                      {q(LS::SACHStr()), q(LS::SAStr()), q(LS::MAStr()), q(LS::DYnStr())}, q(LS::FootShortStr()));
    footnote = b.field("footnote", GroupBox2, {507, 163, 238, 22}, None, QString(), 0, false, false,
                       q(LS::FootShortStr() + " " + LS::NotesStr()));
    StaticText19 = b.label("StaticText19", GroupBox2, {417, 382, 313, 21}, None, q(LS::FunctionLevelStr()), plain);
    StaticText16 = b.label("StaticText16", GroupBox2, {417, 57, 50, 20}, None, q(LS::FootShortStr()), plain);
    // On the box's top edge, beside its caption: a control of the page, so it
    // can be clicked while the box is disabled.
    includebox = b.check("includebox", setup, {602, 27, 143, 20}, None, q(LS::includeStr()));
    includebox->raise();
    GroupBox2->setEnabled(false);

    GroupBox1 = b.group("GroupBox1", setup, {35, 33, 351, 412}, L | T, q(LS::RequiredInfoStr()));
    StaticText9 = b.label("StaticText9", GroupBox1, {43, 64, 119, 15}, None, q(LS::IDStr()),
                          Look{0, true, false, false, true});
    idfld = b.field("idfld", GroupBox1, {151, 63, 221, 22}, None, QStringLiteral("Client ID"), 0, true, false,
                    q(LS::IDStr()));
    ClientWtFld = b.field("ClientWtFld", GroupBox1, {151, 92, 46, 22}, None, QStringLiteral("80"), 12, true, true,
                          q(LS::BodyWtStr()));
    cSensorAngleGraph =
        b.canvas<cAngleGraph>("cSensorAngleGraph", GroupBox1, {296, 322, 80, 80}, None, q(LS::AngleToLOPStr()));
    canglefld = b.field("canglefld", GroupBox1, {296, 298, 79, 22}, L | T, QStringLiteral("+0°"), 12, true, true,
                        q(LS::AngleToLOPStr()));
    pyramidupdn = b.canvas<BackdropCanvas>("pyramidupdn", GroupBox1, {80, 188, 79, 44}, None,
                                   QStringLiteral("Vizudad Orientation"));
    pyramidupdn->setBackdrop(pictures_("frontDnsmall2"));
    cDirBtnUp = b.radio("cDirBtnUp", GroupBox1, {173, 182, 188, 27}, None, q(LS::PyrUpStr()), false);
    cDirBtnDn = b.radio("cDirBtnDn", GroupBox1, {173, 219, 188, 27}, None, q(LS::PyrDnStr()), true);
    StaticText1 = b.label("StaticText1", GroupBox1, {291, 258, 91, 35}, L | T, q(LS::AngleToLOPStr()),
                          Look{10, false, false, false, true});
}

// Controls 61 to 83: the rest of the required information, the prosthesis
// picture with its two values, the smallest medial-lateral value and the timer.
void cWin::_CreateControls2()
{
    Builder b(content_, controlAnchors_);
    const Look boldCentred{0, true, false, true}, small10{10, false, false, false, true}, units9{9};
    QWidget* walking = modePanel->page(2);

    cHtFld = b.field("cHtFld", GroupBox1, {128, 265, 34, 22}, L, QStringLiteral("30"), 12, true, false, q(LS::DVHtStr()));
    StaticText14 = b.label("StaticText14", GroupBox1, {43, 123, 105, 20}, None, q(LS::levelStr()), boldCentred);
    levelpop = b.popup("levelpop", GroupBox1, {151, 122, 170, 20}, None, {q(LS::ttStr()), q(LS::tfStr())},
                       q(LS::levelStr()));
    sidepop = b.popup("sidepop", GroupBox1, {151, 151, 113, 21}, None, {q(LS::LeftStr()), q(LS::rightstr())},
                      q(LS::sideStr()));
    StaticText15 = b.label("StaticText15", GroupBox1, {43, 152, 105, 20}, None, q(LS::sideStr()), boldCentred);
    StaticText7 = b.label("StaticText7", GroupBox1, {43, 91, 105, 22}, L | T, q(LS::BodyWtStr()), boldCentred);
    DateFld = b.label("DateFld", GroupBox1, {201, 29, 185, 20}, T | R, q(LS::DateStr()), Look{0, false, false, true},
                      q(LS::DateStr()));
    PushButton1 = b.canvas<QPushButton>("PushButton1", GroupBox1, {240, 415, 136, 20}, None, q(LS::savebtnstr()));
    PushButton1->setText(q(LS::savebtnstr()));
    PushButton1->setFont(fontOf(0, false));
    PushButton1->setDefault(true);
    // Storing the set-up comes with the set-up display; until then Save is offered but unavailable.
    PushButton1->setEnabled(false);
    StaticText5 = b.label("StaticText5", GroupBox1, {184, 257, 104, 39}, None, q(LS::DVHtStr()), small10);
    htdiagram = b.canvas<BackdropCanvas>("htdiagram", GroupBox1, {43, 258, 80, 174}, None, q(LS::DVHtStr()));
    htdiagram->setBackdrop(pictures_("ttlimbhtsmall"));
    capfld = b.field("capfld", GroupBox1, {128, 306, 34, 22}, L, QStringLiteral("0"), 12, true, false,
                     q(LS::APPyrOffsetStr()));
    StaticText51 = b.label("StaticText51", GroupBox1, {184, 298, 104, 39}, None, q(LS::APPyrOffsetStr()), small10);
    StaticText511 = b.label("StaticText511", GroupBox1, {184, 345, 104, 39}, None, q(LS::MLPyrOffsetStr()), small10);
    cLRFld = b.field("cLRFld", GroupBox1, {128, 353, 34, 22}, L, QStringLiteral("0"), 12, true, false,
                     q(LS::MLPyrOffsetStr()));
    apunits = b.label("apunits", GroupBox1, {164, 306, 19, 20}, L | T, QStringLiteral("cm"), units9,
                      QStringLiteral("Anterior Posterior Offset Units"));
    lrunits = b.label("lrunits", GroupBox1, {164, 354, 19, 20}, L | T, QStringLiteral("cm"), units9,
                      QStringLiteral("Medial Lateral Offset Units"));
    htunits = b.label("htunits", GroupBox1, {164, 266, 19, 20}, L | T, QStringLiteral("cm"), units9,
                      QStringLiteral("Height Units"));
    wtunits = b.label("wtunits", GroupBox1, {202, 92, 19, 20}, L | T, QStringLiteral("kg"), units9,
                      QStringLiteral("Weight Units"));

    prosthCanvas = b.canvas<BackdropCanvas>("prosthCanvas", walking, {20, 51, 124, 212}, L, QStringLiteral("Prosthesis"));
    // Made over the picture; the window places them above and below it.
    APfld = b.label("APfld", walking, {28, 61, 109, 18}, L, QStringLiteral("APMax"), Look{12, true, false, false, true},
                    QStringLiteral("Largest Anterior-Posterior Moment"));
    APMinFld = b.label("APMinFld", walking, {27, 245, 109, 18}, L, QStringLiteral("APMin"),
                       Look{12, true, false, false, true}, QStringLiteral("Smallest Anterior-Posterior Moment"));
    lrMinfld = b.label("lrMinfld", walking, {453, 275, 42, 20}, B, QStringLiteral("LRM"), Look{12, true},
                       QStringLiteral("Smallest Medial-Lateral Moment"));
}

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
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
}
