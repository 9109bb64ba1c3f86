#pragma once
// The medial-lateral moment graph on a trial window's Walking tab. It draws
// the record of its window, with the control panel's settings read at every
// paint, through the Qt-free graph (graphs/cLRGraph.h), and keeps the scale
// and extremes of that paint.
//
// The printed report and the records export draw the graph onto surfaces of
// their own, in the phase and at the size they ask for, through a graph of
// their own: drawing off screen changes nothing the window shows.
//
//   QImage st = Graphs::lrPicture(rec, false, QSize(1000, 400), settings);   // the export's stance picture
//   win->lrgraph->stanceMe(painter, QSize(476, 202));                         // the report's page

#include <QImage>
#include <QSize>

#include "graphs/GraphSettings.h"
#include "graphs/cLRGraph.h"
#include "graphs/qt/MomentGraphCanvas.h"
#include "shell/qt/Pictures.h"

namespace Graphs {

// The stance (swing false) or swing graph of `rec` as a picture of `size`
// pixels, one drawing unit a pixel.
QImage lrPicture(const cData& rec, bool swing, QSize size, const GraphSettings& settings,
                 const Drawing::PictureLookup& pictures = Pictures::lookup());

} // namespace Graphs

class cLRGraphCanvas : public MomentGraphCanvas<cLRGraph> {
    Q_OBJECT
public:
    using MomentGraphCanvas<cLRGraph>::MomentGraphCanvas;

    // The extremes of the most recent paint on screen.
    double plotLRMax() const { return graph_.plotLRMax; }
    double plotLRMin() const { return graph_.plotLRMin; }

    // The stance or swing graph as a picture of its own (white without a record).
    QImage picture(bool swing, QSize size) const;
};
