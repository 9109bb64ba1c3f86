#pragma once
// The control panel's battery gauge: a cell picture by the master unit's
// battery level, with the level written over it in black. A screen reader
// hears the level in words ("57%") as its description.

#include <QWidget>

#include <functional>

#include "control/BatteryGauge.h"

class QPixmap;

class BatteryGauge : public QWidget {
    Q_OBJECT
public:
    // The level, 0 empty to 1 full.
    using LevelSource = std::function<double()>;
    // The picture of a cell; null while it cannot be had, and then only the text is drawn.
    using PictureSource = std::function<const QPixmap*(ControlPanel::BatteryPicture)>;

    BatteryGauge(LevelSource level, PictureSource pictures, QWidget* parent = nullptr);

    // The level changed: the gauge says so and repaints at once.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sayLevel();

    LevelSource level_;
    PictureSource pictures_;
};
