#include "control/qt/cControlWin.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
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
#include "shell/qt/Sounds.h"
#include "shell/qt/TabPanel.h"
#include "shell/qt/WindowFrame.h"
#include "texts/LocalizationStrings.h"

namespace {

using Globals::linkstatus;

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

QFont pixelFont(const QFont& base, int pixels, bool bold = false)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void place(QWidget* w, std::string_view name)
{
    if (const ControlPanel::ControlGeometry* g = ControlPanel::geometryOf(name))
        w->setGeometry(g->left, g->top, g->width, g->height);
    w->setObjectName(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
}

QLabel* statusLabel(QWidget* page, std::string_view name, const std::string& text)
{
    auto* l = new QLabel(q(text), page);
    place(l, name);
    l->setFont(pixelFont(l->font(), 12));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0x0C, 0x1E, 0x38));
    l->setPalette(pal);
    l->setAccessibleName(q(text));
    return l;
}

// A bevel button: an icon and a caption, or either alone; it never takes the focus.
QToolButton* bevel(QWidget* page, std::string_view name, const std::string& caption, const QPixmap* icon,
                   const std::string& help, int pixels = 0)
{
    auto* b = new QToolButton(page);
    place(b, name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    if (!caption.empty())
        b->setText(q(caption));
    if (icon && !icon->isNull()) {
        b->setIcon(QIcon(*icon));
        const int side = std::min(b->height() - 8, icon->height());
        b->setIconSize(QSize(side * icon->width() / std::max(1, icon->height()), side));
    }
    b->setToolButtonStyle(caption.empty() ? Qt::ToolButtonIconOnly
                                          : (icon ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly));
    if (pixels > 0)
        b->setFont(pixelFont(b->font(), pixels, true));
    else if (!caption.empty())
        b->setFont(pixelFont(b->font(), b->font().pixelSize() > 0 ? b->font().pixelSize() : 12, true));
    if (!help.empty())
        b->setToolTip(q(help));
    b->setAccessibleName(q(caption.empty() ? help : caption));
    return b;
}

QCheckBox* checkBox(QWidget* page, std::string_view name, const std::string& caption)
{
    auto* c = new QCheckBox(q(caption), page);
    place(c, name);
    c->setChecked(true);
    c->setAccessibleName(q(caption));
    return c;
}

Sound* soundNamed(const std::string& name)
{
    for (std::size_t i = 0; i < Resources::soundCount; ++i)
        if (Resources::sounds[i].item == name)
            return Sounds::sound(static_cast<Resources::SoundId>(i));
    return nullptr;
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
    const QSize design(ControlPanel::kDesignWidth, ControlPanel::kDesignHeight);
    const ControlPanel::ControlGeometry* tabs = ControlPanel::geometryOf("controltabs");
    controltabs = new TabPanel({q(livestr()), q(TrialStr())}, QPoint(-tabs->left, -tabs->top), design, content_);
    place(controltabs, "controltabs");
    controltabs->setAccessibleName(q(ControlPanelStr()));
    controltabs->tabBar()->setAccessibleName(q(livestr()) + " / " + q(TrialStr()));
    QWidget* live = controltabs->page(0);
    QWidget* trial = controltabs->page(1);
    live->setAccessibleName(q(livestr()));
    trial->setAccessibleName(q(TrialStr()));

    // --- Live page ---
    connectbtn = bevel(live, "connectbtn", ConnectStr(), Pictures::kavrenquarter60(), HelpBTStr(), 12);
    zerobtn = bevel(live, "zerobtn", ZeroStr(), Pictures::quorvel601(), helpresetnoload(), 12);
    zerobtn->setEnabled(false);
    auto lamp = [&](std::string_view name, const char* what) {
        auto* l = new panelindicator(parts_.flasher, live);
        place(l, name);
        l->setAccessibleName(what);
        // Every lamp starts red and steady, as every link starts off.
        l->set(Lamp::indicatorcolor::red, Lamp::flashmode::steady);
        return l;
    };
    masterindicator = lamp("masterindicator", "Master link lamp");
    dataindicator = lamp("dataindicator", "Data lamp");
    sensorindicator = lamp("sensorindicator", "Sensor link lamp");
    parts_.flasher.watch(masterindicator);
    parts_.flasher.watch(sensorindicator);
    parts_.flasher.watch(dataindicator);

    batteryimg = new BatteryGauge(parts_.batteryLevel, [](ControlPanel::BatteryPicture p) -> const QPixmap* {
        switch (p) {
        case ControlPanel::BatteryPicture::green: return Pictures::batterygreen();
        case ControlPanel::BatteryPicture::amber: return Pictures::batteryamber();
        case ControlPanel::BatteryPicture::red: return Pictures::batteryred();
        case ControlPanel::BatteryPicture::disabled: return Pictures::batterydisabled();
        }
        return nullptr;
    }, live);
    place(batteryimg, "batteryimg");
    batteryimg->setToolTip("Battery Condition");
    batteryimg->setAccessibleName("Battery Condition");

    recbtn = bevel(live, "recbtn", "", Pictures::clapper(), helpAction());
    recbtn->setEnabled(false);
    statuspyramid = statusLabel(live, "statuspyramid", PyramidStatusStr());
    StatusMaster = statusLabel(live, "StatusMaster", ConnectionStr());

    // --- Trial page ---
    analyzebtn = bevel(trial, "analyzebtn", AnalyzeStr(), Pictures::brain_icon_white(), "", 12);
    analyzebtn->setEnabled(false);
    analyzebtn->setVisible(false);
    Saveasbtn = bevel(trial, "Saveasbtn", savebtnstr(), Pictures::DATAICON60(), "", 12);
    Saveasbtn->setEnabled(false);
    Printbtn = bevel(trial, "Printbtn", PrintStr(), Pictures::printer(), "", 12);
    Printbtn->setEnabled(false);

    BTINDICATOR = new BackdropCanvas(live);
    place(BTINDICATOR, "BTINDICATOR");
    BTINDICATOR->setBackdrop(Pictures::BLUETOOTH20disabled());
    BTINDICATOR->setEnabled(false);
    BTINDICATOR->setAccessibleName("Bluetooth");

    notefld = new QPlainTextEdit(trial);
    place(notefld, "notefld");
    notefld->setFont(pixelFont(notefld->font(), 10));
    notefld->setAccessibleName(q(NotesStr()));
    QPalette notes = notefld->palette();
    notes.setColor(QPalette::Base, Qt::white);
    notefld->setPalette(notes);

    filefld = new QLabel(q(FileStr()), trial);
    place(filefld, "filefld");
    filefld->setWordWrap(true);
    filefld->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    filefld->setFont(pixelFont(filefld->font(), 10));
    QPalette blue = filefld->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x40, 0x80));
    filefld->setPalette(blue);
    filefld->setAccessibleName(q(FileStr()));

    statusdata = statusLabel(live, "statusdata", GaitStatusStr());
    StaticText1 = new QLabel(q(NotesStr()), trial);
    place(StaticText1, "StaticText1");
    StaticText1->setFont(pixelFont(StaticText1->font(), 12, true));
    StaticText1->setAccessibleName(q(NotesStr()));

    correctoffsetsbox = checkBox(trial, "correctoffsetsbox", "Correct For Offsets");

    laserbtn = bevel(live, "laserbtn", laserstr(), nullptr, HelpLaserStr(), 12);
    laserbtn->setCheckable(true);
    laserbtn->setEnabled(false);

    playbtn = bevel(live, "playbtn", "", Pictures::AIM(), helpstreamdata());
    playbtn->setCheckable(true);
    playbtn->setEnabled(false);
    pausebtn = bevel(live, "pausebtn", "", Pictures::Stop(), helpstopstream());
    pausebtn->setCheckable(true);
    pausebtn->setChecked(true);
    pausebtn->setEnabled(false);
    processbtn = bevel(live, "processbtn", processStr(), Pictures::gears(), HelpProcessStepsStr(), 12);
    processbtn->setEnabled(false);

    magnifybox = checkBox(trial, "magnifybox", AutoScaleStr());
    // Set-up is built by a later part of the application: there, and disabled.
    setupbtn = bevel(live, "setupbtn", SetupStr(), Pictures::Prosthesis40(), HelpSetupStr(), 12);
    setupbtn->setEnabled(false);
    StatusSetup = statusLabel(live, "StatusSetup", DefinitionStr());
    setupindicator = lamp("setupindicator", "Prosthesis definition lamp");

    btnstatus = new QLabel(".", live);
    place(btnstatus, "btnstatus");
    btnstatus->setVisible(false);
    btnstatus->setAccessibleName("Check button");

    showgreenbox = checkBox(trial, "showgreenbox", greenzonestr());

    header = new BackdropCanvas(content_);
    place(header, "header");
    header->setBackdrop(Pictures::KavrenLogoTiny());
    header->setAccessibleName("Kavren");

    debug = new QLabel("-", content_);
    place(debug, "debug");
    debug->setAutoFillBackground(true);
    debug->setAccessibleName("Diagnostics");

    // The tabs grow with the window; the notes with the trial page; the logo
    // and the diagnostic line keep their distance from the bottom.
    anchors_.lock(controltabs, Anchors::all);
    anchors_.lock(notefld, Anchors::left | Anchors::top | Anchors::bottom);
    anchors_.lock(header, Anchors::left | Anchors::bottom);
    anchors_.lock(debug, Anchors::left | Anchors::bottom);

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
    connect(playbtn, &QToolButton::clicked, this, &cControlWin::playbtn_Action);
    connect(pausebtn, &QToolButton::clicked, this, &cControlWin::pausebtn_Action);
    connect(laserbtn, &QToolButton::clicked, this, &cControlWin::laserbtn_Action);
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

// --- Link states ---

void cControlWin::setMasterLink(linkstatus state, const std::string& text)
{
    MasterLink = state;
    const ControlPanel::MasterLinkView v = ControlPanel::masterLinkView(state);
    if (v.lamp)
        masterindicator->set(v.lamp->color, v.lamp->mode);
    if (v.linkIconOn) {
        BTINDICATOR->setBackdrop(*v.linkIconOn ? Pictures::BLUETOOTH20() : Pictures::BLUETOOTH20disabled());
        BTINDICATOR->repaint();
    }
    if (v.repaintBattery)
        batteryimg->repaint();
    if (v.connectEnabled) {
        connectbtn->setEnabled(*v.connectEnabled);
        if (v.repaintConnect)
            connectbtn->repaint();
    }
    StatusMaster->setText(q(text));
    StatusMaster->repaint();
    setFocus();
}

void cControlWin::setSensorLink(linkstatus state, const std::string& text)
{
    SensorLink = state;
    const ControlPanel::SensorLinkView v = ControlPanel::sensorLinkView(state);
    if (v.lamp)
        sensorindicator->set(v.lamp->color, v.lamp->mode);
    if (v.buttonsEnabled)
        for (QToolButton* b : {laserbtn, pausebtn, playbtn, recbtn, zerobtn})
            b->setEnabled(*v.buttonsEnabled);
    statuspyramid->setText(q(text));
    statuspyramid->repaint();
}

void cControlWin::setDataLink(linkstatus state, const std::string& text)
{
    DataLink = state;
    if (const auto lampSetting = Lamp::forLinkState(state))
        dataindicator->set(lampSetting->color, lampSetting->mode);
    // The stream sets the data link for every good frame: the line is
    // painted only when its text changes.
    const QString line = q(text);
    if (statusdata->text() == line)
        return;
    statusdata->setText(line);
    statusdata->repaint();
}

void cControlWin::dataLampWarning()
{
    dataindicator->set(Lamp::indicatorcolor::yellow, Lamp::flashmode::steady);
}

void cControlWin::laserButton(bool down)
{
    laserbtn->setChecked(down);
}

void cControlWin::repaintBattery()
{
    batteryimg->repaint();
}

void cControlWin::checkButton(bool pressed)
{
    btnstatus->setText(pressed ? "*" : ".");
}

// --- Buttons of the recording control ---

void cControlWin::EnablePlayandRec(bool on)
{
    playbtn->setEnabled(on);
    recbtn->setEnabled(on);
}

void cControlWin::EnableProcess(bool on)
{
    processbtn->setEnabled(on);
}

void cControlWin::UIPause()
{
    pausebtn->setChecked(true);
    playbtn->setChecked(false);
}

void cControlWin::UIPlay()
{
    pausebtn->setChecked(false);
    playbtn->setChecked(true);
}

void cControlWin::showDataStatus(const std::string& text)
{
    statusdata->setText(q(text));
    statusdata->repaint();
}

void cControlWin::disableSaveItem()
{
    if (QAction* save = parts_.menus.item(KavrenMenu::Command::FileSaveRecord))
        save->setEnabled(false);
}

void cControlWin::playSound(const std::string& name)
{
    if (Sound* s = soundNamed(name))
        s->play();
}

void cControlWin::initKavrenLiveWin()
{
    if (parts_.showLiveView)
        parts_.showLiveView();
}

void cControlWin::connectbtn_Action()
{
    playSound("button16");
    if (parts_.connect)
        parts_.connect();
    repaint();
}

void cControlWin::zerobtn_Action()
{
    recording_->zero();
}

void cControlWin::recbtn_Action()
{
    playSound("button16");
    StartNewTrial();
}

void cControlWin::playbtn_Action()
{
    playSound("button16");
    StreamData();
}

void cControlWin::pausebtn_Action()
{
    playSound("button16");
    PauseData();
}

void cControlWin::laserbtn_Action()
{
    // The laser sets the button's face itself; until it answers, the face stays.
    laserbtn->setChecked(!laserbtn->isChecked());
    if (parts_.toggleLaser)
        parts_.toggleLaser();
}

void cControlWin::setupbtn_Action()
{
    playSound("button16");
}

void cControlWin::processbtn_Action()
{
    processdata();
}

void cControlWin::processdata()
{
    playSound("button16");
    if (trialTab_)
        trialTab_->processdata();
}

// --- The trial page ---

void cControlWin::controltabs_Change()
{
    if (!trialTab_)
        return;
    if (controltabs->value() == 0)
        trialTab_->showLiveView();
    else if (controltabs->value() == 1)
        trialTab_->showFrontTrialWindow();
}

void cControlWin::analyzebtn_Action()
{
    if (trialTab_)
        trialTab_->analyzeFrontTrial();
}

void cControlWin::Saveasbtn_Action()
{
    if (trialTab_)
        trialTab_->saveFrontTrial();
}

void cControlWin::Printbtn_Action()
{
    if (trialTab_)
        trialTab_->printFrontTrial();
}

void cControlWin::notefld_TextChange()
{
    if (trialTab_)
        trialTab_->notesChanged(notefld->toPlainText().toStdString());
}

void cControlWin::correctoffsetsbox_Action()
{
    correctOffsets_ = correctoffsetsbox->isChecked();
    if (trialTab_)
        trialTab_->refreshTrialWindows(false);
}

void cControlWin::showgreenbox_Action()
{
    showgreen_ = showgreenbox->isChecked();
    if (trialTab_)
        trialTab_->refreshTrialWindows(false);
}

void cControlWin::magnifybox_Action()
{
    if (trialTab_)
        trialTab_->refreshTrialWindows(true);
}

// --- TrialPanel ---

bool cControlWin::isOpen() const
{
    return isVisible();
}

bool cControlWin::magnify() const
{
    return magnifybox->isChecked();
}

void cControlWin::setShowGreenBoxEnabled(bool on)
{
    showgreenbox->setEnabled(on);
}

void cControlWin::EnableAnalysis(bool on)
{
    analyzebtn->setEnabled(on);
    analysisenabled = on;
    // Shown only while the preferences offer analysis, whatever `on` is.
    analyzebtn->setVisible(parts_.prefs.pEnableAnalyze);
}

void cControlWin::setSaveAsEnabled(bool on)
{
    Saveasbtn->setEnabled(on);
}

void cControlWin::setPrintEnabled(bool on)
{
    Printbtn->setEnabled(on);
}

void cControlWin::setFileLabel(const std::string& text)
{
    filefld->setText(q(text));
}

void cControlWin::setNotes(const std::string& text)
{
    // Showing a trial's notes writes nothing back to any trial.
    const QSignalBlocker quiet(notefld);
    notefld->setPlainText(q(text));
}

void cControlWin::setControlTab(int tab)
{
    controltabs->setValue(tab);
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
