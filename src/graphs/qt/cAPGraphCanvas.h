#pragma once
// The anterior-posterior moment graph on a trial window's Walking tab. It
// draws the record of its window, with the control panel's settings read at
// every paint, through the Qt-free graph (graphs/cAPGraph.h). The printed
// report and the records export draw it onto surfaces of their own, through
// a graph of their own (graphs/qt/TrialGraphPictures.h): drawing off screen
// changes nothing the window shows.

#include "graphs/cAPGraph.h"
#include "graphs/qt/MomentGraphCanvas.h"

class cAPGraphCanvas : public MomentGraphCanvas<cAPGraph> {
    Q_OBJECT
public:
    explicit cAPGraphCanvas(QWidget* parent = nullptr);

    // The extremes of the most recent paint on screen.
    double plotAPMax() const { return graph_.plotAPMax; }
    double plotAPMin() const { return graph_.plotAPMin; }
};
