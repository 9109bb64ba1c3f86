/*
 * Draws the pyramid angle indicator through the shared angle drawing, sized from the canvas's
 * pictures, and reports the shown angle in radians.
 */
#include "graphs/qt/cAngleGraph.h"

#include "graphs/AngleGraph.h"
#include "graphs/qt/TrialGraphPictures.h"

// Zero when the canvas has no record.
double cAngleGraph::displayangle() const { return record() ? Graphs::angleGraphRadians(*record()) : 0.0; }

Drawing::DrawList cAngleGraph::drawing(const cData& rec, int width, int height) const
{
    return Graphs::angleGraphDrawing(rec, QSize(width, height), pictures());
}
