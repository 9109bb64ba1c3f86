/*
 * Builds the angle window's own controls on the shared measurement frame and passes each timer
 * tick to AngleMeasurement, showing whichever texts the tick returns. The pyramid picture is
 * repainted on every tick, turned by the measurement's current angle and the live record's
 * orientation. Once a tick reports the end, the timer stops and gyroscope tracking is switched
 * off. A complete angle tells the run and lets Done take the angle; any other end shows the tick's
 * message and beeps.
 */
#include "setup/qt/gyroWin.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "record/cData.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "shell/SensorAngle.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/SensorAnglePainting.h"
#include "shell/qt/WindowBuilder.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string decimalPoint() { return QLocale().decimalPoint().toStdString(); }

} // namespace

gyroWin::gyroWin(Parts parts, QWidget* parent)
    : MeasurementWin(parts.live, parts.services, Setup::MeasurementKind::angle, parent),
      pictures_(std::move(parts.pictures))
{
    setModal(true);

    // The pyramidangle factory must be registered before build() so the table's row uses it; an
    // empty picture lookup gives null pictures.
    WindowBuilder b(this, anchors(), [this](std::string_view name) { return pictures_ ? pictures_(std::string(name)) : nullptr; });
    b.make("pyramidangle", WindowBuilder::plain<BackdropCanvas>());
    build(b);
    angleunits1 = b.get<QLabel>("angleunits1");
    topBottomfld = b.get<QLabel>("topBottomfld");
    StaticText5 = b.get<QLabel>("StaticText5");
    pyramidangle = b.get<BackdropCanvas>("pyramidangle");
    debug = b.get<QLabel>("debug");
    tempanglefld = b.get<QLabel>("tempanglefld");

    tempanglefld->setText(q(Setup::initialMeasurementText(decimalPoint())));
    pyramidangle->setFocusPolicy(Qt::NoFocus);
    pyramidangle->setPainter([this](QPainter& p) { pyramidangle_Paint(p); });
}

void gyroWin::angletimer_Action()
{
    const Setup::AngleMeasurement::Tick t = m_.tick(live(), decimalPoint());
    // A text the tick leaves empty keeps what the label already shows.
    if (t.angleText)
        tempanglefld->setText(q(*t.angleText));
    if (t.countText)
        debug->setText(q(*t.countText));
    // Repainted on every tick, because the picture follows the live angle and not only the final
    // one.
    pyramidangle->update();
    if (!t.ended)
        return;
    angletimer->stop();
    // Tracking stops on every end, complete or not.
    live().trackgyro = false;
    if (t.state == Setup::AngleMeasurement::State::complete) {
        // The run learns that the angle is complete before Done is enabled, so the frame's link
        // watch goes on covering the rest after the timer has stopped.
        run().angleComplete();
        donebtn->setEnabled(true);
        donebtn->setFocus();
    } else if (t.message) {
        instruction->setText(q(*t.message));
        live().context().host.beep();
    }
}

void gyroWin::linkEnded()
{
    // An angle measured on a link that has gone is no angle to take.
    tempanglefld->clear();
    debug->clear();
}

void gyroWin::pyramidangle_Paint(QPainter& p)
{
    const Globals::pyramidorientation orientation = live().Porientation;
    // The measured angle in degrees becomes radians, and SensorAngle::turn applies the orientation
    // read from the live record.
    SensorAngle::paint(p, pyramidangle->size(), orientation,
                       SensorAngle::turn(orientation, Globals::DegToRad(m_.pictureAngle())), pictures_,
                       Drawing::kDarkBevel);
}
