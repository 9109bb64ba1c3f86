// The control panel as a window: its controls built from the panel's table and
// connected, its place at the left edge of the screen, its layout as it is
// resized, the pointing finger over what can be used, and a close request.
//
// The rest of the panel is in the files of its parts:
//   cControlWinLinks.cpp      the links' lamps and status lines, the link icon,
//                             the battery gauge, Connect and Laser
//   cControlWinRecording.cpp  Setup, Reset Zero, Pause, Play, Record and
//                             Process, and what the recording control changes
//   cControlWinTrialPage.cpp  the trial page: Analyze, Save, Print, the notes
//                             and the check boxes the trial graphs read
#include "control/qt/cControlWin.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>

#include "control/PanelLamp.h"
#include "control/PanelLayout.h"
#include "control/qt/BatteryGauge.h"
#include "control/qt/cFlasher.h"
#include "control/qt/panelindicator.h"
#include "record/cData.h"
#include "shell/cPrefs.h"
#include "shell/qt/AppCursor.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Pictures.h"
#include "shell/qt/TabPanel.h"
#include "shell/qt/WindowBuilder.h"
#include "shell/qt/WindowFrame.h"
#include "texts/LocalizationStrings.h"

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

cControlWin::cControlWin(Parts parts, QWidget* parent) : QMainWindow(parent), parts_(std::move(parts))
{
    setWindowTitle(q(LocalizationStrings::ControlPanelStr()));
    setAccessibleName(windowTitle());
    // A plain main window: in the task bar, with its menu bar, no close,
    // minimise or maximise button where the window manager honours the hints.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMenuBar(parts_.menus.createMenuBar(this));

    content_ = new QWidget(this);
    content_->setObjectName("content");
    content_->setAutoFillBackground(true);
    QPalette white = content_->palette();
    white.setColor(QPalette::Window, Qt::white);
    content_->setPalette(white);
    content_->resize(ControlPanel::kDesignWidth, ControlPanel::kDesignHeight);
    setCentralWidget(content_);
    content_->installEventFilter(this);

    recording_ = std::make_unique<ControlPanel::RecordingControl>(*this, parts_.acquisition, parts_.live, parts_.host);
    buildControls();

    // The analyse button shows only when the preferences offer analysis.
    analyzebtn->setVisible(parts_.prefs.pEnableAnalyze);
    // The starting scales of the live graphs.
    parts_.live.MAXLRmax = 4;
    parts_.live.MAXAPmax = 10;
    parts_.live.MAXAXmax = 10;

    placeOnScreen();
    connectHandlers();
}

cControlWin::~cControlWin() = default;

void cControlWin::buildControls()
{
    using namespace LocalizationStrings;
    WindowBuilder b(content_, anchors_);
    b.make("controltabs", [&](const ControlTable::Row& row, QWidget* parent) {
        const QSize design(ControlPanel::kDesignWidth, ControlPanel::kDesignHeight);
        controltabs = new TabPanel(WindowBuilder::texts(row.items), QPoint(-row.bounds.left, -row.bounds.top),
                                   design, parent);
        controltabs->tabBar()->setAccessibleName(q(livestr()) + " / " + q(TrialStr()));
        return controltabs;
    });
    b.pages("controltabs", [&](QWidget*, int tab) { return WindowBuilder::Page{controltabs->page(tab)}; });
    // Every lamp starts red and steady, as every link starts off.
    const auto lamp = [&](const ControlTable::Row&, QWidget* page) {
        auto* l = new panelindicator(parts_.flasher, page);
        l->set(Lamp::indicatorcolor::red, Lamp::flashmode::steady);
        return l;
    };
    for (const char* name : {"masterindicator", "dataindicator", "sensorindicator", "setupindicator"})
        b.make(name, lamp);
    b.make("batteryimg", [&](const ControlTable::Row&, QWidget* page) {
        return new BatteryGauge(parts_.batteryLevel, [](ControlPanel::BatteryPicture p) -> const QPixmap* {
            switch (p) {
            case ControlPanel::BatteryPicture::green: return Pictures::batterygreen();
            case ControlPanel::BatteryPicture::amber: return Pictures::batteryamber();
            case ControlPanel::BatteryPicture::red: return Pictures::batteryred();
            case ControlPanel::BatteryPicture::disabled: return Pictures::batterydisabled();
            }
            return nullptr;
        }, page);
    });
    b.build(ControlPanel::controls());

    connectbtn = b.get<QToolButton>("connectbtn");
    zerobtn = b.get<QToolButton>("zerobtn");
    masterindicator = b.get<panelindicator>("masterindicator");
    dataindicator = b.get<panelindicator>("dataindicator");
    sensorindicator = b.get<panelindicator>("sensorindicator");
    batteryimg = b.get<BatteryGauge>("batteryimg");
    recbtn = b.get<QToolButton>("recbtn");
    statuspyramid = b.get<QLabel>("statuspyramid");
    StatusMaster = b.get<QLabel>("StatusMaster");
    analyzebtn = b.get<QToolButton>("analyzebtn");
    Saveasbtn = b.get<QToolButton>("Saveasbtn");
    Printbtn = b.get<QToolButton>("Printbtn");
    BTINDICATOR = b.get<BackdropCanvas>("BTINDICATOR");
    notefld = b.get<QPlainTextEdit>("notefld");
    filefld = b.get<QLabel>("filefld");
    statusdata = b.get<QLabel>("statusdata");
    dataLineFont_ = statusdata->font();
    StaticText1 = b.get<QLabel>("StaticText1");
    correctoffsetsbox = b.get<QCheckBox>("correctoffsetsbox");
    laserbtn = b.get<QToolButton>("laserbtn");
    playbtn = b.get<QToolButton>("playbtn");
    pausebtn = b.get<QToolButton>("pausebtn");
    processbtn = b.get<QToolButton>("processbtn");
    magnifybox = b.get<QCheckBox>("magnifybox");
    setupbtn = b.get<QToolButton>("setupbtn");
    StatusSetup = b.get<QLabel>("StatusSetup");
    setupindicator = b.get<panelindicator>("setupindicator");
    btnstatus = b.get<QLabel>("btnstatus");
    showgreenbox = b.get<QCheckBox>("showgreenbox");
    header = b.get<BackdropCanvas>("header");
    debug = b.get<QLabel>("debug");

    for (panelindicator* l : {masterindicator, sensorindicator, dataindicator})
        parts_.flasher.watch(l);
    showLinkIcon(false);
    QPalette notes = notefld->palette();
    notes.setColor(QPalette::Base, Qt::white);
    notefld->setPalette(notes);
    debug->setAutoFillBackground(true);

    // The pointing finger over the buttons and boxes while they can be used.
    for (QWidget* w : std::initializer_list<QWidget*>{connectbtn, zerobtn, recbtn, analyzebtn, Saveasbtn, Printbtn,
                                                      correctoffsetsbox, laserbtn, playbtn, pausebtn, processbtn,
                                                      magnifybox, setupbtn, showgreenbox, controltabs}) {
        w->setAttribute(Qt::WA_Hover);
        w->installEventFilter(this);
    }
}

void cControlWin::connectHandlers()
{
    connect(connectbtn, &QToolButton::clicked, this, &cControlWin::connectbtn_Action);
    connect(zerobtn, &QToolButton::clicked, this, &cControlWin::zerobtn_Action);
    connect(recbtn, &QToolButton::clicked, this, &cControlWin::recbtn_Action);
    // The toggle buttons act however they are toggled (a click, the space
    // bar, a screen reader's action); the faces the panel sets itself are
    // set without feeding back.
    connect(playbtn, &QToolButton::toggled, this, &cControlWin::playbtn_Action);
    connect(pausebtn, &QToolButton::toggled, this, &cControlWin::pausebtn_Action);
    connect(laserbtn, &QToolButton::toggled, this, &cControlWin::laserbtn_Action);
    connect(setupbtn, &QToolButton::clicked, this, &cControlWin::setupbtn_Action);
    connect(processbtn, &QToolButton::clicked, this, &cControlWin::processbtn_Action);
    connect(controltabs, &TabPanel::changed, this, [this](int) { controltabs_Change(); });
    connect(analyzebtn, &QToolButton::clicked, this, &cControlWin::analyzebtn_Action);
    connect(Saveasbtn, &QToolButton::clicked, this, &cControlWin::Saveasbtn_Action);
    connect(Printbtn, &QToolButton::clicked, this, &cControlWin::Printbtn_Action);
    connect(notefld, &QPlainTextEdit::textChanged, this, &cControlWin::notefld_TextChange);
    connect(magnifybox, &QCheckBox::toggled, this, [this](bool) { magnifybox_Action(); });
    connect(showgreenbox, &QCheckBox::toggled, this, [this](bool) { showgreenbox_Action(); });
    connect(correctoffsetsbox, &QCheckBox::toggled, this, [this](bool) { correctoffsetsbox_Action(); });
}

void cControlWin::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect a = screen->availableGeometry();
    const Globals::Rect frame = ControlPanel::placement(Globals::Rect{a.left(), a.top(), a.width(), a.height()});
    // The frame (title bar and menu bar included) fills the place; the
    // content area keeps the panel's width and takes the rest of the height.
    const int titleBar = frameDecorationHeight(*this);
    const int bar = menuBar() ? menuBar()->sizeHint().height() : 0;
    const int contentHeight = std::max(64, frame.height - titleBar - bar);
    setFixedSize(ControlPanel::kDesignWidth, contentHeight + bar);
    move(frame.left, frame.top);
}

void cControlWin::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutContent();
}

void cControlWin::layoutContent()
{
    if (!controltabs)
        return;
    // The tab panel first, then its pages, then what is locked inside them.
    anchors_.apply();
    controltabs->fitPages();
    anchors_.apply();
}


// --- Window events ---

bool cControlWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize) {
        layoutContent();
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    if (event->type() == QEvent::Enter && w != controltabs) {
        if (w->isEnabled())
            AppCursor::set(AppCursor::Kind::pointingFinger);
    } else if (event->type() == QEvent::Leave) {
        AppCursor::set(AppCursor::Kind::standard);
    }
    return false;
}

void cControlWin::closeEvent(QCloseEvent* event)
{
    // A close request from the window manager stands for File > Quit.
    event->ignore();
    if (parts_.quit)
        parts_.quit();
}
