/*
 * Paints the centre-of-pressure target. Each paint gathers the live record's side, LR and AP
 * values, standing values and AP maximum, the preferences' biases and the left foot picture's size
 * into a Live::CopInput. It then paints Live::copDrawing of that input, with the pictures' lookup
 * supplying the images.
 */
#include "live/qt/cCOPGraphLIVE.h"

#include <QPainter>

#include "drawing/qt/Painter.h"
#include "live/CopTarget.h"
#include "record/cData.h"
#include "shell/cPrefs.h"

cCOPGraphLIVE::cCOPGraphLIVE(const cData& live, const cPrefs& prefs, LivePictures pictures, QWidget* parent)
    : QWidget(parent), live_(live), prefs_(prefs), pictures_(std::move(pictures)), lookup_(pictures_.lookup())
{
}

void cCOPGraphLIVE::paintEvent(QPaintEvent*)
{
    Live::CopInput in;
    in.W = width();
    in.H = height();
    in.side = live_.ampside;
    in.lr = live_.LRval;
    in.ap = live_.APval;
    in.LRstanding = live_.LRstanding;
    in.APstanding = live_.APstanding;
    in.AXstanding = live_.AXstanding;
    in.MAXAPmax = live_.MAXAPmax;
    in.latBias = prefs_.pLatBias;
    in.antBias = prefs_.pAntBias;
    // The foot's size comes from the left foot's picture, whichever side is drawn.
    if (const QPixmap* leftFoot = LivePictures::get(pictures_.TopLtFoot); leftFoot && !leftFoot->isNull()) {
        // When the picture is missing or null, the foot size stays as CopInput starts it.
        in.leftFootWidth = leftFoot->width();
        in.leftFootHeight = leftFoot->height();
    }
    QPainter p(this);
    Drawing::paint(p, Live::copDrawing(in), lookup_);
}
