/*
 * Renders the medial-lateral graph's stance or swing phase as an image, for any record or for the
 * canvas's own.
 */
#include "graphs/qt/cLRGraphCanvas.h"

#include "drawing/qt/Picture.h"

namespace Graphs {

QImage lrPicture(const cData& rec, bool swing, QSize size, const GraphSettings& settings,
                 const Drawing::PictureLookup& pictures)
{
    // The phase drawing is built at `size` and then painted at that same size with the given
    // pictures.
    return Drawing::picture(phaseDrawing<cLRGraph>(rec, swing, size, settings), size, pictures);
}

} // namespace Graphs

QImage cLRGraphCanvas::picture(bool swing, QSize size) const
{
    // With no record set, the image is an empty drawing of the asked size.
    if (!record())
        return Drawing::picture({}, size);
    return Graphs::lrPicture(*record(), swing, size, settings(), pictures());
}
