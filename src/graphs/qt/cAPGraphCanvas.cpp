#include "graphs/qt/cAPGraphCanvas.h"

#include <QPainter>

cAPGraphCanvas::cAPGraphCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // every paint covers the whole canvas
    graph_.displayphase = 1;
}

void cAPGraphCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!record_) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    Drawing::DrawList list;
    graph_.paint(list, width(), height(), *record_, settings());
    Drawing::paint(p, list, pictures_);
}

void cAPGraphCanvas::stanceMe(QPainter& p, QSize size) const
{
    if (!record_)
        return;
    cAPGraph own; // the screen's graph keeps its scale and extremes
    Drawing::DrawList list;
    own.stanceMe(list, size.width(), size.height(), *record_, settings());
    Drawing::paint(p, list, pictures_);
}

void cAPGraphCanvas::swingMe(QPainter& p, QSize size) const
{
    if (!record_)
        return;
    cAPGraph own;
    Drawing::DrawList list;
    own.swingMe(list, size.width(), size.height(), *record_, settings());
    Drawing::paint(p, list, pictures_);
}
