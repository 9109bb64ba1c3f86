/*
 * Paints the live stance graph from the live record's current values on every paint, building the
 * whole drawing afresh each time.
 */
#include "live/qt/cStanceGraphLIVE.h"

#include <QPainter>

#include "drawing/qt/Painter.h"
#include "live/StanceGraph.h"
#include "live/qt/LivePainting.h"
#include "record/cData.h"

cStanceGraphLIVE::cStanceGraphLIVE(const cData& live, QWidget* parent) : QWidget(parent), live_(live)
{
    // Qt skips erasing the background first, so each paint must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void cStanceGraphLIVE::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Drawing::paint(p, Live::stanceGraphDrawing(width(), height(), live_.bodywt, live_.AXval, live_.ampside,
                                               LivePainting::decimalPoint()));
}
