#include "live/qt/cAXGraphLIVE.h"

#include <QPainter>

#include "live/AxialBars.h"
#include "live/qt/LivePainting.h"
#include "record/cData.h"
#include "shell/cPrefs.h"

using namespace LivePainting;
using C = Live::AxialBarsColours;

cAXGraphLIVE::cAXGraphLIVE(const cData& live, const cPrefs& prefs, QWidget* parent)
    : QWidget(parent), live_(live), prefs_(prefs)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Live::WeightRow cAXGraphLIVE::row() const
{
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
    const auto pic = Live::axialBars(in, decimalPoint());

    QPainter p(this);
    p.fillRect(rect(), colour(C::background));
    if (pic.prosthesisBar)
        p.fillRect(LivePainting::rect(*pic.prosthesisBar), colour(C::prosthesis));
    if (pic.standingBand)
        p.fillRect(LivePainting::rect(*pic.standingBand), colour(C::standing));
    if (pic.oppositeBar)
        p.fillRect(LivePainting::rect(*pic.oppositeBar), colour(C::opposite));

    p.setFont(pixelFont(9));
    for (const auto& s : pic.lines) {
        penLine(p, s.line.x1, s.line.y1, s.line.x2, s.line.y2, 2, 2, colour(C::scaleLine));
        if (s.label) {
            p.setPen(colour(C::text));
            baselineText(p, *s.label);
        }
    }
    p.setPen(colour(C::prosthesis));
    baselineText(p, pic.prosthesisCaption);
    p.setPen(colour(C::opposite));
    baselineText(p, pic.oppositeCaption);

    // The frame lies inside the control, 5 pixels wide.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(darkBevel(), 5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 2.5, in.W - 5, in.H - 5), 5, 5);
}
