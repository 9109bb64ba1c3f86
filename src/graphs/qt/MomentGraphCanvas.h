#pragma once
// What the two moment graphs of a trial window share on screen: a record
// graph canvas whose paint draws through the graph it keeps (so the window
// reads the scale and extremes of what it shows), and drawings off screen,
// in the phase and at the size asked for, through a graph of their own, so
// that a printed page or an exported picture changes nothing the window
// shows.

#include <QPainter>
#include <QSize>

#include "drawing/qt/Painter.h"
#include "graphs/qt/RecordGraphCanvas.h"

namespace Graphs {

// The stance (swing false) or swing drawing of a moment graph over a
// surface of `size`, through a graph of its own.
template <typename Graph>
Drawing::DrawList phaseDrawing(const cData& rec, bool swing, QSize size, const GraphSettings& settings)
{
    Graph own;
    Drawing::DrawList list;
    if (swing)
        own.swingMe(list, size.width(), size.height(), rec, settings);
    else
        own.stanceMe(list, size.width(), size.height(), rec, settings);
    return list;
}

} // namespace Graphs

template <typename Graph>
class MomentGraphCanvas : public RecordGraphCanvas {
public:
    using RecordGraphCanvas::RecordGraphCanvas;

    // 0 the stance graph, any other value the swing graph: what the paint shows.
    int displayphase() const { return graph_.displayphase; }
    void setDisplayphase(int phase) { graph_.displayphase = phase; }

    // The graph of the screen: its scale, bands and extremes.
    const Graph& graph() const { return graph_; }

    // The stance or swing graph over a surface of `size`, onto `p`, whatever
    // the window shows.
    void stanceMe(QPainter& p, QSize size) const { drawPhase(p, size, false); }
    void swingMe(QPainter& p, QSize size) const { drawPhase(p, size, true); }

    // What the window shows, drawn through a graph of its own.
    Drawing::DrawList drawing(const cData& rec, int width, int height) const override
    {
        Graph own;
        own.displayphase = graph_.displayphase;
        Drawing::DrawList list;
        own.paint(list, width, height, rec, settings());
        return list;
    }

protected:
    Drawing::DrawList screenDrawing(const cData& rec, int width, int height) override
    {
        Drawing::DrawList list;
        graph_.paint(list, width, height, rec, settings());
        return list;
    }

    Graph graph_;

private:
    void drawPhase(QPainter& p, QSize size, bool swing) const
    {
        if (const cData* rec = record())
            Drawing::paint(p, Graphs::phaseDrawing<Graph>(*rec, swing, size, settings()), pictures());
    }
};
