#pragma once
// What the live window's labels and readouts share: fonts in pixels of the
// application's family, the desktop's decimal separator for numbers a person
// reads, and texts of the core as QString. The graphs themselves are drawing
// lists replayed by the one painter (drawing/qt/Painter.h).

#include <QFont>
#include <QString>

#include <string>

class QLabel;

namespace LivePainting {

// A font of the application's family at `pixels` pixels, bold or not.
QFont pixelFont(int pixels, bool bold = false);

// The desktop's decimal separator, for numbers a person reads.
std::string decimalPoint();

inline QString text(const std::string& s) { return QString::fromStdString(s); }

// Shows `text` in a readout's label unless the label shows it already, and
// answers whether it wrote. The stream refreshes the readouts with every
// frame and most of them change far less often: what follows a new text
// (measuring the label for it) follows only a change. Every readout the
// stream refreshes is written here.
bool showText(QLabel* label, const QString& text);
// How many texts showText() has written so far, for a probe that checks that
// an unchanged readout is left alone.
long textsWritten();

} // namespace LivePainting
