#include "live/qt/cCOPGraphLIVE.h"

#include <QPainter>

#include "live/CopTarget.h"
#include "live/qt/LivePainting.h"
#include "record/cData.h"
#include "shell/cPrefs.h"

using namespace LivePainting;
using C = Live::CopColours;

cCOPGraphLIVE::cCOPGraphLIVE(const cData& live, const cPrefs& prefs, LivePictures pictures, QWidget* parent)
    : QWidget(parent), live_(live), prefs_(prefs), pictures_(std::move(pictures))
{
}

namespace {

// A ring of pen `width` lying inside `r`.
void ring(QPainter& p, const Live::Rect& r, int width)
{
    const qreal half = width / 2.0;
    p.drawEllipse(QRectF(r.x + half, r.y + half, r.w - width, r.h - width));
}

} // namespace

void cCOPGraphLIVE::paintEvent(QPaintEvent*)
{
    const int W = width();
    const int H = height();
    const Live::CopTarget t = Live::copTarget(W, H);
    const QRectF square(t.x0, t.y0, t.d, t.d);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(C::background));
    p.drawRoundedRect(square, 5, 5);

    // The foot: its size from the left foot's picture, whichever side is drawn.
    const QPixmap* leftFoot = LivePictures::get(pictures_.TopLtFoot);
    const QPixmap* foot = nullptr;
    if (live_.ampside == Globals::amputationside::left)
        foot = leftFoot;
    else if (live_.ampside == Globals::amputationside::right)
        foot = LivePictures::get(pictures_.TopRtFoot);
    if (leftFoot && foot && !foot->isNull()) {
        if (const auto r = Live::copFoot(W, H, leftFoot->width(), leftFoot->height())) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(LivePainting::rect(*r), *foot);
        }
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour(C::target), 2, Qt::SolidLine, Qt::FlatCap));
    for (const Live::Line& s : t.spokes)
        p.drawLine(s.x1, s.y1, s.x2, s.y2);
    ring(p, t.outerRing, 2);
    ring(p, t.innerRing, 2);

    const double maxAP = live_.MAXAPmax;
    const double lat = prefs_.pLatBias;
    const double ant = prefs_.pAntBias;
    if (live_.AXstanding != 0) {
        if (const auto r = Live::copPoint(t, live_.LRstanding, live_.APstanding, maxAP, lat, ant)) {
            p.setPen(QPen(colour(C::standing), 6));
            ring(p, *r, 6);
        }
    }
    p.setPen(QPen(darkBevel(), 5));
    for (std::size_t i = 1; i <= 8; ++i) {
        if (const auto r = Live::copPoint(t, live_.LRval[i], live_.APval[i], maxAP, lat, ant))
            ring(p, *r, 5);
    }
    p.setPen(QPen(colour(C::newest), 5));
    if (const auto r = Live::copPoint(t, live_.LRval[9], live_.APval[9], maxAP, lat, ant))
        ring(p, *r, 5);

    p.setPen(QPen(darkBevel(), 5));
    p.drawRoundedRect(square.adjusted(2.5, 2.5, -2.5, -2.5), 5, 5);
}
