/*
 * Passes the record, the current displaymode and freshly read settings to the Qt-free axial
 * drawing.
 */
#include "graphs/qt/cAXGraph.h"

#include "graphs/AxialGraph.h"

Drawing::DrawList cAXGraph::drawing(const cData& rec, int width, int height) const
{
    return Graphs::axialGraphDrawing(rec, displaymode, settings(), width, height);
}
