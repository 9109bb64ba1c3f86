/*
 * Keeps one picture name and a lookup, repaints only when the name changes, and at each paint
 * draws the looked-up pixmap at its own size from the top-left corner through Drawing::paint.
 */
#include "setup/qt/PictureCanvas.h"

#include <QPainter>

PictureCanvas::PictureCanvas(Drawing::PictureLookup pictures, QWidget* parent)
    : QWidget(parent), pictures_(std::move(pictures))
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureCanvas::setPicture(std::string name)
{
    if (name == picture_)
        return;
    picture_ = std::move(name);
    update();
}

void PictureCanvas::paintEvent(QPaintEvent*)
{
    // An empty name or an empty lookup draws nothing, as does a name the lookup does not find or a
    // null pixmap.
    if (picture_.empty() || !pictures_)
        return;
    const QPixmap* pic = pictures_(picture_);
    if (!pic || pic->isNull())
        return;
    Drawing::DrawList g;
    g.add(Drawing::Picture{picture_, 0, 0, pic->width(), pic->height(), 0, 0, true});
    QPainter p(this);
    Drawing::paint(p, g, pictures_);
}
