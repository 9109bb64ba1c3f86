#include "live/qt/LivePainting.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QPalette>
#include <QTextLayout>

#include <algorithm>

namespace LivePainting {

void penLine(QPainter& p, int x1, int y1, int x2, int y2, int penWidth, int penHeight, const QColor& c)
{
    if (x1 == x2 || y1 == y2) {
        p.fillRect(QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + penWidth, std::abs(y2 - y1) + penHeight),
                   c);
        return;
    }
    QPen pen(c, std::max(penWidth, penHeight), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.save();
    p.setPen(pen);
    p.drawLine(x1, y1, x2, y2);
    p.restore();
}

void baselineText(QPainter& p, const Live::TextItem& t)
{
    const QString s = QString::fromStdString(t.text);
    if (t.wrap <= 0 || p.fontMetrics().horizontalAdvance(s) <= t.wrap) {
        p.drawText(QPointF(t.x, t.y), s);
        return;
    }
    // Broken at blanks to the wrap width, the first line on the baseline.
    QTextLayout layout(s, p.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(t.wrap);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    const qreal ascent = layout.lineCount() > 0 ? layout.lineAt(0).ascent() : 0;
    layout.draw(&p, QPointF(t.x, t.y - ascent));
}

QFont pixelFont(int pixels, bool bold)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QColor darkBevel() { return QApplication::palette().color(QPalette::Dark); }

std::string decimalPoint() { return QLocale().decimalPoint().toStdString(); }

} // namespace LivePainting
