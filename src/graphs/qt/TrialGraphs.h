#pragma once
// The other graphs of a trial window: the axial force bars, the stance
// symmetry bars, the standing balance target and the pyramid angle indicator
// (the two moment graphs have headers of their own). They hold what the trial
// window sets on them and the record they will draw; until their drawing is
// built they are blank canvases of their size.

#include <QWidget>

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

class cAXGraph : public TrialGraphCanvas {
    Q_OBJECT
public:
    using TrialGraphCanvas::TrialGraphCanvas;
    int displaymode = 0;    // the weight pop-up: 0 weight, 1 percent of body weight
    bool percentBW = false;
    int state = 0;
};

class cStanceGraph : public TrialGraphCanvas {
    Q_OBJECT
public:
    using TrialGraphCanvas::TrialGraphCanvas;
};

class cCOPGraph : public TrialGraphCanvas {
    Q_OBJECT
public:
    using TrialGraphCanvas::TrialGraphCanvas;
    double displayangle = 0;
    int state = 0;
};

class cAngleGraph : public TrialGraphCanvas {
    Q_OBJECT
public:
    using TrialGraphCanvas::TrialGraphCanvas;
    double displayangle = 0; // radians
};
