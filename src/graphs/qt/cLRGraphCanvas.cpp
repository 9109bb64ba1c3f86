#include "graphs/qt/cLRGraphCanvas.h"

#include <QPainter>

#include "drawing/qt/Picture.h"

namespace Graphs {

namespace {

Drawing::DrawList lrDrawing(cLRGraph& graph, const cData& rec, bool swing, QSize size, const GraphSettings& settings)
{
    Drawing::DrawList list;
    if (swing)
        graph.swingMe(list, size.width(), size.height(), rec, settings);
    else
        graph.stanceMe(list, size.width(), size.height(), rec, settings);
    return list;
}

} // namespace

QImage lrPicture(const cData& rec, bool swing, QSize size, const GraphSettings& settings,
                 const Drawing::PictureLookup& pictures)
{
    cLRGraph graph;
    return Drawing::picture(lrDrawing(graph, rec, swing, size, settings), size, pictures);
}

} // namespace Graphs

cLRGraphCanvas::cLRGraphCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // every paint covers the whole canvas
}

void cLRGraphCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!record_) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    Drawing::DrawList list;
    graph_.paint(list, width(), height(), *record_, settings());
    Drawing::paint(p, list, pictures_);
}

void cLRGraphCanvas::drawOffScreen(QPainter& p, QSize size, bool swing) const
{
    if (!record_)
        return;
    cLRGraph own; // the screen's graph keeps its scale and extremes
    Drawing::paint(p, Graphs::lrDrawing(own, *record_, swing, size, settings()), pictures_);
}

void cLRGraphCanvas::stanceMe(QPainter& p, QSize size) const { drawOffScreen(p, size, false); }

void cLRGraphCanvas::swingMe(QPainter& p, QSize size) const { drawOffScreen(p, size, true); }

QImage cLRGraphCanvas::picture(bool swing, QSize size) const
{
    if (!record_)
        return Drawing::picture({}, size);
    return Graphs::lrPicture(*record_, swing, size, settings(), pictures_);
}
