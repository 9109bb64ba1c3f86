#include "live/qt/cStanceGraphLIVE.h"

#include <QPainter>

#include "live/StanceGraph.h"
#include "live/qt/LivePainting.h"
#include "record/cData.h"

using namespace LivePainting;
using C = Live::StanceGraphColours;

cStanceGraphLIVE::cStanceGraphLIVE(const cData& live, QWidget* parent) : QWidget(parent), live_(live)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void cStanceGraphLIVE::paintEvent(QPaintEvent*)
{
    const int W = width();
    const int H = height();
    const auto pic = Live::stanceGraph(W, H, live_.bodywt, live_.AXval, live_.ampside, decimalPoint());

    QPainter p(this);
    p.fillRect(rect(), colour(C::background));
    if (pic.band)
        p.fillRect(LivePainting::rect(*pic.band), colour(C::band));
    if (pic.prosthesisBar)
        p.fillRect(LivePainting::rect(*pic.prosthesisBar), colour(C::prosthesis));
    if (pic.oppositeBar)
        p.fillRect(LivePainting::rect(*pic.oppositeBar), colour(C::opposite));

    p.setFont(font());
    p.setPen(colour(C::scale));
    for (const auto& s : pic.lines) {
        penLine(p, s.line.x1, s.line.y1, s.line.x2, s.line.y2, 1, 1, colour(C::scale));
        baselineText(p, s.label);
    }
    p.setPen(colour(C::prosthesis));
    baselineText(p, pic.prosthesisCaption);
    p.setPen(colour(C::opposite));
    baselineText(p, pic.oppositeCaption);

    p.setPen(darkBevel());
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, W - 1, H - 1);
}
