#pragma once
// The medial-lateral moment graph on a trial window's Walking tab. It draws
// the record of its window, with the control panel's settings read at every
// paint, through the Qt-free graph (graphs/cLRGraph.h), and keeps the scale
// and extremes of that paint. The printed report and the records export draw
// the graph onto surfaces of their own, through a graph of their own
// (graphs/qt/TrialGraphPictures.h): drawing off screen changes nothing the
// window shows.

#include "graphs/cLRGraph.h"
#include "graphs/qt/MomentGraphCanvas.h"

class cLRGraphCanvas : public MomentGraphCanvas<cLRGraph> {
    Q_OBJECT
public:
    using MomentGraphCanvas<cLRGraph>::MomentGraphCanvas;

    // The extremes of the most recent paint on screen.
    double plotLRMax() const { return graph_.plotLRMax; }
    double plotLRMin() const { return graph_.plotLRMin; }
};
