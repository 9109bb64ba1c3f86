#include "setup/qt/gyroWin.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>

#include "record/cData.h"
#include "setup/SetupDrawings.h"
#include "setup/SetupLayout.h"
#include "setup/SetupRules.h"
#include "setup/SetupServices.h"
#include "setup/qt/SetupControls.h"
#include "shell/Host.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/WindowBuilder.h"
#include "texts/LocalizationStrings.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string decimalPoint() { return QLocale().decimalPoint().toStdString(); }

} // namespace

gyroWin::gyroWin(Parts parts, QWidget* parent)
    : QDialog(parent), live_(parts.live), pictures_(std::move(parts.pictures)),
      run_(parts.live, parts.services, Setup::MeasurementKind::angle)
{
    // Movable and modal, with a close box; no minimise button, which would
    // leave the application blocked behind a dialog nobody sees.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(q(LocalizationStrings::MeasureDVAngleStr()));
    setAccessibleName(windowTitle());
    setFixedSize(SetupLayout::kAngleWidth, SetupLayout::kAngleHeight);

    WindowBuilder b(this, anchors_, [this](std::string_view name) { return pictures_ ? pictures_(std::string(name)) : nullptr; });
    b.make("Separator1", SetupControls::separator());
    b.make("pyramidangle", WindowBuilder::plain<BackdropCanvas>());
    b.build(SetupLayout::angleMeasurement());
    donebtn = b.get<QPushButton>("donebtn");
    instruction = b.get<QLabel>("instruction");
    cancelbtn = b.get<QPushButton>("cancelbtn");
    Separator1 = b.get<QFrame>("Separator1");
    angleunits1 = b.get<QLabel>("angleunits1");
    topBottomfld = b.get<QLabel>("topBottomfld");
    StaticText5 = b.get<QLabel>("StaticText5");
    pyramidangle = b.get<BackdropCanvas>("pyramidangle");
    debug = b.get<QLabel>("debug");
    tempanglefld = b.get<QLabel>("tempanglefld");
    angletimer = new QTimer(this);
    angletimer->setObjectName(QStringLiteral("angletimer"));
    angletimer->setInterval(200);

    tempanglefld->setText(q(Setup::initialMeasurementText(decimalPoint())));
    pyramidangle->setFocusPolicy(Qt::NoFocus);
    pyramidangle->setPainter([this](QPainter& p) { pyramidangle_Paint(p); });

    connect(donebtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelbtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(angletimer, &QTimer::timeout, this, &gyroWin::angletimer_Action);
}

gyroWin::~gyroWin()
{
    angletimer->stop();
}

void gyroWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!started_) {
        started_ = true;
        StartTracking();
    }
}

void gyroWin::StartTracking()
{
    run_.open();
    angletimer->start();
}

void gyroWin::angletimer_Action()
{
    const Setup::AngleMeasurement::Tick t = m_.tick(live_, decimalPoint());
    if (t.angleText)
        tempanglefld->setText(q(*t.angleText));
    if (t.countText)
        debug->setText(q(*t.countText));
    pyramidangle->update();
    if (!t.ended)
        return;
    angletimer->stop();
    live_.trackgyro = false;
    if (t.state == Setup::AngleMeasurement::State::complete) {
        run_.angleComplete();
        donebtn->setEnabled(true);
        donebtn->setFocus();
    } else if (t.message) {
        instruction->setText(q(*t.message));
        live_.context().host.beep();
    }
}

void gyroWin::done(int result)
{
    angletimer->stop();
    // Done stores only a complete measurement; Cancel and the close box nothing.
    run_.close(result == QDialog::Accepted ? m_.accepted() : std::nullopt);
    QDialog::done(result == QDialog::Accepted && m_.accepted() ? QDialog::Accepted : QDialog::Rejected);
}

void gyroWin::pyramidangle_Paint(QPainter& p)
{
    const Globals::pyramidorientation orientation = live_.Porientation;
    QSize size;
    if (const auto id = Setup::sensorPicture(orientation))
        if (const QPixmap* pic = pictures_ ? pictures_(std::string(Resources::pictures[static_cast<std::size_t>(*id)].item))
                                           : nullptr)
            size = pic->size();
    const double rotation = Setup::measurementPictureRotation(m_.pictureAngle(), orientation);
    Drawing::paint(p,
                   Setup::sensorAngleDrawing(pyramidangle->width(), pyramidangle->height(), orientation, rotation,
                                             size.width(), size.height(), true),
                   pictures_);
}
