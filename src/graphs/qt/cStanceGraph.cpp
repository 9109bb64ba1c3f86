/*
 * Draws the symmetry bars from the record and size alone; no settings or pictures are read.
 */
#include "graphs/qt/cStanceGraph.h"

#include "graphs/SymmetryGraph.h"

Drawing::DrawList cStanceGraph::drawing(const cData& rec, int width, int height) const
{
    return Graphs::symmetryDrawing(rec, width, height);
}
