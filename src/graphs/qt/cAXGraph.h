#pragma once
// The axial force graph on a trial window's Standing tab (graphs/AxialGraph.h):
// the standing snapshot's weight on the prosthesis and on the opposite leg,
// in the display units or in percent of body weight by the weight pop-up.
// The window writes the weight label over it; the records export draws the
// graph's weight picture through Graphs::offScreenDrawing.

#include "graphs/qt/RecordGraphCanvas.h"

class cAXGraph : public RecordGraphCanvas {
    Q_OBJECT
public:
    using RecordGraphCanvas::RecordGraphCanvas;

    int displaymode = 0; // the weight pop-up's row: 0 weight, 1 percent of body weight

    Drawing::DrawList drawing(const cData& rec, int width, int height) const override;
};
