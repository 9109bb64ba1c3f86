/*
 * Paints the held pixmap from the top-left corner and then the owner's callback over it; with
 * neither set, the paint event draws nothing and the widget stays transparent.
 */
#include "shell/qt/BackdropCanvas.h"

#include <QPainter>

BackdropCanvas::BackdropCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void BackdropCanvas::setBackdrop(const QPixmap* picture)
{
    backdrop_ = picture ? *picture : QPixmap();
    update();
}

void BackdropCanvas::paintEvent(QPaintEvent*)
{
    if (backdrop_.isNull() && !paint_)
        return;
    QPainter p(this);
    if (!backdrop_.isNull())
        p.drawPixmap(0, 0, backdrop_);
    if (paint_)
        paint_(p);
}
