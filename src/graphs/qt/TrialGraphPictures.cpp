#include "graphs/qt/TrialGraphPictures.h"

#include "drawing/qt/Picture.h"
#include "graphs/AngleGraph.h"
#include "graphs/SymmetryGraph.h"
#include "graphs/cAPGraph.h"
#include "graphs/cLRGraph.h"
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

// A moment graph's stance or swing drawing, through a graph of its own so
// that the scale and extremes of the screen's graph stay as they are.
Drawing::DrawList phaseDrawing(MomentGraph&& own, const cData& rec, bool swing, QSize size,
                               const GraphSettings& settings)
{
    Drawing::DrawList list;
    if (swing)
        own.swingMe(list, size.width(), size.height(), rec, settings);
    else
        own.stanceMe(list, size.width(), size.height(), rec, settings);
    return list;
}

} // namespace

Drawing::DrawList offScreenDrawing(const cData& rec, const GraphView& view, const GraphSettings& settings, QSize size,
                                   const Drawing::PictureLookup& pictures)
{
    switch (view.graph) {
    case TrialGraph::anteriorPosterior:
        return phaseDrawing(cAPGraph(), rec, view.swing, size, settings);
    case TrialGraph::medialLateral:
        return phaseDrawing(cLRGraph(), rec, view.swing, size, settings);
    case TrialGraph::balance:
        return balanceDrawing(rec, settings, size, pictures);
    case TrialGraph::axialForce:
        return axialExportDrawing(rec, view.axialMode, settings, size.width(), size.height());
    case TrialGraph::symmetry:
        return symmetryDrawing(rec, size.width(), size.height());
    }
    return {};
}

QImage graphPicture(const cData& rec, const GraphView& view, const GraphSettings& settings, QSize size,
                    const Drawing::PictureLookup& pictures)
{
    return Drawing::picture(offScreenDrawing(rec, view, settings, size, pictures), size, pictures);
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
