#include "prefs/qt/prefWin.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include "prefs/PrefsLayout.h"
#include "prefs/PrefsForm.h"
#include "link/qt/ConnectionListMenu.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"
#include "shell/qt/Anchors.h"
#include "shell/qt/EntryDialogs.h"
#include "shell/qt/OtherCopyQuestion.h"
#include "shell/qt/WindowBuilder.h"
#include "texts/LocalizationStrings.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kNoPortsMessage = "Sorry, no connections found to edit.";
constexpr const char* kAliasFailedMessage = "Error trying to change port name.";

} // namespace

prefWin::prefWin(Parts parts, QWidget* parent)
    : CentredDialog(Over::frontWindow, parent), parts_(std::move(parts))
{
    if (parts_.decimalPoint.empty())
        parts_.decimalPoint = QLocale().decimalPoint().toStdString();
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(q(LocalizationStrings::PrefMenuStr()));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setModal(false);
    setFixedSize(PrefsLayout::kWidth, PrefsLayout::kHeight);

    Anchors fixed; // the window keeps its size
    WindowBuilder b(this, fixed);
    b.make("ConnectionPop", ConnectionListMenu::factory(parts_.portList, ConnectionPop, parts_.clock));
    b.make("cadenceslider", [this](const ControlTable::Row&, QWidget* parent) {
        cadenceslider = new QSlider(Qt::Horizontal, parent);
        cadenceslider->setRange(PrefsForm::kSliderMinimum, PrefsForm::kSliderMaximum);
        cadenceslider->setValue(PrefsForm::kSliderBuilt);
        cadenceslider->setSingleStep(1);
        cadenceslider->setPageStep(10);
        cadenceslider->setTickPosition(QSlider::NoTicks);
        cadenceslider->setTracking(true);
        return cadenceslider;
    });
    b.build(PrefsLayout::controls());
    GroupBox2 = b.get<QGroupBox>("GroupBox2");
    StaticText1 = b.get<QLabel>("StaticText1");
    unitpop = b.get<QComboBox>("unitpop");
    StaticText2 = b.get<QLabel>("StaticText2");
    ratepop = b.get<QComboBox>("ratepop");
    autoRotBox = b.get<QCheckBox>("autoRotBox");
    StaticText5 = b.get<QLabel>("StaticText5");
    StaticText6 = b.get<QLabel>("StaticText6");
    StaticText7 = b.get<QLabel>("StaticText7");
    cadencefld = b.get<QLabel>("cadencefld");
    autoZeroBox = b.get<QCheckBox>("autoZeroBox");
    analysischeck = b.get<QCheckBox>("analysischeck");
    GroupBox1 = b.get<QGroupBox>("GroupBox1");
    StaticText3 = b.get<QLabel>("StaticText3");
    PushButton4 = b.get<QPushButton>("PushButton4");
    savebtn = b.get<QPushButton>("savebtn");
    cancelbtn = b.get<QPushButton>("cancelbtn");
    GroupBox3 = b.get<QGroupBox>("GroupBox3");
    antbiasfld = b.get<QLineEdit>("antbiasfld");
    LatBiasFld = b.get<QLineEdit>("LatBiasFld");
    StaticText8 = b.get<QLabel>("StaticText8");
    StaticText9 = b.get<QLabel>("StaticText9");
    GroupBox4 = b.get<QGroupBox>("GroupBox4");
    StaticText4 = b.get<QLabel>("StaticText4");
    battPop = b.get<QComboBox>("battPop");
    pyramidoptions = b.get<QGroupBox>("pyramidoptions");
    PushButton3 = b.get<QPushButton>("PushButton3");
    GroupBox6 = b.get<QGroupBox>("GroupBox6");
    StaticText10 = b.get<QLabel>("StaticText10");
    GroupBox7 = b.get<QGroupBox>("GroupBox7");
    PushButton1 = b.get<QPushButton>("PushButton1");
    PushButton2 = b.get<QPushButton>("PushButton2");

    // Return presses Save whatever has the focus; Escape cancels (reject).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(button == savebtn);
    antbiasfld->setAccessibleName(StaticText8->text());
    LatBiasFld->setAccessibleName(StaticText9->text());
    // The sensor service window is opened only where the application has one.
    PushButton3->setEnabled(static_cast<bool>(parts_.openSensorService));

    // What the window opened with, before anything changes it: what the
    // file holds now, for every setting this copy has not changed unsaved.
    cPrefs& prefs = parts_.portList.prefs;
    prefs.refresh();
    opened_ = prefs;
    oldrate = prefs.pSampleRate;
    wasstreaming = parts_.isStreaming && parts_.isStreaming();
    if (parts_.stopStream)
        parts_.stopStream();
    portAtOpen_ = prefs.pPortname;
    // Building the port list selects a row, which the list takes as a
    // choice: opening the window chooses no port, so the one chosen before
    // stays (also when its adapter is unplugged and the list finds none).
    ConnectionPop->BuildMenu();
    restorePort();

    load(PrefsForm::load(prefs, parts_.decimalPoint));
    connectHandlers();
    cadenceslider_ValueChanged();
}

prefWin::~prefWin() = default;

void prefWin::connectHandlers()
{
    connect(cadenceslider, &QSlider::valueChanged, this, &prefWin::cadenceslider_ValueChanged);
    connect(PushButton4, &QPushButton::clicked, this, &prefWin::PushButton4_Action);
    connect(savebtn, &QPushButton::clicked, this, &prefWin::savebtn_Action);
    connect(cancelbtn, &QPushButton::clicked, this, &prefWin::cancelbtn_Action);
    connect(PushButton3, &QPushButton::clicked, this, &prefWin::PushButton3_Action);
    connect(PushButton1, &QPushButton::clicked, this, &prefWin::PushButton1_Action);
}

void prefWin::load(const PrefsForm::Form& f)
{
    autoZeroBox->setChecked(f.autoZero);
    autoRotBox->setChecked(f.autoRotate);
    battPop->setCurrentIndex(f.batteryRow);
    cadenceslider->setValue(f.cadenceSlider);
    ratepop->setCurrentIndex(f.rateRow);
    antbiasfld->setText(q(f.antBiasText));
    LatBiasFld->setText(q(f.latBiasText));
    unitpop->setCurrentIndex(f.unitRow);
    analysischeck->setChecked(f.enableAnalyze);
}

PrefsForm::Form prefWin::form() const
{
    PrefsForm::Form f;
    f.unitRow = unitpop->currentIndex();
    f.rateRow = ratepop->currentIndex();
    f.autoRotate = autoRotBox->isChecked();
    f.cadenceSlider = cadenceslider->value();
    f.autoZero = autoZeroBox->isChecked();
    f.enableAnalyze = analysischeck->isChecked();
    f.antBiasText = antbiasfld->text().toStdString();
    f.latBiasText = LatBiasFld->text().toStdString();
    f.batteryRow = battPop->currentIndex();
    // The port list keeps the chosen port in the preferences as the user
    // chooses a row; no port chosen keeps the one the window opened with.
    if (!parts_.portList.prefs.pPortname.empty())
        f.portTag = parts_.portList.prefs.pPortname;
    return f;
}

void prefWin::restorePort() { parts_.portList.prefs.pPortname = portAtOpen_; }

// --- Handlers ---

void prefWin::cadenceslider_ValueChanged()
{
    cadencefld->setText(q(PrefsForm::cadenceLabel(cadenceslider->value(), parts_.decimalPoint)));
}

void prefWin::PushButton4_Action() { editPortName(); }

void prefWin::editPortName()
{
    if (!ConnectionPop->isEnabled()) {
        parts_.portList.host.messageBox(kNoPortsMessage);
        return;
    }
    auto* entry = new UserEntry(this);
    entry->prompt->setText(q(LocalizationStrings::EnterNameStr()));
    entry->filenamefld->setText(ConnectionPop->currentData().toString());
    entry->filenamefld->selectAll();
    // Nothing is answered when this window went meanwhile.
    const std::string myName = EntryDialog::ask(entry, this).toStdString();
    if (myName.empty())
        return;
    // The list is built again with the new alias; the port chosen stays chosen.
    const std::string chosen = parts_.portList.prefs.pPortname;
    const bool saved = ConnectionPop->updatePortName(myName);
    parts_.portList.prefs.pPortname = chosen;
    if (!saved)
        parts_.portList.host.messageBox(kAliasFailedMessage);
}

bool prefWin::SavePrefs()
{
    // While a message is up this window may be closed (a screen reader's
    // Cancel) or deleted: what was stored is then applied all the same, from
    // these parts, and nothing of the window is touched.
    const QPointer<prefWin> self(this);
    const Parts parts = parts_;
    const PrefsSettings opened = opened_;
    cPrefs& prefs = parts.portList.prefs;
    const PrefsSettings before = prefs;
    const PrefsForm::SaveResult r = PrefsForm::save(form(), prefs, portAtOpen_, parts.decimalPoint);
    if (!r.stored()) {
        const PrefsForm::Problem& first = r.problems.front();
        parts.portList.host.messageBox(first.message);
        if (!self)
            return false;
        QWidget* field = first.field == PrefsForm::Field::anteriorBias  ? static_cast<QWidget*>(antbiasfld)
                         : first.field == PrefsForm::Field::lateralBias ? static_cast<QWidget*>(LatBiasFld)
                                                                         : static_cast<QWidget*>(cadenceslider);
        field->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        return false;
    }
    // What the window changed counts as this copy's change over what it
    // showed; a setting it left as it showed it keeps what memory holds.
    // The port list keeps its choice in memory as it is made: that is the
    // window's own.
    PrefsSettings held = before;
    held.pPortname = prefs.pPortname;
    prefs.storedFromWindow(opened, held);
    const PrefsSettings stored = prefs;
    // The writer says itself whether it wrote the file, and if not, which
    // file and why: nothing is added here. A setting another copy changed
    // too since the window opened is put to the user first.
    const auto ask = parts.askToReplace ? parts.askToReplace : OtherCopyQuestion::askToReplace;
    const bool written = prefs.writeprefs([&](const PrefsClash& clash) {
        // Nothing is replaced unasked: not once the window went meanwhile.
        return self && ask(PrefsText::clashQuestion(clash, parts.decimalPoint), self.data());
    });
    if (parts.showAnalyzeButton)
        parts.showAnalyzeButton(prefs.pEnableAnalyze);
    // The stream is stopped while the window is open: a rate sent now
    // applies from the next stream. Unsent, it reaches the master unit when
    // the link next sets it up.
    if (r.sendSampleRateNow(written, parts.sensorLinkReady && parts.sensorLinkReady()) && parts.sendSampleRate &&
        !parts.sendSampleRate())
        parts.portList.host.popupmessage(1, PrefsForm::kRateNotTakenMessage);
    // Another copy's units or bias, taken with the save, are redrawn too.
    const bool taken = prefs.pUnits != stored.pUnits || prefs.pAntBias != stored.pAntBias ||
                       prefs.pLatBias != stored.pLatBias;
    if ((r.redrawOpenWindows || taken) && parts.redrawOpenWindows)
        parts.redrawOpenWindows();
    return true;
}

void prefWin::savebtn_Action()
{
    const QPointer<prefWin> self(this);
    if (!SavePrefs() || !self)
        return;
    if (parts_.resetSteps)
        parts_.resetSteps();
    if (wasstreaming && parts_.startStream)
        parts_.startStream();
    answered_ = true;
    close();
}

void prefWin::cancelbtn_Action()
{
    restorePort();
    if (wasstreaming && parts_.startStream)
        parts_.startStream();
    answered_ = true;
    close();
}

void prefWin::reject() { cancelbtn_Action(); }

void prefWin::PushButton3_Action()
{
    if (parts_.openSensorService)
        parts_.openSensorService();
}

void prefWin::PushButton1_Action()
{
    if (parts_.openQuilSetup)
        parts_.openQuilSetup(this);
}

void prefWin::closeEvent(QCloseEvent* event)
{
    // The close box stores nothing and starts no stream (a dialog's own
    // close would cancel, which may).
    if (!answered_)
        restorePort();
    QWidget::closeEvent(event);
}
