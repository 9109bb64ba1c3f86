#pragma once
// The control panel's battery gauge: a cell picture by the master unit's
// battery level, with the level written over it in black.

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LevelSource level_;
    PictureSource pictures_;
};
