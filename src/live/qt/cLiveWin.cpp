/*
 * Builds and drives the live window. The constructor lays out the content from Live::controls()
 * through a WindowBuilder, fetches the named controls, connects their signals and places the
 * window; a one-shot timer places it again once its frame is known. Each frame reaches RTUpdate,
 * which refreshes only the page shown, while updateGraphs does the fuller refresh on page, menu
 * and activation changes. showCurrency keeps the title, the readouts' colour and description, and
 * the stopped notice in step with whether the stream runs and the record is zeroed. Menu commands
 * and the state-changing handlers go to a LiveController the window owns, and an event filter
 * re-applies the anchors on each resize.
 */
#include "live/qt/cLiveWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>

#include "link/cMaster.h"
#include "link/cSensor.h"
#include "live/AxialBars.h"
#include "live/LiveController.h"
#include "live/LiveLayout.h"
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
#include "shell/qt/ModalRun.h"
#include "shell/qt/WindowBuilder.h"
#include "texts/LocalizationStrings.h"

using namespace LivePainting;
namespace L = LocalizationStrings;

QRect ModePanel::pageRect() const
{
    // The panel's own style option is used, so the page rectangle matches the frame the style
    // draws, whatever its tab bar and border sizes.
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

namespace {

QPalette whitePalette(QPalette palette)
{
    // Both Window and Base are set, so a widget that fills its background with either role shows
    // white.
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
    // Closing deletes the window; a QPointer that holds it, as in initKavrenLiveWin, then reads
    // null again.
    setAttribute(Qt::WA_DeleteOnClose);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setAutoFillBackground(true);
    content_->setPalette(whitePalette(content_->palette()));
    // The content is held between the Live minimum and maximum sizes and starts at the design size
    // before any control is made.
    content_->setMinimumSize(Live::kMinimumWidth, Live::kMinimumHeight);
    content_->setMaximumSize(Live::kMaximumWidth, Live::kMaximumHeight);
    content_->resize(Live::kDesignWidth, Live::kDesignHeight);
    setCentralWidget(content_);
    resize(Live::kDesignWidth, Live::kDesignHeight);

    // Controls come first: connectHandlers and the two strip openers use the pointers that
    // createControls fills.
    createControls(parts);
    connectHandlers();
    // The strips open with the window.
    apgraph_Open();
    lrgraph_Open();

    // Built on the standing page, shown on the walking page.
    modePanel->setCurrentIndex(Live::kWalkingPage);
    placeWindow();
    // These maxima are set on the live record each time a window is made.
    live_.MAXLRmax = 4;
    live_.MAXAPmax = 10;
    live_.MAXAXmax = 10;
    // Placed once more when the window has settled on the screen.
    maxsizetimer->start();
    // Each readout's look is saved before showCurrency first greys it or extends its description,
    // so every later call can start from it. The order is that of readouts(), which showCurrency
    // indexes alongside.
    for (QLabel* l : readouts())
        currentLooks_.push_back({l->palette(), l->accessibleDescription()});
    // The notice is a child of the content, not of the panel, so placeStoppedNotice places it from
    // the panel's geometry in content coordinates.
    stoppedNotice = new QLabel(content_);
    stoppedNotice->setObjectName(QStringLiteral("stoppedNotice"));
    stoppedNotice->setFont(pixelFont(12, true));
    QPalette noticePalette = stoppedNotice->palette();
    noticePalette.setColor(QPalette::WindowText, QColor::fromRgb(Live::kNoticeColour));
    stoppedNotice->setPalette(noticePalette);
    stoppedNotice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stoppedNotice->hide();
    // A window opened over no stream (one that was refused) shows so at once.
    followStream(master_.isStreaming());
}

cLiveWin::~cLiveWin() = default;

void cLiveWin::createControls(const LiveWinParts& parts)
{
    const LivePictures& pictures = parts.pictures;
    // The builder can find only the picture named camera60; any other name looks up to null.
    WindowBuilder b(content_, contentAnchors_, [&pictures](std::string_view name) -> const QPixmap* {
        return name == "camera60" ? LivePictures::get(pictures.camera60) : nullptr;
    });
    // The tab panel, directly on the window, built on the standing page.
    b.make("modePanel", [&](const ControlTable::Row& row, QWidget* parent) {
        modePanel = new ModePanel(parent);
        // Pages are added in the order of the row's captions, and their indices are what
        // kStandingPage and kWalkingPage select.
        const QStringList captions = WindowBuilder::texts(row.items);
        for (const QString& caption : captions) {
            auto* page = new QWidget;
            page->setAutoFillBackground(true);
            page->setPalette(whitePalette(page->palette()));
            modePanel->addTab(page, caption);
        }
        QFont tabFont = QApplication::font();
        tabFont.setBold(true);
        modePanel->tabBar()->setFont(tabFont);
        // The panel starts on the standing page; the constructor turns it to the walking page only
        // after connecting the handlers.
        modePanel->setCurrentIndex(Live::kStandingPage);
        return modePanel;
    });
    // Both pages lie where the style puts the panel's pages, at the panel's size.
    b.pages("modePanel", [this](QWidget*, int tab) {
        const QRect pages = modePanel->pageRect();
        QWidget* page = modePanel->widget(tab);
        page->resize(pages.size());
        // The page's place is given in the panel's parent's coordinates (panel position plus the
        // contents rectangle's corner). Each tab gets its own anchors, so its controls follow that
        // page's resizes.
        return WindowBuilder::Page{page, modePanel->pos() + pages.topLeft(),
                                   tab == Live::kStandingPage ? &standingAnchors_ : &walkingAnchors_};
    });
    b.make("axgraph", [&](const ControlTable::Row&, QWidget* page) {
        // The graphs are stored in their members as they are made; the other controls are fetched
        // by name after build.
        return axgraph = new cAXGraphLIVE(parts.live, parts.prefs, page);
    });
    b.make("angleGraph", [&](const ControlTable::Row&, QWidget* page) {
        return angleGraph = new cAngleGraphLIVE(parts.live, parts.pictures, page);
    });
    // Both strips come from the same factory and differ only by name; apgraph_Open and
    // lrgraph_Open set their direction.
    const auto strip = [&](const ControlTable::Row&, QWidget* page) {
        auto* s = new StripPlot(parts.live, parts.master, parts.prefs, page);
        s->setAutoFillBackground(true);
        s->setPalette(whitePalette(s->palette()));
        return s;
    };
    b.make("lrgraph", strip);
    b.make("apgraph", strip);
    b.make("stanceGraph", [&](const ControlTable::Row&, QWidget* page) {
        return stanceGraph = new cStanceGraphLIVE(parts.live, page);
    });
    b.make("COPGraph", [&](const ControlTable::Row&, QWidget* page) {
        return COPGraph = new cCOPGraphLIVE(parts.live, parts.prefs, parts.pictures, page);
    });
    // Every control of the table exists only after build, so the lookups below must follow it.
    b.build(Live::controls());

    standingPage_ = b.widget("standingPage");
    walkingPage_ = b.widget("walkingPage");
    lrfld = b.get<QLabel>("lrfld");
    StaticText3 = b.get<QLabel>("StaticText3");
    StaticText4 = b.get<QLabel>("StaticText4");
    anglefld = b.get<QLabel>("anglefld");
    APfld1 = b.get<QLabel>("APfld1");
    APfld11 = b.get<QLabel>("APfld11");
    axfld = b.get<QLabel>("axfld");
    anglebox = b.get<QCheckBox>("anglebox");
    StaticText10 = b.get<QLabel>("StaticText10");
    StaticText11 = b.get<QLabel>("StaticText11");
    StaticText12 = b.get<QLabel>("StaticText12");
    StaticText13 = b.get<QLabel>("StaticText13");
    lrgraph = b.get<StripPlot>("lrgraph");
    lrfld121 = b.get<QLabel>("lrfld121");
    wtpop = b.get<QComboBox>("wtpop");
    antbiasdisplay = b.get<QLabel>("antbiasdisplay");
    latbiasdisplay = b.get<QLabel>("latbiasdisplay");
    APfld = b.get<QLabel>("APfld");
    displayscalePop = b.get<QComboBox>("displayscalePop");
    lrfld12 = b.get<QLabel>("lrfld12");
    ProFld = b.get<QLabel>("ProFld");
    snapshotbtn = b.get<QToolButton>("snapshotbtn");
    apgraph = b.get<StripPlot>("apgraph");
    momentfld = b.get<QLabel>("momentfld");

    // The time menu is set before connectHandlers, so no change handler runs; row 1 matches the
    // timescale of 4 given to the strips below.
    angleGraph->displayangle = 0;
    angleGraph->setAngleLabel(anglefld);
    axgraph->setRowMenu(wtpop);
    displayscalePop->setCurrentIndex(1);

    // Single shot at 100 ms: each start re-arms it, so several starts within the interval place
    // the window once.
    maxsizetimer = new QTimer(this);
    maxsizetimer->setObjectName(QStringLiteral("maxsizetimer"));
    maxsizetimer->setSingleShot(true);
    maxsizetimer->setInterval(100);

    // The strips write their values beside them and the samples across into
    // the control panel's debug label; they span what the time menu shows.
    apgraph->PlotArea()->setValueLabel(APfld);
    lrgraph->PlotArea()->setValueLabel(lrfld);
    // Only the AP strip sends debug text.
    apgraph->PlotArea()->debugText = [this](const std::string& t) { services_.setDebugText(t); };
    apgraph->PlotArea()->timescale = 4;
    lrgraph->PlotArea()->timescale = 4;

    // These three filters let eventFilter see the content's and both pages' resizes.
    content_->installEventFilter(this);
    standingPage_->installEventFilter(this);
    walkingPage_->installEventFilter(this);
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
    // A frame came: what follows is current, and zeroed or not by the zero
    // that stands now (the connection's first frames may have taken it).
    if (!current_ || zeroedShown_ != Live::showsZeroed(live_))
        followStream(true);
    // Only the page shown takes the frame. While the standing page is up, the strips get no
    // addFrame, so those frames never enter them.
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
        // The share is worked from the sixth entry of AXval and the body weight.
        showText(ProFld, text(Live::proFldText(live_.AXval[5], live_.bodywt, decimalPoint())));
        // The angle follows each frame only while trackgyro is set; otherwise it changes on
        // updateGraphs.
        if (live_.trackgyro)
            angleGraph->refreshAngle();
        break;
    default:
        break;
    }
}

// The order here must match currentLooks_, which is filled from this list and indexed alongside
// it.
std::vector<QLabel*> cLiveWin::readouts() const { return {lrfld, APfld, axfld, ProFld, anglefld}; }

void cLiveWin::followStream(bool running) { showCurrency(running); }

// Keeps the running state already shown and re-reads only whether the figures are zeroed.
void cLiveWin::followZero() { showCurrency(current_); }

void cLiveWin::showCurrency(bool running)
{
    const bool zeroed = Live::showsZeroed(live_);
    // Live::currency decides from both flags: greyed sets current_, and the title, the readout
    // description and the notice text come from it too.
    const Live::Currency c = Live::currency(running, zeroed);
    current_ = !c.greyed;
    zeroedShown_ = zeroed;
    const QString title = text(c.title);
    setWindowTitle(title);
    setAccessibleName(title);
    const std::vector<QLabel*> labels = readouts();
    // Each label starts from its saved look, so greying and the added description never pile up
    // over repeated calls; the loop stops at the shorter list.
    for (std::size_t i = 0; i < labels.size() && i < currentLooks_.size(); ++i) {
        const CurrentLook& look = currentLooks_[i];
        QPalette p = look.palette;
        QString description = look.description;
        if (c.greyed)
            p.setColor(QPalette::WindowText, QColor::fromRgb(Live::kNotCurrentGrey));
        // The extra description is appended after a full stop to the saved one; an empty one
        // leaves the saved text as is.
        if (!c.readoutDescription.empty())
            description += QStringLiteral(". ") + text(c.readoutDescription);
        labels[i]->setPalette(p);
        labels[i]->setAccessibleDescription(description);
    }
    if (stoppedNotice) {
        stoppedNotice->setText(text(c.notice));
        stoppedNotice->setAccessibleName(stoppedNotice->text());
        // The notice is placed before it is shown and raised over the panel, whose tab row it
        // overlaps.
        placeStoppedNotice();
        stoppedNotice->setVisible(!c.notice.empty());
        stoppedNotice->raise();
    }
}

void cLiveWin::placeStoppedNotice()
{
    if (!stoppedNotice)
        return;
    // For example, a panel at x 10 and width 780 with a tab bar at x 2 and width 200 gives left
    // 224 and right 784, so a width of 560. A narrower panel gives width 0, never a negative
    // width.
    const int left = modePanel->x() + modePanel->tabBar()->x() + modePanel->tabBar()->width() + 12;
    const int right = modePanel->x() + modePanel->width() - 6;
    stoppedNotice->setGeometry(left, modePanel->y(), std::max(0, right - left), modePanel->tabBar()->height());
}

void cLiveWin::showAxialLoad()
{
    // When axialReadout gives nothing, the label keeps its last text.
    if (const auto t = Live::axialReadout(live_.AXval[0], live_.bodywt, axgraph->row(), prefs_.pUnits, decimalPoint()))
        showText(axfld, text(*t));
}

void cLiveWin::updateGraphs()
{
    switch (modePanel->currentIndex()) {
    case Live::kStandingPage:
        showAxialLoad();
        axgraph->update();
        COPGraph->update();
        // The bias readouts are written only here, never per frame.
        showText(antbiasdisplay, text(Live::biasText(prefs_.pAntBias, decimalPoint())));
        showText(latbiasdisplay, text(Live::biasText(prefs_.pLatBias, decimalPoint())));
        break;
    case Live::kWalkingPage:
        // Here the angle refreshes whether or not trackgyro is set.
        angleGraph->refreshAngle();
        // Only the AP strip recalculates its scale text.
        apgraph->PlotArea()->calcScaleText();
        // The values and the scales in the present units, paused or not.
        apgraph->PlotArea()->followUnits();
        lrgraph->PlotArea()->followUnits();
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
    // The share label shows 0% at once, without waiting for the next frame.
    showText(ProFld, QStringLiteral("0%"));
}

void cLiveWin::standingsnapshot() { live_.standingsnapshot(); }

// --- Menus ---

std::span<const KavrenMenu::Command> cLiveWin::menuCommands()
{
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array commands{KavrenMenu::Command::FileClose, KavrenMenu::Command::FileContinuousData};
    return commands;
}

bool cLiveWin::menuCommand(KavrenMenu::Command command)
{
    switch (command) {
    case KavrenMenu::Command::FileClose: return _fileclose_Action();
    case KavrenMenu::Command::FileContinuousData: return _filecontinuousdata_Action();
    // Any other command is reported as not handled.
    default: return false;
    }
}

KavrenMenu::Bindings cLiveWin::menuBindings()
{
    KavrenMenu::Bindings b;
    // Each lambda captures its command by value, so every binding runs its own command.
    for (KavrenMenu::Command c : menuCommands())
        b.on(c, [this, c] { return menuCommand(c); });
    // The enabling asks menuEnabling() afresh each time it is called.
    b.enabling = [this](KavrenMenu::MenuState& s) {
        for (const Live::MenuItemState& item : menuEnabling())
            s.set(item.item, item.enabled);
    };
    return b;
}

bool cLiveWin::_fileclose_Action()
{
    // close() runs closeEvent, which tells the controller; WA_DeleteOnClose then deletes the
    // window.
    close();
    return true;
}

bool cLiveWin::_filecontinuousdata_Action()
{
    // The spool file's dialog belongs to this window: should the window close
    // or go while it is up (Quit closes it first), the dialog ends, nothing is
    // chosen, no spool file is opened, and nothing of the window is touched.
    const ModalRun::Command command(this, "Record Continuously");
    // When again() is true, the command counts as handled without reaching the controller.
    if (command.again())
        return true;
    return controller_->_filecontinuousdata_Action();
}

std::vector<Live::MenuItemState> cLiveWin::menuEnabling() const { return controller_->Event_EnableMenuItems(); }

// --- Handlers ---

void cLiveWin::modePanel_Change(int) { updateGraphs(); }

void cLiveWin::anglebox_Action(bool ticked) { controller_->anglebox_Action(ticked); }

void cLiveWin::lrgraph_Open()
{
    // Each strip gets its own direction constant and starts at displayscale 0.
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
    // Row 0 gives timescale 1 and row 1 gives 4. Any other row leaves the strips as they are but
    // still redraws.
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
    // Without a primary screen, the window stays where it is.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A maximised or full-screen window returns to normal first, so the move and resize apply to a
    // normal window.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    const QRect a = screen->availableGeometry();
    const Drawing::Rect frame = Live::livePlacement({a.x(), a.y(), a.width(), a.height()});
    // The frame holds the title bar and the menu bar: the content is that much lower.
    // Before the window is first shown it has no frame; the placement is made
    // again once it is shown (maxsizetimer), when the frame is known.
    const int titleAndBorders = frameGeometry().height() - geometry().height();
    // The menu bar's height counts only while it is shown.
    const int menu = menuWidget() && !menuWidget()->isHidden() ? menuWidget()->sizeHint().height() : 0;
    const Live::Size c = Live::liveContentSize(frame, titleAndBorders + menu);
    move(frame.x, frame.y);
    // A QMainWindow's geometry includes its menu bar but not its title bar, so the menu height is
    // added back to the content height.
    resize(c.w, c.h + menu);
}

void cLiveWin::resizeRule()
{
    // StaticText12 keeps COPGraph's left edge and width, lrfld's left is worked from the LR strip,
    // and each strip keeps its value label in place.
    StaticText12->move(COPGraph->x(), StaticText12->y());
    StaticText12->resize(COPGraph->width(), StaticText12->height());
    lrfld->move(Live::lrfldLeftAfterResize(lrgraph->x(), lrgraph->width()), lrfld->y());
    apgraph->PlotArea()->keepValueLabelInPlace();
    lrgraph->PlotArea()->keepValueLabelInPlace();
}

bool cLiveWin::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes matter here. A page resize also runs resizeRule, which reads controls on both
    // pages, so it runs whichever page changed.
    if (event->type() == QEvent::Resize) {
        if (watched == content_) {
            contentAnchors_.apply();
            placeStoppedNotice();
        } else if (watched == standingPage_) {
            standingAnchors_.apply();
            resizeRule();
        } else if (watched == walkingPage_) {
            walkingAnchors_.apply();
            resizeRule();
        }
    }
    // The event passes on, so the watched widgets still see their resize.
    return QMainWindow::eventFilter(watched, event);
}

void cLiveWin::closeEvent(QCloseEvent* event)
{
    // The controller hears of the close before it is accepted; the close is never refused.
    controller_->Event_Close();
    event->accept();
}

void cLiveWin::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Becoming active redraws the page and tells the controller. Being maximised starts the timer,
    // whose placement then clears the maximised state.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        updateGraphs();
        controller_->Event_Activate();
    } else if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        maxsizetimer->start();
    }
}

cLiveWin* initKavrenLiveWin(QPointer<cLiveWin>& KavrenLiveWin, const LiveWinParts& parts)
{
    // An existing window is returned as it is, neither shown nor raised.
    if (KavrenLiveWin)
        return KavrenLiveWin;
    auto* window = new cLiveWin(parts);
    // The QPointer turns null when WA_DeleteOnClose deletes the window, so the next call makes a
    // new one.
    KavrenLiveWin = window;
    window->show();
    return window;
}
