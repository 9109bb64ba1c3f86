#pragma once
// The standing balance graph on a trial window's Standing tab
// (graphs/BalanceGraph.h): the standing snapshot's moments, less the bias
// preferences, on the target over the prosthetic foot. The window keeps the
// title and the moment label over it as wide as the graph; the records export
// draws it through Graphs::offScreenDrawing.

#include "graphs/qt/RecordGraphCanvas.h"

class cCOPGraph : public RecordGraphCanvas {
    Q_OBJECT
public:
    using RecordGraphCanvas::RecordGraphCanvas;

    double displayangle = 0;
    int state = 0;

    Drawing::DrawList drawing(const cData& rec, int width, int height) const override;
};
