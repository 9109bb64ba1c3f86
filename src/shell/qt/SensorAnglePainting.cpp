/*
 * Measures the orientation's picture through the same lookup that later paints it, and hands that
 * size to the drawing.
 */
#include "shell/qt/SensorAnglePainting.h"

#include <QPainter>

#include "shell/SensorAngle.h"

namespace SensorAngle {

void paint(QPainter& p, QSize canvas, Globals::pyramidorientation orientation, double rotation,
           const Drawing::PictureLookup& pictures, std::optional<Drawing::Rgb> frame)
{
    // A default QSize is -1 by -1 and stays so without a name, a lookup or a non-null picture;
    // those are the sizes passed on.
    QSize size;
    if (const char* name = pictureName(orientation); name && pictures)
        if (const QPixmap* picture = pictures(name); picture && !picture->isNull())
            size = picture->size();
    Drawing::paint(p, drawing(canvas.width(), canvas.height(), orientation, rotation, size.width(), size.height(), frame),
                   pictures);
}

} // namespace SensorAngle
