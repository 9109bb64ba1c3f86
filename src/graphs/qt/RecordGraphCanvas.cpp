#include "graphs/qt/RecordGraphCanvas.h"

#include <QPainter>

#include "shell/qt/Pictures.h"

RecordGraphCanvas::RecordGraphCanvas(QWidget* parent) : QWidget(parent), pictures_(Pictures::lookup())
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // every paint covers the whole canvas, white first
}

void RecordGraphCanvas::paintEvent(QPaintEvent*)
{
    // White where the graph draws nothing, as on its pictures (the balance
    // target covers only its square).
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (record_)
        Drawing::paint(p, screenDrawing(*record_, width(), height()), pictures_);
}
