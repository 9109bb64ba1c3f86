#pragma once
// The other graphs of a trial window: the axial force bars, the stance
// symmetry bars, the standing balance target and the pyramid angle indicator
// (each in its own files), and the medial-lateral moment graph, which holds
// what the trial window sets on it and the record it will draw; until its
// drawing is built it is a blank canvas of its size.

#include <QWidget>

#include "graphs/qt/cAXGraph.h"
#include "graphs/qt/cAngleGraph.h"
#include "graphs/qt/cCOPGraph.h"
#include "graphs/qt/cStanceGraph.h"

class cData;

// What every trial graph shares: the record of its window, and a canvas that
// takes no keyboard focus and is white where it draws nothing.
class TrialGraphCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TrialGraphCanvas(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
    }
    void setRecord(const cData* record) { record_ = record; }
    const cData* record() const { return record_; }

private:
    const cData* record_ = nullptr;
};

class cLRGraph : public TrialGraphCanvas {
    Q_OBJECT
public:
    using TrialGraphCanvas::TrialGraphCanvas;
    int displayphase = 1;   // 0 the stance graph, any other value the swing graph
    double fullrange = 0;
    double plotLRMin = 0;   // extremes of the most recent drawing, Nm
    double plotLRMax = 0;
};
