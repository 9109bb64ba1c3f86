#include "live/qt/cAngleGraphLIVE.h"

#include <QLabel>
#include <QPainter>
#include <QtMath>

#include "live/AngleIndicator.h"
#include "live/qt/LivePainting.h"
#include "record/cData.h"

using namespace LivePainting;
using C = Live::AngleIndicatorColours;

cAngleGraphLIVE::cAngleGraphLIVE(const cData& live, LivePictures pictures, QWidget* parent)
    : QWidget(parent), live_(live), pictures_(std::move(pictures))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void cAngleGraphLIVE::refreshAngle()
{
    displayangle = Live::indicatorAngle(live_);
    showAngle();
}

void cAngleGraphLIVE::showAngle()
{
    // The label and the picture show with the next paint of the window, which
    // ends the stream timer's action: a paint forced here would paint every
    // control the action has marked, once per frame instead of once per action.
    if (anglefld_)
        anglefld_->setText(text(Live::angleLabel(displayangle, decimalPoint())));
    update();
}

void cAngleGraphLIVE::paintEvent(QPaintEvent*)
{
    const int W = width();
    const int H = height();
    QPainter p(this);
    p.fillRect(rect(), colour(C::background));

    const QPixmap* picture = nullptr;
    if (live_.Porientation == Globals::pyramidorientation::up)
        picture = LivePictures::get(pictures_.DVTOPSMALL);
    else if (live_.Porientation == Globals::pyramidorientation::down)
        picture = LivePictures::get(pictures_.DVBOTTOMSMALL);
    if (picture && !picture->isNull()) {
        // Turned about its own centre, drawn at its own size centred on a
        // fixed point. A positive turn runs clockwise on the screen.
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(Live::kIndicatorCentre.x, Live::kIndicatorCentre.y);
        p.rotate(qRadiansToDegrees(Live::indicatorRotation(live_.Porientation, displayangle)));
        p.drawPixmap(QPointF(-picture->width() / 2.0, -picture->height() / 2.0), *picture);
        p.restore();
    }

    p.setPen(colour(C::frame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, W - 1, H - 1);
    const Live::Line mark = Live::indicatorMark(W);
    penLine(p, mark.x1, mark.y1, mark.x2, mark.y2, 1, 1, colour(C::mark));
}
