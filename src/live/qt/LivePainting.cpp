/*
 * Helpers for the live window's labels: application fonts sized in pixels, the locale's decimal
 * separator, and a label writer that counts writes and skips unchanged texts.
 */
#include "live/qt/LivePainting.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>

namespace LivePainting {

namespace {
long written = 0;
} // namespace

QFont pixelFont(int pixels, bool bold)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

std::string decimalPoint() { return QLocale().decimalPoint().toStdString(); }

bool showText(QLabel* label, const QString& text)
{
    // A null label or an unchanged text means no write and no count.
    if (!label || label->text() == text)
        return false;
    label->setText(text);
    ++written;
    return true;
}

long textsWritten() { return written; }

} // namespace LivePainting
