#include "control/qt/panelindicator.h"

#include <QPainter>

#include "control/qt/cFlasher.h"
#include "shell/qt/AccessibleText.h"

panelindicator::panelindicator(const cFlasher& flasher, QWidget* parent) : QWidget(parent), flasher_(flasher)
{
    instantaneouscolor = indicatorcolor::black;
    sayState();
}

void panelindicator::set(indicatorcolor colour, flashmode mode)
{
    flashing = mode;
    oncolor = colour;
    sayState();
    updateindicator();
}

void panelindicator::sayState()
{
    // The state it is set to, not the blink's phase.
    AccessibleText::setState(*this, QString::fromStdString(Lamp::words(Lamp::Setting{oncolor, flashing})));
}

void panelindicator::updateindicator()
{
    // The lamps are set for every frame and refreshed by every blink tick:
    // only a change of the colour shown is painted.
    const indicatorcolor now = Lamp::instantaneouscolor(oncolor, flashing, flasher_.illuminated);
    if (now == instantaneouscolor)
        return;
    instantaneouscolor = now;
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
