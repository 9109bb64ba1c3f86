/*
 * Paints a battery cell picture chosen from the level, writes the level's text over it in black,
 * and keeps the screen reader's words in step; a missing level source reads as 0.
 */
#include "control/qt/BatteryGauge.h"

#include <QPainter>
#include <QPixmap>

#include "shell/qt/AccessibleText.h"

BatteryGauge::BatteryGauge(LevelSource level, PictureSource pictures, QWidget* parent)
    : QWidget(parent), level_(std::move(level)), pictures_(std::move(pictures))
{
    sayLevel();
}

void BatteryGauge::refresh()
{
    sayLevel();
    // repaint(), not update(), so the new level shows at once rather than at the next event-loop
    // pass.
    repaint();
}

void BatteryGauge::sayLevel()
{
    AccessibleText::setState(*this, QString::fromStdString(ControlPanel::gaugeWords(level_ ? level_() : 0.0)));
}

void BatteryGauge::paintEvent(QPaintEvent*)
{
    const ControlPanel::GaugeFace face = ControlPanel::gaugeFace(level_ ? level_() : 0.0);
    // Each paint says the level again, so the spoken words match what was just drawn.
    sayLevel();
    QPainter p(this);
    if (pictures_)
        if (const QPixmap* cell = pictures_(face.picture); cell && !cell->isNull())
            p.drawPixmap(0, 0, *cell);
    p.setPen(Qt::black);
    p.drawText(face.x, face.baseline, QString::fromStdString(face.text));
}
