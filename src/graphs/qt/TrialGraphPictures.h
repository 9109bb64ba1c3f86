#pragma once
// The trial graphs drawn off the screen: each a picture of the size asked
// for, drawn from a record and the settings handed in, with its own scale for
// that size. Nothing is read from or written to a window or its canvases, so
// a picture never changes what the screen shows, nor the screen a picture.
//
//   QImage weight = Graphs::axialExportPicture(win.trialData, win.axgraph->displaymode, win.graphSettings());
//   QImage balance = Graphs::balancePicture(win.trialData, win.graphSettings());
//
// The records export files the weight picture at 400 x 1000 and the balance
// picture at 1000 x 1000; the printed report places the symmetry picture.

#include <QImage>
#include <QSize>

#include "drawing/qt/Painter.h"
#include "graphs/AxialGraph.h"
#include "graphs/BalanceGraph.h"
#include "graphs/GraphSettings.h"
#include "shell/qt/Pictures.h"

class cData;

namespace Graphs {

// The axial force graph's export view (band, step markers, axes).
QImage axialExportPicture(const cData& rec, int displaymode, const GraphSettings& settings,
                          QSize size = QSize(kAxialExportWidth, kAxialExportHeight));

// The standing balance target, with the foot from `pictures`.
QImage balancePicture(const cData& rec, const GraphSettings& settings,
                      QSize size = QSize(kBalanceExportSize, kBalanceExportSize),
                      const Drawing::PictureLookup& pictures = Pictures::lookup());

// The stance symmetry graph.
QImage symmetryPicture(const cData& rec, QSize size);

// The drawings that place pictures, with the pictures' sizes taken from
// `pictures`: what the canvases paint and the pictures above hold.
Drawing::DrawList balanceDrawing(const cData& rec, const GraphSettings& settings, QSize size,
                                 const Drawing::PictureLookup& pictures);
Drawing::DrawList angleGraphDrawing(const cData& rec, QSize size, const Drawing::PictureLookup& pictures);

} // namespace Graphs
