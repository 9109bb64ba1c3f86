/*
 * Drives the prosthesis set-up window. It builds the window's controls from the layout table,
 * loads the live record into them through showSetup, and hands Save and Cancel to a SetupSession.
 * Changes to the identifier, the level and the orientation go to the live record as the user makes
 * them, except while loading_ is set and the controls are only echoing that record. The angle and
 * weight buttons run their measurement dialogs modally and copy the results into the fields.
 * Escape, the Cancel button, the close box and File Close all cancel the session.
 */
#include "setup/qt/setupWin.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>


#include "record/cData.h"
#include "setup/SetupLayout.h"
#include "setup/SetupRules.h"
#include "setup/SetupServices.h"
#include "setup/qt/PictureCanvas.h"
#include "setup/qt/gyroWin.h"
#include "setup/qt/weighWin.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/Pictures.h"
#include "shell/qt/SensorAnglePainting.h"
#include "shell/qt/WindowBuilder.h"
#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string text(const QLineEdit* f) { return f->text().toStdString(); }

// The name is the `item` of the Resources::pictures entry indexed by the id's value.
std::string pictureName(Resources::PictureId id) { return std::string(Resources::pictures[static_cast<std::size_t>(id)].item); }

const QPixmap* pictureOf(const Drawing::PictureLookup& pictures, Resources::PictureId id)
{
    // With no lookup there is no picture, which the height diagram shows as no backdrop.
    return pictures ? pictures(pictureName(id)) : nullptr;
}

} // namespace

setupWin::setupWin(Parts parts, QWidget* parent)
    : QMainWindow(parent), live_(parts.live), prefs_(parts.prefs), services_(parts.services),
      pictures_(parts.pictures ? std::move(parts.pictures) : Pictures::lookup()), session_(parts.live, parts.services)
{
    // Closing destroys the window; Save and Cancel only hide it, so the same object and session
    // serve the next showsetup.
    setAttribute(Qt::WA_DeleteOnClose);
    // A document window with a close box; no minimise, zoom or full-screen button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(q(LocalizationStrings::prosetupstr()));
    setAccessibleName(windowTitle());

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    // The content is fixed at the layout's size, because the table places its controls at fixed
    // positions.
    content_->setFixedSize(SetupLayout::kSetupWidth, SetupLayout::kSetupHeight);
    setCentralWidget(content_);

    // The controls must exist before connectHandlers wires their signals.
    CreateControls();
    connectHandlers();
}

setupWin::~setupWin() = default;

void setupWin::CreateControls()
{
    WindowBuilder b(content_, anchors_, [this](std::string_view name) { return pictures_(std::string(name)); });
    // Custom factories are registered before build(), so the table's rows of these names use them.
    b.make("cSensorAngleGraph", WindowBuilder::plain<BackdropCanvas>());
    // The front view's white lets the window show through.
    b.make("pyramidupdn", [this](const ControlTable::Row& row, QWidget* parent) -> QWidget* {
        auto* c = new PictureCanvas(pictures_, parent);
        // The canvas starts with the picture that the table row names.
        c->setPicture(std::string(row.picture));
        return c;
    });
    b.build(SetupLayout::setupWindow());

    acceptbtn = b.get<QPushButton>("acceptbtn");
    cancelbtn = b.get<QPushButton>("cancelbtn");
    GroupBox1 = b.get<QGroupBox>("GroupBox1");
    StaticText9 = b.get<QLabel>("StaticText9");
    idfld = b.get<QLineEdit>("idfld");
    wtunits = b.get<QLabel>("wtunits");
    ClientWtFld = b.get<QLineEdit>("ClientWtFld");
    StaticText8 = b.get<QLabel>("StaticText8");
    weighbtn = b.get<QToolButton>("weighbtn");
    StaticText6 = b.get<QLabel>("StaticText6");
    levelpop = b.get<QComboBox>("levelpop");
    StaticText5 = b.get<QLabel>("StaticText5");
    sidepop = b.get<QComboBox>("sidepop");
    StaticText1 = b.get<QLabel>("StaticText1");
    pyramidupdn = b.get<PictureCanvas>("pyramidupdn");
    cDirBtnUp = b.get<QRadioButton>("cDirBtnUp");
    cDirBtnDn = b.get<QRadioButton>("cDirBtnDn");
    anglebtn = b.get<QToolButton>("anglebtn");
    htunits1 = b.get<QLabel>("htunits1");
    canglefld = b.get<QLineEdit>("canglefld");
    StaticText7 = b.get<QLabel>("StaticText7");
    cSensorAngleGraph = b.get<BackdropCanvas>("cSensorAngleGraph");
    StaticText4 = b.get<QLabel>("StaticText4");
    htdiagram = b.get<BackdropCanvas>("htdiagram");
    cHtFld = b.get<QLineEdit>("cHtFld");
    htunits = b.get<QLabel>("htunits");
    cAPFld = b.get<QLineEdit>("cAPFld");
    APunits = b.get<QLabel>("APunits");
    StaticText41 = b.get<QLabel>("StaticText41");
    cLRFld = b.get<QLineEdit>("cLRFld");
    StaticText411 = b.get<QLabel>("StaticText411");
    LRUnits = b.get<QLabel>("LRUnits");
    GroupBox2 = b.get<QGroupBox>("GroupBox2");
    StaticText10 = b.get<QLabel>("StaticText10");
    boxVerticalShock = b.get<QCheckBox>("boxVerticalShock");
    suspensionpop = b.get<QComboBox>("suspensionpop");
    footpop = b.get<QComboBox>("footpop");
    StaticText12 = b.get<QLabel>("StaticText12");
    StaticText13 = b.get<QLabel>("StaticText13");
    StaticText14 = b.get<QLabel>("StaticText14");
    boxDynamicPylon = b.get<QCheckBox>("boxDynamicPylon");
    kneepop = b.get<QComboBox>("kneepop");
    boxStanceFlexion = b.get<QCheckBox>("boxStanceFlexion");
    boxTorsionAdapter = b.get<QCheckBox>("boxTorsionAdapter");
    boxElectronicControlKnee = b.get<QCheckBox>("boxElectronicControlKnee");
    boxElectronicControlFoot = b.get<QCheckBox>("boxElectronicControlFoot");
    boxManualLock = b.get<QCheckBox>("boxManualLock");
    boxSwingAndStance = b.get<QCheckBox>("boxSwingAndStance");
    functionpop = b.get<QComboBox>("functionpop");
    footnote = b.get<QLineEdit>("footnote");
    StaticText15 = b.get<QLabel>("StaticText15");
    kneenotehead = b.get<QLabel>("kneenotehead");
    kneenote = b.get<QLineEdit>("kneenote");
    StaticText17 = b.get<QLabel>("StaticText17");
    suspensionNote = b.get<QLineEdit>("suspensionNote");
    includebox = b.get<QCheckBox>("includebox");

    // Brace order follows Entry's fields; cDirBtnDn stands as pointsDown, the one radio button
    // Save reads.
    controls_ = SetupControls::Entry{idfld,  levelpop,   sidepop, cDirBtnDn, canglefld,
                                    ClientWtFld, cHtFld, cAPFld,  cLRFld,    includebox,
                                    SetupControls::componentsOf(*this)};

    // What the table does not hold: three digits of weight (Setup::kLargestWeightTyped).
    ClientWtFld->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}"), ClientWtFld));
    idfld->setPlaceholderText(QStringLiteral("Client ID"));
    cAPFld->setPlaceholderText(QStringLiteral("(-)= Posterior"));
    cLRFld->setPlaceholderText(QStringLiteral("(-)= Left"));
    // The sensor-angle canvas is painted by paintAngle and repainted whenever the angle or
    // orientation changes.
    cSensorAngleGraph->setPainter([this](QPainter& p) { paintAngle(p); });
    for (BackdropCanvas* c : {cSensorAngleGraph, htdiagram})
        c->setFocusPolicy(Qt::NoFocus);
}

void setupWin::connectHandlers()
{
    connect(acceptbtn, &QPushButton::clicked, this, &setupWin::acceptbtn_Action);
    connect(cancelbtn, &QPushButton::clicked, this, &setupWin::cancelbtn_Action);
    connect(idfld, &QLineEdit::textChanged, this, &setupWin::idfld_TextChange);
    // currentIndexChanged also fires for the index set while loading, so levelpop_Change checks
    // loading_ before writing.
    connect(levelpop, &QComboBox::currentIndexChanged, this, &setupWin::levelpop_Change);
    // Each button of the pair acts only when it becomes the chosen one.
    SetupControls::onChosen(cDirBtnUp, this, [this] { cDirBtnUp_Action(); });
    SetupControls::onChosen(cDirBtnDn, this, [this] { cDirBtnDn_Action(); });
    connect(anglebtn, &QToolButton::clicked, this, &setupWin::anglebtn_Action);
    connect(weighbtn, &QToolButton::clicked, this, &setupWin::weighbtn_Action);
    connect(canglefld, &QLineEdit::textChanged, this, &setupWin::canglefld_TextChange);
    connect(includebox, &QCheckBox::toggled, this, &setupWin::includebox_Action);
}

std::string setupWin::decimalPoint() const { return QLocale().decimalPoint().toStdString(); }

// --- Showing and loading ---

void setupWin::showsetup()
{
    // Read before shown(), which opens the session: a first showing since Save or Cancel loads the
    // record, while a showing with the session still open only refreshes the measurement buttons
    // and keeps the user's edits.
    const bool loading = !session_.isOpen();
    session_.shown();
    if (loading)
        updateprosthesis();
    else
        linkChanged();
    // Placed once; later showings leave the window where the user put it.
    if (!placed_)
        placeOnScreen();
    WindowTracker::bringForward(this);
}

void setupWin::placeOnScreen()
{
    placed_ = true;
    // The content keeps its size; the menu bar comes above it.
    const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    setFixedSize(SetupLayout::kSetupWidth, SetupLayout::kSetupHeight + bar);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    // Centred in the available area: for an area 1920 wide at left 0 and a window 800 wide, x is
    // (1920 − 800) / 2 = 560.
    move(avail.left() + (avail.width() - width()) / 2, avail.top() + (avail.height() - height()) / 2);
}

void setupWin::updateprosthesis()
{
    const std::string dp = decimalPoint();
    // shown_ is kept for Save, which compares the entry against it, and for the measurement
    // results written back into the fields.
    shown_ = Setup::showSetup(live_, prefs_.pUnits, Setup::Surface::setupWindow, dp);
    // Set before any control changes, so that their change handlers do not write the live record
    // with values taken from it.
    loading_ = true;
    idfld->setText(q(shown_.id));
    levelpop->setCurrentIndex(shown_.levelRow);
    // A level with no row has no diagram.
    if (shown_.levelRow < 0)
        htdiagram->setBackdrop(nullptr);
    sidepop->setCurrentIndex(shown_.sideRow);
    (shown_.pyramidDown ? cDirBtnDn : cDirBtnUp)->setChecked(true);
    pyramidupdn->setPicture(pictureName(Setup::frontPicture(shown_.pyramidDown)));
    canglefld->setText(q(shown_.angle));
    // When showSetup gives no units, the measure fields and unit labels keep what they had.
    if (shown_.units) {
        ClientWtFld->setText(q(shown_.measures.weight));
        cHtFld->setText(q(shown_.measures.height));
        cAPFld->setText(q(shown_.measures.apOffset));
        cLRFld->setText(q(shown_.measures.lrOffset));
        wtunits->setText(q(shown_.weightUnit));
        for (QLabel* l : {htunits, APunits, LRUnits})
            l->setText(q(shown_.lengthUnit));
    }
    // The measurement buttons follow the current links on every load.
    linkChanged();
    // Components not recorded show the section as it was made, so that
    // nothing cancelled before comes back when Include is ticked.
    includebox->setChecked(shown_.included);
    // Called directly because setChecked emits toggled only when the state changes, and the
    // enabling must be right either way.
    includebox_Action();
    controls_.components.show(shown_.components.value_or(Setup::ComponentDetails{}));
    // Cleared before the repaint; from here on, edits write the live record.
    loading_ = false;
    cSensorAngleGraph->update();
}

void setupWin::linkChanged()
{
    // The measurements are offered only when both the master and sensor links allow it.
    const bool on = Setup::measureEnabled(services_.masterLink(), services_.sensorLink());
    anglebtn->setEnabled(on);
    weighbtn->setEnabled(on);
}

KavrenMenu::Bindings setupWin::menuBindings()
{
    KavrenMenu::Bindings b;
    // Closing goes through closeEvent, so File Close cancels just as the close box does.
    b.on(KavrenMenu::Command::FileClose, [this] { return close(); });
    return b;
}

// --- Save and Cancel ---

void setupWin::acceptbtn_Action()
{
    // The entry is read from every control at once and judged against what was loaded into shown_.
    const Setup::StoreOutcome r = session_.save(shown_, controls_.read(), decimalPoint());
    if (r.refused) {
        // Nothing was stored: the window stays open at the field to mend
        // (unless it went while the message was up).
        const QPointer<setupWin> self(this);
        live_.context().host.messageBox(r.refused->message);
        if (!self)
            return;
        // A field that is not typed into, or is read-only, gets no focus; the message alone has to
        // do.
        if (QLineEdit* f = controls_.field(r.refused->field)) {
            f->setFocus();
            f->selectAll();
        }
        return;
    }
    // Hidden, not closed, so the window is not destroyed and the saved session stays as it is.
    hide();
}

void setupWin::cancelbtn_Action()
{
    // The session is cancelled before hiding, so the live record is restored even if the window is
    // never shown again.
    session_.cancel();
    hide();
}

void setupWin::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels, as in a dialog, when the control with the focus leaves
    // the key (an open pop-up menu takes it to close). Return is the default
    // button's (shell/qt/WindowBuilder.h): Save, or the focused button.
    if (event->key() == Qt::Key_Escape) {
        // click() emits clicked, which goes through cancelbtn_Action just as a mouse click would.
        cancelbtn->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void setupWin::closeEvent(QCloseEvent* event)
{
    // The close box cancels, restarting the stream as Cancel does; the window goes.
    session_.cancel();
    // The base accepts the event, and with WA_DeleteOnClose the window is then destroyed.
    QMainWindow::closeEvent(event);
}

// --- The client and the pyramid ---

void setupWin::idfld_TextChange()
{
    // Each keystroke reaches the live record at once; Cancel leaves the identifier as it is.
    if (!loading_)
        Setup::setupIdentifierChanged(live_, text(idfld));
}

void setupWin::levelpop_Change()
{
    const int row = levelpop->currentIndex();
    // A row that maps to no level changes nothing: no write, no diagram and no knee enabling.
    const auto level = Setup::levelOfRow(row);
    if (!level)
        return;
    // While loading, the diagram and the knee enabling still follow the row; only the write is
    // skipped.
    if (!loading_)
        Setup::setupLevelChanged(live_, row);
    if (const auto picture = Setup::heightPicture(*level))
        htdiagram->setBackdrop(pictureOf(pictures_, *picture));
    // The knee controls change only when componentEnabling names a knee state for this row with
    // Include as it stands.
    if (const auto knee = Setup::componentEnabling(includebox->isChecked(), row).knee)
        setKneeEnabled(*knee);
    // Services hear of every row that has a level, loading included.
    services_.levelChosen();
}

void setupWin::setKneeEnabled(bool on)
{
    // The knee note's heading label is disabled along with the knee controls.
    for (QWidget* w : std::initializer_list<QWidget*>{kneepop, boxManualLock, boxSwingAndStance, boxStanceFlexion,
                                                      boxElectronicControlKnee, kneenote, kneenotehead})
        w->setEnabled(on);
}

void setupWin::cDirBtnUp_Action() { orientationChosen(false); }

void setupWin::cDirBtnDn_Action() { orientationChosen(true); }

void setupWin::orientationChosen(bool down)
{
    // The front picture changes even while loading; only the write back to the record waits on
    // loading_.
    pyramidupdn->setPicture(pictureName(Setup::frontPicture(down)));
    if (!loading_)
        Setup::setupOrientationChanged(live_, down);
    // The angle graph depends on orientation, so it is repainted on every choice.
    cSensorAngleGraph->update();
}

// The graph is redrawn as the angle is typed, before Save.
void setupWin::canglefld_TextChange() { cSensorAngleGraph->update(); }

void setupWin::paintAngle(QPainter& p)
{
    // The orientation the window shows: the live record's once the window
    // has written it, the buttons' while it loads.
    const Globals::pyramidorientation orientation = Setup::orientationOf(cDirBtnDn->isChecked());
    // The rotation is worked out from the typed text with the locale's decimal point, so a text
    // that does not parse is left to anglePictureRotation; no bevel is drawn.
    SensorAngle::paint(p, cSensorAngleGraph->size(), orientation,
                       Setup::anglePictureRotation(text(canglefld), orientation, decimalPoint()), pictures_, std::nullopt);
}

void setupWin::includebox_Action()
{
    // Include switches the whole components group, and the level decides the knee part.
    const Setup::ComponentEnabling e = Setup::componentEnabling(includebox->isChecked(), levelpop->currentIndex());
    GroupBox2->setEnabled(e.group);
    if (e.knee)
        setKneeEnabled(*e.knee);
}

// --- The measurements ---

void setupWin::anglebtn_Action() { measureangle(); }

void setupWin::weighbtn_Action() { measureweight(); }

void setupWin::measureangle()
{
    {
        // Ended, and nothing more shown, when this window goes meanwhile.
        if (!ModalRun(new gyroWin(gyroWin::Parts{live_, services_, pictures_}, this), this).exec())
            return;
    }
    // The stored correction, whether or not the measurement was accepted.
    canglefld->setText(q(Setup::showMeasuredAngle(shown_, live_, decimalPoint())));
    // The graph is redrawn to show the angle now in the field.
    cSensorAngleGraph->update();
}

void setupWin::measureweight()
{
    // Declared outside the block so the result outlives the ModalRun, which is destroyed where the
    // block closes.
    int result = 0;
    {
        // Ended, and nothing more shown, when this window goes meanwhile.
        ModalRun run(new weighWin(weighWin::Parts{live_, prefs_, services_}, this), this);
        // A false exec means this window went during the run, so nothing is written into it.
        if (!run.exec())
            return;
        // The result is read while the run still exists.
        result = run.result();
    }
    // A measured weight shows in the field, so that Save keeps it.
    if (result == QDialog::Accepted)
        if (const auto t = Setup::showMeasuredWeight(shown_, live_, decimalPoint()))
            ClientWtFld->setText(q(*t));
}
