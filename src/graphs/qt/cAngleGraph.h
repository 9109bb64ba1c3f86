#pragma once
// The pyramid angle indicator of a trial window (graphs/AngleGraph.h), on the
// Walking tab and in the Setup tab's set-up group: the pyramid's picture
// turned by the trial's angle correction. The window writes the angle label
// beside it when it refreshes the Walking tab.

#include "graphs/qt/RecordGraphCanvas.h"

class cAngleGraph : public RecordGraphCanvas {
    Q_OBJECT
public:
    using RecordGraphCanvas::RecordGraphCanvas;

    // The angle the picture is turned by, radians: the record's angle
    // correction, whatever was shown before.
    double displayangle() const;

    Drawing::DrawList drawing(const cData& rec, int width, int height) const override;
};
