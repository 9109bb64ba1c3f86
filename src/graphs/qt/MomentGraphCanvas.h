#pragma once
// What the two moment graphs of a trial window share on screen: a record
// graph canvas whose paint draws through the graph it keeps (so the window
// reads the scale and extremes of what it shows). Pictures and pages draw
// the graphs through graphs of their own (graphs/qt/TrialGraphPictures.h),
// so that they change nothing the window shows.

#include "graphs/qt/RecordGraphCanvas.h"

template <typename Graph>
class MomentGraphCanvas : public RecordGraphCanvas {
public:
    using RecordGraphCanvas::RecordGraphCanvas;

    // 0 the stance graph, any other value the swing graph: what the paint shows.
    int displayphase() const { return graph_.displayphase; }
    void setDisplayphase(int phase) { graph_.displayphase = phase; }

    // The graph of the screen: its scale, bands and extremes.
    const Graph& graph() const { return graph_; }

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
};
