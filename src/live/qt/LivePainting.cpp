#include "live/qt/LivePainting.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QHash>
#include <QPalette>
#include <QStaticText>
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

namespace {

// The graphs draw the same few labels at every paint: each is laid out once
// and kept, in the font it was laid out for.
struct LaidOutText {
    QStaticText text;
    qreal width = 0;
    qreal ascent = 0;
};

const LaidOutText& laidOut(const QString& s, const QFont& font)
{
    static QHash<QString, LaidOutText> cache;
    const QString key = font.key() + QLatin1Char('\x1F') + s;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 1024) // values come and go; never let the labels pile up
        cache.clear();
    LaidOutText t;
    t.text = QStaticText(s);
    t.text.setTextFormat(Qt::PlainText);
    t.text.setPerformanceHint(QStaticText::AggressiveCaching);
    t.text.prepare(QTransform(), font);
    const QFontMetricsF metrics(font);
    t.width = metrics.horizontalAdvance(s);
    t.ascent = metrics.ascent();
    return *cache.insert(key, t);
}

} // namespace

void baselineText(QPainter& p, const Live::TextItem& t)
{
    const QString s = QString::fromStdString(t.text);
    const LaidOutText& laid = laidOut(s, p.font());
    if (t.wrap <= 0 || laid.width <= t.wrap) {
        p.drawStaticText(QPointF(t.x, t.y - laid.ascent), laid.text);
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
