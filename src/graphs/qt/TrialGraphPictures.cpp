#include "graphs/qt/TrialGraphPictures.h"

#include "drawing/qt/Picture.h"
#include "graphs/AngleGraph.h"
#include "graphs/SymmetryGraph.h"
#include "live/CopTarget.h"

namespace Graphs {

namespace {

// The size of a named picture; empty while it cannot be had.
QSize sizeOf(const Drawing::PictureLookup& pictures, const char* name)
{
    if (!pictures || !name)
        return QSize();
    const QPixmap* picture = pictures(name);
    return picture && !picture->isNull() ? picture->size() : QSize();
}

} // namespace

QImage axialExportPicture(const cData& rec, int displaymode, const GraphSettings& settings, QSize size)
{
    return Drawing::picture(axialExportDrawing(rec, displaymode, settings, size.width(), size.height()), size);
}

QImage balancePicture(const cData& rec, const GraphSettings& settings, QSize size,
                      const Drawing::PictureLookup& pictures)
{
    return Drawing::picture(balanceDrawing(rec, settings, size, pictures), size, pictures);
}

QImage symmetryPicture(const cData& rec, QSize size)
{
    return Drawing::picture(symmetryDrawing(rec, size.width(), size.height()), size);
}

Drawing::DrawList balanceDrawing(const cData& rec, const GraphSettings& settings, QSize size,
                                 const Drawing::PictureLookup& pictures)
{
    // Either foot is sized from the left foot's picture.
    const QSize foot = sizeOf(pictures, Live::kLeftFoot);
    return balanceDrawing(rec, settings, size.width(), size.height(), foot.width(), foot.height());
}

Drawing::DrawList angleGraphDrawing(const cData& rec, QSize size, const Drawing::PictureLookup& pictures)
{
    const QSize picture = sizeOf(pictures, angleGraphPicture(rec));
    return angleGraphDrawing(rec, size.width(), size.height(), picture.width(), picture.height());
}

} // namespace Graphs
