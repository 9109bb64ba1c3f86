#include "live/qt/cLiveWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <array>

#include "link/cMaster.h"
#include "live/AxialBars.h"
#include "live/LiveController.h"
#include "live/LiveServices.h"
#include "live/LiveWindowRules.h"
#include "live/qt/LivePainting.h"
#include "live/qt/StripPlot.h"
#include "live/qt/cAXGraphLIVE.h"
#include "live/qt/cAngleGraphLIVE.h"
#include "live/qt/cCOPGraphLIVE.h"
#include "live/qt/cStanceGraphLIVE.h"
#include "record/cData.h"
#include "shell/cPrefs.h"
#include "texts/LocalizationStrings.h"

using namespace LivePainting;
namespace L = LocalizationStrings;

QRect ModePanel::pageRect() const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

namespace {

enum Style : unsigned {
    plain = 0,
    bold = 1,
    navy = 2,
    centred = 4,
    multiline = 8,
};

const QColor kNavy(0, 0, 128);

// A pop-up menu keeps its place and size; when its longest row does not fit
// (the desktop's font is wider than the one the layout was made for, or a
// translation is longer), its text gets smaller until it does.
void fitRows(QComboBox* box)
{
    QFont f = box->font();
    int pixels = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    while (box->sizeHint().width() > box->width() && pixels > 9) {
        f.setPixelSize(--pixels);
        box->setFont(f);
    }
}

QPalette whitePalette(QPalette palette)
{
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    return palette;
}

} // namespace

cLiveWin::cLiveWin(const LiveWinParts& parts, QWidget* parent)
    : QMainWindow(parent),
      live_(parts.live),
      master_(parts.master),
      prefs_(parts.prefs),
      services_(parts.services),
      controller_(std::make_unique<LiveController>(parts.live, parts.master, parts.services))
{
    // The window and its settings.
    setObjectName(QStringLiteral("cLiveWin"));
    const QString title = text(L::LiveDataWinStr());
    setWindowTitle(title);
    setAccessibleName(title);
    setAttribute(Qt::WA_DeleteOnClose);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setAutoFillBackground(true);
    content_->setPalette(whitePalette(content_->palette()));
    content_->setMinimumSize(Live::kMinimumWidth, Live::kMinimumHeight);
    content_->setMaximumSize(Live::kMaximumWidth, Live::kMaximumHeight);
    content_->resize(Live::kDesignWidth, Live::kDesignHeight);
    setCentralWidget(content_);
    resize(Live::kDesignWidth, Live::kDesignHeight);

    createControls(parts);
    connectHandlers();
    // The strips open with the window.
    apgraph_Open();
    lrgraph_Open();

    // Built on the standing page, shown on the walking page.
    modePanel->setCurrentIndex(Live::kWalkingPage);
    placeWindow();
    live_.MAXLRmax = 4;
    live_.MAXAPmax = 10;
    live_.MAXAXmax = 10;
    // Placed once more when the window has settled on the screen.
    maxsizetimer->start();
}

cLiveWin::~cLiveWin() = default;

void cLiveWin::placeOnPage(QWidget* control, int x, int y, int w, int h)
{
    control->setGeometry(x - pageOrigin_.x(), y - pageOrigin_.y(), w, h);
}

void cLiveWin::createControls(const LiveWinParts& parts)
{
    QWidget* standing = nullptr;
    QWidget* walking = nullptr;
    const auto makeLabel = [&](QWidget* page, const char* name, const QString& caption, int x, int y, int w, int h,
                               unsigned style, int pixels) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = pixels > 0 ? pixelFont(pixels, style & bold) : QApplication::font();
        if (pixels <= 0)
            f.setBold(style & bold);
        l->setFont(f);
        if (style & navy) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, kNavy);
            l->setPalette(pal);
        }
        l->setAlignment(((style & centred) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        l->setWordWrap(style & multiline);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        l->setAccessibleName(caption);
        placeOnPage(l, x, y, w, h);
        return l;
    };

    // The tab panel, directly on the window.
    modePanel = new ModePanel(content_);
    modePanel->setObjectName(QStringLiteral("modePanel"));
    standing = new QWidget;
    walking = new QWidget;
    standing->setObjectName(QStringLiteral("standingPage"));
    walking->setObjectName(QStringLiteral("walkingPage"));
    modePanel->addTab(standing, text(L::StandingStr()));
    modePanel->addTab(walking, text(L::WalkingStr()));
    QFont tabFont = QApplication::font();
    tabFont.setBold(true);
    modePanel->tabBar()->setFont(tabFont);
    modePanel->setAccessibleName(text(L::StandingStr()) + QStringLiteral(" / ") + text(L::WalkingStr()));
    modePanel->setGeometry(6, 0, 786, 594);
    modePanel->setCurrentIndex(Live::kStandingPage);
    const QRect pages = modePanel->pageRect();
    pageOrigin_ = modePanel->pos() + pages.topLeft();
    for (QWidget* page : {standing, walking}) {
        page->setAutoFillBackground(true);
        page->setPalette(whitePalette(page->palette()));
        page->resize(pages.size());
    }
    standingPage_ = standing;
    walkingPage_ = walking;

    lrfld = makeLabel(walking, "lrfld", QStringLiteral("LRM"), 380, 361, 39, 20, bold, 12);
    StaticText3 = makeLabel(walking, "StaticText3", text(L::LeftStr()), 183, 361, 39, 20, navy | centred, 0);
    StaticText4 = makeLabel(walking, "StaticText4", text(L::rightstr()), 562, 360, 44, 20, navy, 0);
    anglefld = makeLabel(walking, "anglefld", QStringLiteral("Angle"), 89, 365, 48, 16, bold | centred | multiline, 12);
    APfld1 = makeLabel(walking, "APfld1", text(L::ToeStr()), 15, 42, 32, 20, navy | multiline, 0);
    APfld11 = makeLabel(walking, "APfld11", text(L::heelstr()), 15, 332, 32, 17, navy, 0);
    axfld = makeLabel(standing, "axfld", text(L::wtStr()), 67, 93, 143, 20, bold, 12);

    axgraph = new cAXGraphLIVE(parts.live, parts.prefs, standing);
    axgraph->setObjectName(QStringLiteral("axgraph"));
    axgraph->setAccessibleName(text(L::WtDistStr()));
    placeOnPage(axgraph, 57, 125, 162, 411);

    angleGraph = new cAngleGraphLIVE(parts.live, parts.pictures, walking);
    angleGraph->setObjectName(QStringLiteral("angleGraph"));
    angleGraph->setAccessibleName(text(L::AngleStr()));
    angleGraph->displayangle = 0;
    angleGraph->setAngleLabel(anglefld);
    placeOnPage(angleGraph, 46, 386, 82, 82);

    anglebox = new QCheckBox(text(L::tracklive()), walking);
    anglebox->setObjectName(QStringLiteral("anglebox"));
    anglebox->setFont(pixelFont(12));
    anglebox->setAccessibleName(anglebox->text());
    anglebox->setChecked(false);
    placeOnPage(anglebox, 9, 474, 161, 42);

    StaticText10 = makeLabel(standing, "StaticText10", text(L::AntbalStr()), 370, 551, 90, 20, plain, 0);
    StaticText11 = makeLabel(standing, "StaticText11", text(L::LatBalStr()), 544, 550, 90, 20, plain, 0);
    StaticText12 = makeLabel(standing, "StaticText12", text(L::MomentBalanceStr()), 370, 43, 397, 45, bold | multiline, 16);
    StaticText13 = makeLabel(standing, "StaticText13", text(L::WtDistStr()), 24, 43, 228, 45, bold | multiline, 16);

    lrgraph = new StripPlot(parts.live, parts.master, parts.prefs, walking);
    lrgraph->setObjectName(QStringLiteral("lrgraph"));
    lrgraph->setAccessibleName(text(L::MomentStr()) + QStringLiteral(" LRM"));
    lrgraph->setAutoFillBackground(true);
    lrgraph->setPalette(whitePalette(lrgraph->palette()));
    placeOnPage(lrgraph, 174, 386, 440, 201);

    lrfld121 = makeLabel(walking, "lrfld121", text(L::AngleStr()), 46, 363, 43, 20, navy, 12);

    wtpop = new QComboBox(standing);
    wtpop->setObjectName(QStringLiteral("wtpop"));
    wtpop->addItem(text(L::WeightStr()));
    wtpop->addItem(text(L::PercentBodyStr()));
    wtpop->setCurrentIndex(0);
    wtpop->setAccessibleName(text(L::wtStr()));
    placeOnPage(wtpop, 67, 549, 143, 20);
    fitRows(wtpop);
    axgraph->setRowMenu(wtpop);

    antbiasdisplay = makeLabel(standing, "antbiasdisplay", QString(), 464, 551, 58, 20, plain, 0);
    antbiasdisplay->setAccessibleName(text(L::AntbalStr()));
    latbiasdisplay = makeLabel(standing, "latbiasdisplay", QString(), 631, 550, 57, 20, plain, 0);
    latbiasdisplay->setAccessibleName(text(L::LatBalStr()));
    APfld = makeLabel(walking, "APfld", QStringLiteral("APM  "), 8, 178, 42, 33, bold | centred | multiline, 12);

    displayscalePop = new QComboBox(walking);
    displayscalePop->setObjectName(QStringLiteral("displayscalePop"));
    displayscalePop->addItem(text(L::onesecondscalestr()));
    displayscalePop->addItem(text(L::foursecondscalestr()));
    displayscalePop->setCurrentIndex(1);
    displayscalePop->setAccessibleName(text(L::foursecondscalestr()));
    placeOnPage(displayscalePop, 14, 565, 157, 22);
    fitRows(displayscalePop);

    stanceGraph = new cStanceGraphLIVE(parts.live, walking);
    stanceGraph->setObjectName(QStringLiteral("stanceGraph"));
    stanceGraph->setAccessibleName(text(L::ProsthesisAbbrev()) + QStringLiteral(" / ") + text(L::ContralateralAbbrev()));
    placeOnPage(stanceGraph, 626, 386, 153, 201);

    lrfld12 = makeLabel(walking, "lrfld12", text(L::wtStr()), 661, 361, 78, 20, navy, 12);
    ProFld = makeLabel(walking, "ProFld", QStringLiteral("0%"), 741, 364, 38, 16, bold | centred | multiline, 12);

    snapshotbtn = new QToolButton(standing);
    snapshotbtn->setObjectName(QStringLiteral("snapshotbtn"));
    snapshotbtn->setText(text(L::SnapshotStr()));
    if (const QPixmap* camera = LivePictures::get(parts.pictures.camera60); camera && !camera->isNull()) {
        snapshotbtn->setIcon(QIcon(*camera));
        snapshotbtn->setIconSize(QSize(60, 60));
    }
    snapshotbtn->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    snapshotbtn->setFocusPolicy(Qt::NoFocus);
    snapshotbtn->setAccessibleName(snapshotbtn->text());
    placeOnPage(snapshotbtn, 253, 125, 79, 102);

    apgraph = new StripPlot(parts.live, parts.master, parts.prefs, walking);
    apgraph->setObjectName(QStringLiteral("apgraph"));
    apgraph->setAccessibleName(text(L::MomentStr()) + QStringLiteral(" APM"));
    apgraph->setAutoFillBackground(true);
    apgraph->setPalette(whitePalette(apgraph->palette()));
    placeOnPage(apgraph, 53, 36, 734, 316);

    momentfld = makeLabel(standing, "momentfld", text(L::MomentStr()), 344, 93, 435, 20, bold, 12);

    COPGraph = new cCOPGraphLIVE(parts.live, parts.prefs, parts.pictures, standing);
    COPGraph->setObjectName(QStringLiteral("COPGraph"));
    COPGraph->setAccessibleName(text(L::MomentBalanceStr()));
    placeOnPage(COPGraph, 370, 125, 397, 411);

    maxsizetimer = new QTimer(this);
    maxsizetimer->setObjectName(QStringLiteral("maxsizetimer"));
    maxsizetimer->setSingleShot(true);
    maxsizetimer->setInterval(100);

    // The strips write their values beside them and the samples across into
    // the control panel's debug label; they span what the time menu shows.
    apgraph->PlotArea()->setValueLabel(APfld);
    lrgraph->PlotArea()->setValueLabel(lrfld);
    apgraph->PlotArea()->debugText = [this](const std::string& t) { services_.setDebugText(t); };
    apgraph->PlotArea()->timescale = 4;
    lrgraph->PlotArea()->timescale = 4;

    // Edges kept while the window is resized.
    using A = Anchors;
    contentAnchors_.lock(modePanel, A::all);
    standingAnchors_.lock(axfld, A::left | A::top);
    standingAnchors_.lock(axgraph, A::left | A::top | A::bottom);
    standingAnchors_.lock(StaticText10, A::left | A::bottom);
    standingAnchors_.lock(StaticText11, A::left | A::bottom);
    standingAnchors_.lock(StaticText12, A::left | A::top | A::right);
    standingAnchors_.lock(StaticText13, A::left | A::top);
    standingAnchors_.lock(wtpop, A::left | A::bottom);
    standingAnchors_.lock(antbiasdisplay, A::left | A::bottom);
    standingAnchors_.lock(latbiasdisplay, A::left | A::bottom);
    standingAnchors_.lock(snapshotbtn, A::none);
    standingAnchors_.lock(momentfld, A::left | A::top | A::right);
    standingAnchors_.lock(COPGraph, A::all);
    walkingAnchors_.lock(lrfld, A::left | A::right | A::bottom);
    walkingAnchors_.lock(StaticText3, A::left | A::bottom);
    walkingAnchors_.lock(StaticText4, A::right | A::bottom);
    walkingAnchors_.lock(anglefld, A::left | A::bottom);
    walkingAnchors_.lock(APfld1, A::left | A::top);
    walkingAnchors_.lock(APfld11, A::left | A::bottom);
    walkingAnchors_.lock(angleGraph, A::left | A::bottom);
    walkingAnchors_.lock(anglebox, A::left | A::bottom);
    walkingAnchors_.lock(lrgraph, A::left | A::right | A::bottom);
    walkingAnchors_.lock(lrfld121, A::left | A::bottom);
    walkingAnchors_.lock(APfld, A::left);
    walkingAnchors_.lock(displayscalePop, A::left | A::bottom);
    walkingAnchors_.lock(stanceGraph, A::right | A::bottom);
    walkingAnchors_.lock(lrfld12, A::right | A::bottom);
    walkingAnchors_.lock(ProFld, A::right | A::bottom);
    walkingAnchors_.lock(apgraph, A::all);
    content_->installEventFilter(this);
    standing->installEventFilter(this);
    walking->installEventFilter(this);
}

void cLiveWin::connectHandlers()
{
    connect(modePanel, &QTabWidget::currentChanged, this, &cLiveWin::modePanel_Change);
    connect(anglebox, &QCheckBox::toggled, this, &cLiveWin::anglebox_Action);
    connect(wtpop, &QComboBox::currentIndexChanged, this, &cLiveWin::wtpop_Change);
    connect(displayscalePop, &QComboBox::currentIndexChanged, this, &cLiveWin::displayscalePop_Change);
    connect(snapshotbtn, &QToolButton::clicked, this, &cLiveWin::snapshotbtn_Action);
    connect(maxsizetimer, &QTimer::timeout, this, &cLiveWin::maxsizetimer_Action);
}

// --- Refresh ---

void cLiveWin::RTUpdate()
{
    switch (modePanel->currentIndex()) {
    case Live::kStandingPage:
        showAxialLoad();
        axgraph->update();
        COPGraph->update();
        break;
    case Live::kWalkingPage:
        apgraph->PlotArea()->addFrame();
        lrgraph->PlotArea()->addFrame();
        stanceGraph->update();
        ProFld->setText(text(Live::proFldText(live_.AXval[5], live_.bodywt, decimalPoint())));
        if (live_.trackgyro)
            angleGraph->refreshAngle();
        break;
    default:
        break;
    }
}

void cLiveWin::showAxialLoad()
{
    if (const auto t = Live::axialReadout(live_.AXval[0], live_.bodywt, axgraph->row(), prefs_.pUnits, decimalPoint()))
        axfld->setText(text(*t));
}

void cLiveWin::updateGraphs()
{
    switch (modePanel->currentIndex()) {
    case Live::kStandingPage:
        showAxialLoad();
        axgraph->update();
        COPGraph->update();
        antbiasdisplay->setText(text(Live::biasText(prefs_.pAntBias, decimalPoint())));
        latbiasdisplay->setText(text(Live::biasText(prefs_.pLatBias, decimalPoint())));
        break;
    case Live::kWalkingPage:
        angleGraph->refreshAngle();
        apgraph->PlotArea()->calcScaleText();
        apgraph->PlotArea()->update();
        lrgraph->PlotArea()->update();
        stanceGraph->update();
        break;
    default:
        break;
    }
}

void cLiveWin::Update() { updateGraphs(); }

void cLiveWin::initSteps()
{
    controller_->initSteps();
    ProFld->setText(QStringLiteral("0%"));
}

void cLiveWin::standingsnapshot() { live_.standingsnapshot(); }

// --- Menus ---

std::span<const KavrenMenu::Command> cLiveWin::menuCommands()
{
    static constexpr std::array commands{KavrenMenu::Command::FileClose, KavrenMenu::Command::FileContinuousData};
    return commands;
}

bool cLiveWin::menuCommand(KavrenMenu::Command command)
{
    switch (command) {
    case KavrenMenu::Command::FileClose: return _fileclose_Action();
    case KavrenMenu::Command::FileContinuousData: return _filecontinuousdata_Action();
    default: return false;
    }
}

KavrenMenu::Bindings cLiveWin::menuBindings()
{
    KavrenMenu::Bindings b;
    for (KavrenMenu::Command c : menuCommands())
        b.on(c, [this, c] { return menuCommand(c); });
    b.enabling = [this](KavrenMenu::MenuState& s) {
        for (const Live::MenuItemState& item : menuEnabling())
            s.set(item.item, item.enabled);
    };
    return b;
}

bool cLiveWin::_fileclose_Action()
{
    close();
    return true;
}

bool cLiveWin::_filecontinuousdata_Action() { return controller_->_filecontinuousdata_Action(); }

std::vector<Live::MenuItemState> cLiveWin::menuEnabling() const { return controller_->Event_EnableMenuItems(); }

// --- Handlers ---

void cLiveWin::modePanel_Change(int) { updateGraphs(); }

void cLiveWin::anglebox_Action(bool ticked) { controller_->anglebox_Action(ticked); }

void cLiveWin::lrgraph_Open()
{
    lrgraph->PlotArea()->Direction = Live::mlStrip;
    lrgraph->PlotArea()->displayscale = 0;
}

void cLiveWin::apgraph_Open()
{
    apgraph->PlotArea()->Direction = Live::apStrip;
    apgraph->PlotArea()->displayscale = 0;
}

void cLiveWin::wtpop_Change(int) { updateGraphs(); }

void cLiveWin::displayscalePop_Change(int row)
{
    if (row == 0) {
        apgraph->PlotArea()->timescale = 1;
        lrgraph->PlotArea()->timescale = 1;
    } else if (row == 1) {
        apgraph->PlotArea()->timescale = 4;
        lrgraph->PlotArea()->timescale = 4;
    }
    updateGraphs();
}

void cLiveWin::snapshotbtn_Action() { controller_->snapshotbtn_Action(); }

void cLiveWin::maxsizetimer_Action() { placeWindow(); }

// --- Window ---

void cLiveWin::placeWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    const QRect a = screen->availableGeometry();
    const Live::Rect frame = Live::livePlacement({a.x(), a.y(), a.width(), a.height()});
    // The frame holds the title bar and the menu bar: the content is that much lower.
    // Before the window is first shown it has no frame; the placement is made
    // again once it is shown (maxsizetimer), when the frame is known.
    const int titleAndBorders = frameGeometry().height() - geometry().height();
    const int menu = menuWidget() && !menuWidget()->isHidden() ? menuWidget()->sizeHint().height() : 0;
    const Live::Size c = Live::liveContentSize(frame, titleAndBorders + menu);
    move(frame.x, frame.y);
    resize(c.w, c.h + menu);
}

void cLiveWin::resizeRule()
{
    StaticText12->move(COPGraph->x(), StaticText12->y());
    StaticText12->resize(COPGraph->width(), StaticText12->height());
    lrfld->move(Live::lrfldLeftAfterResize(lrgraph->x(), lrgraph->width()), lrfld->y());
    apgraph->PlotArea()->keepValueLabelInPlace();
    lrgraph->PlotArea()->keepValueLabelInPlace();
}

bool cLiveWin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == content_) {
            contentAnchors_.apply();
        } else if (watched == standingPage_) {
            standingAnchors_.apply();
            resizeRule();
        } else if (watched == walkingPage_) {
            walkingAnchors_.apply();
            resizeRule();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void cLiveWin::closeEvent(QCloseEvent* event)
{
    controller_->Event_Close();
    event->accept();
}

void cLiveWin::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        updateGraphs();
        controller_->Event_Activate();
    } else if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        maxsizetimer->start();
    }
}

cLiveWin* initKavrenLiveWin(QPointer<cLiveWin>& KavrenLiveWin, const LiveWinParts& parts)
{
    if (KavrenLiveWin)
        return KavrenLiveWin;
    auto* window = new cLiveWin(parts);
    KavrenLiveWin = window;
    window->show();
    return window;
}
