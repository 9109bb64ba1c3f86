#pragma once
// The stance symmetry graph on a trial window's Walking tab
// (graphs/SymmetryGraph.h): the trial's mean shares of stance and swing. The
// printed report places the same drawing on its page.

#include "graphs/qt/RecordGraphCanvas.h"

class cStanceGraph : public RecordGraphCanvas {
    Q_OBJECT
public:
    using RecordGraphCanvas::RecordGraphCanvas;

    Drawing::DrawList drawing(const cData& rec, int width, int height) const override;
};
