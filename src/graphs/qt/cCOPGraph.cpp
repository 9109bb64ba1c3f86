/*
 * Draws the balance target through the shared balance drawing, with settings read anew and foot
 * sizes from the canvas's pictures.
 */
#include "graphs/qt/cCOPGraph.h"

#include "graphs/qt/TrialGraphPictures.h"

Drawing::DrawList cCOPGraph::drawing(const cData& rec, int width, int height) const
{
    return Graphs::balanceDrawing(rec, settings(), QSize(width, height), pictures());
}
