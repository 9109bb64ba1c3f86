/*
 * Paints a borrowed backdrop pixmap, then its owner's painter callback.
 */
#include "trialview/qt/Canvas.h"

#include <QPainter>

Canvas::Canvas(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void Canvas::setBackdrop(const QPixmap* picture)
{
    // Only the pointer is kept, so the pixmap must outlive this canvas's use of it.
    backdrop_ = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (backdrop_ && !backdrop_->isNull())
        p.drawPixmap(0, 0, *backdrop_);
    if (paint_)
        paint_(p);
}
