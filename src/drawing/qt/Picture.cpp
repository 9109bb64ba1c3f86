/*
 * Paints a DrawList onto a new white RGB32 image of the given size, never smaller than one pixel
 * each way.
 */
#include "drawing/qt/Picture.h"

#include <QPainter>

namespace Drawing {

QImage picture(const DrawList& list, QSize size, const PictureLookup& pictures)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paint(p, list, pictures);
    return image;
}

} // namespace Drawing
