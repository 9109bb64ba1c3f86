#include "service/qt/sensorWin.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <array>
#include <optional>

#include "link/cMaster.h"
#include "link/cSensor.h"
#include "protocol/DeviceLink.h"
#include "protocol/SensorNotes.h"
#include "protocol/SensorWriter.h"
#include "protocol/cCom.h"
#include "record/cData.h"
#include "service/ServiceLayout.h"
#include "shell/Clock.h"
#include "shell/Host.h"
#include "shell/Numbers.h"
#include "shell/cPrefs.h"
#include "shell/qt/WindowBuilder.h"
#include "shell/qt/WindowFrame.h"
#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"

namespace {
constexpr std::array<std::string_view, 4> kIdentityFields{"serialnum", "modelnum", "revnum", "calnum"};
// The fields a read of the offsets fills (the coefficient's cell is read with them).
constexpr std::array<std::string_view, 5> kOffsetFields{"lrfld", "apfld", "axfld", "tempfld", "tcfield"};
constexpr std::array<std::string_view, 4> kCoefficientFields{"lrfldA", "apfldA", "axfldA", "skewfld"};
// Shown with the coefficients, read with the offsets.
constexpr std::array<std::string_view, 1> kTCField{"tcfield"};
// The zero corrections, the system's own, shown with the coefficients.
constexpr std::array<std::string_view, 3> kCorrectionFields{"lrfldB", "apfldB", "axfldB"};
// The polled reading.
constexpr std::array<std::string_view, 8> kReadingFields{"LRRaw",  "APRaw", "AXRaw", "TempRaw",
                                                         "lrVal", "apVal", "axVal", "tempval"};

// How often the window looks whether the link has connected again.
constexpr int kConnectionWatchMs = 250;

// The field that shows a cell a note can name.
std::string_view fieldOf(SensorNotes::Cell cell)
{
    switch (cell) {
    case SensorNotes::Cell::serial: return "serialnum";
    case SensorNotes::Cell::model: return "modelnum";
    case SensorNotes::Cell::revision: return "revnum";
    case SensorNotes::Cell::calibration: return "calnum";
    case SensorNotes::Cell::lrSlope: return "lrfldA";
    case SensorNotes::Cell::apSlope: return "apfldA";
    case SensorNotes::Cell::axSlope: return "axfldA";
    case SensorNotes::Cell::skew: return "skewfld";
    case SensorNotes::Cell::tCoeff: return "tcfield";
    case SensorNotes::Cell::reference: return "tempfld";
    }
    return {};
}

// The value of the unit a field shows; none for the system's own fields.
std::optional<SensorValue> valueOf(std::string_view field)
{
    for (std::size_t i = 0; i < kSensorValues; ++i)
        if (Service::fieldOf(static_cast<SensorValue>(i)) == field)
            return static_cast<SensorValue>(i);
    return std::nullopt;
}

// The field of a calibration text of the model's layout.
std::string_view textField(const SensorMemory::CalLayout& layout, int64_t address)
{
    if (address == layout.lr)
        return "lrfldA";
    if (address == layout.ap)
        return "apfldA";
    if (address == layout.ax)
        return "axfldA";
    if (address == layout.skew)
        return "skewfld";
    return {};
}
} // namespace

QPointer<sensorWin> sensorWin::open_;

sensorWin* sensorWin::openWindow() { return open_.data(); }

sensorWin* sensorWin::instance(const Parts& parts)
{
    if (sensorWin* w = open_.data()) {
        // Opened again with the service keys held: the open window takes up service mode.
        w->showServiceButtons(parts.modifiers ? parts.modifiers() : QGuiApplication::queryKeyboardModifiers());
        WindowTracker::bringForward(w);
        return w;
    }
    open_ = new sensorWin(parts);
    return open_.data();
}

sensorWin::sensorWin(const Parts& parts, QWidget* parent) : QWidget(parent, Qt::Window), parts_(parts)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(SensorServiceLayout::kTitle));
    setFixedSize(SensorServiceLayout::kWidth, SensorServiceLayout::kHeight);

    WindowBuilder b(this, anchors_);
    b.make("Separator1", WindowBuilder::separator());
    b.build(SensorServiceLayout::controls());
    for (const ControlTable::Row& row : SensorServiceLayout::controls())
        controls_[std::string(row.name)] = b.widget(row.name);

    readadcbtn = b.get<QPushButton>("readadcbtn");
    nulloffbtn = b.get<QPushButton>("nulloffbtn");
    readoffbtn = b.get<QPushButton>("readoffbtn");
    changeTCbtn = b.get<QPushButton>("changeTCbtn");
    PushButton1 = b.get<QPushButton>("PushButton1");
    serialnum = b.get<QLineEdit>("serialnum");
    modelnum = b.get<QLineEdit>("modelnum");
    revnum = b.get<QLineEdit>("revnum");
    calnum = b.get<QLineEdit>("calnum");
    lrfld = b.get<QLineEdit>("lrfld");
    apfld = b.get<QLineEdit>("apfld");
    axfld = b.get<QLineEdit>("axfld");
    tempfld = b.get<QLineEdit>("tempfld");
    lrfldA = b.get<QLineEdit>("lrfldA");
    apfldA = b.get<QLineEdit>("apfldA");
    axfldA = b.get<QLineEdit>("axfldA");
    skewfld = b.get<QLineEdit>("skewfld");
    tcfield = b.get<QLineEdit>("tcfield");
    lrfldB = b.get<QLineEdit>("lrfldB");
    apfldB = b.get<QLineEdit>("apfldB");
    axfldB = b.get<QLineEdit>("axfldB");
    LRRaw = b.get<QLineEdit>("LRRaw");
    APRaw = b.get<QLineEdit>("APRaw");
    AXRaw = b.get<QLineEdit>("AXRaw");
    TempRaw = b.get<QLineEdit>("TempRaw");
    lrVal = b.get<QLineEdit>("lrVal");
    apVal = b.get<QLineEdit>("apVal");
    axVal = b.get<QLineEdit>("axVal");
    tempval = b.get<QLineEdit>("tempval");
    lrunits = b.get<QLabel>("lrunits");
    apunits = b.get<QLabel>("apunits");
    axunits = b.get<QLabel>("axunits");
    tempunits = b.get<QLabel>("tempunits");
    // The fields no write takes look it: the window's own grey, not the white
    // of a field to type in; Tab passes them by (a click still selects their text).
    for (QLineEdit* field : findChildren<QLineEdit*>())
        if (field->isReadOnly()) {
            QPalette pal = field->palette();
            pal.setColor(QPalette::Base, pal.color(QPalette::Window));
            field->setPalette(pal);
            field->setFocusPolicy(Qt::ClickFocus);
        }

    // The keyboard walks the window as it is read: top down, left to right.
    QWidget* previous = nullptr;
    for (std::string_view name : SensorServiceLayout::tabOrder()) {
        QWidget* w = controls_[std::string(name)];
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // Escape and Ctrl+W close it, as they close a document window.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }

    // The handlers, once the controls are made.
    for (QPushButton* button : {readadcbtn, nulloffbtn, readoffbtn, changeTCbtn, PushButton1})
        button->installEventFilter(this);
    connect(readadcbtn, &QPushButton::clicked, this, &sensorWin::readadcbtn_Action);
    connect(readoffbtn, &QPushButton::clicked, this, &sensorWin::readoffbtn_Action);
    connect(nulloffbtn, &QPushButton::clicked, this, &sensorWin::nulloffbtn_Action);
    connect(changeTCbtn, &QPushButton::clicked, this, &sensorWin::changeTCbtn_Action);
    connect(PushButton1, &QPushButton::clicked, this, &sensorWin::PushButton1_Action);

    // The values shown as it opens are those the connection read, if any:
    // of the unit whose serial number it read (without one, of no unit the
    // window may write into until Read Properties has read it).
    const uint64_t now = parts_.link.Bluetooth.connection();
    source_ = {parts_.sensor.id, parts_.link.sensor.isRead(SensorValue::serial) ? now : 0};
    markedFor_ = now;
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, &sensorWin::showConnection);
    watch->start(kConnectionWatchMs);

    // Beside the control panel, as the document windows stand, not over it.
    placeBesidePanel(*this);
    Event_Open();
}

sensorWin::~sensorWin() = default;

std::string sensorWin::decimalPoint() const { return QLocale().decimalPoint().toStdString(); }

int64_t sensorWin::units() const { return static_cast<int64_t>(parts_.prefs.pUnits); }

void sensorWin::Event_Open()
{
    const Qt::KeyboardModifiers keys =
        parts_.modifiers ? parts_.modifiers() : QGuiApplication::queryKeyboardModifiers();
    showServiceButtons(keys);
    show();
    showID();
    showoffsets();
    showcoefficients();
    showDoubt();
    refreshvalues();
}

void sensorWin::showDoubt()
{
    // The unit's cells in doubt, as its notes name them, and the texts that hold no number.
    std::map<std::string, QString, std::less<>> doubt;
    // The notes of the unit whose serial number this connection read; of no
    // unit without one.
    const auto serial = parts_.link.sensor.serialRead();
    const std::vector<SensorNotes::Note> notes =
        serial ? parts_.link.sensor.notes().of(*serial) : std::vector<SensorNotes::Note>{};
    for (const SensorNotes::Note& n : notes)
        doubt[std::string(fieldOf(n.cell))] = QString::fromStdString(
            SensorNotes::describe(n) + ": write it again before the unit is used.");
    const auto layout = SensorMemory::calLayout(parts_.sensor.sversion);
    for (const int64_t address : parts_.link.sensor.textsWithoutNumber()) {
        const std::string field(textField(layout, address));
        const auto text = parts_.link.sensor.calTexts.find(address);
        const bool zero = text != parts_.link.sensor.calTexts.end() && Globals::leadingNumber(text->second);
        if (!doubt.count(field))
            doubt[field] = zero ? QStringLiteral("The sensor unit's cell holds 0, which calibrates nothing: type the "
                                                 "value and write it again before the unit is used.")
                                : QStringLiteral("The sensor unit's cell holds no number: type the value and write "
                                                 "it again before the unit is used.");
    }
    std::vector<std::string> fields;
    for (const auto& [field, why] : marks_)
        fields.push_back(field);
    for (const auto& [field, why] : doubt)
        fields.push_back(field);
    for (const std::string& field : fields) {
        const auto found = doubt.find(field);
        markOf(field).doubt = found == doubt.end() ? QString() : found->second;
        refreshMark(field);
    }
    repaint();
}

void sensorWin::showServiceButtons(Qt::KeyboardModifiers keys)
{
    if (!Service::serviceMode(keys & Qt::AltModifier, keys & Qt::ControlModifier, keys & Qt::ShiftModifier))
        return;
    PushButton1->show();
    nulloffbtn->show();
    changeTCbtn->show();
}

void sensorWin::fill(const Service::Fill& texts)
{
    for (const Service::FieldText& t : texts) {
        const auto found = controls_.find(t.field);
        if (found == controls_.end() || !found->second)
            continue;
        const QString text = QString::fromStdString(t.text);
        if (auto* field = qobject_cast<QLineEdit*>(found->second))
            field->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(found->second))
            label->setText(text);
    }
    repaint();
}

bool sensorWin::isNotReadBack(std::string_view field) const
{
    const auto found = marks_.find(field);
    return found != marks_.end() && !found->second.notReadBack.isEmpty();
}

bool sensorWin::isInDoubt(std::string_view field) const
{
    const auto found = marks_.find(field);
    return found != marks_.end() && !found->second.doubt.isEmpty();
}

bool sensorWin::isFromEarlierConnection(std::string_view field) const
{
    const auto found = marks_.find(field);
    return found != marks_.end() && !found->second.earlier.isEmpty();
}

bool sensorWin::isUnread(std::string_view field) const
{
    const auto found = marks_.find(field);
    return found != marks_.end() && !found->second.unread.isEmpty();
}

void sensorWin::showUnread(std::span<const std::string_view> fields)
{
    static const QString why = QStringLiteral(
        "Could not be read from the sensor unit at this connection: Read Properties reads it again. Write EEPROM "
        "writes it only when a value is typed here.");
    // Before the first connection nothing could have been read: the fields
    // stand empty, with nothing to say of a read.
    const bool connectedOnce = parts_.link.Bluetooth.connection() != 0;
    for (const std::string_view name : fields) {
        auto* field = qobject_cast<QLineEdit*>(controls_[std::string(name)]);
        const auto value = valueOf(name);
        if (!field || !value)
            continue;
        const bool read = !connectedOnce || parts_.link.sensor.isRead(*value);
        if (!read)
            field->clear();
        if (!read || marks_.count(name)) {
            markOf(std::string(name)).unread = read ? QString() : why;
            refreshMark(std::string(name));
        }
    }
    repaint();
}

void sensorWin::showConnection()
{
    const uint64_t now = parts_.link.Bluetooth.connection();
    if (now == source_.connection || now == markedFor_)
        return;
    markedFor_ = now;
    const QString why = QString::fromStdString(Service::earlierConnectionNote(source_, parts_.sensor.id));
    for (const auto& [name, control] : controls_) {
        if (!qobject_cast<QLineEdit*>(control))
            continue;
        markOf(name).earlier = why;
        refreshMark(name);
    }
    repaint();
}

void sensorWin::refreshMark(const std::string& name)
{
    auto* field = qobject_cast<QLineEdit*>(controls_[name]);
    const auto found = marks_.find(name);
    if (!field || found == marks_.end())
        return;
    Mark& mark = found->second;
    QStringList why;
    for (const QString& w : {mark.earlier, mark.unread, mark.doubt, mark.notReadBack})
        if (!w.isEmpty())
            why << w;
    if (why.isEmpty()) {
        field->setPalette(mark.palette);
        field->setToolTip({});
        field->setAccessibleDescription({});
        marks_.erase(found);
        return;
    }
    QPalette pal = mark.palette;
    pal.setColor(QPalette::Base, QColor(0xFF, 0xD8, 0x80));
    field->setPalette(pal);
    field->setToolTip(why.join("\n"));
    field->setAccessibleDescription(why.join("\n"));
}

sensorWin::Mark& sensorWin::markOf(const std::string& name)
{
    const auto found = marks_.find(name);
    if (found != marks_.end())
        return found->second;
    Mark& mark = marks_[name];
    if (auto* field = qobject_cast<QLineEdit*>(controls_[name]))
        mark.palette = field->palette();
    return mark;
}

void sensorWin::markNotReadBack(const std::vector<std::string_view>& fields, const QString& why)
{
    static const QString afterWrite = QStringLiteral(
        "Not read back from the sensor unit after the last write: this is what Kavren holds, and the unit may "
        "hold something else. Read Properties once connected shows what the unit holds.");
    for (std::string_view name : fields) {
        if (!qobject_cast<QLineEdit*>(controls_[std::string(name)]))
            continue;
        markOf(std::string(name)).notReadBack = why.isEmpty() ? afterWrite : why;
        refreshMark(std::string(name));
    }
    repaint();
}

void sensorWin::clearNotReadBack(std::span<const std::string_view> fields)
{
    for (std::string_view name : fields) {
        const auto found = marks_.find(name);
        if (found == marks_.end())
            continue;
        found->second.notReadBack.clear();
        found->second.earlier.clear();
        refreshMark(std::string(name));
    }
}

void sensorWin::say(const Service::Said& said, bool linkLost)
{
    markNotReadBack(said.notReadBack);
    // The last reading was taken before the link went: it is not the unit's now.
    if (linkLost)
        markNotReadBack({kReadingFields.begin(), kReadingFields.end()},
                        QStringLiteral("Read before the link to the sensor unit was lost: not a reading of now."));
    showDoubt();
    if (!said.box.empty())
        parts_.host.messageBox(said.box);
    else if (!said.notice.empty())
        parts_.host.popupmessage(kNoMessageLevel, said.notice);
}

// --- Actions ---

void sensorWin::runWhileDisabled(QPushButton* button, const std::function<void()>& run)
{
    showConnection();
    button->setEnabled(false);
    button->repaint();
    if (parts_.master.isStreaming() && parts_.pauseData)
        parts_.pauseData();
    ++running_;
    run();
    --running_;
    if (button)
        button->setEnabled(true);
    lastOperationEnd_ = parts_.clock.ticks();
    if (deleteWhenDone_ && running_ == 0)
        deleteLater();
}

bool sensorWin::event(QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete && running_ > 0) {
        deleteWhenDone_ = true;
        return true;
    }
    return QWidget::event(event);
}

bool sensorWin::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool key = (type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if ((press || key) && qobject_cast<QPushButton*>(watched)) {
        if (watched == readoffbtn && press) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (readoffbtn_MouseDown(mouse->position().toPoint().x(), mouse->position().toPoint().y()))
                return true;
        } else if (Service::swallowPress(parts_.clock.ticks(), lastOperationEnd_)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool sensorWin::readoffbtn_MouseDown(int, int)
{
    const int64_t now = parts_.clock.ticks();
    return Service::swallowPress(now, refreshenabledtime) || Service::swallowPress(now, lastOperationEnd_);
}

void sensorWin::readadcbtn_Action()
{
    runWhileDisabled(readadcbtn, [this] { refreshvalues(); });
}

void sensorWin::readoffbtn_Action()
{
    runWhileDisabled(readoffbtn, [this] {
        const uint64_t connection = parts_.link.Bluetooth.connection();
        // Each read runs whatever the one before gave, unless the unit has gone.
        const bool id = refreshID();
        const bool offsets = stillConnected() && refreshoffsets();
        const bool coefficients = stillConnected() && refreshcoefficients();
        // Read whole: the fields are this unit's, at this connection.
        if (stillConnected() && id && offsets && coefficients) {
            source_ = {parts_.sensor.id, connection};
            markedFor_ = connection;
        }
        // The values the connection could not read, read now, let the unit
        // be used; one whose read failed now holds it back until it is read.
        if (parts_.link.Bluetooth.connected)
            parts_.link.sensor.showAttention();
    });
    refreshenabledtime = parts_.clock.ticks();
}

bool sensorWin::stillConnected()
{
    cCom& com = parts_.link.Bluetooth;
    const bool wasUp = com.connected;
    if (com.giveUpWhenSilent())
        return true;
    if (wasUp)
        markNotReadBack({kReadingFields.begin(), kReadingFields.end()},
                        QStringLiteral("Read before the link to the sensor unit was lost: not a reading of now."));
    return false;
}

SensorWriter sensorWin::writer()
{
    return SensorWriter(parts_.link.Bluetooth, parts_.link.sensor, parts_.link.lamps, parts_.clock, parts_.master,
                        parts_.sensor, source_);
}

void sensorWin::nulloffbtn_Action()
{
    runWhileDisabled(nulloffbtn, [this] {
        // Whatever goes wrong is said once, when the null is over.
        const cCom::MessageHold hold(parts_.link.Bluetooth);
        SensorWriter writer = this->writer();
        if (!writer.mayWrite()) {
            parts_.host.messageBox(Service::unitRefusal(writer.unitCheck(), hold.messages()));
            return;
        }
        const SensorWriter::Null null = writer.nullOffsets();
        if (writer.refusedBeforeWriting()) {
            parts_.host.messageBox(writer.noteProblem());
            return;
        }
        parts_.link.master.nullGyro();
        if (null.offsetsRead)
            clearNotReadBack(kOffsetFields);
        showoffsets();
        // The null cleared the corrections and the skew: the fields say so,
        // or the next write would put the old ones back.
        showcoefficients();
        if (writer.linkUp())
            refreshvalues();
        say(Service::nullSaid(null, {!writer.linkUp(), hold.messages(), writer.noteProblem()}, decimalPoint()),
            !writer.linkUp());
    });
}

void sensorWin::PushButton1_Action()
{
    runWhileDisabled(PushButton1, [this] { writeID(); });
}

void sensorWin::changeTCbtn_Action()
{
    runWhileDisabled(changeTCbtn, [this] { writeCoefficients(); });
}

// --- Reading and showing ---

bool sensorWin::readID()
{
    if (!parts_.link.sensor.readID())
        return false;
    clearNotReadBack(kIdentityFields);
    return true;
}

bool sensorWin::readOffsets()
{
    if (!parts_.link.sensor.readCalOffsets())
        return false;
    clearNotReadBack(kOffsetFields);
    return true;
}

bool sensorWin::readCoefficients()
{
    if (!parts_.link.sensor.readCalSlopes())
        return false;
    clearNotReadBack(kCoefficientFields);
    // The corrections shown with them are the system's as the coefficients are read.
    clearNotReadBack(kCorrectionFields);
    return true;
}

bool sensorWin::refreshID()
{
    const bool read = readID();
    if (read)
        showID();
    else
        parts_.host.alert(1, "Unable to read sensor memory.");
    // A value whose read failed now is shown as not read.
    showUnread(kIdentityFields);
    showDoubt();
    return read;
}

bool sensorWin::refreshoffsets()
{
    const bool read = readOffsets();
    if (read)
        showoffsets();
    else
        parts_.host.alert(1, "Unable to read sensor offsets.");
    showUnread(kOffsetFields);
    showDoubt();
    return read;
}

bool sensorWin::refreshcoefficients()
{
    const bool read = readCoefficients();
    if (read)
        showcoefficients();
    else
        parts_.host.alert(1, "Unable to read sensor calibrations.");
    showUnread(kCoefficientFields);
    showDoubt();
    return read;
}

void sensorWin::refreshvalues()
{
    parts_.link.sensor.checkTemp();
    polled_ = Service::pollReading(parts_.link.sensor, parts_.sensor, parts_.live, parts_.link.sensor.lastTempRead);
    if (polled_.counts)
        clearNotReadBack(kReadingFields);
    showValues();
    stillConnected();
}

void sensorWin::showID()
{
    fill(Service::showID(parts_.sensor, parts_.link.Bluetooth.connection()));
    showUnread(kIdentityFields);
}

void sensorWin::showoffsets()
{
    fill(Service::showoffsets(parts_.sensor, parts_.link.Bluetooth.connection(), units(), decimalPoint()));
    showUnread(kOffsetFields);
}

void sensorWin::showcoefficients()
{
    fill(Service::showcoefficients(parts_.sensor, parts_.link.Bluetooth.connection(), decimalPoint()));
    showUnread(kCoefficientFields);
    showUnread(kTCField);
    // A text that holds no number, or a slope of 0, is shown empty (and
    // marked), never as a calibration of 0.
    const auto layout = SensorMemory::calLayout(parts_.sensor.sversion);
    for (const int64_t address : parts_.link.sensor.textsWithoutNumber())
        if (auto* edit = qobject_cast<QLineEdit*>(controls_[std::string(textField(layout, address))]))
            edit->setText({});
    shown_ = calibrationTexts();
}

void sensorWin::showValues()
{
    fill(Service::showValues(parts_.sensor, parts_.link.Bluetooth.connection(), polled_, units(), decimalPoint()));
}

// --- Writing ---

Service::CalibrationTexts sensorWin::calibrationTexts() const
{
    Service::CalibrationTexts t;
    t.lrA = lrfldA->text().toStdString();
    t.apA = apfldA->text().toStdString();
    t.axA = axfldA->text().toStdString();
    t.skew = skewfld->text().toStdString();
    t.tc = tcfield->text().toStdString();
    t.lrB = lrfldB->text().toStdString();
    t.apB = apfldB->text().toStdString();
    t.axB = axfldB->text().toStdString();
    return t;
}

bool sensorWin::writeID()
{
    // With no unit on the line, that is what there is to say.
    if (!parts_.link.Bluetooth.connected) {
        parts_.host.messageBox(Service::notConnectedMessage());
        return false;
    }
    std::vector<std::string_view> unread;
    for (const std::string_view field : kIdentityFields)
        if (isUnread(field))
            unread.push_back(field);
    const Service::IdentityPlan plan = Service::planIdentity(
        {serialnum->text().toStdString(), modelnum->text().toStdString(), revnum->text().toStdString(),
         calnum->text().toStdString()},
        unread);
    if (!plan.identity) {
        parts_.host.messageBox(plan.refusal);
        return false;
    }
    // Whatever goes wrong is said once, when the write is over.
    const cCom::MessageHold hold(parts_.link.Bluetooth);
    SensorWriter writer = this->writer();
    if (!writer.mayWrite()) {
        parts_.host.messageBox(Service::unitRefusal(writer.unitCheck(), hold.messages()));
        return false;
    }
    const SensorMemory::Identity before{parts_.sensor.id, parts_.sensor.sversion, parts_.sensor.rev,
                                        parts_.sensor.calibration};
    std::vector<SensorWriter::Step> steps = writer.writeID(*plan.identity);
    if (writer.refusedBeforeWriting()) {
        parts_.host.messageBox(writer.noteProblem());
        return false;
    }
    // What the unit holds now, as far as it can still be read: the verdicts follow it.
    const bool readAgain = writer.readBack(steps, *plan.identity, before);
    bool all = true;
    for (const SensorWriter::Step& step : steps)
        all = all && step.outcome == SensorMemory::WriteOutcome::written;
    if (readAgain)
        clearNotReadBack(kIdentityFields);
    // The unit the fields are read from carries the serial number it was read back to hold.
    source_.serial = parts_.sensor.id;
    showID();
    // A new model lays its calibration out in other cells: they are read from there.
    if (parts_.sensor.sversion != before.model && writer.linkUp()) {
        if (readCoefficients())
            showcoefficients();
        else
            markNotReadBack({kCoefficientFields.begin(), kCoefficientFields.end()});
    }
    say(Service::identitySaid(steps, readAgain, {!writer.linkUp(), hold.messages(), writer.noteProblem()}),
        !writer.linkUp());
    return all;
}

void sensorWin::writeCoefficients()
{
    if (!parts_.link.Bluetooth.connected) {
        parts_.host.messageBox(Service::notConnectedMessage());
        return;
    }
    // A cell marked in doubt is written as shown, touched or not; one not
    // read from the unit only when a value was typed into it.
    std::vector<std::string_view> inDoubt;
    for (const std::string_view field : kCoefficientFields)
        if (isInDoubt(field) && !isUnread(field))
            inDoubt.push_back(field);
    // The coefficient as shown, when the field shows one read from the unit
    // and the link still counts it as read.
    const bool tcRead = !isUnread("tcfield") && parts_.link.sensor.isRead(SensorValue::tCoeff);
    const Service::CalibrationPlan plan = Service::planCalibration(calibrationTexts(), shown_, parts_.sensor.sversion,
                                                                   decimalPoint(), inDoubt, tcRead);
    if (!plan.refusal.empty()) {
        parts_.host.messageBox(plan.refusal);
        return;
    }
    // Whatever goes wrong is said once, when the write and the reading back are over.
    const cCom::MessageHold hold(parts_.link.Bluetooth);
    SensorWriter writer = this->writer();
    if (!writer.mayWrite()) {
        parts_.host.messageBox(Service::unitRefusal(writer.unitCheck(), hold.messages()));
        return;
    }
    std::vector<SensorMemory::TextCell> cells;
    for (const Service::PlannedCell& c : plan.cells)
        cells.push_back(c.cell);
    const int64_t tcBefore = parts_.sensor.tCoeff;
    SensorWriter::CoefficientSteps steps = writer.writeCoefficients(cells, plan.tCoeff);
    if (writer.refusedBeforeWriting()) {
        parts_.host.messageBox(writer.noteProblem());
        return;
    }
    Service::CalibrationAfter read;
    read.correctionsChanged = Service::changesCorrections(plan);
    Service::applyCorrections(plan, parts_.sensor);
    // Everything read again; what is said and shown follows that last read.
    writer.readBack(steps, cells, plan.tCoeff, tcBefore);
    read.offsetsRead = steps.offsetsRead;
    read.textsRead = steps.textsRead;
    if (read.offsetsRead)
        clearNotReadBack(kOffsetFields);
    if (read.textsRead)
        clearNotReadBack(kCoefficientFields);
    // The fields show what the system holds, which follows only what the
    // unit was read back to hold, never what was typed.
    showoffsets();
    showcoefficients();
    say(Service::calibrationSaid(plan, steps, read, {!writer.linkUp(), hold.messages(), writer.noteProblem()},
                                 decimalPoint()),
        !writer.linkUp());
}
