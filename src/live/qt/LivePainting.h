#pragma once
// What the live window's labels and readouts share: fonts in pixels of the
// application's family, the desktop's decimal separator for numbers a person
// reads, and texts of the core as QString. The graphs themselves are drawing
// lists replayed by the one painter (drawing/qt/Painter.h).

#include <QFont>
#include <QString>

#include <string>

namespace LivePainting {

// A font of the application's family at `pixels` pixels, bold or not.
QFont pixelFont(int pixels, bool bold = false);

// The desktop's decimal separator, for numbers a person reads.
std::string decimalPoint();

inline QString text(const std::string& s) { return QString::fromStdString(s); }

} // namespace LivePainting
