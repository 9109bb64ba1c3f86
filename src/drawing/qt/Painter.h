#pragma once
// Replays a DrawList onto any QPainter: a window, a QImage, a QPrinter or a
// PDF. The list's units are the painter's own coordinates, so a caller that
// scales the painter (a picture at four times the size, a page at its
// printer's resolution) scales the whole drawing: lines, frames, texts and
// pictures alike, each drawn at the device's resolution.
//
//   QPainter p(&image);
//   p.scale(4, 4);
//   Drawing::paint(p, list, Pictures::lookup());

#include <QColor>
#include <QPixmap>

#include <functional>
#include <string>

#include "drawing/DrawList.h"
#include "drawing/TextLines.h"

class QPainter;

namespace Drawing {

// The picture of a name in a DrawList, or null when it cannot be had (it is
// then left out of the drawing).
using PictureLookup = std::function<const QPixmap*(const std::string& name)>;

void paint(QPainter& p, const DrawList& list, const PictureLookup& pictures = {});

// Texts measured as paint() sets them: in their own font, whatever the
// surface; lines spaced as paint() spaces the lines of a wrapped text.
const TextMeasure& textMeasure();

// A drawing's colour for Qt code that paints or fills on its own.
inline QColor qcolour(Rgb c) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | c)); }

} // namespace Drawing
