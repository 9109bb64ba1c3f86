#include "live/qt/LivePainting.h"

#include <QApplication>
#include <QLocale>

namespace LivePainting {

QFont pixelFont(int pixels, bool bold)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

std::string decimalPoint() { return QLocale().decimalPoint().toStdString(); }

} // namespace LivePainting
