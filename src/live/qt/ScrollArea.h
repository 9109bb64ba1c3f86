#pragma once
// A scrolling strip chart of one live moment: the anterior-posterior moment
// scrolling across (Direction 1) or the medial-lateral moment scrolling down
// (Direction 2). It keeps no samples: the trace is a picture that each new
// frame of the live record moves on by the frame's time before drawing the
// frame's ten samples at the entry edge, in the colour of the frame's gait
// phase. The picture scrolls as a ring (StripRing), without moving its
// pixels. A paint shows that picture with the fixed axes over it, so a
// repaint that brings no new frame (an uncovered window) leaves the trace in
// place.
//
// The strip paints every pixel it covers. While the master unit does not
// stream it takes no frame, and shows the trace it has with its axes, in
// the units the preferences give now; before it can draw (no sample time
// yet) it shows plain white, as its container does.

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "drawing/DrawList.h"
#include "live/MomentStrip.h"
#include "live/qt/StripRing.h"

class cData;
class cMaster;
class cPrefs;

class ScrollArea : public QWidget {
    Q_OBJECT
public:
    ScrollArea(const cData& live, const cMaster& master, const cPrefs& prefs, QWidget* parent = nullptr);

    // 1: the anterior-posterior moment; 2: the medial-lateral moment.
    int Direction = 1;
    // The seconds the strip spans: 1 or 4.
    int timescale = 4;
    // Kept for the owner; the strip does not read it.
    int displayscale = 1;

    // The label beside the strip that shows the frame's first value and
    // follows the strip's middle (APfld for Direction 1, lrfld for 2); it
    // shares the strip's container's parent.
    void setValueLabel(QLabel* label) { valueLabel_ = label; }
    // Where the anterior-posterior strip tells how many samples span it.
    std::function<void(const std::string&)> debugText;

    // New white frames at the strip's present size; the trace drawn so far is
    // dropped, the last plotted point kept.
    void init();
    // After the window's anchors placed and sized the value label again: back
    // to the width its texts have needed so far and, for the
    // anterior-posterior strip, level with the strip's middle.
    void keepValueLabelInPlace();
    // A new frame has arrived in the live record: the trace moves on and takes
    // its samples, the value label follows, and a repaint is requested. While
    // the master unit does not stream, nothing is taken.
    void addFrame();
    // The units may have changed: the value label shows the value it showed
    // in the present units, and the axes are painted again.
    void followUnits();
    // The scale at the strip's present size, span and maxima.
    Live::StripScale calcScale() const;
    // Tells the samples across the strip again (anterior-posterior strip).
    void calcScaleText();

    // The trace's picture as the strip shows it, without the axes.
    QImage frame() const { return ring_.picture(); }
    const Live::StripTrace& trace() const { return trace_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The scale to draw at, or none while the strip has nothing to draw: no
    // strip direction, no picture yet or a scale that cannot be used.
    std::optional<Live::StripScale> drawingScale() const;
    StripRing::Axis axis() const;
    // The axes over the trace at scale `s`.
    Drawing::DrawList axesOf(const Live::StripScale& s) const;
    // Tells the samples across when the span or the sample time has changed
    // since it last told them.
    void tellChangedScaleText();
    void placeValueLabel();
    // Writes a moment into the value label, in the present units.
    void showValue(double moment);
    void keepValueLabelWide();

    const cData& live_;
    const cMaster& master_;
    const cPrefs& prefs_;
    StripRing ring_;
    Live::StripTrace trace_;
    // What the last paint showed: its axes (none for a blank strip) and where
    // the trace lay; and what the next paint must cover at least.
    Drawing::DrawList shownAxes_;
    QRect shownTrace_;
    QRect toPaint_;
    // The span and sample time whose samples across were told last.
    std::optional<std::pair<int, double>> toldScale_;
    QPointer<QLabel> valueLabel_;
    // The moment the value label shows; none before the first frame.
    std::optional<double> shownMoment_;
    // The width of each value text the label has shown, in its font.
    QHash<QString, int> advances_;
    QFont measuredFont_;
    qsizetype measuredLength_ = -1;
    int widestAdvance_ = 0;
    int neededWidth_ = 0;
};
