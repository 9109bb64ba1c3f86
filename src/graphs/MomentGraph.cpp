/*
 * Gives a single entry point for the stance view, the swing view and the canvas's paint. All three
 * pass a swing flag to the derived class's drawView, which does the drawing.
 */
#include "graphs/MomentGraph.h"

#include "record/cData.h"

namespace Graphs {

void MomentGraph::stanceMe(Drawing::DrawList& g, int width, int height, const cData& rec, const GraphSettings& settings)
{
    drawView(g, width, height, false, rec, settings);
}

void MomentGraph::swingMe(Drawing::DrawList& g, int width, int height, const cData& rec, const GraphSettings& settings)
{
    drawView(g, width, height, true, rec, settings);
}

void MomentGraph::paint(Drawing::DrawList& g, int width, int height, const cData& rec, const GraphSettings& settings)
{
    // Any nonzero displayphase chooses the swing view.
    drawView(g, width, height, displayphase != 0, rec, settings);
}

bool MomentGraph::transtibial(const cData& rec) { return rec.amplevel == Globals::amputationlevel::transtibial; }

bool MomentGraph::transfemoral(const cData& rec) { return rec.amplevel == Globals::amputationlevel::transfemoral; }

} // namespace Graphs
