#include "control/qt/panelindicator.h"

#include <QPainter>

#include "control/qt/cFlasher.h"

panelindicator::panelindicator(const cFlasher& flasher, QWidget* parent) : QWidget(parent), flasher_(flasher)
{
    instantaneouscolor = indicatorcolor::black;
}

void panelindicator::set(indicatorcolor colour, flashmode mode)
{
    flashing = mode;
    oncolor = colour;
    updateindicator();
}

void panelindicator::updateindicator()
{
    instantaneouscolor = Lamp::instantaneouscolor(oncolor, flashing, flasher_.illuminated);
    repaint();
}

void panelindicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(Lamp::paintedRgb(instantaneouscolor)));
    p.drawEllipse(QRectF(0, 0, width(), height()));
}
