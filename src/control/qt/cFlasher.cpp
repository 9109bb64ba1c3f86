/*
 * Ticks every 500 ms, flipping the shared blink phase and refreshing each watched lamp that still
 * exists.
 */
#include "control/qt/cFlasher.h"

#include "control/qt/panelindicator.h"

cFlasher::cFlasher(QObject* parent) : QTimer(parent)
{
    setSingleShot(false);
    setInterval(500);
    connect(this, &QTimer::timeout, this, &cFlasher::Event_Action);
    start();
}

void cFlasher::watch(panelindicator* lamp)
{
    lamps_.emplace_back(lamp);
}

void cFlasher::Event_Action()
{
    // Flipped first, so each lamp refreshed below reads the new phase.
    illuminated = !illuminated;
    for (const QPointer<panelindicator>& lamp : lamps_)
        if (lamp)
            lamp->updateindicator();
}
