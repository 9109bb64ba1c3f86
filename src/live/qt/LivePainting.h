#pragma once
// Drawing helpers the live graphs share: colours given as 0xRRGGBB, lines
// drawn with a pen of a given width and height, texts placed by the left end
// of their baseline, and the platform's dark bevel colour for frames.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include <string>

#include "live/LiveGeometry.h"

namespace LivePainting {

inline QColor colour(Live::Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb)); }

inline QRect rect(const Live::Rect& r) { return QRect(r.x, r.y, r.w, r.h); }

// A horizontal or vertical line from (x1, y1) to (x2, y2) drawn with a pen of
// `penWidth` by `penHeight` pixels lying below and to the right of the path.
// Any other line gets a square pen of the larger size.
void penLine(QPainter& p, int x1, int y1, int x2, int y2, int penWidth, int penHeight, const QColor& c);

// A text with the left end of its baseline at (x, y). With a wrap width the
// text is broken at blanks to that width, each further line below the first.
void baselineText(QPainter& p, const Live::TextItem& t);

// A font of the application's family at `pixels` pixels, bold or not.
QFont pixelFont(int pixels, bool bold = false);

// The dark bevel colour of the platform's palette, for graph frames.
QColor darkBevel();

// The desktop's decimal separator, for numbers a person reads.
std::string decimalPoint();

inline QString text(const std::string& s) { return QString::fromStdString(s); }

} // namespace LivePainting
