#pragma once
// Paints the sensor unit's turned picture (shell/SensorAngle.h) onto a
// canvas, the unit's picture at its own size as the lookup has it. A picture
// the lookup cannot give leaves the canvas white with its mark.

#include <QSize>

#include <optional>

#include "drawing/qt/Painter.h"
#include "shell/GlobalsEnums.h"

class QPainter;

namespace SensorAngle {

void paint(QPainter& p, QSize canvas, Globals::pyramidorientation orientation, double rotation,
           const Drawing::PictureLookup& pictures, std::optional<Drawing::Rgb> frame);

} // namespace SensorAngle
