#pragma once
// The trial graphs drawn off the screen, the one way every graph of a trial
// is drawn onto a picture of its own: each a drawing (or a picture) of the
// size asked for, from a record and the settings handed in, through a graph
// of its own with its own scale for that size. Nothing is read from or
// written to a window or its canvases, so a picture never changes what the
// screen shows, nor the screen a picture.
//
//   QImage st = Graphs::graphPicture(win.trialData, {Graphs::TrialGraph::medialLateral}, settings, QSize(1000, 400));
//   QImage weight = Graphs::graphPicture(rec, {Graphs::TrialGraph::axialForce, false, mode}, settings,
//                                        QSize(Graphs::kAxialExportWidth, Graphs::kAxialExportHeight));
//
// The records export files its pictures through offScreenDrawing; the
// printed report places the Qt-free drawings on its page itself.

#include <QImage>
#include <QSize>

#include "drawing/qt/Painter.h"
#include "graphs/AxialGraph.h"
#include "graphs/BalanceGraph.h"
#include "graphs/GraphSettings.h"
#include "shell/qt/Pictures.h"

class cData;

namespace Graphs {

// The graphs of a trial that can be drawn off screen.
enum class TrialGraph {
    anteriorPosterior, // the moment graphs, in the phase of GraphView::swing
    medialLateral,
    balance,    // the standing balance target
    axialForce, // the axial force graph's export view (band, step markers, axes)
    symmetry,   // the stance symmetry bars
};

// Which graph, in which view.
struct GraphView {
    TrialGraph graph = TrialGraph::anteriorPosterior;
    bool swing = false; // the moment graphs: the swing graph, else the stance graph
    int axialMode = 0;  // the axial force graph: the weight pop-up's row (0 weight, 1 percent of body weight)
};

// The drawing of `view` over a surface of `size`, one drawing unit a pixel;
// the sizes of the pictures it places are taken from `pictures`.
Drawing::DrawList offScreenDrawing(const cData& rec, const GraphView& view, const GraphSettings& settings, QSize size,
                                   const Drawing::PictureLookup& pictures = Pictures::lookup());

// The same drawing as a picture of `size` pixels, white where it draws nothing.
QImage graphPicture(const cData& rec, const GraphView& view, const GraphSettings& settings, QSize size,
                    const Drawing::PictureLookup& pictures = Pictures::lookup());

// The drawings that place pictures, with the pictures' sizes taken from
// `pictures`: what the canvases paint and the pictures above hold.
Drawing::DrawList balanceDrawing(const cData& rec, const GraphSettings& settings, QSize size,
                                 const Drawing::PictureLookup& pictures);
Drawing::DrawList angleGraphDrawing(const cData& rec, QSize size, const Drawing::PictureLookup& pictures);

} // namespace Graphs
