#include "live/qt/cAngleGraphLIVE.h"

#include <QLabel>
#include <QPainter>

#include "drawing/qt/Painter.h"
#include "live/AngleIndicator.h"
#include "live/qt/LivePainting.h"
#include "record/cData.h"

using namespace LivePainting;

cAngleGraphLIVE::cAngleGraphLIVE(const cData& live, LivePictures pictures, QWidget* parent)
    : QWidget(parent), live_(live), pictures_(std::move(pictures)), lookup_(pictures_.lookup())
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
        showText(anglefld_, text(Live::angleLabel(displayangle, decimalPoint())));
    update();
}

void cAngleGraphLIVE::paintEvent(QPaintEvent*)
{
    int pictureWidth = 0, pictureHeight = 0;
    if (const char* name = Live::indicatorPicture(live_.Porientation)) {
        if (const QPixmap* picture = lookup_(name); picture && !picture->isNull()) {
            pictureWidth = picture->width();
            pictureHeight = picture->height();
        }
    }
    QPainter p(this);
    Drawing::paint(p,
                   Live::angleIndicatorDrawing(width(), height(), live_.Porientation, displayangle, pictureWidth,
                                               pictureHeight),
                   lookup_);
}
