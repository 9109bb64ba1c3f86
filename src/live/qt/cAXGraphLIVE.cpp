/*
 * Paints the axial bars: each paint copies the live record's body weight, load, standing value and
 * side, the preferences' units and the scale row into a Live::AxialBarsInput.
 * Live::axialBarsDrawing builds a drawing from that input, and Drawing::paint puts it on the
 * widget.
 */
#include "live/qt/cAXGraphLIVE.h"

#include <QPainter>

#include "drawing/qt/Painter.h"
#include "live/AxialBars.h"
#include "live/qt/LivePainting.h"
#include "record/cData.h"
#include "shell/cPrefs.h"

cAXGraphLIVE::cAXGraphLIVE(const cData& live, const cPrefs& prefs, QWidget* parent)
    : QWidget(parent), live_(live), prefs_(prefs)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Live::WeightRow cAXGraphLIVE::row() const
{
    // Only the menu index equal to percentBodyWeight's value picks that row. Any other index, or a
    // menu that has been deleted (the QPointer then reads null), gives weight.
    return rowMenu_ && rowMenu_->currentIndex() == static_cast<int>(Live::WeightRow::percentBodyWeight)
               ? Live::WeightRow::percentBodyWeight
               : Live::WeightRow::weight;
}

void cAXGraphLIVE::paintEvent(QPaintEvent*)
{
    Live::AxialBarsInput in;
    in.W = width();
    in.H = height();
    in.bodywt = live_.bodywt;
    in.load = live_.AXval[0];
    in.AXstanding = live_.AXstanding;
    in.side = live_.ampside;
    in.row = row();
    in.units = prefs_.pUnits;
    QPainter p(this);
    Drawing::paint(p, Live::axialBarsDrawing(in, LivePainting::decimalPoint()));
}
